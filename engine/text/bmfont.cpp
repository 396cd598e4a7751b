/*
 * Reads the text form of a bitmap font and loads its page textures. parseBMFont splits the text
 * into lines, splitLine cuts each into a tag and key=value pairs, and integer checks the numbers
 * before they reach the font. A problem is thrown as a Failure and caught in parseBMFont, which
 * returns it as a message. The common line must come before page and char lines, because it gives
 * the page count that limits their page numbers. loadBMFont adds file access and textures, and
 * keeps fonts that loaded completely.
 */
#include "engine/text/bmfont.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/assets/texture_cache.hpp"
#include "engine/file_utils.hpp"

namespace engine::text {

namespace {

constexpr int kMaxExtent = 16384;
// Page ids size a vector, so this also bounds how far one page line can make it grow.
constexpr int kMaxPages = 256;

struct Failure {
  std::string why;
};

// Both the tag and the values are views into the parsed text, so whatever outlives it must be
// copied into a string.
struct Line {
  std::string_view tag;
  std::map<std::string_view, std::string_view> values;
};

// The line page id=0 file="a b.png" gives the tag page, id 0 and file a b.png: quotes keep spaces,
// and there are no escapes. A carriage return counts as space, so CRLF files read the same. A key
// without = gets an empty value, and a repeated key keeps its last one.
Line splitLine(std::string_view s) {
  Line line;
  std::size_t i = 0;
  auto skipSpace = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
  };
  skipSpace();
  std::size_t start = i;
  while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
  line.tag = s.substr(start, i - start);
  for (;;) {
    skipSpace();
    if (i >= s.size()) break;
    start = i;
    while (i < s.size() && s[i] != '=' && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
    std::string_view key = s.substr(start, i - start);
    std::string_view value;
    if (i < s.size() && s[i] == '=') {
      ++i;
      if (i < s.size() && s[i] == '"') {
        const std::size_t close = s.find('"', i + 1);
        if (close == std::string_view::npos) throw Failure{"an unclosed quote"};
        value = s.substr(i + 1, close - i - 1);
        i = close + 1;
      } else {
        start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
        value = s.substr(start, i - start);
      }
    }
    line.values[key] = value;
  }
  return line;
}

// The fallback serves only an absent key and is not range-checked itself; a key that is present
// but malformed fails even when there is a fallback.
int integer(const Line& line, std::string_view key, int lo, int hi, std::optional<int> fallback = {}) {
  auto it = line.values.find(key);
  if (it == line.values.end()) {
    if (fallback) return *fallback;
    throw Failure{"no " + std::string(key)};
  }
  std::string_view v = it->second;
  long long n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // The end test refuses trailing text such as 12px, and ec covers empty and overflowing values.
  // The range is tested on the wide n, before it is narrowed to int.
  if (ec != std::errc() || end != v.data() + v.size() || n < lo || n > hi)
    throw Failure{std::string(key) + "=" + std::string(v) + " is not a number from " + std::to_string(lo) + " to " +
                  std::to_string(hi)};
  return static_cast<int>(n);
}

// Page names are appended to the font's folder, so absolute paths, backslashes and .. components
// are refused. a/../b.png fails on its middle part, while a..b.png is a single ordinary name.
bool safeRelative(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
  std::size_t i = 0;
  while (i <= p.size()) {
    // min turns "no further slash" into the end of the text; i then becomes size + 1, which ends
    // the loop after the last component.
    const std::size_t j = std::min(p.find('/', i), p.size());
    if (p.substr(i, j - i) == "..") return false;
    i = j + 1;
  }
  return true;
}

}  // namespace

int BMFont::kern(char32_t first, char32_t second) const {
  // The first character fills the upper 32 bits and the second the lower, so the order of a pair
  // matters. The parser builds its keys the same way.
  auto it = kerning.find((static_cast<std::uint64_t>(first) << 32) | second);
  return it == kerning.end() ? 0 : it->second;
}

// The result points into the font's own table, so the font must outlive it.
const BMGlyph* BMFont::glyph(char32_t c) const {
  auto it = glyphs.find(c);
  return it == glyphs.end() ? nullptr : &it->second;
}

BMFontParse parseBMFont(std::string_view text, const std::string& label) {
  BMFontParse out;
  BMFont& f = out.font;
  int lineNo = 0;
  bool common = false;
  int pageCount = 0;
  try {
    std::size_t pos = 0;
    // With <= a last line without a newline is still read; pos then passes the size and the loop
    // ends. Empty text is one blank line and fails for want of a common line.
    while (pos <= text.size()) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view raw = text.substr(pos, end - pos);
      pos = end + 1;
      ++lineNo;
      Line line = splitLine(raw);
      if (line.tag == "info") {
        auto face = line.values.find("face");
        if (face != line.values.end()) f.face = std::string(face->second);
        f.size = integer(line, "size", -kMaxExtent, kMaxExtent, 0);
      } else if (line.tag == "common") {
        f.lineHeight = integer(line, "lineHeight", 1, kMaxExtent);
        f.base = integer(line, "base", -kMaxExtent, kMaxExtent, f.lineHeight);
        pageCount = integer(line, "pages", 1, kMaxPages, 1);
        common = true;
      } else if (line.tag == "page") {
        if (!common) throw Failure{"a page before the common line"};
        const int id = integer(line, "id", 0, pageCount - 1);
        auto file = line.values.find("file");
        if (file == line.values.end() || !safeRelative(file->second)) throw Failure{"a page without a usable file"};
        // Pages may come in any order. With three pages, id 2 arriving first leaves 0 and 1 empty
        // until their lines fill them.
        if (f.pages.size() <= static_cast<std::size_t>(id)) f.pages.resize(static_cast<std::size_t>(id) + 1);
        f.pages[static_cast<std::size_t>(id)] = std::string(file->second);
      } else if (line.tag == "char") {
        if (!common) throw Failure{"a char before the common line"};
        BMGlyph g;
        const int id = integer(line, "id", 0, 0x10FFFF);
        g.x = integer(line, "x", 0, kMaxExtent);
        g.y = integer(line, "y", 0, kMaxExtent);
        g.width = integer(line, "width", 0, kMaxExtent);
        g.height = integer(line, "height", 0, kMaxExtent);
        g.xoffset = integer(line, "xoffset", -kMaxExtent, kMaxExtent, 0);
        g.yoffset = integer(line, "yoffset", -kMaxExtent, kMaxExtent, 0);
        g.xadvance = integer(line, "xadvance", -kMaxExtent, kMaxExtent, g.width);
        g.page = integer(line, "page", 0, pageCount - 1, 0);
        f.glyphs[static_cast<char32_t>(id)] = g;
      } else if (line.tag == "kerning") {
        const int a = integer(line, "first", 0, 0x10FFFF), b = integer(line, "second", 0, 0x10FFFF);
        f.kerning[(static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint64_t>(b)] =
            integer(line, "amount", -kMaxExtent, kMaxExtent);
      }
      // chars, kernings and blank lines carry nothing we need.
    }
    if (!common) throw Failure{"no common line"};
    // Failures from here on concern the whole file, so the message drops the line number.
    lineNo = 0;
    // Of three pages, a missing last one shows as a size of 2; a missing middle one leaves an
    // empty name, which the loop finds.
    if (f.pages.size() != static_cast<std::size_t>(pageCount)) throw Failure{"pages are missing"};
    for (const std::string& p : f.pages)
      if (p.empty()) throw Failure{"pages are missing"};
  } catch (const Failure& e) {
    // Drops what was read so far, so a half-filled font never goes out with an error.
    out.font = {};
    out.error = "bitmap font " + label + (lineNo > 0 ? ", line " + std::to_string(lineNo) : "") + ": " + e.why;
  }
  return out;
}

BMFontLoad loadBMFont(const std::string& fntFile) {
  // Entries are never removed, so a loaded font and its textures stay held. Failures are not
  // stored, and a later call tries the file again.
  static std::map<std::string, std::shared_ptr<const BMFont>> loaded;
  auto it = loaded.find(fntFile);
  if (it != loaded.end()) return {it->second, ""};
  auto text = FileUtils::instance().getStringFromFile(fntFile);
  if (!text) return {nullptr, "bitmap font " + fntFile + ": file not found in the search paths"};
  BMFontParse parsed = parseBMFont(*text, fntFile);
  if (!parsed.error.empty()) return {nullptr, parsed.error};
  auto font = std::make_shared<BMFont>(std::move(parsed.font));
  const auto slash = fntFile.rfind('/');
  // Keeps the slash: fonts/a.fnt gives fonts/, and a name without a folder gives an empty prefix.
  const std::string folder = slash == std::string::npos ? "" : fntFile.substr(0, slash + 1);
  for (const std::string& page : font->pages) {
    assets::LoadedTexture t = assets::TextureCache::instance().addImage(folder + page);
    if (!t.texture) return {nullptr, "bitmap font " + fntFile + ": " + t.error};
    // Added in page order, so textures[i] belongs to pages[i] and a glyph's page number indexes
    // both.
    font->textures.push_back(t.texture);
  }
  loaded[fntFile] = font;
  return {font, ""};
}

}  // namespace engine::text
