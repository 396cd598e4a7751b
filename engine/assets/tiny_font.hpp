#pragma once
// A 3 x 5 pixel font of our own for placeholder pictures, so they need no
// font file. Lower case is drawn as upper case; other characters as a block.

#include <string_view>

#include "engine/render/image.hpp"

namespace engine::assets {

constexpr int kTinyGlyphWidth = 3;
constexpr int kTinyGlyphHeight = 5;

// Draws one character with its top-left at (x, y), each font pixel scale
// pixels wide; pixels outside the picture are skipped.
void drawTinyChar(render::Image& image, int x, int y, unsigned codepoint, int scale, render::Rgba colour);
// Draws text inside the box, wrapping at '/' or anywhere; gives the rows used.
int drawTinyText(render::Image& image, int left, int top, int width, int height, std::string_view utf8, int scale,
                 render::Rgba colour);

}  // namespace engine::assets
