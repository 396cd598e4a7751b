#pragma once
// A node that plays a skeleton: it advances its animation state every frame
// (while running and not paused; Node::pause holds it) and draws its region
// attachments as quads, tinted by the slot colour and the node's displayed
// colour and opacity.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/scene_nodes.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_cache.hpp"

namespace engine::skeleton {

class SkeletonNode : public render::CustomDrawNode {
 public:
  static core::Ref<SkeletonNode> create(std::shared_ptr<const SkeletonData> data);
  struct Made {
    core::Ref<SkeletonNode> node;  // null on failure
    std::string error;
    bool placeholder = false;
  };
  // Through the skeleton data cache (synchronous when not cached).
  static Made createFromFiles(const std::string& json, const std::string& atlas, float scale = 1);

  std::string_view typeName() const override { return "SkeletonNode"; }

  Skeleton& skeleton() { return skeleton_; }
  AnimationState& state() { return state_; }
  const SkeletonData& data() const { return skeleton_.data(); }

  // Track 0 unless given. Null (and an error line) when there is no such
  // animation.
  std::shared_ptr<TrackEntry> setAnimation(int track, std::string_view name, bool loop);
  std::shared_ptr<TrackEntry> addAnimation(int track, std::string_view name, bool loop, float delay = 0);
  void clearTracks() { state_.clearTracks(); }
  void setMix(const std::string& from, const std::string& to, float duration) { state_.setMix(from, to, duration); }
  void setDefaultMix(float duration) { state_.setDefaultMix(duration); }
  void setTimeScale(float scale) { state_.setTimeScale(scale); }
  float getTimeScale() const { return state_.getTimeScale(); }
  bool hasAnimation(std::string_view name) const { return data().findAnimation(name) != nullptr; }

  // One listener of each kind; a new one replaces the old, also from inside
  // the old one, which then finishes its call.
  using EntryListener = std::function<void(const TrackEntry&)>;
  using EventListener = std::function<void(const TrackEntry&, const AnimationEvent&)>;
  void setStartListener(EntryListener fn) { onStart_ = held(std::move(fn)); }
  void setCompleteListener(EntryListener fn) { onComplete_ = held(std::move(fn)); }
  void setEndListener(EntryListener fn) { onEnd_ = held(std::move(fn)); }
  void setEventListener(EventListener fn) { onEvent_ = held(std::move(fn)); }

  // The bone's origin in this node's space, in the current pose.
  std::optional<Vec2> boneWorldPosition(std::string_view bone) const { return skeleton_.boneWorldPosition(bone); }
  // Back to the setup pose (the animations stay set).
  void setToSetupPose();

  // Advances by dt seconds and poses the skeleton; the frame calls it.
  void update(float dt);
  void draw(render::Renderer& renderer, const AffineTransform& world) override;
  // The quads draw() would submit, with their pages (benchmarks, tests).
  template <class Fn>
  void forEachQuad(const AffineTransform& world, Fn&& fn) const;

 private:
  explicit SkeletonNode(std::shared_ptr<const SkeletonData> data);
  void dispatch(const AnimationEvent& ev);
  bool quadOf(int slot, const AffineTransform& world, render::Quad& quad) const;

  Skeleton skeleton_;
  AnimationState state_;
  // Shared, so an event runs its listener without a copy of the function
  // while the listener may replace itself.
  template <class F>
  static std::shared_ptr<const F> held(F fn) {
    return fn ? std::make_shared<const F>(std::move(fn)) : nullptr;
  }
  std::shared_ptr<const EntryListener> onStart_, onComplete_, onEnd_;
  std::shared_ptr<const EventListener> onEvent_;
  bool updating_ = false;
};

template <class Fn>
void SkeletonNode::forEachQuad(const AffineTransform& world, Fn&& fn) const {
  render::Quad q;
  for (int slot : skeleton_.drawOrder()) {
    if (!quadOf(slot, world, q)) continue;
    const SlotData& sd = data().slots[static_cast<std::size_t>(slot)];
    const int att = skeleton_.slots()[static_cast<std::size_t>(slot)].attachment;
    const int page = data().attachments[static_cast<std::size_t>(att)].page;
    fn(q, data().atlas.pages[static_cast<std::size_t>(page)], sd.blend);
  }
}

}  // namespace engine::skeleton
