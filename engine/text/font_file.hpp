#pragma once
// Which font names are font files: an outline font (".ttf", ".ttc", ".otf")
// or a bitmap font (".fnt"), the ending in any case. Any other name (a
// family such as "Arial") stands for the system font.

#include <string_view>

namespace engine::text {

bool isOutlineFontFile(std::string_view name);
bool isBitmapFontFile(std::string_view name);
inline bool isFontFile(std::string_view name) { return isOutlineFontFile(name) || isBitmapFontFile(name); }

}  // namespace engine::text
