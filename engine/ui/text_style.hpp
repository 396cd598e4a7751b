#pragma once
// Font names as the kit takes them: a font file (engine/text/font_file.hpp)
// is that font; any other name ("Helvetica", "Arial") or none is the system
// font.

#include <string>

namespace engine::ui {

std::string fontFileOf(const std::string& fontName);

}  // namespace engine::ui
