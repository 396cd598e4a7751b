/*
 * Holds the setters and factories of the drawn nodes; they store what to draw and issue no GL
 * calls. Sprites keep their content size in step with the shown part of the texture. Each factory
 * passes its arguments through the setters, so the same checks apply at creation and later.
 */
#include "engine/render/scene_nodes.hpp"

#include <algorithm>
#include <cmath>

#include "core/log.hpp"

namespace engine::render {

core::Ref<SpriteNode> SpriteNode::create(std::shared_ptr<Texture> texture, Rect rect) {
  core::Ref<SpriteNode> node(new SpriteNode());
  node->setTexture(std::move(texture), rect);
  return node;
}

void SpriteNode::setTexture(std::shared_ptr<Texture> texture, Rect rect) {
  // Stored first, because setTextureRect reads its size when the rect is empty.
  texture_ = std::move(texture);
  setTextureRect(rect);
}

void SpriteNode::setTextureRect(Rect rect) {
  // Anything but a proper rectangle means the whole texture.
  if (!(rect.width > 0 && rect.height > 0) || !std::isfinite(rect.x) || !std::isfinite(rect.y)) rect = {};
  rect_ = rect;
  if (rect.width > 0)
    setContentSize({rect.width, rect.height});
  else if (texture_)
    setContentSize({static_cast<float>(texture_->width()), static_cast<float>(texture_->height())});
  else
    setContentSize({});
}

core::Ref<ClippingNode> ClippingNode::create(core::Ref<Node> stencil) {
  core::Ref<ClippingNode> node(new ClippingNode());
  node->setStencil(std::move(stencil));
  return node;
}

void ClippingNode::setStencil(core::Ref<Node> stencil) {
  // On refusal the previous stencil stays; null is accepted and removes it.
  if (stencil && stencil->getParent()) {
    core::printError("clipping node: the stencil is already in a tree");
    return;
  }
  stencil_ = std::move(stencil);
}

void ClippingNode::setAlphaThreshold(float threshold) {
  // NaN is caught first, as clamp would let it through; 1.5 becomes 1.
  alphaThreshold_ = std::isnan(threshold) ? 0.0f : std::clamp(threshold, 0.0f, 1.0f);
}

core::Ref<ClippingRectNode> ClippingRectNode::create(engine::Rect region) {
  core::Ref<ClippingRectNode> node(new ClippingRectNode());
  node->setClippingRegion(region);
  return node;
}

core::Ref<RenderTextureNode> RenderTextureNode::create(Size size, Redraw redraw) {
  core::Ref<RenderTextureNode> node(new RenderTextureNode(redraw));
  node->setContentSize(size);
  return node;
}

void RenderTextureNode::setCapture(engine::Rect region, int pixelWidth, int pixelHeight) {
  captureRegion_ = region;
  captureWidth_ = pixelWidth;
  captureHeight_ = pixelHeight;
  // Without this, a node set to redraw once would keep showing its old capture.
  dirty_ = true;
}

}  // namespace engine::render
