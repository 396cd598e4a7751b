#pragma once
// Text nodes. A label lays out its text when the text or style changes
// (no GL needed: glyphs are drawn into a deferred texture), so its content
// size is right at once and tests can measure text without a renderer.
//
// Font kinds: TTF files (SDL2_ttf), the system font (the Chinese-capable
// font found through fontconfig, or the "font" setting), bitmap fonts
// (".fnt" with their pages) and image fonts (one picture per character,
// "mainmenu/fnt<codepoint>.png").

#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.hpp"
#include "engine/node.hpp"
#include "engine/render/scene_nodes.hpp"

namespace engine::text {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct TextStyle {
  std::string font;  // TTF or .fnt path; empty: the system font
  float size = 20;   // points, in design units
  Color3B colour{255, 255, 255};
  bool outline = false;
  Color3B outlineColour{0, 0, 0};
  int outlineWidth = 1;
  // TTF text: lines may break between any two characters, not only at
  // spaces and around CJK characters (logs, paths).
  bool breakAnywhere = false;
};

// The path of the system font file; empty when none was found.
const std::string& systemFontPath();
// A TTF label's font file ("" or a name that is no file: the system font).
std::string resolveFontFile(const std::string& font);

// The system font's picture of one character, white on clear, height rows
// tall: the largest font size whose line fits, its line box centred (the
// generators of image-font sheets). Empty, with error set, when the font
// cannot be opened or cannot draw the character.
render::Image systemGlyph(char32_t c, int height, std::string& error);

// The size a text needs in style: width 0 means one line per paragraph,
// otherwise lines wrap at that width (at spaces, or between CJK characters).
Size measureText(const std::string& utf8, const TextStyle& style, float maxWidth = 0);

class Label : public render::CustomDrawNode {
 public:
  static core::Ref<Label> createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                        Size dimensions = {}, HAlign h = HAlign::Left, VAlign v = VAlign::Top);
  static core::Ref<Label> createWithSystemFont(const std::string& text, const std::string& fontName, float size,
                                               Size dimensions = {}, HAlign h = HAlign::Left, VAlign v = VAlign::Top);
  static core::Ref<Label> createWithBMFont(const std::string& fntFile, const std::string& text, HAlign h = HAlign::Left,
                                           float maxLineWidth = 0);
  // Each character c drawn as the picture prefix + codepoint + ".png"
  // ("mainmenu/fnt" gives "mainmenu/fnt49.png" for "1").
  static core::Ref<Label> createWithImageFont(const std::string& text, const std::string& prefix);

  const std::string& getString() const;
  void setString(const std::string& utf8);
  const TextStyle& getStyle() const;
  void setStyle(const TextStyle& style);
  void setTextColor(Color3B colour);
  void setSystemFontSize(float size);
  void enableOutline(Color3B colour, int width);
  void disableEffect();
  // The area the text is laid out in; a zero width never wraps, a zero
  // height takes the text's height. The content size is the area's (or the
  // text's, for a zero area).
  void setDimensions(float width, float height);
  Size getDimensions() const;
  void setAlignment(HAlign h, VAlign v = VAlign::Top);
  // The picture the text was last drawn into (null until drawn, and after
  // a change until drawn again).
  const std::shared_ptr<render::Texture>& renderedPicture() const { return texture_; }
  // The size the text itself needs (for "the height a text needs").
  Size getTextSize() const;
  int getLineCount() const;

  void draw(render::Renderer& renderer, const AffineTransform& world) override;

 private:
  enum class Kind { Ttf, BMFont, ImageFont };
  struct Glyph {
    std::shared_ptr<render::Texture> texture;
    render::Rect region;  // in the texture
    float x = 0, y = 0;   // bottom-left in the text block, y up
    float width = 0, height = 0;
  };
  Label() = default;
  void relayout();
  void layoutTtf();
  void layoutBitmap();
  void layoutImages();
  void renderTtf();
  Vec2 blockOrigin() const;

  Kind kind_ = Kind::Ttf;
  std::string text_;
  TextStyle style_;
  Size dimensions_;
  HAlign h_ = HAlign::Left;
  VAlign v_ = VAlign::Top;
  std::string prefix_;
  std::vector<std::string> lines_;
  std::vector<float> lineWidths_;
  Size textSize_;
  std::vector<Glyph> glyphs_;
  std::shared_ptr<render::Texture> texture_;
  bool rendered_ = false;
  bool usesTtf_ = false;  // a TTF picture (also a bitmap font's fallback)
};

}  // namespace engine::text
