/*
 * Paints text straight into a picture's pixels from glyph patterns held as strings. The text is
 * decoded from UTF-8, cut into lines of a fixed number of cells, and handed over one code point at
 * a time to the routine that looks up a pattern and fills a square for each set font pixel.
 * Nothing is kept between calls: the patterns are constants and the caller owns the picture.
 */
#include "engine/assets/tiny_font.hpp"

#include <algorithm>
#include <vector>

#include "core/utf8.hpp"

namespace engine::assets {

namespace {

// Rows run top to bottom and are joined without separators, so column c of row r is rows[r * 3 +
// c]. Each string needs all 15 characters, because drawing indexes it without looking at its
// length.
struct Glyph {
  char c;
  const char* rows;  // 5 rows of 3, '#' set
};

constexpr Glyph kGlyphs[] = {
    {'0', "####.##.##.####"},  {'1', ".#.##..#..#.###"}, {'2', "###..#####..###"},  {'3', "###..#.##..####"},
    {'4', "#.##.####..#..#"},  {'5', "####..###..####"}, {'6', "####..####.####"},  {'7', "###..#.#..#..#."},
    {'8', "####.#####.####"},  {'9', "####.####..####"}, {'A', ".#.#.#####.##.#"},  {'B', "##.#.###.#.###."},
    {'C', ".###..#..#...##"},  {'D', "##.#.##.##.###."}, {'E', "####..##.#..###"},  {'F', "####..##.#..#.."},
    {'G', ".###..#.##.#.##"},  {'H', "#.##.#####.##.#"}, {'I', "###.#..#..#.###"},  {'J', "..#..#..##.#.#."},
    {'K', "#.##.###.#.##.#"},  {'L', "#..#..#..#..###"}, {'M', "#.########.##.#"},  {'N', "##.#.##.##.##.#"},
    {'O', ".#.#.##.##.#.#."},  {'P', "##.#.###.#..#.."}, {'Q', ".#.#.##.###..##"},  {'R', "##.#.###.#.##.#"},
    {'S', ".###...#...###."},  {'T', "###.#..#..#..#."}, {'U', "#.##.##.##.####"},  {'V', "#.##.##.##.#.#."},
    {'W', "#.##.########.#"},  {'X', "#.##.#.#.#.##.#"}, {'Y', "#.##.#.#..#..#."},  {'Z', "###..#.#.#..###"},
    {' ', "..............."},  {'.', ".............#."}, {',', "..........#.#.."},  {'-', "......###......"},
    {'_', "............###"},  {'/', "..#..#.#.#..#.."}, {'\\', "#..#...#...#..#"}, {':', "....#.....#...."},
    {';', "....#.....#.#.."},  {'#', "#.#####.#####.#"}, {'(', ".#.#..#..#...#."},  {')', ".#...#..#..#.#."},
    {'[', "##.#..#..#..##."},  {']', ".##..#..#..#.##"}, {'!', ".#..#..#.....#."},  {'?', "##...#.#.....#."},
    {'\'', ".#..#.........."}, {'"', "#.##.#........."}, {'+', "....#.###.#...."},  {'=', "...###...###..."},
    {'*', "#.#.#.#.#......"},  {'<', "..#.#.#...#...#"}, {'>', "#...#...#.#.#.."},  {'@', "####.#####...##"},
    {'%', "#.#..#.#.#..#.#"},  {'&', ".#.#.#.#.#.#.##"}, {'~', "...##..##......"},  {'^', ".#.#.#........."},
    {'$', ".####..#..####."},  {'{', ".##.#.#...#..##"}, {'}', "##..#...#.#.##."},  {'|', ".#..#..#..#..#."},
    {'`', "#...#.........."},
};

constexpr const char* kBlock = "####.##.##.####";

// Gives a pattern for any code point and never null, so callers draw the result unchecked.
const char* rowsOf(unsigned cp) {
  if (cp >= 'a' && cp <= 'z') cp = cp - 'a' + 'A';
  for (const Glyph& g : kGlyphs)
    if (static_cast<unsigned char>(g.c) == cp) return g.rows;
  return kBlock;
}

}  // namespace

void drawTinyChar(render::Image& image, int x, int y, unsigned codepoint, int scale, render::Rgba colour) {
  const char* rows = rowsOf(codepoint);
  for (int r = 0; r < kTinyGlyphHeight; ++r)
    for (int c = 0; c < kTinyGlyphWidth; ++c) {
      if (rows[r * kTinyGlyphWidth + c] != '#') continue;
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) {
          const int px = x + c * scale + dx, py = y + r * scale + dy;
          if (px >= 0 && py >= 0 && px < image.width && py < image.height) image.set(px, py, colour);
        }
    }
}

// Each cell is one font pixel wider and taller than its glyph, which makes the gaps between
// letters and lines. That gap counts for the last cell too: at scale 1 a box 20 wide holds 20 / 4
// = 5 characters. The scale must be positive, as the box is divided by the cell size.
int drawTinyText(render::Image& image, int left, int top, int width, int height, std::string_view utf8, int scale,
                 render::Rgba colour) {
  const int cellW = (kTinyGlyphWidth + 1) * scale, cellH = (kTinyGlyphHeight + 1) * scale;
  const int perRow = width / cellW, rows = height / cellH;
  if (perRow <= 0 || rows <= 0) return 0;
  const std::vector<char32_t> cps = core::decodeUtf8(utf8);
  // Break lines after a '/' when the next part would not fit, else anywhere.
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  std::size_t i = 0;
  while (i < cps.size()) {
    std::size_t end = std::min(cps.size(), i + static_cast<std::size_t>(perRow));
    if (end < cps.size()) {
      // With 5 per row, "ui/btn.png" first reaches "ui/bt" and is cut back to "ui/"; "btn.p" has
      // no slash and stays whole, leaving "ng". Stopping above i + 1 means a slash that starts the
      // line is not a break, so it does not end up alone there.
      for (std::size_t k = end; k > i + 1; --k)
        if (cps[k - 1] == '/') {
          end = k;
          break;
        }
    }
    lines.push_back({i, end});
    i = end;
  }
  int used = 0;
  for (const auto& [from, to] : lines) {
    // Lines beyond the box's height are dropped.
    if (used >= rows) break;
    for (std::size_t k = from; k < to; ++k)
      drawTinyChar(image, left + static_cast<int>(k - from) * cellW, top + used * cellH, cps[k], scale, colour);
    ++used;
  }
  return used;
}

}  // namespace engine::assets
