#include "engine/ui/text_style.hpp"

namespace engine::ui {

std::string fontFileOf(const std::string& fontName) {
  auto endsWith = [&](const char* ext) {
    const std::string e(ext);
    if (fontName.size() < e.size()) return false;
    for (std::size_t i = 0; i < e.size(); ++i) {
      char c = fontName[fontName.size() - e.size() + i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != e[i]) return false;
    }
    return true;
  };
  if (endsWith(".ttf") || endsWith(".otf") || endsWith(".fnt")) return fontName;
  return "";
}

}  // namespace engine::ui
