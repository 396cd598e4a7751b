#pragma once
// Scene-graph nodes that the scene renderer draws: sprites, clips (stencil
// mask or rectangle) and nodes whose children are drawn into a texture.
// Colour and opacity come from the node's displayed colour and opacity;
// flipping is the node's own (it mirrors the picture about the anchor).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/node.hpp"
#include "engine/render/render_texture.hpp"
#include "engine/render/sprite.hpp"

namespace engine::render {

class SceneRenderer;

// The nodes the renderer draws; each carries its kind as the node's draw
// tag, so telling them apart needs no cast.
class RenderNode : public Node {
 public:
  enum class Kind : std::uint8_t { Sprite = 1, StencilClip, RectClip, RenderTarget, Custom };
  Kind renderKind() const { return static_cast<Kind>(drawTag()); }
  // The node as one of ours, or null.
  static RenderNode* of(Node& node) { return node.drawTag() != 0 ? static_cast<RenderNode*>(&node) : nullptr; }

 protected:
  explicit RenderNode(Kind kind) { setDrawTag(static_cast<std::uint8_t>(kind)); }
};

// The node's displayed colour (opaque) and its transform as a sprite's.
Rgba displayedColour(const Node& node);
Affine toAffine(const AffineTransform& t);

// A node that submits its own quads (labels, skeletons, particles, tile
// layers), in tree order like a sprite. Inside a clipping node's stencil it
// is drawn as a mask too.
class CustomDrawNode : public RenderNode {
 public:
  // world: this node's space to the current target's world units.
  virtual void draw(Renderer& renderer, const AffineTransform& world) = 0;

 protected:
  CustomDrawNode() : RenderNode(Kind::Custom) {}
};

class SpriteNode : public RenderNode {
 public:
  // rect: part of the texture in pixels from its top-left corner; empty
  // means the whole texture.
  static core::Ref<SpriteNode> create(std::shared_ptr<Texture> texture = {}, Rect rect = {});

  const std::shared_ptr<Texture>& getTexture() const { return texture_; }
  const Rect& getTextureRect() const { return rect_; }
  // Both also set the content size to the rect's (or the texture's) size.
  void setTexture(std::shared_ptr<Texture> texture, Rect rect = {});
  void setTextureRect(Rect rect);

  Look getLook() const { return look_; }
  void setLook(Look look) { look_ = look; }
  BlendMode getBlendMode() const { return blend_; }
  void setBlendMode(BlendMode blend) { blend_ = blend; }

 private:
  SpriteNode() : RenderNode(Kind::Sprite) {}
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Look look_ = Look::Normal;
  BlendMode blend_ = BlendMode::Normal;
};

// Its children show only where the sprites of its stencil (a tree of its
// own, placed in this node's space) have texture alpha of at least the
// threshold; 0 keeps the stencil's whole quads.
class ClippingNode : public RenderNode {
 public:
  static core::Ref<ClippingNode> create(core::Ref<Node> stencil = {});

  Node* getStencil() const { return stencil_.get(); }
  // A node already in a tree is refused: it would be drawn twice.
  void setStencil(core::Ref<Node> stencil);
  float getAlphaThreshold() const { return alphaThreshold_; }
  // Clamped to [0, 1].
  void setAlphaThreshold(float threshold);

 private:
  ClippingNode() : RenderNode(Kind::StencilClip) {}
  core::Ref<Node> stencil_;
  float alphaThreshold_ = 0;
};

// Its children show only inside a rectangle of its own space (on screen,
// that rectangle's axis-aligned bounds).
class ClippingRectNode : public RenderNode {
 public:
  static core::Ref<ClippingRectNode> create(engine::Rect region = {});

  const engine::Rect& getClippingRegion() const { return region_; }
  void setClippingRegion(const engine::Rect& region) { region_ = region; }

 private:
  ClippingRectNode() : RenderNode(Kind::RectClip) {}
  engine::Rect region_;
};

// Draws its children (in its own space, its content size) into a texture,
// once or every frame, and is drawn as a sprite of that texture. The texture
// is made on first draw at the screen's pixel density.
class RenderTextureNode : public RenderNode {
 public:
  enum class Redraw { Once, EveryFrame };
  static core::Ref<RenderTextureNode> create(Size size, Redraw redraw = Redraw::Once);

  Redraw getRedraw() const { return redraw_; }
  void setRedraw(Redraw redraw) { redraw_ = redraw; }
  // Draws the children again in the next frame.
  void requestRedraw() { dirty_ = true; }
  // Null until first drawn.
  RenderTexture* getRenderTexture() const { return texture_.get(); }

  // What the texture holds when not the content rectangle at the screen's
  // density: a rectangle of this node's own space, at a size in pixels. It
  // is shown over that same rectangle.
  void setCapture(engine::Rect region, int pixelWidth, int pixelHeight);
  const std::optional<engine::Rect>& getCaptureRegion() const { return captureRegion_; }
  int getCaptureWidth() const { return captureWidth_; }
  int getCaptureHeight() const { return captureHeight_; }
  // Runs when the texture hears that the graphics context was lost; it may
  // remove and drop this node.
  void setLostCallback(std::function<void()> callback) { onLost_ = std::move(callback); }

 private:
  friend class SceneRenderer;
  explicit RenderTextureNode(Redraw redraw) : RenderNode(Kind::RenderTarget), redraw_(redraw) {}

  Redraw redraw_;
  bool dirty_ = true;
  std::unique_ptr<RenderTexture> texture_;
  std::optional<engine::Rect> captureRegion_;
  int captureWidth_ = 0, captureHeight_ = 0;
  std::function<void()> onLost_;
  // The size that last failed to make a texture, so it is not retried
  // (and reported) every frame.
  int failedWidth_ = 0, failedHeight_ = 0;
};

}  // namespace engine::render
