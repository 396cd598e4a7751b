/*
 * An image name becomes a texture and a pixel rectangle in load(), and eachSprite() turns those
 * into one sprite or up to nine. setTexture() resets the node's content size to the picture's own,
 * so a caller that wants it stretched must set the size after the image. draw() and sprites()
 * share eachSprite(), which keeps the list used in tests equal to what is drawn.
 */
#include "engine/ui/image_renderer.hpp"

#include <algorithm>

#include "engine/assets/texture_cache.hpp"

namespace engine::ui {

core::Ref<ImageRenderer> ImageRenderer::create() { return core::Ref<ImageRenderer>(new ImageRenderer()); }

std::string ImageRenderer::setImage(const std::string& name) {
  std::string error = load(name);
  if (!error.empty()) {
    // A picture that cannot be had shows nothing, not the one before.
    name_ = name;
    // load() leaves the old texture in place when it fails, so it is cleared here; the failed name
    // is kept for getImageName().
    setTexture(nullptr);
  }
  return error;
}

std::string ImageRenderer::load(const std::string& name) {
  if (name.empty()) {
    name_.clear();
    setTexture(nullptr);
    return "";
  }
  // "#ok.png" looks up the sheet frame "ok.png", while a name without the mark is loaded as a
  // file.
  if (name[0] == '#') {
    const std::string frameName = name.substr(1);
    auto& frames = assets::SpriteFrameCache::instance();
    auto frame = frames.getSpriteFrame(frameName);
    if (!frame) return "sprite frame " + frameName + ": not found in the loaded sheets";
    assets::SpriteFrameCache::Display d = frames.displayOf(*frame);
    if (!d.texture) return "sprite frame " + frameName + ": no picture";
    // The name keeps its "#", so passing getImageName() back to setImage() finds the same frame.
    name_ = name;
    setTexture(d.texture, d.rect);
    return "";
  }
  assets::LoadedTexture t = assets::TextureCache::instance().addImage(name);
  if (!t.texture) return t.error;
  name_ = name;
  setTexture(t.texture);
  return "";
}

void ImageRenderer::setTexture(std::shared_ptr<render::Texture> texture, render::Rect rect) {
  texture_ = std::move(texture);
  rect_ = rect;
  setContentSize(getImageSize());
}

Size ImageRenderer::getImageSize() const {
  if (!texture_) return {};
  // A frame of 64 x 32 in a 512 x 512 sheet reports 64 x 32; an empty rectangle stands for the
  // whole texture.
  if (rect_.width > 0 && rect_.height > 0) return {rect_.width, rect_.height};
  return {static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
}

void ImageRenderer::setFill(float fraction, Fill from) {
  fill_ = std::clamp(fraction, 0.0f, 1.0f);
  fillFrom_ = from;
}

namespace {

// Three spans of a length: two caps and the middle, the caps shrunk
// together when the length is shorter than both.
struct Spans {
  // In order along the axis: first cap, middle, last cap.
  float a, b, c;
};
Spans fitSpans(float capA, float capC, float length) {
  // Caps of 10 and 30 in a length of 100 give 10, 60, 30. In a length of 20 they are halved to 5
  // and 15 with no middle, so they keep their proportion and do not overlap.
  if (length >= capA + capC) return {capA, length - capA - capC, capC};
  const float k = capA + capC > 0 ? length / (capA + capC) : 0;
  return {capA * k, 0, capC * k};
}

}  // namespace

template <class Emit>
void ImageRenderer::eachSprite(const AffineTransform& world, Emit&& emit) const {
  const Size size = getContentSize();
  if (!texture_ || size.width <= 0 || size.height <= 0 || fill_ <= 0) return;
  const Size img = getImageSize();
  render::Rect region = rect_;
  if (region.width <= 0 || region.height <= 0) region = {0, 0, img.width, img.height};

  // One sprite refilled per slice: the slices differ only in region, size and place.
  render::Sprite base;
  // Colour and opacity are the displayed values.
  base.texture = texture_;
  base.colour = render::displayedColour(*this);
  base.opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;
  base.look = look_;
  base.blend = blend_;
  const render::Affine toWorld = render::toAffine(world);

  const float drawW = size.width * fill_;
  // A node 200 wide filled to 0.25 draws 50 units, starting at 0 from the left or at 150 from the
  // right.
  const float x0 = fillFrom_ == Fill::FromLeft ? 0 : size.width - drawW;

  auto add = [&](render::Rect src, float x, float y, float w, float h) {
    // Drops slices with no area, such as the middle column when the caps have used up the width.
    if (src.width <= 0 || src.height <= 0 || w <= 0 || h <= 0) return;
    base.region = src;
    base.width = w;
    base.height = h;
    // The slice is placed within the node first, then carried into the world by the node's
    // transform.
    base.transform = toWorld * render::Affine::translation(x, y);
    // emit gets the same object each time, so it must use or copy the sprite before returning;
    // sprites() copies it into its list.
    emit(static_cast<const render::Sprite&>(base));
  };

  if (!scale9_) {
    // A bar shows the part of the picture its fill covers.
    render::Rect src = region;
    src.width = region.width * fill_;
    // A region at x 10, 100 wide and filled to 0.25 from the right, is read from x 85 for 25
    // pixels, so the picture is cropped and not squeezed.
    if (fillFrom_ == Fill::FromRight) src.x = region.x + region.width - src.width;
    add(src, x0, 0, drawW, size.height);
    return;
  }

  float left, top, midW, midH;
  if (insets_.size.width > 0 && insets_.size.height > 0) {
    // Each inset is held to what the one before left over, so no slice reads past the region. In a
    // region 30 wide, a left inset of 20 and a middle of 15 become 20 and 10, with a right slice
    // of 0.
    left = std::clamp(insets_.origin.x, 0.0f, region.width);
    top = std::clamp(insets_.origin.y, 0.0f, region.height);
    midW = std::clamp(insets_.size.width, 0.0f, region.width - left);
    midH = std::clamp(insets_.size.height, 0.0f, region.height - top);
  } else {
    left = region.width / 3;
    top = region.height / 3;
    midW = region.width / 3;
    midH = region.height / 3;
  }
  const float right = region.width - left - midW;
  const float bottom = region.height - top - midH;
  const float srcX[3] = {region.x, region.x + left, region.x + left + midW};
  const float srcW[3] = {left, midW, right};
  // Source rows from the top; destination rows from the bottom.
  const float srcY[3] = {region.y, region.y + top, region.y + top + midH};
  const float srcH[3] = {top, midH, bottom};
  // Here the fill narrows the whole panel instead of cropping it: the caps keep their size until
  // drawW is less than both together.
  const Spans cols = fitSpans(left, right, drawW);
  const Spans rows = fitSpans(bottom, top, size.height);  // bottom, middle, top
  const float dstW[3] = {cols.a, cols.b, cols.c};
  const float dstX[3] = {x0, x0 + cols.a, x0 + cols.a + cols.b};
  const float dstH[3] = {rows.c, rows.b, rows.a};  // by source row: top, middle, bottom
  // With a bottom cap of 10, a top cap of 20 and a height of 100, the rows are 10, 70 and 20 high,
  // so the source's top row lands at y 80, the middle at 10 and the bottom at 0.
  const float dstY[3] = {rows.a + rows.b, rows.a, 0};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) add({srcX[c], srcY[r], srcW[c], srcH[r]}, dstX[c], dstY[r], dstW[c], dstH[r]);
}

std::vector<render::Sprite> ImageRenderer::sprites(const AffineTransform& world) const {
  std::vector<render::Sprite> out;
  eachSprite(world, [&](const render::Sprite& s) { out.push_back(s); });
  return out;
}

void ImageRenderer::draw(render::Renderer& renderer, const AffineTransform& world) {
  eachSprite(world, [&](const render::Sprite& s) { render::drawSprite(renderer, s); });
}

}  // namespace engine::ui
