#pragma once
// Bitmap fonts in the AngelCode text format (".fnt": info, common, page,
// char and kerning lines) and their page pictures.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.hpp"

namespace engine::text {

struct BMGlyph {
  int x = 0, y = 0, width = 0, height = 0;
  int xoffset = 0, yoffset = 0, xadvance = 0;
  int page = 0;
};

struct BMFont {
  std::string face;
  int size = 0;
  int lineHeight = 0;
  int base = 0;
  std::vector<std::string> pages;  // file names, relative to the .fnt's folder
  std::map<char32_t, BMGlyph> glyphs;
  std::map<std::uint64_t, int> kerning;  // (first << 32 | second) -> amount
  // Filled by loadBMFont: the page textures through the texture cache.
  std::vector<std::shared_ptr<render::Texture>> textures;

  int kern(char32_t first, char32_t second) const;
  const BMGlyph* glyph(char32_t c) const;
};

struct BMFontParse {
  BMFont font;
  std::string error;  // names label and the line
};

BMFontParse parseBMFont(std::string_view text, const std::string& label);

// A font by file name (search paths), loaded once with its pages.
struct BMFontLoad {
  std::shared_ptr<const BMFont> font;
  std::string error;
};
BMFontLoad loadBMFont(const std::string& fntFile);

}  // namespace engine::text
