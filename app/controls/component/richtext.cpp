/*
 * Turns a string with inline tags into the styled text and image pieces of a rich text widget.
 * MarkupReader parses the string into a tree linked by indices, and RichText::rebuild walks that
 * tree depth first, handing a style down from parent to child and pushing a piece for each text
 * run and available image. setString stores the markup and rebuilds from scratch, so defaults have
 * to be in place before it is called. ParseFace and ParsePlayerText work earlier, on plain
 * strings, and only produce markup. BindRichText swaps an existing label for such a widget.
 */
#include "app/controls/component/richtext.hpp"

#include <algorithm>
#include <string_view>

#include "app/controls/common/localization.hpp"
#include "app/controls/component/updaterules.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/host.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/file_utils.hpp"
#include "engine/ui/text.hpp"

namespace app {

namespace {

using engine::Color3B;
using engine::ui::RichElementImage;
using engine::ui::RichElementText;

// Names are ASCII letters and digits only, so any other character ends one: data-x="1" is read as
// a bare name "data", a stray "-" and an attribute "x".
bool isNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// These elements are never put on the open stack, so what follows them is their sibling. "image"
// is not among them: an unclosed image tag takes the following content as its children.
bool isVoidElement(std::string_view name) {
  return isOneOf(name, {"br", "img", "hr", "input", "meta", "link", "area", "base", "basefont", "col", "frame",
                        "isindex", "param"});
}

// Whether an open element whose end tag may be left out is closed by an
// element named next opening inside it.
bool closesOptionalEnd(std::string_view open, std::string_view next) {
  // Only the innermost open element is judged here; readTag repeats the question after each pop.
  // With table, tr and td open, a new "tr" closes the td, then the old tr, and stops at the table.
  if (open == "p")
    return isOneOf(next, {"p",  "div",     "ul",     "ol",    "li",    "dl",       "dt",       "dd",         "table",
                          "h1", "h2",      "h3",     "h4",    "h5",    "h6",       "pre",      "blockquote", "form",
                          "hr", "address", "center", "dir",   "menu",  "fieldset", "noframes", "isindex",    "tr",
                          "td", "th",      "thead",  "tbody", "tfoot", "caption",  "colgroup"});
  if (open == "li") return next == "li";
  if (open == "dt") return isOneOf(next, {"dt", "dd"});
  if (open == "td" || open == "th") return isOneOf(next, {"td", "th", "tr", "thead", "tbody", "tfoot"});
  if (open == "tr") return isOneOf(next, {"tr", "thead", "tbody", "tfoot"});
  if (open == "thead" || open == "tfoot") return isOneOf(next, {"thead", "tbody", "tfoot"});
  if (open == "option") return isOneOf(next, {"option", "optgroup", "select"});
  if (open == "colgroup") return next != "col";
  return false;
}

// Decodes in one pass and never rescans its output, so "&amp;lt;" becomes "&lt;" and not "<".
// Unknown or unterminated entities such as "&copy;" or "&lt" are copied as written.
void appendDecoded(std::string& out, std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '&') {
      static constexpr std::pair<std::string_view, char> kEntities[] = {
          {"&nbsp;", ' '}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&amp;", '&'}};
      bool decoded = false;
      for (const auto& [entity, ch] : kEntities)
        if (s.substr(i, entity.size()) == entity) {
          out += ch;
          i += entity.size();
          decoded = true;
          break;
        }
      if (decoded) continue;
    }
    out += s[i++];
  }
}

// Single-use parser. Elements are referred to by index because tree_.nodes grows while parsing,
// and a pointer or reference into it could dangle after a push_back. open_ always keeps the
// document at the bottom, so open_.back() is valid throughout.
class MarkupReader {
 public:
  explicit MarkupReader(std::string_view s) : s_(s) {
    tree_.nodes.emplace_back();  // the document
    open_.push_back(0);
  }

  // Callable only on an rvalue, because it moves the tree out and leaves the reader spent.
  MarkupTree read() && {
    std::size_t i = 0;
    while (i < s_.size()) {
      // Looks for the next "<" that really starts a tag. In "3 < 5 <b>x" the "<" at 2 is refused,
      // the one at 6 accepted with its ">" at 8, so "3 < 5 " becomes one text run and "b" the tag
      // body. Quotes are not considered: a ">" inside an attribute value ends the tag, which is
      // why it has to be written as "&gt;".
      std::size_t lt = i, gt = std::string_view::npos;
      while ((lt = s_.find('<', lt)) != std::string_view::npos) {
        gt = s_.find('>', lt + 1);
        if (gt != std::string_view::npos && startsTag(lt)) break;
        ++lt;  // "3 < 5", or a "<" never closed: text as written
      }
      const std::size_t textEnd = lt == std::string_view::npos ? s_.size() : lt;
      if (textEnd > i) addText(s_.substr(i, textEnd - i));
      if (lt == std::string_view::npos) break;
      readTag(s_.substr(lt + 1, gt - lt - 1));
      i = gt + 1;
    }
    return std::move(tree_);
  }

 private:
  void addText(std::string_view raw) {
    MarkupNode node;
    node.isText = true;
    appendDecoded(node.text, raw);
    append(std::move(node));
  }

  std::size_t append(MarkupNode node) {
    // The index is taken before the push and the parent is looked up after it, as the push may
    // move all nodes. The new node becomes the last child of the innermost open element.
    const std::size_t index = tree_.nodes.size();
    tree_.nodes.push_back(std::move(node));
    tree_.nodes[open_.back()].children.push_back(index);
    return index;
  }

  // A tag begins with a letter, "/" and a letter, or "!" (comments and
  // declarations, which are dropped); any other "<" is text.
  bool startsTag(std::size_t lt) const {
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const char c = lt + 1 < s_.size() ? s_[lt + 1] : '\0';
    // A "!" tag also ends at the first ">", so "<!-- a > b -->" leaves " b -->" as text.
    if (letter(c) || c == '!') return true;
    return c == '/' && lt + 2 < s_.size() && letter(s_[lt + 2]);
  }

  // body: what stands between "<" and ">".
  void readTag(std::string_view body) {
    std::size_t p = 0;
    if (!body.empty() && body[0] == '/') {
      p = 1;
      while (p < body.size() && isSpace(body[p])) ++p;
      const std::size_t start = p;
      while (p < body.size() && isNameChar(body[p])) ++p;
      if (p > start) close(body.substr(start, p - start));
      return;
    }
    while (p < body.size() && isSpace(body[p])) ++p;
    const std::size_t start = p;
    while (p < body.size() && isNameChar(body[p])) ++p;
    if (p == start) return;  // no tag name ("<>", "<!--", "< 5"): dropped
    MarkupNode element;
    element.name = std::string(body.substr(start, p - start));
    readAttributes(body.substr(p), element);

    while (open_.size() > 1 && closesOptionalEnd(tree_.nodes[open_.back()].name, element.name)) open_.pop_back();
    // The pops above must precede append, which hangs the element under whatever is then
    // innermost. The void test comes before it too, since append takes the element's name away
    // with the move.
    const bool isVoid = isVoidElement(element.name);
    const std::size_t index = append(std::move(element));
    // A trailing "/" does not close anything: it is skipped as a stray character among the
    // attributes, and the element stays open until its end tag, or until an enclosing one closes.
    if (!isVoid) open_.push_back(index);
  }

  // Each pass moves p forward, so odd input cannot stall the loop. For size=20 color="#FF0000" the
  // unquoted size is dropped and color is kept.
  static void readAttributes(std::string_view s, MarkupNode& element) {
    std::size_t p = 0;
    while (p < s.size()) {
      while (p < s.size() && isSpace(s[p])) ++p;
      const std::size_t start = p;
      while (p < s.size() && isNameChar(s[p])) ++p;
      if (p == start) {
        if (p < s.size()) ++p;  // stray character
        continue;
      }
      const std::string_view name = s.substr(start, p - start);
      std::size_t q = p;
      while (q < s.size() && isSpace(s[q])) ++q;
      // p still stands right after the name, so the next pass goes on from there.
      if (q >= s.size() || s[q] != '=') continue;  // a bare name carries no value
      ++q;
      while (q < s.size() && isSpace(s[q])) ++q;
      if (q < s.size() && (s[q] == '"' || s[q] == '\'')) {
        const std::size_t close = s.find(s[q], q + 1);
        if (close == std::string_view::npos) return;  // unterminated quote: the rest is no attribute
        // A repeated name is not stored again, but p still has to move past its value.
        if (!element.attribute(name)) {
          std::string value;
          appendDecoded(value, s.substr(q + 1, close - q - 1));
          element.attributes.emplace_back(std::string(name), std::move(value));
        }
        p = close + 1;
      } else {
        // Unquoted values are not recognised: skip the value.
        while (q < s.size() && !isSpace(s[q])) ++q;
        p = q;
      }
    }
  }

  // Searches from the innermost element outwards and closes the match with everything inside it:
  // with font and b open, "</font>" closes both. Index 0, the document, is never tested, and an
  // end tag without a match is ignored.
  void close(std::string_view name) {
    for (std::size_t k = open_.size(); k-- > 1;)
      if (tree_.nodes[open_[k]].name == name) {
        open_.resize(k);
        return;
      }
  }

  // Not owned: the source must outlive the reader. The tree holds its own copies of names and
  // text, so it may outlive the source.
  std::string_view s_;
  MarkupTree tree_;
  std::vector<std::size_t> open_;  // indices of the open elements, the document first
};

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One two-character slice of a "#rrggbbaa" colour; empty or not hex: 0xFF.
std::uint8_t colourSlice(std::string_view digits, std::size_t at) {
  // Short colours are filled up with 0xFF: "#FF80" gives red 255, green 128, blue 255 and opacity
  // 255.
  if (at >= digits.size()) return 0xFF;
  const std::string_view slice = digits.substr(at, 2);
  int value = 0;
  for (char c : slice) {
    const int h = hexValue(c);
    if (h < 0) return 0xFF;
    value = value * 16 + h;
  }
  return static_cast<std::uint8_t>(value);
}

// Font sizes are drawn into textures: keep them positive and bounded.
constexpr double kMaxFontSize = 400;

// The look in force at one point of the walk. Each element gets its own copy, so leaving an
// element restores its parent's look without any undo step.
struct Style {
  Color3B colour;
  std::uint8_t opacity;
  std::string fontName;
  float fontSize;
};

// Attributes that are missing or unusable leave the inherited value alone.
void applyFont(const MarkupNode& font, Style& style) {
  if (const std::string* colour = font.attribute("color"); colour && !colour->empty() && (*colour)[0] == '#') {
    const std::string_view digits = std::string_view(*colour).substr(1);
    style.colour = Color3B{colourSlice(digits, 0), colourSlice(digits, 2), colourSlice(digits, 4)};
    // A colour without alpha digits also resets the opacity to 255, even inside a half-transparent
    // parent.
    style.opacity = colourSlice(digits, 6);
  }
  if (const std::string* size = font.attribute("size"))
    if (double v = 0; ViewUtil::parseNumber(*size, v) && v > 0 && v <= kMaxFontSize)
      style.fontSize = static_cast<float>(v);
  if (const std::string* name = font.attribute("name")) style.fontName = *name;
}

bool imageAvailable(const std::string& file) {
  return engine::assets::placeholderArt() || engine::FileUtils::instance().isFileExist(file);
}

}  // namespace

// The names are compared case-sensitively. The pointer refers into this node and is good only
// while its attributes stay unchanged.
const std::string* MarkupNode::attribute(std::string_view key) const {
  for (const auto& [name, value] : attributes)
    if (name == key) return &value;
  return nullptr;
}

MarkupTree ParseMarkup(std::string_view markup) { return MarkupReader(markup).read(); }

// ---- RichText ----

RichText::RichText() : defFontName(Localization::GetUserFont()) {}

core::Ref<RichText> RichText::create(const std::string& text, double maxWidth, std::optional<Color3B> defColor,
                                     std::optional<std::uint8_t> defOpacity, std::optional<std::string> defFontName,
                                     std::optional<float> defFontSize) {
  core::Ref<RichText> r(new RichText());
  if (defColor) r->defColor = *defColor;
  if (defOpacity) r->defOpacity = *defOpacity;
  if (defFontName) r->defFontName = std::move(*defFontName);
  if (defFontSize) r->defFontSize = *defFontSize;
  r->setMaxWidth(maxWidth);
  // Forced because text starts out empty: an empty string would otherwise count as unchanged. It
  // comes last since rebuild reads the defaults set above.
  r->setString(text, true);
  return r;
}

void RichText::setStringWithFont(const std::string& markup, std::optional<Color3B> color,
                                 std::optional<std::uint8_t> opacity, std::optional<std::string> fontName,
                                 std::optional<float> fontSize) {
  if (color) defColor = *color;
  if (opacity) defOpacity = *opacity;
  if (fontName) defFontName = std::move(*fontName);
  if (fontSize) defFontSize = *fontSize;
  setString(markup);
}

void RichText::setMaxWidth(double width) {
  if (width > 0) {
    maxWidth = width;
    ignoreContentAdaptWithSize(false);
    setContentSize(engine::Size(static_cast<float>(width), 0));
  } else {
    ignoreContentAdaptWithSize(true);
  }
}

void RichText::setString(const std::string& markup, bool bForce) {
  if (markup == text && !bForce) return;
  text = markup;
  rebuild();
}

void RichText::setGray(bool gray) {
  if (gray == isGray) return;
  isGray = gray;
  // Colours are fixed in the pieces when they are made, so a change of gray needs a rebuild. Force
  // is required as the text equals itself.
  setString(text, true);
}

void RichText::rebuild() {
  // From the back, so that a long list goes in linear time.
  for (auto it = m_tElements.rbegin(); it != m_tElements.rend(); ++it) {
    // Only pieces made by this class are removed; elements pushed by others stay. The usual case
    // is that ours is the last one held, which is removed by index without a search.
    const auto& held = getElements();
    if (!held.empty() && held.back().get() == it->get())
      removeElement(held.size() - 1);
    else
      removeElement(it->get());
  }
  m_tElements.clear();

  const MarkupTree tree = ParseMarkup(text);
  struct Frame {
    std::size_t node;
    std::size_t next;  // next child to walk
    Style style;
  };
  // Computes the style for an element's content and emits its picture, if it has one. An image
  // that is not available is skipped, but its children are still walked.
  auto enter = [&](std::size_t index, const Style& parent) {
    const MarkupNode& element = tree.nodes[index];
    Frame f{index, 0, parent};
    if (element.name == "font") applyFont(element, f.style);
    if (element.name == "image")
      if (const std::string* src = element.attribute("src"); src && imageAvailable(*src)) {
        auto piece = RichElementImage::create(0, f.style.colour, f.style.opacity, *src);
        m_tElements.push_back(piece);
        pushBackElement(piece);
      }
    // Applied after applyFont so that gray wins over a font's own colour; opacity, font and size
    // are kept.
    if (isGray) f.style.colour = kGrayColor;
    return f;
  };

  // An explicit stack instead of recursion, so nesting depth costs heap and not call stack. In
  // a<font color="#FF0000">b</font>c the pieces come out as a, b, c, with only b red.
  std::vector<Frame> stack;
  stack.push_back(enter(0, Style{defColor, defOpacity, defFontName, defFontSize}));
  while (!stack.empty()) {
    Frame& top = stack.back();
    const MarkupNode& element = tree.nodes[top.node];
    if (top.next >= element.children.size()) {
      stack.pop_back();
      continue;
    }
    // next moves on before the child is entered, so when the child's frame is popped the parent
    // continues with the following sibling.
    const std::size_t childIndex = element.children[top.next++];
    const MarkupNode& child = tree.nodes[childIndex];
    if (child.isText) {
      auto piece = RichElementText::create(0, top.style.colour, top.style.opacity, child.text, top.style.fontName,
                                           top.style.fontSize);
      m_tElements.push_back(piece);
      pushBackElement(piece);
    } else {
      const Style style = top.style;  // enter() may grow the stack
      stack.push_back(enter(childIndex, style));
    }
  }
}

std::optional<engine::Rect> RichText::getBoundingBox() const {
  // Starts out empty instead of as a zero rectangle, which would pull the origin into the union.
  std::optional<engine::Rect> box;
  for (const auto& child : getInnerRenderer()->getChildren()) {
    const engine::Rect b = child->getBoundingBox();
    box = box ? box->unite(b) : b;
  }
  return box;
}

// ---- emoticons ----

std::string ParseFace(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t open = s.find('[', i);
    // close is also npos when there is no "[", so the one test below covers both a missing and an
    // unclosed bracket.
    const std::size_t close = open == std::string_view::npos ? open : s.find(']', open + 1);
    if (close == std::string_view::npos) {
      out.append(s.substr(i));
      break;
    }
    out.append(s.substr(i, open - i));
    // The name is written entity-encoded so that whatever a player types
    // between the brackets stays inside the attribute.
    out += "<image src=\"res/icon/face/";
    for (char c : s.substr(open + 1, close - open - 1)) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
      }
    }
    out += ".png\">";
    i = close + 1;
  }
  return out;
}

namespace {

// The face number's end of "[n]" at s[i], when n is 1..kFaceCount written
// plainly.
std::optional<std::size_t> faceEnd(std::string_view s, std::size_t i) {
  if (s[i] != '[') return std::nullopt;
  std::size_t j = i + 1;
  int n = 0;
  while (j < s.size() && j - i <= 2 && s[j] >= '0' && s[j] <= '9') n = n * 10 + (s[j++] - '0');
  if (j == i + 1 || j >= s.size() || s[j] != ']' || s[i + 1] == '0' || n < 1 || n > kFaceCount) return std::nullopt;
  return j + 1;
}

}  // namespace

// Escaping and the reader's single decoding pass cancel out: a typed "&lt;" becomes "&amp;lt;" and
// is shown as "&lt;" again.
std::string ParsePlayerText(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    if (std::optional<std::size_t> end = faceEnd(s, i)) {
      // Only digits stand between the quotes. The face is closed in a white
      // run: an image takes the colour in force, and a dark ink would leave
      // it a black disc. The text after it keeps the line's own style.
      out += "<font color=\"#FFFFFF\"><image src=\"res/icon/face/";
      // end lies one past the "]", so the two brackets are taken off: for "[41]" the length is 4 -
      // 2 = 2, giving "41".
      out += s.substr(i + 1, *end - i - 2);
      out += ".png\"></image></font>";
      i = *end;
      continue;
    }
    switch (s[i]) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += s[i];
    }
    ++i;
  }
  return out;
}

// ---- binding ----

namespace ViewUtil {

core::Value BindRichText(engine::Node&, engine::Node& node, const std::string& tag) {
  auto* label = dynamic_cast<engine::ui::Text*>(&node);
  if (!label) core::raise("special init \"" + tag + "\" needs a text label, got " + std::string(node.typeName()));
  double width = label->getContentSize().width;
  // A label whose content width is 0 falls back to its text area; if that is 0 too, the rich text
  // sizes to its content.
  if (width == 0) width = label->getTextAreaSize().width;
  const engine::ui::Color4B colour = label->getTextColor();
  // The label's string is read as markup here, so tags written in it take effect.
  auto rich = RichText::create(label->getString(), width, Color3B{colour.r, colour.g, colour.b}, colour.a,
                               label->getFontName(), label->getFontSize());
  // Position and anchor carry over unchanged because the new node goes under the same parent, and
  // the name so that it can still be found by it.
  rich->setPosition(label->getPosition());
  rich->setAnchorPoint(label->getAnchorPoint());
  rich->setName(label->getName());
  if (engine::Node* parent = label->getParent()) {
    // Holds the label across its removal, as the parent's reference may be the last one. A label
    // without a parent is not replaced anywhere; the caller just gets the new node.
    core::Ref<engine::Node> keep(label);
    parent->addChild(rich);
    label->removeFromParent();
  }
  return core::Value(rich);
}

}  // namespace ViewUtil

void registerRichText() { ViewUtil::RegisterSpecialInit("richText", ViewUtil::BindRichText); }

}  // namespace app
