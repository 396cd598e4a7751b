#include "engine/ui/rich_text.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/log.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/text/font.hpp"
#include "engine/text/font_file.hpp"
#include "engine/text/utf8.hpp"

namespace engine::ui {

core::Ref<RichElementText> RichElementText::create(int tag, Color3B colour, std::uint8_t opacity, std::string text,
                                                   std::string fontName, float fontSize) {
  return core::Ref<RichElementText>(
      new RichElementText(tag, colour, opacity, std::move(text), std::move(fontName), fontSize));
}

core::Ref<RichElementImage> RichElementImage::create(int tag, Color3B colour, std::uint8_t opacity, std::string file,
                                                     Source source) {
  return core::Ref<RichElementImage>(new RichElementImage(tag, colour, opacity, std::move(file), source));
}

core::Ref<RichElementNewLine> RichElementNewLine::create(int tag, Color3B colour, std::uint8_t opacity) {
  return core::Ref<RichElementNewLine>(new RichElementNewLine(tag, colour, opacity));
}

core::Ref<RichElementCustomNode> RichElementCustomNode::create(int tag, Color3B colour, std::uint8_t opacity,
                                                               core::Ref<Node> node) {
  return core::Ref<RichElementCustomNode>(new RichElementCustomNode(tag, colour, opacity, std::move(node)));
}

namespace {

// Anything that is not a font file is the system font.
text::TextStyle styleOf(const RichElementText& e) {
  text::TextStyle style;
  const std::string& f = e.getFontName();
  if (text::isFontFile(f)) style.font = f;
  style.size = e.getFontSize() > 0 && std::isfinite(e.getFontSize()) ? e.getFontSize() : 20;
  style.colour = e.getColor();
  return style;
}

// The stream the lines are cut from: characters of text elements, boxes
// (images, custom nodes) and breaks.
struct Atom {
  enum Kind { Char, Box, Break } kind;
  char32_t cp = 0;
  std::size_t entry = 0;  // index into the entries below
  float advance = 0;
};

// What the stream refers to: a text element's style or a box's node.
struct Entry {
  const RichElement* element = nullptr;
  text::TextStyle style;         // text
  float lineHeight = 0;          // text: the font's; box: its height
  core::Ref<engine::Node> node;  // box
  Size size;                     // box
};

// One laid-out item of a line before its node is made.
struct Item {
  std::size_t entry;
  std::string text;  // empty for a box
  Size size;
  float x = 0;
};

struct Line {
  std::vector<Item> items;
  float width = 0;
  float height = 0;
};

// Advances as the labels wrap by (glyph advances with kerning), so that a
// run measured whole fits where its characters did.
class Metrics {
 public:
  float advance(char32_t prev, char32_t cp, const text::TextStyle& style) {
    if (TTF_Font* font = ttf(style)) return text::glyphAdvance(font, prev, cp);
    auto key = std::make_tuple(style.font, style.size, cp);
    auto it = advances_.find(key);
    if (it != advances_.end()) return it->second;
    const float w = text::measureText(text::encodeUtf8({cp}, 0, 1), style).width;
    advances_.emplace(std::move(key), w);
    return w;
  }
  float lineHeight(const text::TextStyle& style) {
    auto key = std::make_pair(style.font, style.size);
    auto it = heights_.find(key);
    if (it != heights_.end()) return it->second;
    const float h = text::measureText(" ", style).height;
    heights_.emplace(std::move(key), h);
    return h;
  }

 private:
  // Null for bitmap fonts and fonts that do not open (measured instead).
  TTF_Font* ttf(const text::TextStyle& style) {
    auto key = std::make_pair(style.font, style.size);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    if (!text::isBitmapFontFile(style.font)) {
      std::string error;
      const int points = static_cast<int>(std::clamp(std::lround(style.size), 1L, 1000L));
      font = text::openFont(text::resolveFontFile(style.font), points, 0, error);
    }
    fonts_.emplace(std::move(key), font);
    return font;
  }

  std::map<std::tuple<std::string, float, char32_t>, float> advances_;
  std::map<std::pair<std::string, float>, float> heights_;
  std::map<std::pair<std::string, float>, TTF_Font*> fonts_;
};

bool isSpaceAtom(const Atom& a) { return a.kind == Atom::Char && text::isSpace(a.cp); }

// Between two atoms of one paragraph: the text rules for characters, and
// either side of a box (after the spaces that follow it).
bool breakBetween(const Atom& before, const Atom& after) {
  if (isSpaceAtom(after)) return false;
  if (before.kind == Atom::Box || after.kind == Atom::Box) return true;
  return text::breakBetween(before.cp, after.cp);
}

// Cuts atoms [from, to) (no breaks inside) into lines of at most maxWidth
// (0: no wrapping); spaces at a cut are dropped.
text::LineRanges wrapAtoms(const std::vector<Atom>& atoms, std::size_t from, std::size_t to, float maxWidth) {
  auto width = [&](std::size_t i, bool) { return atoms[i].advance; };
  auto breakBefore = [&](std::size_t i) { return breakBetween(atoms[i - 1], atoms[i]); };
  auto space = [&](std::size_t i) { return isSpaceAtom(atoms[i]); };
  // Slack for float error in the summed advances.
  return text::wrapItems(from, to, maxWidth, 0.001f, width, breakBefore, space);
}

// Makes one line of atoms [from, to): runs of one text element become one
// item, measured whole so that kerning counts.
Line buildLine(const std::vector<Atom>& atoms, const std::vector<Entry>& entries, std::size_t from, std::size_t to,
               float emptyHeight) {
  Line line;
  std::size_t i = from;
  while (i < to) {
    const Atom& a = atoms[i];
    const Entry& p = entries[a.entry];
    Item item{a.entry, {}, {}, line.width};
    if (a.kind == Atom::Box) {
      item.size = p.size;
      ++i;
    } else {
      std::vector<char32_t> cps;
      while (i < to && atoms[i].kind == Atom::Char && atoms[i].entry == a.entry) cps.push_back(atoms[i++].cp);
      item.text = text::encodeUtf8(cps, 0, cps.size());
      item.size = text::measureText(item.text, p.style);
      item.size.height = std::max(item.size.height, p.lineHeight);
    }
    line.width += item.size.width;
    line.height = std::max(line.height, item.size.height);
    line.items.push_back(std::move(item));
  }
  if (line.items.empty()) line.height = emptyHeight;
  return line;
}

// The stream of a layout and what it refers to.
struct Stream {
  std::vector<Entry> entries;
  std::vector<Atom> atoms;
  // Height of an empty line: the font of the text that broke it, or the
  // last text font before a new-line element.
  std::vector<float> breakHeights;
};

// Turns the elements, one after another, into the stream.
class StreamBuilder {
 public:
  void add(const RichElement& e) {
    Entry entry;
    entry.element = &e;
    switch (e.getType()) {
      case RichElement::Type::Text: addText(static_cast<const RichElementText&>(e), std::move(entry)); break;
      case RichElement::Type::NewLine:
        addBreak(stream_.entries.size());
        stream_.entries.push_back(std::move(entry));
        break;
      case RichElement::Type::Image: addImage(static_cast<const RichElementImage&>(e), std::move(entry)); break;
      case RichElement::Type::CustomNode:
        addCustom(static_cast<const RichElementCustomNode&>(e), std::move(entry));
        break;
    }
  }
  Stream take() { return std::move(stream_); }

 private:
  void addBreak(std::size_t entry) {
    stream_.atoms.push_back({Atom::Break, 0, entry, 0});
    stream_.breakHeights.push_back(lastFontHeight_);
  }

  void addText(const RichElementText& t, Entry entry) {
    entry.style = styleOf(t);
    entry.lineHeight = metrics_.lineHeight(entry.style);
    lastFontHeight_ = entry.lineHeight;
    const std::size_t index = stream_.entries.size();
    const std::vector<char32_t> cps = text::decodeUtf8(t.getText());
    for (std::size_t k = 0; k < cps.size(); ++k) {
      const char32_t c = cps[k];
      if (c == '\r' && k + 1 < cps.size() && cps[k + 1] == '\n') continue;  // "\r\n" breaks once
      if (c == '\n' || c == '\r') {
        addBreak(index);
        continue;
      }
      const char32_t prev = k > 0 && cps[k - 1] != '\n' && cps[k - 1] != '\r' ? cps[k - 1] : 0;
      stream_.atoms.push_back({Atom::Char, c, index, metrics_.advance(prev, c, entry.style)});
    }
    stream_.entries.push_back(std::move(entry));
  }

  void addImage(const RichElementImage& img, Entry entry) {
    const std::string name = img.getSource() == RichElementImage::Source::Frame ? "#" + img.getFile() : img.getFile();
    std::string error;
    core::Ref<render::SpriteNode> sprite = assets::makeSprite(name, &error);
    if (!error.empty()) {
      core::printError("rich text image %s: %s", img.getFile().c_str(), error.c_str());
      return;
    }
    const Size own = sprite->getContentSize();
    const Size want = img.getSize();
    if (want.width > 0 && own.width > 0) sprite->setScaleX(want.width / own.width);
    if (want.height > 0 && own.height > 0) sprite->setScaleY(want.height / own.height);
    sprite->setColor(img.getColor());
    entry.size = {own.width * sprite->getScaleX(), own.height * sprite->getScaleY()};
    entry.node = sprite;
    addBox(std::move(entry));
  }

  void addCustom(const RichElementCustomNode& c, Entry entry) {
    Node* node = c.getNode();
    if (!node) return;
    const Size own = node->getContentSize();
    entry.size = {own.width * node->getScaleX(), own.height * node->getScaleY()};
    entry.node = core::Ref<Node>(node);
    addBox(std::move(entry));
  }

  void addBox(Entry entry) {
    stream_.atoms.push_back({Atom::Box, 0, stream_.entries.size(), entry.size.width});
    stream_.entries.push_back(std::move(entry));
  }

  Metrics metrics_;
  Stream stream_;
  float lastFontHeight_ = 0;
};

Stream gatherStream(const std::vector<core::Ref<RichElement>>& elements) {
  StreamBuilder builder;
  for (const core::Ref<RichElement>& e : elements) builder.add(*e);
  return builder.take();
}

// Paragraphs between breaks, each wrapped. Nothing at all gives no line.
std::vector<Line> cutLines(const Stream& stream, float width) {
  const std::vector<Atom>& atoms = stream.atoms;
  const std::vector<float>& breakHeights = stream.breakHeights;
  std::vector<Line> lines;
  if (atoms.empty()) return lines;
  std::size_t from = 0, breakIndex = 0;
  for (std::size_t i = 0; i <= atoms.size(); ++i) {
    if (i < atoms.size() && atoms[i].kind != Atom::Break) continue;
    const float emptyHeight = breakHeights.empty()               ? 0
                              : breakIndex < breakHeights.size() ? breakHeights[breakIndex]
                                                                 : breakHeights.back();
    for (auto [a, b] : wrapAtoms(atoms, from, i, width))
      lines.push_back(buildLine(atoms, stream.entries, a, b, emptyHeight));
    if (i < atoms.size()) ++breakIndex;
    from = i + 1;
  }
  return lines;
}

// Custom nodes are the caller's: they leave without cleanup, so their
// actions carry on.
void clearRenderer(Node& renderer, const std::vector<Entry>& entries) {
  for (const Entry& p : entries)
    if (p.node && p.node->getParent() == &renderer) renderer.removeChild(p.node.get(), false);
  renderer.removeAllChildren(true);
}

// A text item's label; bitmap glyphs are pictures, so the node's colour
// tints them.
core::Ref<Node> labelFor(const Item& item, const text::TextStyle& style) {
  core::Ref<text::Label> label;
  if (text::isBitmapFontFile(style.font)) {
    label = text::Label::createWithBMFont(style.font, item.text);
    label->setColor(style.colour);
  } else {
    label = text::Label::createWithTTF(item.text, style.font, style.size);
    label->setTextColor(style.colour);
  }
  return label;
}

struct Placement {
  text::HAlign align;
  float verticalSpace;
  float areaWidth;
};

// Lines from the top down, total high, each shifted by its alignment.
void placeLines(Node& renderer, const std::vector<Line>& lines, const std::vector<Entry>& entries,
                const Placement& place, float total) {
  float top = total;
  for (const Line& line : lines) {
    const float bottom = top - line.height;
    float shift = 0;
    if (place.align == text::HAlign::Center) shift = (place.areaWidth - line.width) / 2;
    if (place.align == text::HAlign::Right) shift = place.areaWidth - line.width;
    for (const Item& item : line.items) {
      const Entry& p = entries[item.entry];
      core::Ref<Node> node = p.node;
      if (!node)
        node = labelFor(item, p.style);
      else if (node->getParent())
        node->removeFromParent(false);
      node->setOpacity(p.element->getOpacity());
      node->setAnchorPoint(Vec2(0, 0));
      node->setPosition(item.x + shift, bottom);
      renderer.addChild(node);
    }
    top = bottom - place.verticalSpace;
  }
}

}  // namespace

core::Ref<RichTextWidget> RichTextWidget::create() { return core::Ref<RichTextWidget>(new RichTextWidget()); }

RichTextWidget::RichTextWidget() : renderer_(Node::create()) {
  Widget::ignoreContentAdaptWithSize(true);
  addChild(renderer_);
}

void RichTextWidget::pushBackElement(const core::Ref<RichElement>& element) {
  if (!element) return;
  elements_.push_back(element);
  requestDoLayout();
}

void RichTextWidget::insertElement(const core::Ref<RichElement>& element, std::size_t index) {
  if (!element) return;
  elements_.insert(elements_.begin() + static_cast<std::ptrdiff_t>(std::min(index, elements_.size())), element);
  requestDoLayout();
}

void RichTextWidget::removeElement(std::size_t index) {
  if (index >= elements_.size()) return;
  elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(index));
  requestDoLayout();
}

void RichTextWidget::removeElement(const RichElement* element) {
  auto it = std::find_if(elements_.begin(), elements_.end(),
                         [&](const core::Ref<RichElement>& e) { return e.get() == element; });
  if (it == elements_.end()) return;
  elements_.erase(it);
  requestDoLayout();
}

void RichTextWidget::setVerticalSpace(float space) {
  verticalSpace_ = space;
  requestDoLayout();
}

void RichTextWidget::setHorizontalAlignment(text::HAlign align) {
  align_ = align;
  requestDoLayout();
}

void RichTextWidget::ignoreContentAdaptWithSize(bool ignore) {
  Widget::ignoreContentAdaptWithSize(ignore);
  requestDoLayout();
}

void RichTextWidget::onSizeChanged() {
  Widget::onSizeChanged();
  // Our own layout sets the size too; only a caller's new width matters.
  if (!formatting_) requestDoLayout();
  if (renderer_) renderer_->setContentSize(getContentSize());
}

// A change requests a layout, which the next frame does before the draw
// unless a caller asks for it sooner; without a change there is nothing to do.
void RichTextWidget::doLayout() {
  if (!isLayoutDirty()) return;
  Widget::doLayout();
  layout();
}

void RichTextWidget::layout() {
  const bool wrap = !isIgnoreContentAdaptWithSize();
  const float width = wrap ? getContentSize().width : 0;

  const Stream stream = gatherStream(elements_);
  const std::vector<Line> lines = cutLines(stream, width);
  clearRenderer(*renderer_, stream.entries);

  float total = 0, widest = 0;
  for (const Line& line : lines) {
    total += line.height;
    widest = std::max(widest, line.width);
  }
  if (lines.size() > 1) total += verticalSpace_ * static_cast<float>(lines.size() - 1);
  const float areaWidth = wrap ? width : widest;
  placeLines(*renderer_, lines, stream.entries, {align_, verticalSpace_, areaWidth}, total);
  lineCount_ = static_cast<int>(lines.size());

  formatting_ = true;
  setContentSize(Size(wrap ? width : widest, total));
  formatting_ = false;
  renderer_->setContentSize(getContentSize());
}

}  // namespace engine::ui
