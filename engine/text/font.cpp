/*
 * Finds a font path through an environment variable or fontconfig, opens it with SDL_ttf and
 * measures characters from it. systemFontPath keeps its answer until setSystemFontPath changes it.
 * openFont builds each font on the bytes held by fontBytes and stores it in fonts(), where a later
 * call with the same path, size and outline finds it. glyphAdvance keys its cache by the font
 * pointer, which relies on opened fonts never being closed.
 */
#include "engine/text/font.hpp"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "engine/text/label.hpp"

namespace engine::text {

namespace {

bool fileExists(const std::string& path) { return !path.empty() && std::ifstream(path).good(); }

// The font file fontconfig gives for family, when that family is what it found.
std::string findFamily(const char* family, bool exact) {
  if (!FcInit()) return "";
  std::string out;
  // The name is parsed as a pattern, so ":lang=zh-cn" asks for a language without naming a family.
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (!pattern) return "";
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* found = nullptr;
    const bool named = FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch && found &&
                       std::string(reinterpret_cast<const char*>(found)) == family;
    // file points into match, so it is copied to out before the pattern is destroyed.
    if ((named || !exact) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
      out = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return out;
}

std::string& systemFont() {
  static std::string path;
  return path;
}

bool& systemFontKnown() {
  static bool known = false;
  return known;
}

// Outline width is part of the key because it is set on the TTF_Font itself: size 20 plain and
// size 20 with outline 2 must be two fonts.
struct FontKey {
  std::string path;
  int size;
  int outline;
  bool operator<(const FontKey& o) const { return std::tie(path, size, outline) < std::tie(o.path, o.size, o.outline); }
};

// Never destroyed, so the fonts stay reachable (and usable) to the end.
std::map<FontKey, TTF_Font*>& fonts() {
  static auto* open = new std::map<FontKey, TTF_Font*>();
  return *open;
}

// Font files stay in memory: glyphs are read from them on every layout,
// and a file stream would seek and read for each one. Shared by all sizes.
const std::string* fontBytes(const std::string& path) {
  static auto* files = new std::map<std::string, std::unique_ptr<const std::string>>();
  auto it = files->find(path);
  if (it != files->end()) return it->second.get();
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto bytes = std::make_unique<std::string>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || bytes->empty()) return nullptr;
  // The string sits behind a unique_ptr that is never replaced, so this address stays valid as the
  // map grows. Failed reads are not stored and are tried again.
  const std::string* kept = bytes.get();
  (*files)[path] = std::move(bytes);
  return kept;
}

std::unordered_map<TTF_Font*, std::unordered_map<std::uint64_t, float>>& advances() {
  static std::unordered_map<TTF_Font*, std::unordered_map<std::uint64_t, float>> cache;
  return cache;
}

}  // namespace

const std::string& systemFontPath() {
  if (!systemFontKnown()) {
    // Marked before the search, so that finding nothing is remembered too and fontconfig is not
    // asked again.
    systemFontKnown() = true;
    const char* env = std::getenv("GAME_FONT");
    if (env && fileExists(env)) {
      systemFont() = env;
    } else {
      std::string path = findFamily("WenQuanYi Micro Hei", true);
      // Any font fontconfig thinks can write Chinese, else anything at all.
      if (path.empty()) path = findFamily(":lang=zh-cn", false);
      systemFont() = path;
      // Asked once: give fontconfig's tables back rather than hold them.
      FcFini();
    }
  }
  return systemFont();
}

void setSystemFontPath(const std::string& path) {
  systemFont() = path;
  systemFontKnown() = !path.empty();
}

TTF_Font* openFont(const std::string& path, int pointSize, int outline, std::string& error) {
  if (path.empty()) {
    error = "no font file (no system font was found; set GAME_FONT)";
    return nullptr;
  }
  FontKey key{path, pointSize, outline};
  auto it = fonts().find(key);
  if (it != fonts().end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error = std::string("font library: ") + TTF_GetError();
    return nullptr;
  }
  const std::string* bytes = fontBytes(path);
  if (!bytes) {
    error = "font " + path + ": cannot read the file";
    return nullptr;
  }
  // SDL reads straight from this memory without copying it, so the bytes must outlive the font.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  // The 1 hands rw to SDL_ttf, which closes it even when opening fails.
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pointSize) : nullptr;
  if (!font) {
    error = "font " + path + ": " + TTF_GetError();
    return nullptr;
  }
  // Glyph outlines give the same metrics on every machine.
  TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
  if (outline > 0) TTF_SetFontOutline(font, outline);
  fonts()[key] = font;
  return font;
}

float glyphAdvance(TTF_Font* font, char32_t prev, char32_t c) {
  auto& cache = advances()[font];
  // Both characters share one key: 'A' then 'V' is 65 in the high half and 86 in the low. A prev
  // of 0 means the start of a line, which has no kerning.
  const std::uint64_t key = (static_cast<std::uint64_t>(prev) << 32) | c;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  int advance = 0;
  if (TTF_GlyphMetrics32(font, c, nullptr, nullptr, nullptr, nullptr, &advance) != 0) advance = 0;
  const int kern = prev ? TTF_GetFontKerningSizeGlyphs32(font, prev, c) : 0;
  const float v = static_cast<float>(advance + kern);
  cache[key] = v;
  return v;
}

}  // namespace engine::text
