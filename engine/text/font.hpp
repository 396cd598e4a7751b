#pragma once
// TTF fonts: the system font, and open fonts cached per file, size and
// outline width. Main thread only.

#include <SDL_ttf.h>

#include <map>
#include <string>

namespace engine::text {

// Replaces the system font ("font" setting); an empty path looks it up again.
void setSystemFontPath(const std::string& path);

// An open font, or null with error set (naming the file). Never closed:
// labels may use it for the life of the program.
TTF_Font* openFont(const std::string& path, int pointSize, int outline, std::string& error);

// Advance of c after prev (kerning included) in font, cached.
float glyphAdvance(TTF_Font* font, char32_t prev, char32_t c);

}  // namespace engine::text
