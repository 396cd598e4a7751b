/*
 * Turns a string and a style into positioned lines, then into one drawn picture or a row of glyph
 * quads. Changes that affect layout go through relayout, which rebuilds the derived state for the
 * label's kind and sets the content size. TTF text is only measured there; its picture is made by
 * renderTtf at the next draw. Bitmap and image fonts fill glyphs_ during layout and need no such
 * step. A bitmap font that cannot load takes the TTF path, so usesTtf_, not kind_, tells which
 * path is active.
 */
#include "engine/text/label.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/log.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/file_utils.hpp"
#include "engine/text/bmfont.hpp"
#include "engine/text/font.hpp"
#include "engine/text/font_file.hpp"
#include "engine/text/utf8.hpp"

namespace engine::text {

namespace {

constexpr int kMaxOutline = 32;

// One line in the log per missing font, not one per label.
void noteOnce(const std::string& key, const std::string& line) {
  static std::set<std::string> said;
  if (said.insert(key).second) core::printInfo("%s", line.c_str());
}

// Rounds to a whole size from 1 to 1000: 0.4 gives 1 and 5000 gives 1000. NaN and infinity give
// 20, as lround has no usable result for them.
int pointSize(float size) {
  if (!std::isfinite(size)) return 20;
  return static_cast<int>(std::clamp(std::lround(size), 1L, 1000L));
}

// 0 stands for no outline, whether it is switched off or its width is negative; a width of 50
// becomes 32.
int outlineOf(const TextStyle& style) { return style.outline ? std::clamp(style.outlineWidth, 0, kMaxOutline) : 0; }

// text and widths run in step, one entry per wrapped line. When the font is missing or the text is
// empty, there are no lines and size stays zero.
struct Lines {
  std::vector<std::string> text;
  std::vector<std::vector<char32_t>> codepoints;  // of each line; bitmap fonts only
  std::vector<float> widths;
  Size size;
  float lineHeight = 0;
};

// Splits into paragraphs and wraps each; advance(prev, c) measures.
// onLine(cps, from, to) gets each line as a range of the decoded text.
template <class Advance, class OnLine>
void wrapText(const std::string& utf8, float maxWidth, Advance advance, OnLine onLine, bool anywhere = false) {
  if (utf8.empty()) return;
  const std::vector<char32_t> cps = decodeUtf8(utf8);
  std::size_t from = 0;
  // Runs one step past the end so the last paragraph is handled without a closing newline. For
  // "a\r\nb" the newline at 2 gives the range 0 to 1, with the '\r' dropped, and the end gives 3
  // to 4.
  for (std::size_t i = 0; i <= cps.size(); ++i) {
    if (i < cps.size() && cps[i] != '\n') continue;
    std::size_t to = i;
    if (to > from && cps[to - 1] == '\r') --to;
    for (auto [a, b] : wrapParagraph(cps, from, to, maxWidth, advance, anywhere)) onLine(cps, a, b);
    from = i + 1;
  }
}

// outline is set exactly when outlineWidth is above 0, so layout and drawing can use the width
// without asking whether the outline font opened.
struct TtfFonts {
  TTF_Font* font = nullptr;
  TTF_Font* outline = nullptr;
  int outlineWidth = 0;
};

TtfFonts ttfFonts(const TextStyle& style) {
  TtfFonts f;
  const std::string path = resolveFontFile(style.font);
  std::string error;
  f.font = openFont(path, pointSize(style.size), 0, error);
  if (!f.font) {
    noteOnce("open:" + path, "text: " + error + "; texts in it are not shown");
    return f;
  }
  f.outlineWidth = outlineOf(style);
  if (f.outlineWidth > 0) {
    f.outline = openFont(path, pointSize(style.size), f.outlineWidth, error);
    // Without its outline font the text is still shown plain, and no room is reserved for a
    // border.
    if (!f.outline) f.outlineWidth = 0;
  }
  return f;
}

Lines layoutTtfLines(const std::string& utf8, const TextStyle& style, float maxWidth) {
  Lines out;
  TtfFonts f = ttfFonts(style);
  if (!f.font) return out;
  const float ow = static_cast<float>(f.outlineWidth);
  // The outline takes room on both sides: a limit of 200 with outline 2 wraps at 196. The floor of
  // 1 keeps a very narrow limit from reaching 0, which would turn wrapping off.
  const float wrapAt = maxWidth > 0 ? std::max(1.0f, maxWidth - 2 * ow) : 0;
  wrapText(
      utf8, wrapAt, [&](char32_t prev, char32_t c) { return glyphAdvance(f.font, prev, c); },
      [&](const std::vector<char32_t>& cps, std::size_t a, std::size_t b) {
        out.text.push_back(encodeUtf8(cps, a, b));
      },
      style.breakAnywhere);
  out.lineHeight = static_cast<float>(TTF_FontLineSkip(f.font));
  float widest = 0;
  for (const std::string& line : out.text) {
    int w = 0, h = 0;
    // Widths come from measuring the whole line, not from adding up the advances used for
    // wrapping. A line that cannot be measured counts as 0 wide but keeps its row.
    if (!line.empty() && TTF_SizeUTF8(f.font, line.c_str(), &w, &h) != 0) w = 0;
    out.widths.push_back(static_cast<float>(w));
    widest = std::max(widest, static_cast<float>(w));
  }
  if (!out.text.empty()) out.size = {widest + 2 * ow, out.lineHeight * static_cast<float>(out.text.size()) + 2 * ow};
  return out;
}

Lines layoutBitmapLines(const std::string& utf8, const BMFont& font, float maxWidth) {
  Lines out;
  // A character the font lacks adds no advance of its own. layoutBitmap moves its pen by the same
  // rule, and the two must stay alike or alignment would use the wrong widths.
  auto advance = [&](char32_t prev, char32_t c) {
    const BMGlyph* g = font.glyph(c);
    return static_cast<float>((g ? g->xadvance : 0) + (prev ? font.kern(prev, c) : 0));
  };
  out.lineHeight = static_cast<float>(font.lineHeight);
  float widest = 0;
  // Each line is measured and kept as code points while they are at hand.
  wrapText(utf8, maxWidth, advance, [&](const std::vector<char32_t>& cps, std::size_t a, std::size_t b) {
    out.text.push_back(encodeUtf8(cps, a, b));
    out.codepoints.emplace_back(cps.begin() + static_cast<std::ptrdiff_t>(a),
                                cps.begin() + static_cast<std::ptrdiff_t>(b));
    float w = 0;
    // Kerning starts afresh on each line, so the first character gets 0 as its predecessor.
    // Advances of 10 and 8 with a kerning of -1 give 17.
    for (std::size_t i = a; i < b; ++i) w += advance(i > a ? cps[i - 1] : 0, cps[i]);
    out.widths.push_back(w);
    widest = std::max(widest, w);
  });
  if (!out.text.empty()) out.size = {widest, out.lineHeight * static_cast<float>(out.text.size())};
  return out;
}

// The font of a bitmap label, or null (said once) when it cannot load.
std::shared_ptr<const BMFont> bitmapFont(const std::string& file) {
  BMFontLoad load = loadBMFont(file);
  if (load.font) return load.font;
  if (assets::placeholderArt())
    noteOnce("fnt:" + file, "placeholder art for " + file + ": " + load.error + "; drawn in the system font");
  else
    noteOnce("fnt:" + file, load.error), core::printError("%s", load.error.c_str());
  return nullptr;
}

// The style a TTF layout uses: a bitmap font that failed to load falls
// back to the system font.
TextStyle ttfStyle(const TextStyle& style) {
  TextStyle out = style;
  // An empty name makes resolveFontFile choose the system font; size, colours and outline are
  // kept.
  if (isBitmapFontFile(out.font)) out.font.clear();
  return out;
}

// Larger text pictures would not upload as one texture on phones.
constexpr int kMaxTextPixels = 4096;

// The share of the spare width that goes to the left of a line: with 100 to spare, Center puts 50
// there.
float alignFactor(HAlign h) { return h == HAlign::Left ? 0.0f : h == HAlign::Center ? 0.5f : 1.0f; }

// Draws src (RGBA, straight alpha) over dst at (dx, dy).
void blendOver(render::Image& dst, const SDL_Surface* src, int dx, int dy) {
  const auto* px = static_cast<const std::uint8_t*>(src->pixels);
  // Pixels that fall outside dst are dropped, so text larger than the picture is cut off. Row
  // starts use src's pitch, because surface rows may be padded.
  for (int y = 0; y < src->h; ++y) {
    const int ty = dy + y;
    if (ty < 0 || ty >= dst.height) continue;
    for (int x = 0; x < src->w; ++x) {
      const int tx = dx + x;
      if (tx < 0 || tx >= dst.width) continue;
      const std::uint8_t* s = px + static_cast<std::size_t>(y) * static_cast<std::size_t>(src->pitch) + x * 4;
      const int sa = s[3];
      if (sa == 0) continue;
      std::uint8_t* d = dst.pixels.data() + (static_cast<std::size_t>(ty) * dst.width + tx) * 4;
      const int da = d[3];
      // White at alpha 128 over opaque black gives outA 128 + 255 * 127 / 255 = 255 and channels
      // of 255 * 128 / 255 = 128. Dividing by outA keeps the stored colour free of alpha.
      const int outA = sa + da * (255 - sa) / 255;
      if (outA == 0) continue;
      for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>((s[k] * sa + d[k] * da * (255 - sa) / 255) / outA);
      d[3] = static_cast<std::uint8_t>(outA);
    }
  }
}

void drawLine(render::Image& img, TTF_Font* font, const std::string& line, Color3B colour, int x, int y) {
  if (line.empty()) return;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255});
  if (!s) return;
  // blendOver reads four bytes per pixel in R, G, B, A order, which RGBA32 gives on any byte
  // order. If a step here fails, img is left as it was.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return;
  if (SDL_LockSurface(rgba) == 0) {
    blendOver(img, rgba, x, y);
    SDL_UnlockSurface(rgba);
  }
  SDL_FreeSurface(rgba);
}

}  // namespace

render::Image systemGlyph(char32_t c, int height, std::string& error) {
  const std::string& path = systemFontPath();
  TTF_Font* font = nullptr;
  // Walks down from height because a font's line is often taller than its point size. Each size
  // tried stays in openFont's cache. A height below 4 never enters the loop and ends in the error
  // below.
  for (int size = height; size >= 4 && !font; --size) {
    TTF_Font* f = openFont(path, size, 0, error);
    if (!f) return {};
    if (TTF_FontHeight(f) <= height) font = f;
  }
  if (!font) {
    error = "no size of " + path + " fits " + std::to_string(height) + " pixels";
    return {};
  }
  const std::string one = encodeUtf8({c}, 0, 1);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, one.c_str(), &w, &h) != 0 || w <= 0) {
    error = std::string("cannot draw the character: ") + TTF_GetError();
    return {};
  }
  render::Image img = render::Image::filled(w, height, {0, 0, 0, 0});
  // Centres the line box: a box 20 high in 24 rows starts at row 2.
  drawLine(img, font, one, {255, 255, 255}, 0, (height - h) / 2);
  return img;
}

// Gives the path found for the name, or the system font's path, which may itself be empty;
// openFont then reports that error.
std::string resolveFontFile(const std::string& font) {
  if (font.empty()) return systemFontPath();
  std::string full = FileUtils::instance().fullPathForFilename(font);
  if (!full.empty()) return full;
  noteOnce("font:" + font, "text: font " + font + " not found; using the system font");
  return systemFontPath();
}

// Runs the same layout functions as a label, fallback included, so the result matches getTextSize
// for the same text, style and width. No picture is drawn.
Size measureText(const std::string& utf8, const TextStyle& style, float maxWidth) {
  if (isBitmapFontFile(style.font)) {
    if (auto font = bitmapFont(style.font)) return layoutBitmapLines(utf8, *font, maxWidth).size;
    return layoutTtfLines(utf8, ttfStyle(style), maxWidth).size;
  }
  return layoutTtfLines(utf8, style, maxWidth).size;
}

core::Ref<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float size, Size dimensions,
                                      HAlign h, VAlign v) {
  core::Ref<Label> label(new Label());
  // A ".fnt" name is accepted here too and makes a bitmap label, whose size matters only if the
  // font fails to load.
  if (isBitmapFontFile(fontFile)) label->kind_ = Kind::BMFont;
  label->text_ = text;
  label->style_.font = fontFile;
  label->style_.size = size;
  label->dimensions_ = dimensions;
  label->h_ = h;
  label->v_ = v;
  label->relayout();
  return label;
}

core::Ref<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName, float size,
                                             Size dimensions, HAlign h, VAlign v) {
  // A family name ("Arial") means the system font; only a font file counts.
  const bool file = isOutlineFontFile(fontName) && FileUtils::instance().isFileExist(fontName);
  return createWithTTF(text, file ? fontName : "", size, dimensions, h, v);
}

core::Ref<Label> Label::createWithBMFont(const std::string& fntFile, const std::string& text, HAlign h,
                                         float maxLineWidth) {
  core::Ref<Label> label(new Label());
  label->kind_ = Kind::BMFont;
  label->text_ = text;
  label->style_.font = fntFile;
  // A negative, infinite or NaN width becomes 0, which means no wrapping. The height is left to
  // the text.
  label->dimensions_ = {std::isfinite(maxLineWidth) ? std::max(0.0f, maxLineWidth) : 0.0f, 0};
  label->h_ = h;
  label->relayout();
  return label;
}

core::Ref<Label> Label::createWithImageFont(const std::string& text, const std::string& prefix) {
  core::Ref<Label> label(new Label());
  label->kind_ = Kind::ImageFont;
  label->text_ = text;
  label->prefix_ = prefix;
  label->relayout();
  return label;
}

const std::string& Label::getString() const { return text_; }

void Label::setString(const std::string& utf8) {
  // Setting the same text again keeps the layout and the drawn picture, so callers may do it on
  // every update.
  if (utf8 == text_) return;
  text_ = utf8;
  relayout();
}

const TextStyle& Label::getStyle() const { return style_; }

void Label::setStyle(const TextStyle& style) {
  style_ = style;
  // The kind follows the new font name, so a style can switch a label between TTF and bitmap. An
  // image-font label stays one, because its pictures come from prefix_.
  if (kind_ != Kind::ImageFont) kind_ = isBitmapFontFile(style_.font) ? Kind::BMFont : Kind::Ttf;
  relayout();
}

// Colour changes no measurements, so lines and sizes are kept and at most the picture is drawn
// again.
void Label::setTextColor(Color3B colour) {
  if (style_.colour == colour) return;
  style_.colour = colour;
  // TTF glyphs carry the colour in their picture; glyph quads are tinted.
  if (usesTtf_) rendered_ = false;
}

void Label::setSystemFontSize(float size) {
  style_.size = size;
  relayout();
}

// The border widens a TTF text's size and narrows its wrap width, so a new layout is needed and
// not just a new picture.
void Label::enableOutline(Color3B colour, int width) {
  style_.outline = true;
  style_.outlineColour = colour;
  style_.outlineWidth = width;
  relayout();
}

void Label::disableEffect() {
  style_.outline = false;
  relayout();
}

void Label::setDimensions(float width, float height) {
  // Negative, infinite and NaN sides become 0, the value for an unlimited side, before the
  // comparison below. A NaN would never compare equal.
  auto clean = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
  const Size d{clean(width), clean(height)};
  // The same area lays out the same: a text widget sets it on every change
  // of its string, and the picture need not be drawn again.
  if (d == dimensions_) return;
  dimensions_ = d;
  relayout();
}

Size Label::getDimensions() const { return dimensions_; }

// The horizontal alignment is baked into glyph positions and the TTF picture, hence the relayout.
// The vertical one is read in blockOrigin at each draw.
void Label::setAlignment(HAlign h, VAlign v) {
  h_ = h;
  v_ = v;
  relayout();
}

Size Label::getTextSize() const { return textSize_; }

// Counts lines after wrapping. Non-empty image-font text counts as one; text whose font could not
// be opened counts as none.
int Label::getLineCount() const { return static_cast<int>(lines_.size()); }

// Everything derived is cleared first, so a label that changes kind keeps no glyphs or picture
// from before and draw never shows both.
void Label::relayout() {
  lines_.clear();
  lineWidths_.clear();
  glyphs_.clear();
  texture_.reset();
  rendered_ = false;
  usesTtf_ = false;
  textSize_ = {};
  switch (kind_) {
    case Kind::Ttf: layoutTtf(); break;
    case Kind::BMFont: layoutBitmap(); break;
    case Kind::ImageFont: layoutImages(); break;
  }
  // Each side is chosen separately: an area of 200 by 0 around text of 150 by 48 gives a content
  // size of 200 by 48.
  setContentSize({dimensions_.width > 0 ? dimensions_.width : textSize_.width,
                  dimensions_.height > 0 ? dimensions_.height : textSize_.height});
}

// Leaves rendered_ false, which makes the next draw call renderTtf.
void Label::layoutTtf() {
  usesTtf_ = true;
  Lines l = layoutTtfLines(text_, ttfStyle(style_), dimensions_.width);
  lines_ = std::move(l.text);
  lineWidths_ = std::move(l.widths);
  textSize_ = l.size;
}

void Label::layoutBitmap() {
  auto font = bitmapFont(style_.font);
  if (!font) return layoutTtf();
  Lines l = layoutBitmapLines(text_, *font, dimensions_.width);
  lines_ = std::move(l.text);
  lineWidths_ = std::move(l.widths);
  textSize_ = l.size;
  const float k = alignFactor(h_);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // y points up from the bottom of the block. With two lines of 30 the first has its top at 60,
    // and a glyph with yoffset 4 and height 20 gets y = 60 - 24 = 36.
    const float top = textSize_.height - l.lineHeight * static_cast<float>(i);
    // Aligns the line within the widest one; blockOrigin then places the whole block in the
    // content area. A centred line of 60 in a block of 100 starts at 20.
    float pen = (textSize_.width - lineWidths_[i]) * k;
    const std::vector<char32_t>& cps = l.codepoints[i];
    for (std::size_t j = 0; j < cps.size(); ++j) {
      if (j) pen += static_cast<float>(font->kern(cps[j - 1], cps[j]));
      const BMGlyph* g = font->glyph(cps[j]);
      if (!g) continue;
      // Glyphs without a picture area, such as spaces, get no quad but still move the pen. A
      // negative page turns into a huge size_t and fails the same test as one past the end.
      if (g->width > 0 && g->height > 0 && static_cast<std::size_t>(g->page) < font->textures.size()) {
        Glyph q;
        q.texture = font->textures[static_cast<std::size_t>(g->page)];
        q.region = {static_cast<float>(g->x), static_cast<float>(g->y), static_cast<float>(g->width),
                    static_cast<float>(g->height)};
        q.x = pen + static_cast<float>(g->xoffset);
        q.y = top - static_cast<float>(g->yoffset + g->height);
        q.width = static_cast<float>(g->width);
        q.height = static_cast<float>(g->height);
        glyphs_.push_back(std::move(q));
      }
      pen += static_cast<float>(g->xadvance);
    }
  }
  rendered_ = true;
}

// Lays all characters on a single line. The label's width never wraps them, and a newline is
// looked up as a picture like any other character.
void Label::layoutImages() {
  const std::vector<char32_t> cps = decodeUtf8(text_);
  float pen = 0, tallest = 0;
  for (char32_t c : cps) {
    const std::string name = prefix_ + std::to_string(static_cast<unsigned long>(c)) + ".png";
    Glyph q;
    float boxW = 0, boxH = 0;
    // A loaded sheet frame first; else the picture file (a placeholder when missing).
    if (auto frame = assets::SpriteFrameCache::instance().findSpriteFrame(name)) {
      boxW = frame->originalSize.width;
      boxH = frame->originalSize.height;
      q.texture = frame->texture;
      q.region = frame->rect;
      q.width = frame->rect.width;
      q.height = frame->rect.height;
      // Puts a trimmed frame back where it sat in its original box. An original of 32 by 32, a
      // rect of 20 by 24 and an offset of (2, -1) give x = pen + 8 and y = 3, while the pen still
      // moves the full 32.
      q.x = pen + (boxW - q.width) / 2 + frame->offset.x;
      q.y = (boxH - q.height) / 2 + frame->offset.y;
    } else {
      assets::LoadedTexture t = assets::TextureCache::instance().addImage(name);
      if (!t.texture) continue;  // not shown, takes no room
      boxW = q.width = static_cast<float>(t.texture->width());
      boxH = q.height = static_cast<float>(t.texture->height());
      q.texture = t.texture;
      q.x = pen;
    }
    glyphs_.push_back(std::move(q));
    pen += boxW;
    tallest = std::max(tallest, boxH);
  }
  textSize_ = {pen, tallest};
  if (!text_.empty()) lines_.push_back(text_), lineWidths_.push_back(pen);
  rendered_ = true;
}

void Label::renderTtf() {
  // Set before anything can fail, so a font that does not open is not tried again on each frame. A
  // relayout or a colour change clears it.
  rendered_ = true;
  texture_.reset();
  if (lines_.empty() || textSize_.width <= 0 || textSize_.height <= 0) return;
  TtfFonts f = ttfFonts(ttfStyle(style_));
  if (!f.font) return;
  // Rounded up so that a fractional width does not lose its last column.
  const int w = std::min(kMaxTextPixels, static_cast<int>(std::ceil(textSize_.width)));
  const int h = std::min(kMaxTextPixels, static_cast<int>(std::ceil(textSize_.height)));
  render::Image img = render::Image::filled(w, h, {});
  const int ow = f.outlineWidth;
  const int skip = TTF_FontLineSkip(f.font);
  // Line widths exclude the outline, so it is taken off before aligning. A text 104 wide with
  // outline 2 leaves 100; a centred line of 60 gets x = 22, and its outline starts at 20.
  const float inner = textSize_.width - 2.0f * static_cast<float>(ow);
  const float k = alignFactor(h_);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const int x = ow + static_cast<int>(std::lround((inner - lineWidths_[i]) * k));
    // Picture rows run downwards, so the first line is at the top, unlike the glyph quads, whose y
    // points up.
    const int y = ow + static_cast<int>(i) * skip;
    // The outline font's glyphs are larger by the width on every side.
    if (f.outline) drawLine(img, f.outline, lines_[i], style_.outlineColour, x - ow, y - ow);
    // Drawn after the outline so that the fill covers its middle and just the border shows.
    drawLine(img, f.font, lines_[i], style_.colour, x, y);
  }
  texture_ = render::Texture::deferred(std::move(img)).texture;
}

// The bottom-left corner of the text block in the content area. Text of 120 by 40 in an area of
// 200 by 100, Center and Top, gives (40, 60). Text larger than the area gives negative values:
// with Top it keeps its top edge and runs out below.
Vec2 Label::blockOrigin() const {
  const Size cs = getContentSize();
  const float x = (cs.width - textSize_.width) * alignFactor(h_);
  const float y = v_ == VAlign::Top      ? cs.height - textSize_.height
                  : v_ == VAlign::Center ? (cs.height - textSize_.height) / 2
                                         : 0.0f;
  return {x, y};
}

void Label::draw(render::Renderer& renderer, const AffineTransform& world) {
  if (!rendered_ && usesTtf_) renderTtf();
  const Vec2 o = blockOrigin();
  render::Sprite s;
  s.colour = render::displayedColour(*this);
  s.opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;
  const render::Affine base = render::toAffine(world);
  if (texture_) {
    // A picture cut at the size limit keeps its top-left part.
    s.texture = texture_;
    s.width = static_cast<float>(texture_->width());
    s.height = static_cast<float>(texture_->height());
    // Lines up the top edges of picture and block, whose heights can differ. A block 5000 high
    // with a picture of 4096 lifts the picture by 904; rounding up to whole pixels lowers it by
    // less than one.
    s.transform = base * render::Affine::translation(o.x, o.y + textSize_.height - s.height);
    render::drawSprite(renderer, s);
  }
  // Glyph pictures are white or coloured art: the text colour tints them.
  const Color3B tint = kind_ == Kind::BMFont ? style_.colour : Color3B{};
  // Multiplies the node's colour by the tint per channel: 255 with 128 gives 128, and 255 with 255
  // stays unchanged.
  s.colour.r = static_cast<std::uint8_t>(s.colour.r * tint.r / 255);
  s.colour.g = static_cast<std::uint8_t>(s.colour.g * tint.g / 255);
  s.colour.b = static_cast<std::uint8_t>(s.colour.b * tint.b / 255);
  // glyphs_ is empty when a TTF picture is used, so the loop then draws nothing.
  for (const Glyph& g : glyphs_) {
    s.texture = g.texture;
    s.region = g.region;
    s.width = g.width;
    s.height = g.height;
    s.transform = base * render::Affine::translation(o.x + g.x, o.y + g.y);
    render::drawSprite(renderer, s);
  }
}

}  // namespace engine::text
