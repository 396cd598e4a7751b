// Prints the system font's pictures of characters, for generators of
// image-font sheets (tools/artgen): each character white on clear, as tall
// as asked, at the largest size whose lines fit that height.
//
//   glyphs HEIGHT TEXT
//
// Output, one block a character in the order given:
//   CODEPOINT WIDTH
//   HEIGHT lines of WIDTH two-digit hex alpha values, top row first
// Exit status 1 with a line on standard error when the font cannot be
// opened or a character cannot be drawn.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/utf8.hpp"
#include "engine/text/label.hpp"

namespace {

int fail(const std::string& why) {
  std::fprintf(stderr, "glyphs: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: glyphs HEIGHT TEXT");
  char* end = nullptr;
  const long height = std::strtol(argv[1], &end, 10);
  if (*end != '\0' || height < 4 || height > 256) return fail("HEIGHT takes a whole number from 4 to 256");
  for (const char32_t c : core::decodeUtf8(argv[2])) {
    std::string error;
    const engine::render::Image img = engine::text::systemGlyph(c, static_cast<int>(height), error);
    if (img.width == 0) return fail(error);
    std::printf("%lu %d\n", static_cast<unsigned long>(c), img.width);
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x)
        std::printf("%02x", img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4 + 3]);
      std::printf("\n");
    }
  }
  return 0;
}
