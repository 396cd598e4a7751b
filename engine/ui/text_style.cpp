/*
 * Passes font file names through unchanged and drops any other name.
 */
#include "engine/ui/text_style.hpp"

#include "engine/text/font_file.hpp"

namespace engine::ui {

std::string fontFileOf(const std::string& fontName) {
  if (text::isFontFile(fontName)) return fontName;
  return "";
}

}  // namespace engine::ui
