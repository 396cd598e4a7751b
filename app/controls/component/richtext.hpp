#pragma once
// RichText: a label for text with inline mark-up. The mark-up is read as
// lenient HTML by our own small reader: "font" (color, size, name) styles
// its content, "image" (src) puts a picture where it stands; every other
// tag only passes its content through. Chat emoticons ("[smile]") become
// image tags through ParseFace.
//
// The reader never fails: a "<" followed by a letter, "/" and a letter, or
// "!" starts a tag running to the next ">"; any other "<", and one never
// closed, is text as written ("3 < 5"). A tag it cannot make sense of is
// dropped, and an unclosed element holds the rest of the string.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "engine/node.hpp"
#include "engine/ui/rich_text.hpp"

namespace app {

// The tree the reader makes. Nodes live in one array (index 0 is the
// document root) so a very deep nesting costs no recursion.
struct MarkupNode {
  bool isText = false;
  std::string text;                                             // a text run, entities decoded
  std::string name;                                             // an element's tag name, as written
  std::vector<std::pair<std::string, std::string>> attributes;  // first of a name wins
  std::vector<std::size_t> children;                            // indices into MarkupTree::nodes

  const std::string* attribute(std::string_view key) const;
};

struct MarkupTree {
  std::vector<MarkupNode> nodes;
};

MarkupTree ParseMarkup(std::string_view markup);

class RichText : public engine::ui::RichTextWidget {
 public:
  static constexpr engine::Color3B kGrayColor{0x84, 0x84, 0x84};

  // maxWidth above 0 wraps at that width; 0 or less sizes to the content.
  static core::Ref<RichText> create(const std::string& text, double maxWidth = 0,
                                    std::optional<engine::Color3B> defColor = {},
                                    std::optional<std::uint8_t> defOpacity = {},
                                    std::optional<std::string> defFontName = {}, std::optional<float> defFontSize = {});
  std::string_view typeName() const override { return "RichText"; }

  // Each given default replaces the stored one, then setString(text).
  void setStringWithFont(const std::string& text, std::optional<engine::Color3B> defColor = {},
                         std::optional<std::uint8_t> defOpacity = {}, std::optional<std::string> defFontName = {},
                         std::optional<float> defFontSize = {});
  void setMaxWidth(double width);
  // Same text and no bForce: nothing.
  void setString(const std::string& markup, bool bForce = false);
  const std::string& getString() const { return text; }
  // Union of the laid-out pieces' boxes in the inner renderer's space;
  // nothing before a layout or when nothing was laid out.
  std::optional<engine::Rect> getBoundingBox() const;
  void setGray(bool gray);

  CORE_BOUND_WRITABLE_MEMBERS(RichText, RichTextWidget)

  // Read by callers; changed only through the operations above.
  std::vector<core::Ref<engine::ui::RichElement>> m_tElements;
  bool isGray = false;
  std::string text;
  std::optional<double> maxWidth;
  engine::Color3B defColor{0xFF, 0xFF, 0xFF};
  std::uint8_t defOpacity = 0xFF;
  std::string defFontName;
  float defFontSize = 20;

 protected:
  RichText();

 private:
  void rebuild();
};

// Every "[name]" becomes an unclosed image tag for
// "res/icon/face/" + name + ".png"; the rest is left as it is.
std::string ParseFace(std::string_view s);

// Text a player wrote (notes, feed and chat lines, names) as rich text:
// markup characters escaped first, so typed tags stay text, then only the
// faces "[1]" to "[41]" become images, drawn in their own colours whatever
// the ink. Every screen showing player text in a rich text goes through it.
inline constexpr int kFaceCount = 41;
std::string ParsePlayerText(std::string_view s);

namespace ViewUtil {
// The "richText" initialiser: puts a rich text in the place of a text
// label, with the label's string, width, colour, font and size.
core::Value BindRichText(engine::Node& target, engine::Node& node, const std::string& tag);
}  // namespace ViewUtil

// Registers the "richText" binding initialiser.
void registerRichText();

}  // namespace app
