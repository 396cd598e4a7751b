/*
 * Drives one skeleton as a scene node. An update advances the animation state, rebuilds the pose
 * from the setup pose and ends with the bones' world transforms, which drawing then reads to turn
 * visible slots into tinted quads. Events from the animation state come back through dispatch to
 * the node's listeners. As a listener may release the node or call into it, the methods here that
 * drive the state hold a reference to the node while they run, and updating_ tells a nested
 * setAnimation that a pose is already being made.
 */
#include "engine/skeleton/skeleton_node.hpp"

#include <algorithm>
#include <cmath>

#include "core/log.hpp"
#include "engine/render/sprite.hpp"

namespace engine::skeleton {

core::Ref<SkeletonNode> SkeletonNode::create(std::shared_ptr<const SkeletonData> data) {
  if (!data) return nullptr;
  return core::Ref<SkeletonNode>(new SkeletonNode(std::move(data)));
}

// A placeholder counts as success: the node is set and the error is empty, so only the flag tells
// the caller.
SkeletonNode::Made SkeletonNode::createFromFiles(const std::string& json, const std::string& atlas, float scale) {
  LoadedSkeleton loaded = SkeletonDataCache::instance().addSkeletonData(json, atlas, scale);
  if (!loaded.data) return {nullptr, loaded.error, false};
  return {create(loaded.data), "", loaded.placeholder};
}

SkeletonNode::SkeletonNode(std::shared_ptr<const SkeletonData> data) : skeleton_(data), state_(data) {
  // Captures a bare this: a counted reference stored in the node's own member would keep the node
  // alive for ever.
  state_.setListener([this](const AnimationEvent& ev) { dispatch(ev); });
  // Cleanup drops the update slot; entering again brings it back.
  addHandler(Event::Enter, [this] { scheduleUpdate([this](float dt) { update(dt); }); });
}

void SkeletonNode::dispatch(const AnimationEvent& ev) {
  // A listener may drop the last reference to this node.
  core::Ref<SkeletonNode> keep(this);
  const TrackEntry& entry = *ev.entry;
  switch (ev.type) {
    case EventType::Start:
      // fn is a second owner of the listener, so one that replaces itself is not destroyed while
      // it runs.
      if (const auto fn = onStart_) (*fn)(entry);
      break;
    case EventType::Complete:
      if (const auto fn = onComplete_) (*fn)(entry);
      break;
    case EventType::End:
      if (const auto fn = onEnd_) (*fn)(entry);
      break;
    case EventType::Event:
      if (const auto fn = onEvent_) (*fn)(entry, ev);
      break;
  }
}

std::shared_ptr<TrackEntry> SkeletonNode::setAnimation(int track, std::string_view name, bool loop) {
  // dispatch's own reference ends with the event, yet data(), updating_ and update are still used
  // after the state returns.
  core::Ref<SkeletonNode> keep(this);
  auto e = state_.setAnimation(track, name, loop);
  if (!e)
    core::printError("skeleton %s: no animation \"%.*s\"", data().name.c_str(), static_cast<int>(name.size()),
                     name.data());
  else if (!updating_)
    update(0);  // the new pose shows at once (a listener's call waits for the frame's pose)
  return e;
}

std::shared_ptr<TrackEntry> SkeletonNode::addAnimation(int track, std::string_view name, bool loop, float delay) {
  core::Ref<SkeletonNode> keep(this);
  auto e = state_.addAnimation(track, name, loop, delay);
  if (!e)
    core::printError("skeleton %s: no animation \"%.*s\"", data().name.c_str(), static_cast<int>(name.size()),
                     name.data());
  return e;
}

void SkeletonNode::setToSetupPose() {
  skeleton_.setToSetupPose();
  // Quads are built from the world transforms, so without this the old pose would still be drawn.
  // The next update lays the animations over it again.
  skeleton_.updateWorldTransform();
}

void SkeletonNode::update(float dt) {
  core::Ref<SkeletonNode> keep(this);
  // Clears the mark on every way out. It is declared after keep and so destroyed before it, while
  // updating_ still exists.
  struct Flag {
    bool& on;
    explicit Flag(bool& f) : on(f) { on = true; }
    ~Flag() { on = false; }
  } flag(updating_);
  state_.update(dt);
  // The reset must come before apply: a bone turned by the last animation but not keyed in this
  // one would otherwise stay turned.
  skeleton_.setToSetupPose();
  state_.apply(skeleton_);
  skeleton_.updateWorldTransform();
}

bool SkeletonNode::quadOf(int slotIndex, const AffineTransform& world, render::Quad& q) const {
  const Slot& slot = skeleton_.slots()[static_cast<std::size_t>(slotIndex)];
  if (slot.attachment < 0) return false;
  const SkeletonData& d = data();
  const RegionAttachment& att = d.attachments[static_cast<std::size_t>(slot.attachment)];
  const Bone& bone = skeleton_.bones()[static_cast<std::size_t>(d.slots[static_cast<std::size_t>(slotIndex)].bone)];
  const Color3B tint = getDisplayedColor();
  const float opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;
  // Clamped before narrowing: 1.2 would give 306, which wraps to 50 in eight bits.
  auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  // Slot alpha 0.5, attachment alpha 1 and opacity 128 give about 0.251, stored as 64. Colour
  // channels are not multiplied by alpha.
  const float alpha = slot.colour.a * att.colour.a * opacity;
  if (alpha <= 0) return false;
  const std::uint8_t r = channel(slot.colour.r * att.colour.r * static_cast<float>(tint.r) / 255.0f);
  const std::uint8_t g = channel(slot.colour.g * att.colour.g * static_cast<float>(tint.g) / 255.0f);
  const std::uint8_t b = channel(slot.colour.b * att.colour.b * static_cast<float>(tint.b) / 255.0f);
  const std::uint8_t a = channel(alpha);
  for (int i = 0; i < 4; ++i) {
    const float ox = att.offsets[2 * i], oy = att.offsets[2 * i + 1];
    // b and c swap roles between the two matrices: here b carries y into x, in world c does. A
    // quarter turn (a=0, b=-1, c=1, d=0) takes corner (10, 0) to (0, 10).
    const float sx = bone.a * ox + bone.b * oy + bone.worldX;
    const float sy = bone.c * ox + bone.d * oy + bone.worldY;
    render::Vertex& v = q.v[i];
    v.x = world.a * sx + world.c * sy + world.tx;
    v.y = world.b * sx + world.d * sy + world.ty;
    v.u = att.uvs[2 * i];
    v.v = att.uvs[2 * i + 1];
    v.r = r;
    v.g = g;
    v.b = b;
    v.a = a;
  }
  return true;
}

void SkeletonNode::draw(render::Renderer& renderer, const AffineTransform& world) {
  const render::Program& program = renderer.program(render::programs::kTextured);
  forEachQuad(world, [&](const render::Quad& q, const AtlasPage& page, SlotBlend blend) {
    if (!page.texture) return;
    // Multiply and screen have no blend mode of their own here.
    const render::BlendMode mode =
        blend == SlotBlend::Additive ? render::BlendMode::Additive : render::BlendMode::Normal;
    renderer.submit(q, *page.texture, program, mode);
  });
}

}  // namespace engine::skeleton
