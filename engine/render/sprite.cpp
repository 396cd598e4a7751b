/*
 * Turns a Sprite into four tinted, transformed vertices and submits them with its texture, program
 * and blend mode. spriteQuad does the arithmetic and makes no GL call, so it can be used without a
 * renderer. Sizes left at zero are filled in first, since the corners are computed from them.
 */
#include "engine/render/sprite.hpp"

#include <algorithm>
#include <cmath>

namespace engine::render {

Affine Affine::rotation(float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c, s, -s, c, 0, 0};
}

Affine Affine::operator*(const Affine& n) const {
  return {a * n.a + c * n.b, b * n.a + d * n.b,        a * n.c + c * n.d,
          b * n.c + d * n.d, a * n.tx + c * n.ty + tx, b * n.tx + d * n.ty + ty};
}

std::string_view programName(Look look) {
  switch (look) {
    case Look::Normal: return programs::kTextured;
    case Look::Grey: return programs::kGrey;
    case Look::Overlay: return programs::kOverlay;
    case Look::GreyOverlay: return programs::kGreyOverlay;
  }
  return programs::kTextured;
}

Quad spriteQuad(const Sprite& s) {
  // Without a texture the size counts as 1 x 1, which keeps the divisions below defined.
  const float tw = s.texture ? static_cast<float>(s.texture->width()) : 1.0f;
  const float th = s.texture ? static_cast<float>(s.texture->height()) : 1.0f;
  Rect region = s.region;
  if (region.width == 0 || region.height == 0) region = {0, 0, tw, th};
  const float w = s.width != 0 ? s.width : region.width;
  const float h = s.height != 0 ? s.height : region.height;

  float u0 = region.x / tw, u1 = (region.x + region.width) / tw;
  float v0 = region.y / th, v1 = (region.y + region.height) / th;
  // A drawing target keeps its bottom row first: its top is at v = 1.
  if (s.texture && s.texture->flipped()) {
    // The top quarter, 0 to 0.25, becomes 1 to 0.75.
    v0 = 1.0f - v0;
    v1 = 1.0f - v1;
  }

  const float opacity = std::clamp(s.opacity, 0.0f, 1.0f);
  Rgba c = s.colour;
  // Opacity goes into alpha first, as the premultiplied branch scales by the result: red 200 with
  // alpha 255 at opacity 0.5 gives alpha 128, then red 200 * 128 / 255, rounded to 100.
  c.a = static_cast<std::uint8_t>(std::lround(c.a * opacity));
  if (s.blend == BlendMode::Premultiplied) {
    // The texture's colour is already scaled by its alpha; scale the tint too.
    c.r = static_cast<std::uint8_t>(std::lround(c.r * c.a / 255.0f));
    c.g = static_cast<std::uint8_t>(std::lround(c.g * c.a / 255.0f));
    c.b = static_cast<std::uint8_t>(std::lround(c.b * c.a / 255.0f));
  }
  Quad q = rectQuad({0, 0, w, h}, c, u0, v0, u1, v1);
  const Affine& m = s.transform;
  for (Vertex& v : q.v) {
    const float x = v.x, y = v.y;
    v.x = m.a * x + m.c * y + m.tx;
    v.y = m.b * x + m.d * y + m.ty;
  }
  return q;
}

void drawSprite(Renderer& renderer, const Sprite& sprite) {
  if (!sprite.texture) return;
  renderer.submit(spriteQuad(sprite), *sprite.texture, renderer.program(programName(sprite.look)), sprite.blend);
}

}  // namespace engine::render
