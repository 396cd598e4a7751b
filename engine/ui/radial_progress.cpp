/*
 * Shows a share of a picture as a fan of triangles round its centre. The setters take over
 * texture, region and content size; the fan is computed afresh from these and the percentage on
 * each call, so a change needs no rebuild step. Drawing and the public list share that one
 * computation, but drawing stops early without a texture while the list still gives the geometry.
 */
#include "engine/ui/radial_progress.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/image_renderer.hpp"

namespace engine::ui {

core::Ref<RadialProgress> RadialProgress::create(const render::SpriteNode* sprite) {
  core::Ref<RadialProgress> r(new RadialProgress());
  r->setSprite(sprite);
  return r;
}

core::Ref<RadialProgress> RadialProgress::createWithImage(const std::string& image) {
  core::Ref<RadialProgress> r(new RadialProgress());
  r->setImage(image);
  return r;
}

void RadialProgress::setSprite(const render::SpriteNode* sprite) {
  // A null sprite clears picture and size but leaves colour, opacity and percentage as they were.
  if (!sprite) {
    texture_.reset();
    rect_ = {};
    setContentSize({});
    return;
  }
  texture_ = sprite->getTexture();
  rect_ = sprite->getTextureRect();
  setContentSize(sprite->getContentSize());
  setColor(sprite->getColor());
  setOpacity(sprite->getOpacity());
}

std::string RadialProgress::setImage(const std::string& image) {
  // The loader lives only for this call; the shared pointer taken from it keeps the texture alive
  // afterwards. Colour and opacity stay untouched here, unlike with a sprite.
  core::Ref<ImageRenderer> loader = ImageRenderer::create();
  std::string error = loader->setImage(image);
  texture_ = loader->getTexture();
  rect_ = loader->getTextureRect();
  setContentSize(loader->getImageSize());
  return error;
}

void RadialProgress::setPercentage(float percent) {
  // NaN would pass through the clamp and the empty check on the percentage, and so reach the
  // vertices.
  if (std::isnan(percent)) percent = 0;
  percent_ = std::clamp(percent, 0.0f, 100.0f);
}

// A 100 by 100 picture at 25 percent sweeps pi/2: the rim is (50,100), the corner (100,100) and
// (100,50), giving two triangles, so 6 is returned.
int RadialProgress::fillTriangles(Corner (&out)[kMaxCorners]) const {
  const Size s = getContentSize();
  if (percent_ <= 0 || s.width <= 0 || s.height <= 0) return 0;
  const float hw = s.width / 2, hh = s.height / 2;
  constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
  const float sweep = percent_ / 100.0f * kTwoPi;
  // Angles clockwise from twelve o'clock; the rectangle's edge along each.
  auto edge = [&](float a) {
    const float dx = std::sin(a), dy = std::cos(a);
    float t = 1e30f;
    // The nearer of the two sides ends the ray; a direction almost parallel to a side skips it to
    // avoid dividing by nearly zero.
    if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
    if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
    return Vec2(hw + dx * t, hh + dy * t);
  };
  const float corner = std::atan2(hw, hh);
  const float corners[4] = {corner, std::numbers::pi_v<float> - corner, std::numbers::pi_v<float> + corner,
                            kTwoPi - corner};
  Vec2 rim[6];
  std::size_t rims = 0;
  rim[rims++] = edge(0);
  for (float c : corners)
    if (c < sweep) rim[rims++] = edge(c);
  rim[rims++] = edge(sweep);

  float tw = 1, th = 1;
  render::Rect region = rect_;
  if (texture_) {
    tw = static_cast<float>(texture_->width());
    th = static_cast<float>(texture_->height());
  }
  if (region.width <= 0 || region.height <= 0) region = {0, 0, tw, th};
  auto corner3 = [&](Vec2 p) {
    // Only the position is mirrored, and u follows from the mirrored x, so the sweep turns round
    // while the picture stays unflipped.
    const float x = reverse_ ? s.width - p.x : p.x;
    const float u = (region.x + x / s.width * region.width) / tw;
    // Node y runs up and v runs down, hence the flip.
    const float v = (region.y + (1 - p.y / s.height) * region.height) / th;
    return Corner{x, p.y, u, v};
  };
  const Corner centre = corner3({hw, hh});
  int n = 0;
  for (std::size_t i = 0; i + 1 < rims; ++i) {
    out[n++] = centre;
    out[n++] = corner3(rim[i]);
    out[n++] = corner3(rim[i + 1]);
  }
  return n;
}

std::vector<RadialProgress::Corner> RadialProgress::triangles() const {
  Corner corners[kMaxCorners];
  const int n = fillTriangles(corners);
  return std::vector<Corner>(corners, corners + n);
}

void RadialProgress::draw(render::Renderer& renderer, const AffineTransform& world) {
  if (!texture_) return;
  Corner tri[kMaxCorners];
  const std::size_t corners = static_cast<std::size_t>(fillTriangles(tri));
  render::Rgba colour = render::displayedColour(*this);
  colour.a = getDisplayedOpacity();
  const render::Program& program = renderer.program(render::programName(look_));
  for (std::size_t i = 0; i + 2 < corners; i += 3) {
    render::Quad q;
    // The third corner is given twice, so the quad collapses to the triangle.
    const Corner* c[4] = {&tri[i], &tri[i + 1], &tri[i + 2], &tri[i + 2]};
    for (int k = 0; k < 4; ++k) {
      const Vec2 p = world.apply(Vec2(c[k]->x, c[k]->y));
      q.v[k] = render::Vertex{p.x, p.y, c[k]->u, c[k]->v, colour.r, colour.g, colour.b, colour.a};
    }
    renderer.submit(q, *texture_, program, render::BlendMode::Normal);
  }
}

}  // namespace engine::ui
