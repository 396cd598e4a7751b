/*
 * A frame has two stages: a Recorder visit of the tree fills command lists, one per pass, and then
 * the lists are replayed on the renderer. The walk keeps the clips it is inside in chain_, and
 * sync turns the difference between them and the clips a pass has open into pops and pushes just
 * before a draw. Render-texture passes are replayed first, the most deeply nested leading, and
 * pass 0 goes last to the target that was current. Commands hold plain node pointers, so the
 * recorded nodes must stay alive until the replay is over.
 */
#include "engine/render/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/log.hpp"
#include "engine/director.hpp"

namespace engine::render {

// Alpha stays 255 because opacity travels apart in Sprite::opacity; spriteQuad multiplies the two.
Rgba displayedColour(const Node& node) {
  const Color3B c = node.getDisplayedColor();
  return {c.r, c.g, c.b, 255};
}

Affine toAffine(const AffineTransform& t) { return {t.a, t.b, t.c, t.d, t.tx, t.ty}; }

namespace {

float displayedOpacity(const Node& node) { return static_cast<float>(node.getDisplayedOpacity()) / 255.0f; }

// Pixels for a length in world units; 0 when it cannot be drawn.
int pixels(float units, float scale) {
  const float v = units * scale;
  // The comparisons are negated so that a NaN also gives 0. At scale 2, a length of 0.2 is 0.4
  // pixels and gives 0, while 0.25 is 0.5 and rounds to 1.
  if (!(v >= 0.5f) || !(v < 65536.0f)) return 0;
  return static_cast<int>(std::lround(v));
}

// The quad of a sprite node at its world transform, in the ordinary look.
Sprite spriteOf(SpriteNode& node, const AffineTransform& world) {
  const Size size = node.getContentSize();
  Sprite s;
  s.texture = node.getTexture();
  s.region = node.getTextureRect();
  s.width = size.width;
  s.height = size.height;
  s.transform = toAffine(world);
  s.colour = displayedColour(node);
  s.opacity = displayedOpacity(node);
  return s;
}

// Draws only where the stencil's sprites are, so every sprite is a mask quad.
void drawMaskSprite(Renderer& renderer, SpriteNode& node, const AffineTransform& world) {
  const Size size = node.getContentSize();
  // A zero size must stop here: spriteQuad reads a zero width or height as the region's size and
  // would draw the node at full size. drawNode tests for the same reason.
  if (!node.getTexture() || size.width == 0 || size.height == 0) return;
  drawSprite(renderer, spriteOf(node, world));
}

}  // namespace

FrameStats SceneRenderer::renderFrame(Rgba clearColour, Node* overlay) {
  renderer_.beginFrame();
  renderer_.clear(clearColour);
  if (Node* scene = Director::instance().getRunningScene()) {
    // Keeps a reference during the draw, since custom nodes run outside code and the commands
    // point straight at nodes of this tree.
    core::Ref<Node> keep(scene);
    draw(*scene);
  }
  if (overlay) draw(*overlay);
  renderer_.endFrame();
  return renderer_.stats();
}

void SceneRenderer::draw(Node& root) {
  const Renderer::Target& target = renderer_.target();
  // Pixels of the target per world unit, used to size render textures: a target 2272 pixels wide
  // showing 1136 units gives 2.
  pixelsPerUnit_ = target.view.width != 0 ? static_cast<float>(target.width) / target.view.width : 1.0f;
  // Passes are reused between draws; passCount_ tells how many are in use. Pass 0 keeps its null
  // owner and record = true, as passFor hands out indices from 1.
  if (passes_.empty()) passes_.emplace_back();
  passCount_ = 1;
  passes_[0].commands.clear();
  passes_[0].open.clear();
  pass_ = 0;
  chainBase_ = 0;
  chain_.clear();
  outer_.clear();

  Recorder recorder(*this);
  root.visit(recorder);
  // Closes the clips still open at the end of each list, so a replay pops all it pushed.
  for (std::size_t i = 0; i < passCount_; ++i) sync(passes_[i], nullptr, 0);

  // Deepest render textures first: an outer one shows the inner ones.
  order_.resize(passCount_ - 1);
  std::iota(order_.begin(), order_.end(), std::size_t{1});
  // Stable, so textures of equal depth keep the order of the walk. If texture A holds texture B, A
  // is pass 1 with depth 0 and B is pass 2 with depth 1, and order_ becomes 2, 1.
  std::stable_sort(order_.begin(), order_.end(),
                   [this](std::size_t a, std::size_t b) { return passes_[a].depth > passes_[b].depth; });
  for (std::size_t i : order_) drawRenderTexture(passes_[i]);
  run(passes_[0], nullptr);
}

bool SceneRenderer::Recorder::enter(Node& node) {
  RenderNode* rn = RenderNode::of(node);
  if (!rn) return true;
  switch (rn->renderKind()) {
    case RenderNode::Kind::StencilClip:
    case RenderNode::Kind::RectClip: r.chain_.push_back(rn); break;
    case RenderNode::Kind::RenderTarget:
      // Pushed before passFor, which takes the depth from the size of outer_. at uses this entry
      // to record the texture's own quad in the surrounding pass, and leave restores from it.
      r.outer_.push_back({r.pass_, r.chainBase_});
      r.pass_ = r.passFor(static_cast<RenderTextureNode&>(*rn));
      // Clips outside the texture do not cut its content: with two clips open here the base
      // becomes 2, and record passes sync only what is pushed after them.
      r.chainBase_ = r.chain_.size();
      break;
    default: break;
  }
  return true;
}

void SceneRenderer::Recorder::at(Node& node, const AffineTransform& world) {
  RenderNode* rn = RenderNode::of(node);
  if (!rn) return;
  switch (rn->renderKind()) {
    // Clips draw nothing themselves.
    case RenderNode::Kind::StencilClip:
    case RenderNode::Kind::RectClip: return;
    // A render texture is drawn where its parent draws.
    case RenderNode::Kind::RenderTarget: r.record(*rn, world, r.outer_.back().pass, r.outer_.back().chainBase); return;
    default: r.record(*rn, world, r.pass_, r.chainBase_);
  }
}

// Undoes enter, so a node must report the same renderKind in both calls; otherwise chain_ and
// outer_ fall out of step with the tree.
void SceneRenderer::Recorder::leave(Node& node) {
  RenderNode* rn = RenderNode::of(node);
  if (!rn) return;
  switch (rn->renderKind()) {
    case RenderNode::Kind::StencilClip:
    case RenderNode::Kind::RectClip: r.chain_.pop_back(); break;
    case RenderNode::Kind::RenderTarget:
      r.pass_ = r.outer_.back().pass;
      r.chainBase_ = r.outer_.back().chainBase;
      r.outer_.pop_back();
      break;
    default: break;
  }
}

// Gives an index, not a reference, because emplace_back may move the passes while outer ones are
// still being filled. An owner met again in the same walk goes on with its first pass.
std::size_t SceneRenderer::passFor(RenderTextureNode& owner) {
  for (std::size_t i = 1; i < passCount_; ++i)
    if (passes_[i].owner == &owner) return i;
  if (passCount_ == passes_.size()) passes_.emplace_back();
  Pass& pass = passes_[passCount_];
  pass.owner = &owner;
  // The render textures open above it.
  pass.depth = static_cast<int>(outer_.size()) - 1;
  const RenderTexture* rt = owner.texture_.get();
  // When none of these holds, record drops the subtree's draws and the texture keeps the picture
  // it has.
  pass.record = owner.dirty_ || owner.redraw_ == RenderTextureNode::Redraw::EveryFrame || !rt || rt->lost() ||
                !rt->texture()->valid();
  pass.commands.clear();
  pass.open.clear();
  return passCount_++;
}

void SceneRenderer::record(RenderNode& node, const AffineTransform& world, std::size_t passIndex,
                           std::size_t chainBase) {
  Pass& pass = passes_[passIndex];
  if (!pass.record) return;
  // Runs before the draw is added, so the node's clips are in force for it. A clip with nothing
  // recorded inside it therefore produces no commands.
  sync(pass, chain_.data() + chainBase, chain_.size() - chainBase);
  pass.commands.push_back({Command::Draw, &node, world});
}

// Keeps the front part both lists share, pops the rest from the innermost outwards, then pushes
// what is missing. Going from open clips A, B to the chain A, C gives a pop of B and a push of C;
// neighbours under the same clips cost nothing. A length of 0 closes them all.
void SceneRenderer::sync(Pass& pass, RenderNode* const* chain, std::size_t length) {
  std::size_t common = 0;
  while (common < pass.open.size() && common < length && pass.open[common] == chain[common]) ++common;
  while (pass.open.size() > common) {
    pass.commands.push_back({Command::PopClip, pass.open.back(), {}});
    pass.open.pop_back();
  }
  for (std::size_t i = common; i < length; ++i) {
    pass.commands.push_back({Command::PushClip, chain[i], chain[i]->getVisitedTransform()});
    pass.open.push_back(chain[i]);
  }
}

void SceneRenderer::drawRenderTexture(Pass& pass) {
  RenderTextureNode& node = *pass.owner;
  const Size size = node.getContentSize();
  Rect view{0, 0, size.width, size.height};
  int w = pixels(size.width, pixelsPerUnit_), h = pixels(size.height, pixelsPerUnit_);
  if (const auto& region = node.captureRegion_) {
    // A capture region replaces both the view and the pixel size, and pixelsPerUnit_ plays no
    // part. An empty region or capture size gives 0 x 0, which drops the old texture and makes no
    // new one.
    view = {region->minX(), region->minY(), region->size.width, region->size.height};
    const bool drawable = view.width > 0 && view.height > 0 && node.captureWidth_ > 0 && node.captureHeight_ > 0;
    w = drawable ? node.captureWidth_ : 0;
    h = drawable ? node.captureHeight_ : 0;
  }
  if (RenderTexture* rt = node.texture_.get();
      rt && (rt->lost() || !rt->texture()->valid() || rt->width() != w || rt->height() != h)) {
    node.texture_.reset();
    node.dirty_ = true;
  }
  if (w == 0 || h == 0) return;
  if (!node.texture_) {
    // The size that failed last is not tried again, so a texture that cannot be made does not cost
    // an attempt and an error line each frame. A different size is tried.
    if (w == node.failedWidth_ && h == node.failedHeight_) return;
    auto made = RenderTexture::create(renderer_, w, h);
    if (!made.texture) {
      core::printError("render texture node: %s", made.error.c_str());
      node.failedWidth_ = w;
      node.failedHeight_ = h;
      return;
    }
    node.failedWidth_ = node.failedHeight_ = 0;
    node.texture_ = std::move(made.texture);
    // onLost_ is read when the loss happens, so a handler set after this point is called too. The
    // node is captured by reference and must outlive the callback.
    node.texture_->setLostCallback([&node] {
      if (!node.onLost_) return;
      auto fn = node.onLost_;  // it may drop the node
      fn();
    });
    node.dirty_ = true;
  }
  if (!pass.record) return;
  RenderTexture& rt = *node.texture_;
  const std::string error = rt.begin(renderer_, view);
  if (!error.empty()) {
    // dirty_ is left as it was, so a redraw that was asked for is tried again on the next frame.
    reportOnce(error);
    return;
  }
  renderer_.clear({0, 0, 0, 0});
  // Commands hold transforms of the whole tree, while view is in the node's own units. For a node
  // moved to x = 100, a child at world x = 130 lands at x = 30 in the texture.
  const AffineTransform toTarget = node.getVisitedTransform().inverse();
  run(pass, &toTarget);
  rt.end(renderer_);
  node.dirty_ = false;
}

void SceneRenderer::run(const Pass& pass, const AffineTransform* toTarget) {
  // Kept for its capacity; a run only pops what it pushed.
  std::vector<Clip>& clips = clips_;
  const std::size_t base = clips.size();
  // How many open clips could not be applied. Above 0, draws are skipped and further clips are
  // only counted, without touching the renderer.
  int blocked = 0;
  auto place = [toTarget](const AffineTransform& world) { return toTarget ? *toTarget * world : world; };
  for (const Command& c : pass.commands) {
    switch (c.op) {
      case Command::Draw:
        if (blocked == 0) drawNode(*c.node, place(c.world));
        break;
      case Command::PushClip: {
        if (blocked > 0) {
          // Each push leaves one entry, even here, so that the matching PopClip does not take off
          // an outer clip.
          clips.push_back(Clip::Failed);
          ++blocked;
          break;
        }
        const AffineTransform world = place(c.world);
        if (c.node->renderKind() == RenderNode::Kind::RectClip) {
          const engine::Rect box = world.apply(static_cast<ClippingRectNode&>(*c.node).getClippingRegion());
          renderer_.pushScissor({box.minX(), box.minY(), box.size.width, box.size.height});
          clips.push_back(Clip::Scissor);
          break;
        }
        auto& clip = static_cast<ClippingNode&>(*c.node);
        // One pointer captured: the function holds it without allocating.
        struct Mask {
          SceneRenderer* self;
          ClippingNode* clip;
          const AffineTransform* world;
        } mask{this, &clip, &world};
        // mask and world live in this block, so the function may only be called while pushStencil
        // runs and must not be kept.
        const std::string error =
            renderer_.pushStencil(clip.getAlphaThreshold(), [m = &mask] { m->self->drawMask(*m->clip, *m->world); });
        if (error.empty()) {
          clips.push_back(Clip::Stencil);
        } else {
          // Clipped content never shows unclipped.
          reportOnce(error);
          clips.push_back(Clip::Failed);
          ++blocked;
        }
        break;
      }
      case Command::PopClip:
        if (clips.size() == base) break;
        switch (clips.back()) {
          case Clip::Stencil: renderer_.popStencil(); break;
          case Clip::Scissor: renderer_.popScissor(); break;
          case Clip::Failed: --blocked; break;
        }
        clips.pop_back();
        break;
    }
  }
}

void SceneRenderer::drawNode(RenderNode& node, const AffineTransform& world) {
  // Custom nodes and render textures come before the size test: a custom node may draw without a
  // content size, and a capture region can be shown by a node whose own size is zero.
  if (node.renderKind() == RenderNode::Kind::Custom) {
    static_cast<CustomDrawNode&>(node).draw(renderer_, world);
    return;
  }
  if (node.renderKind() == RenderNode::Kind::RenderTarget) {
    drawTexture(static_cast<RenderTextureNode&>(node), world);
    return;
  }
  const Size size = node.getContentSize();
  if (size.width == 0 || size.height == 0) return;
  if (node.renderKind() == RenderNode::Kind::Sprite) {
    auto& sprite = static_cast<SpriteNode&>(node);
    if (!sprite.getTexture()) return;
    Sprite s = spriteOf(sprite, world);
    s.look = sprite.getLook();
    s.blend = sprite.getBlendMode();
    drawSprite(renderer_, s);
  }
}

void SceneRenderer::drawTexture(RenderTextureNode& node, const AffineTransform& world) {
  RenderTexture* rt = node.texture_.get();
  if (!rt || rt->lost()) return;
  const Size size = node.getContentSize();
  engine::Rect shown(0, 0, size.width, size.height);
  if (node.captureRegion_) shown = *node.captureRegion_;
  if (shown.size.width == 0 || shown.size.height == 0) return;
  Sprite s;
  s.texture = rt->texture();
  s.width = shown.size.width;
  s.height = shown.size.height;
  // A captured part appears where it was taken: a region at 20, 10 of size 100 x 50 gives a quad
  // of that size moved by 20, 10 in the node's units, whatever the texture's pixel size.
  s.transform = toAffine(world * AffineTransform{1, 0, 0, 1, shown.minX(), shown.minY()});
  s.colour = displayedColour(node);
  s.opacity = displayedOpacity(node);
  // Drawn onto transparent, the texture holds colour times alpha.
  s.blend = BlendMode::Premultiplied;
  drawSprite(renderer_, s);
}

// The stencil is not in the command lists; its tree is visited here, during the replay, and world
// carries its transforms into the target. Only sprite and custom nodes add to the mask, so a clip
// inside the stencil does not cut it.
void SceneRenderer::drawMask(ClippingNode& clip, const AffineTransform& world) {
  Node* stencil = clip.getStencil();
  if (!stencil) return;
  core::Ref<Node> keep(stencil);
  stencil->visit([&](Node& node, const AffineTransform& local) {
    RenderNode* rn = RenderNode::of(node);
    if (rn && rn->renderKind() == RenderNode::Kind::Sprite)
      drawMaskSprite(renderer_, static_cast<SpriteNode&>(*rn), world * local);
    else if (rn && rn->renderKind() == RenderNode::Kind::Custom)
      static_cast<CustomDrawNode&>(*rn).draw(renderer_, world * local);
  });
}

void SceneRenderer::reportOnce(const std::string& error) {
  // insert reports false for a text already in the set, so an error repeated every frame prints
  // once per SceneRenderer.
  if (reported_.insert(error).second) core::printError("scene renderer: %s", error.c_str());
}

}  // namespace engine::render
