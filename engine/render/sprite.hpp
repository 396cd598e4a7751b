#pragma once
// The drawing front for sprites: a textured rectangle placed by a 2D affine
// transform, tinted, drawn in one of the looks. A node visit fills one of
// these and calls drawSprite.

#include <memory>

#include "engine/render/renderer.hpp"

namespace engine::render {

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotation(float radians);
  // This transform after inner: (this * inner)(p) = this(inner(p)).
  Affine operator*(const Affine& inner) const;
};

enum class Look { Normal, Grey, Overlay, GreyOverlay };
std::string_view programName(Look look);

struct Sprite {
  std::shared_ptr<Texture> texture;  // null draws nothing
  // Part of the texture in pixels from its top-left corner; an empty
  // rectangle means the whole texture.
  Rect region;
  // Size in the sprite's own units; zero means the region's size.
  float width = 0;
  float height = 0;
  Affine transform;
  Rgba colour{255, 255, 255, 255};
  float opacity = 1;
  Look look = Look::Normal;
  BlendMode blend = BlendMode::Normal;
};

// The quad of a sprite, without submitting it.
Quad spriteQuad(const Sprite& sprite);
void drawSprite(Renderer& renderer, const Sprite& sprite);

}  // namespace engine::render
