/*
 * The tests feed text, image, new-line and custom-node elements to a rich text widget, lay it out,
 * and compare the children of its inner renderer with positions worked out from measured font
 * sizes. Expected widths and heights come from the same text measuring the labels depend on, so no
 * pixel size of the system font is written down. Elements are pushed first and formatText() is
 * called after them; until then, or until the next frame, nothing is placed. The helpers turn the
 * renderer's children into sorted boxes and into one string per line, and most checks build on
 * those. Placeholder art is a global switch which the fixture sets before and after a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/placeholder.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/render/image.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/text/label.hpp"
#include "engine/ui/rich_text.hpp"
#include "tests/support/log_capture.hpp"

using namespace engine;
using engine::ui::RichElementCustomNode;
using engine::ui::RichElementImage;
using engine::ui::RichElementNewLine;
using engine::ui::RichElementText;
using engine::ui::RichTextWidget;

namespace {

constexpr Color3B kWhite{255, 255, 255};

// One laid-out child of the widget's renderer.
struct Placed {
  std::string text;  // labels only
  Rect box;          // in the renderer's space
  // Not owned. A new layout may drop the child, so it should not be used after another
  // formatText() that follows a change.
  Node* node;
};

class RichTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets::setPlaceholderArt(true);
    assets::resetPlaceholderWarnings();
  }
  // One test turns placeholders off and may leave early on a failed ASSERT, so the switch is put
  // back here and not at the end of that test.
  void TearDown() override { assets::setPlaceholderArt(true); }

  static core::Ref<RichElementText> run(const std::string& s, float size = 20) {
    return RichElementText::create(0, kWhite, 255, s, "", size);
  }
  // Must use the same size as run(), or the expected positions drift away from the labels.
  static float widthOf(const std::string& s, float size = 20) {
    text::TextStyle style;
    style.size = size;
    return text::measureText(s, style).width;
  }
  static float lineHeight(float size = 20) {
    text::TextStyle style;
    style.size = size;
    return text::measureText(" ", style).height;
  }
  // Adaptation has to be off, otherwise the width is ignored and nothing wraps. The height can be
  // 0 because the layout sets it from the lines.
  static core::Ref<RichTextWidget> wrapped(float width) {
    auto w = RichTextWidget::create();
    w->ignoreContentAdaptWithSize(false);
    w->setContentSize(Size(width, 0));
    return w;
  }
  // Gives the children in reading order, whatever order the renderer holds them in. Children that
  // are not labels get an empty text.
  static std::vector<Placed> placed(const RichTextWidget& w) {
    std::vector<Placed> out;
    for (const auto& c : w.getInnerRenderer()->getChildren()) {
      auto* label = dynamic_cast<text::Label*>(c.get());
      out.push_back({label ? label->getString() : "", c->getBoundingBox(), c.get()});
    }
    std::sort(out.begin(), out.end(), [](const Placed& a, const Placed& b) {
      // y points up, so the larger bottom edge is the higher line and comes first; within a line
      // the smaller x comes first. This works because elements of one line share their bottom
      // edge.
      return a.box.minY() != b.box.minY() ? a.box.minY() > b.box.minY() : a.box.minX() < b.box.minX();
    });
    return out;
  }
  // Texts grouped by line (top first), by their bottom edge.
  static std::vector<std::string> lineTexts(const RichTextWidget& w) {
    std::map<float, std::string, std::greater<float>> lines;
    // The bottom edge is an exact float key: labels join into one string when their bottoms are
    // equal to the last bit. Placed order makes them join from left to right.
    for (const Placed& p : placed(w)) lines[p.box.minY()] += p.text;
    std::vector<std::string> out;
    for (auto& [y, s] : lines) out.push_back(s);
    return out;
  }
  std::string pngFile(int width, int height) {
    // The path is the same for every call, so a second picture in one test would overwrite the
    // first.
    const std::string path = testsupport::tempDir() + "/pic.png";
    EXPECT_EQ(render::savePng(path, render::Image::filled(width, height, {200, 10, 10, 255})), "");
    return path;
  }
};

TEST_F(RichTextTest, TextWrapsAtSpacesWithinTheWidth) {
  ASSERT_FALSE(text::systemFontPath().empty()) << "the tests need the system font";
  const std::string words = "the quick brown fox jumps over the lazy dog and runs far away";
  // The slack of 5 lets exactly these four words fit despite rounding, while "jumps" is far too
  // wide to follow them.
  const float width = widthOf("the quick brown fox") + 5;
  auto w = wrapped(width);
  // Two elements, so a line may hold labels of both.
  w->pushBackElement(run("the quick brown fox jumps over "));
  w->pushBackElement(run("the lazy dog and runs far away"));
  w->formatText();

  const std::vector<std::string> lines = lineTexts(*w);
  // The widget's own count must agree with the lines found from the labels. It is an ASSERT
  // because front() below needs at least one line.
  ASSERT_EQ(w->getLineCount(), static_cast<int>(lines.size()));
  EXPECT_EQ(lines.front(), "the quick brown fox");
  ASSERT_GE(lines.size(), 3u);
  // Breaks fall at spaces, which go; words stay whole and in order.
  std::string joined;
  for (const std::string& l : lines) {
    EXPECT_EQ(l.front() != ' ' && l.back() != ' ', true) << l;
    // Puts back one space per break. If the result equals the source, the layout dropped nothing
    // but the spaces at the breaks and kept the order across both elements.
    joined += (joined.empty() ? "" : " ") + l;
  }
  EXPECT_EQ(joined, words);
  for (const Placed& p : placed(*w)) EXPECT_LE(p.box.maxX(), width + 0.5f) << p.text;
  // Lines top-down, one line height apart; the widget keeps its width.
  const float h = lineHeight();
  std::map<float, int, std::greater<float>> bottoms;
  // Labels of one line fall on the same key, so the map holds one entry per line and the steps
  // between entries are line steps.
  for (const Placed& p : placed(*w)) bottoms[p.box.minY()]++;
  // The top line stands on all the others: with 4 lines its bottom is at 3h, then 2h, h and 0.
  float expect = h * static_cast<float>(lines.size() - 1);
  for (auto [y, n] : bottoms) {
    EXPECT_FLOAT_EQ(y, expect);
    expect -= h;
  }
  EXPECT_EQ(w->getContentSize(), Size(width, h * static_cast<float>(lines.size())));
}

TEST_F(RichTextTest, ElementsOnOneLineFollowEachOther) {
  auto w = RichTextWidget::create();  // sized to content by default
  w->pushBackElement(run("abc"));
  w->pushBackElement(RichElementText::create(0, {255, 0, 0}, 128, "def", "", 30));
  w->formatText();
  const std::vector<Placed> p = placed(*w);
  ASSERT_EQ(p.size(), 2u);
  // Bottom-aligned; the larger font makes the line.
  EXPECT_EQ(p[0].text, "abc");
  EXPECT_EQ(p[0].box.origin, Vec2(0, 0));
  EXPECT_EQ(p[1].box.origin, Vec2(widthOf("abc"), 0));
  // The widths add up, but the height is that of the larger font alone, not a sum or an average.
  EXPECT_EQ(w->getContentSize(), Size(widthOf("abc") + widthOf("def", 30), lineHeight(30)));
  EXPECT_EQ(w->getLineCount(), 1);
  // Colour and opacity of each element.
  auto* red = dynamic_cast<text::Label*>(p[1].node);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->getStyle().colour, (Color3B{255, 0, 0}));
  EXPECT_EQ(red->getOpacity(), 128);
  EXPECT_EQ(red->getStyle().size, 30);
}

TEST_F(RichTextTest, SizeToContentNeverWraps) {
  auto w = RichTextWidget::create();
  // The width of 50 would force several lines if it were honoured.
  w->setContentSize(Size(50, 0));  // ignored while the content adapts
  w->pushBackElement(run("a long line that is much wider than fifty"));
  w->formatText();
  EXPECT_EQ(w->getLineCount(), 1);
  EXPECT_EQ(w->getContentSize(), Size(widthOf("a long line that is much wider than fifty"), lineHeight()));
}

struct ChineseCase {
  const char* name;
  std::string text;
  std::string fits;  // the widest line
  std::vector<std::string> lines;
};

class RichTextChinese : public RichTextTest, public ::testing::WithParamInterface<ChineseCase> {};

TEST_P(RichTextChinese, BreaksBetweenCharacters) {
  // Leaves room for the widest line plus 3, too little for a further character at this size.
  auto w = wrapped(widthOf(GetParam().fits) + 3);
  w->pushBackElement(run(GetParam().text));
  w->formatText();
  EXPECT_EQ(lineTexts(*w), GetParam().lines);
}

// With room for three characters, ten of them split into 3, 3, 3 and 1 without any space to break
// at. In the Latin case the break falls after the first Chinese character, so the change of script
// neither forces a break nor prevents one.
INSTANTIATE_TEST_SUITE_P(
    RichText, RichTextChinese,
    ::testing::Values(
        ChineseCase{"AnyTwoCharacters", "一二三四五六七八九十", "一二三", {"一二三", "四五六", "七八九", "十"}},
        // A comma never starts a line: it takes the character before along.
        ChineseCase{"CommaStaysWithItsCharacter", "一二三，四五", "一二三", {"一二", "三，四", "五"}},
        ChineseCase{"AfterLatinWithoutSpace", "hello世界", "hello世", {"hello世", "界"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RichTextTest, AWordLongerThanALineIsCutBetweenCharacters) {
  // Eight letters fit, so the 26 letters need several lines of their own. How many depends on the
  // letter widths, which is why the count below is a minimum.
  const float width = widthOf("abcdefgh") + 1;
  auto w = wrapped(width);
  w->pushBackElement(run("xy abcdefghijklmnopqrstuvwxyz"));
  w->formatText();
  const std::vector<std::string> lines = lineTexts(*w);
  ASSERT_GE(lines.size(), 4u);
  // The long word starts its own line rather than sharing one with "xy".
  EXPECT_EQ(lines[0], "xy");
  std::string rest;
  for (std::size_t i = 1; i < lines.size(); ++i) rest += lines[i];
  // The pieces are joined without a space: a cut inside a word must neither lose a character nor
  // add one.
  EXPECT_EQ(rest, "abcdefghijklmnopqrstuvwxyz");
  for (const Placed& p : placed(*w)) EXPECT_LE(p.box.maxX(), width + 0.5f) << p.text;
}

struct BreakCase {
  const char* name;
  std::vector<std::string> elements;  // "\x01" stands for a new-line element
  std::vector<std::string> lines;
};

class RichTextBreaks : public RichTextTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(RichTextBreaks, Lines) {
  auto w = RichTextWidget::create();
  for (const std::string& s : GetParam().elements) {
    if (s == "\x01")
      w->pushBackElement(RichElementNewLine::create(0, kWhite, 255));
    else
      w->pushBackElement(run(s));
  }
  w->formatText();
  EXPECT_EQ(w->getLineCount(), static_cast<int>(GetParam().lines.size()));
  // Empty lines have no label, so compare what the labels show, line by line
  // from the top at the height of one line each.
  const float h = lineHeight();
  std::vector<std::string> got(GetParam().lines.size());
  for (const Placed& p : placed(*w)) {
    // Counts lines from the top by the label's upper edge. For "ab\n\ncd" the height is 3h; "ab"
    // ends at 3h and gives 0, "cd" ends at h and gives 2, so entry 1 stays empty. Rounding absorbs
    // float error.
    const auto line = static_cast<std::size_t>(std::lround((w->getContentSize().height - p.box.maxY()) / h));
    // A label above the content would give a negative number, which turns into a huge index in the
    // cast and is stopped here before it is used.
    ASSERT_LT(line, got.size()) << p.text;
    got[line] += p.text;
  }
  EXPECT_EQ(got, GetParam().lines);
  EXPECT_FLOAT_EQ(w->getContentSize().height, h * static_cast<float>(GetParam().lines.size()));
}

// A break in the text and a new-line element must act alike, two in a row leave one empty line,
// and "\r\n" counts as a single break. In the last case "c" and "d" come from different elements
// and still share the second line.
INSTANTIATE_TEST_SUITE_P(RichText, RichTextBreaks,
                         ::testing::Values(BreakCase{"NewLineElement", {"ab", "\x01", "cd"}, {"ab", "cd"}},
                                           BreakCase{"NewLineInText", {"ab\ncd"}, {"ab", "cd"}},
                                           BreakCase{"CarriageReturnNewLine", {"ab\r\ncd"}, {"ab", "cd"}},
                                           BreakCase{"EmptyLineKeepsItsHeight", {"ab\n\ncd"}, {"ab", "", "cd"}},
                                           BreakCase{
                                               "TwoNewLineElements", {"ab", "\x01", "\x01", "cd"}, {"ab", "", "cd"}},
                                           BreakCase{"BreakAcrossElements", {"ab\nc", "d"}, {"ab", "cd"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RichTextTest, NothingToShowLaysOutNothing) {
  // No elements, one empty text and two empty texts must all end the same way. Unlike an explicit
  // break, an empty text does not open a line.
  for (const std::vector<std::string>& elements : {std::vector<std::string>{}, {""}, {"", ""}}) {
    auto w = RichTextWidget::create();
    for (const std::string& s : elements) w->pushBackElement(run(s));
    w->formatText();
    EXPECT_EQ(w->getInnerRenderer()->getChildrenCount(), 0u);
    EXPECT_EQ(w->getLineCount(), 0);
    EXPECT_EQ(w->getContentSize(), Size(0, 0));
  }
}

TEST_F(RichTextTest, AnImageTakesItsOwnOrItsGivenSize) {
  const std::string file = pngFile(24, 40);
  auto w = RichTextWidget::create();
  w->pushBackElement(run("ab"));
  w->pushBackElement(RichElementImage::create(0, {0, 255, 0}, 200, file));
  auto sized = RichElementImage::create(0, kWhite, 255, file);
  // The given size replaces the file's 24 x 40 for this element alone; the element before it uses
  // the same file at its own size.
  sized->setSize(Size(12, 10));
  w->pushBackElement(sized);
  w->pushBackElement(run("c"));
  w->formatText();

  const std::vector<Placed> p = placed(*w);
  ASSERT_EQ(p.size(), 4u);
  const float ab = widthOf("ab");
  // The tall image makes the line; everything stands on its bottom.
  EXPECT_EQ(p[0].box, Rect(0, 0, ab, lineHeight()));
  EXPECT_EQ(p[1].box, Rect(ab, 0, 24, 40));
  EXPECT_EQ(p[2].box, Rect(ab + 24, 0, 12, 10));
  // The two images take 24 + 12 = 36 after the text, so "c" begins at ab + 36.
  EXPECT_EQ(p[3].box.origin, Vec2(ab + 36, 0));
  EXPECT_EQ(p[1].node->getColor(), (Color3B{0, 255, 0}));
  EXPECT_EQ(p[1].node->getOpacity(), 200);
  EXPECT_EQ(w->getContentSize(), Size(ab + 36 + widthOf("c"), 40));
}

TEST_F(RichTextTest, AnImageThatDoesNotFitGoesToTheNextLine) {
  const std::string file = pngFile(30, 10);
  // After the text 10 units are left, and the image needs 30.
  const float width = widthOf("abcd") + 10;
  auto w = wrapped(width);
  w->pushBackElement(run("abcd"));
  w->pushBackElement(RichElementImage::create(0, kWhite, 255, file));
  w->formatText();
  const std::vector<Placed> p = placed(*w);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(w->getLineCount(), 2);
  EXPECT_EQ(p[1].box.origin, Vec2(0, 0));
  // The second line holds just the image and is 10 high, less than a text line. The text therefore
  // stands at y 10: a line's height comes from what is in it.
  EXPECT_EQ(p[0].box.origin, Vec2(0, 10));
}

TEST_F(RichTextTest, AMissingImageIsAPlaceholderWithoutErrors) {
  auto w = RichTextWidget::create();
  w->pushBackElement(RichElementImage::create(0, kWhite, 255, "res/icon/face/none_such.png"));
  // A missing sprite frame must behave like the missing file above it: both become a square
  // placeholder, the second starting where the first ends.
  w->pushBackElement(RichElementImage::create(0, kWhite, 255, "no_frame.png", RichElementImage::Source::Frame));
  w->formatText();
  const std::vector<Placed> p = placed(*w);
  ASSERT_EQ(p.size(), 2u);
  const auto s = static_cast<float>(assets::kPlaceholderSize);
  EXPECT_EQ(p[0].box, Rect(0, 0, s, s));
  EXPECT_EQ(p[1].box.origin, Vec2(s, 0));
  EXPECT_TRUE(testsupport::takeErrors().empty());
}

TEST_F(RichTextTest, AMissingImageWithoutPlaceholdersIsAnErrorAndTakesNoRoom) {
  // Set before the layout, where the picture is needed. The fixture restores it.
  assets::setPlaceholderArt(false);
  auto w = RichTextWidget::create();
  w->pushBackElement(run("a"));
  w->pushBackElement(RichElementImage::create(0, kWhite, 255, "res/icon/face/not_there.png"));
  w->pushBackElement(run("b"));
  w->formatText();
  const std::vector<std::string> errors = testsupport::takeErrors();
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("res/icon/face/not_there.png"), std::string::npos) << errors.front();
  // Both labels sit on one line, so the failed image neither breaks the line nor stops the
  // elements after it.
  EXPECT_EQ(lineTexts(*w), (std::vector<std::string>{"ab"}));
}

TEST_F(RichTextTest, AlignmentAndLineSpace) {
  const float width = 300;
  for (auto [align, factor] : {std::pair{text::HAlign::Left, 0.0f}, std::pair{text::HAlign::Center, 0.5f},
                               std::pair{text::HAlign::Right, 1.0f}}) {
    auto w = wrapped(width);
    w->setHorizontalAlignment(align);
    w->setVerticalSpace(7);
    w->pushBackElement(run("ab"));
    w->pushBackElement(RichElementNewLine::create(0, kWhite, 255));
    w->pushBackElement(run("abcd"));
    w->formatText();
    const std::vector<Placed> p = placed(*w);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_FLOAT_EQ(p[0].box.minX(), (width - widthOf("ab")) * factor);
    EXPECT_FLOAT_EQ(p[1].box.minX(), (width - widthOf("abcd")) * factor);
    EXPECT_FLOAT_EQ(p[0].box.minY() - p[1].box.maxY(), 7);
    // Two lines have one gap between them, so 7 is added once and not per line.
    EXPECT_FLOAT_EQ(w->getContentSize().height, 2 * lineHeight() + 7);
  }
}

TEST_F(RichTextTest, ACustomNodeStandsInLineAndSurvivesRelayout) {
  auto node = Node::create();
  node->setContentSize(Size(16, 16));
  node->setScale(2);
  auto w = RichTextWidget::create();
  w->pushBackElement(run("a"));
  w->pushBackElement(RichElementCustomNode::create(0, kWhite, 255, node));
  w->formatText();
  EXPECT_EQ(node->getParent(), w->getInnerRenderer());
  EXPECT_EQ(node->getPosition(), Vec2(widthOf("a"), 0));
  // The scale counts: 16 x 2 = 32 is the room the node takes. The line is as high as the taller of
  // node and text.
  EXPECT_EQ(w->getContentSize(), Size(widthOf("a") + 32, std::max(32.0f, lineHeight())));

  // Laid out again after a change: the same node, moved.
  w->insertElement(run("xyz"), 0);
  w->formatText();
  EXPECT_EQ(node->getParent(), w->getInnerRenderer());
  EXPECT_EQ(node->getPosition(), Vec2(widthOf("xyz") + widthOf("a"), 0));
  // The typed zero picks the overload that takes an index; a bare 0 could also be read as a null
  // element pointer.
  w->removeElement(std::size_t{0});
  // The list is now "a" and the node, so the last element is the node.
  w->removeElement(w->getElements().back().get());
  w->formatText();
  // The element is gone, and the next layout detaches the node. The test's own reference keeps it
  // alive to be asked.
  EXPECT_EQ(node->getParent(), nullptr);
  EXPECT_EQ(lineTexts(*w), (std::vector<std::string>{"a"}));
}

TEST_F(RichTextTest, FormatTextOnlyRedoesWorkAfterAChange) {
  auto w = wrapped(400);
  w->pushBackElement(run("abc"));
  w->formatText();
  Node* first = w->getInnerRenderer()->getChildren().front().get();
  w->formatText();
  // The same label object is still there, so the second call did not rebuild the line.
  EXPECT_EQ(w->getInnerRenderer()->getChildren().front().get(), first);
  // A new width from the caller lays out again.
  w->setContentSize(Size(widthOf("a") + 1, 0));
  w->formatText();
  EXPECT_EQ(lineTexts(*w), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(RichTextTest, WithoutFormatTextItLaysItselfOutAtTheNextFrame) {
  auto w = RichTextWidget::create();
  w->pushBackElement(run("abc"));
  // Adding an element places nothing by itself; the work waits for formatText() or a frame.
  EXPECT_EQ(w->getInnerRenderer()->getChildrenCount(), 0u);
  Director::instance().step(1.0f / 60);
  EXPECT_EQ(lineTexts(*w), (std::vector<std::string>{"abc"}));
  // Once laid out, frames leave it alone.
  Node* label = w->getInnerRenderer()->getChildren().front().get();
  Director::instance().step(1.0f / 60);
  EXPECT_EQ(w->getInnerRenderer()->getChildren().front().get(), label);
}

}  // namespace
