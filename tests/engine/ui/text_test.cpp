/*
 * Checks how a text widget's size follows its string, font size and area, and how colour and
 * outline settings reach the renderer underneath. Measured sizes are compared with each other, and
 * fixed numbers appear just where an area sets them.
 */
#include <gtest/gtest.h>

#include "engine/ui/text.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

class TextTest : public uitest::UiTest {};

TEST_F(TextTest, TakesTheSizeOfItsText) {
  auto t = Text::create("Lv.1", "", 20);
  const Size shortSize = t->getContentSize();
  EXPECT_GT(shortSize.width, 0);
  EXPECT_GT(shortSize.height, 0);
  t->setString("Lv.1 and a good deal more");
  EXPECT_GT(t->getContentSize().width, shortSize.width);
  EXPECT_EQ(t->getContentSize(), t->getAutoRenderSize());
  t->setFontSize(40);
  EXPECT_GT(t->getContentSize().height, shortSize.height);
  EXPECT_FLOAT_EQ(t->getFontSize(), 40);
}

TEST_F(TextTest, AnAreaKeepsItsSizeAndWrapsTheText) {
  auto t = Text::create("word word word word word word word word word word", "", 20);
  const float oneLine = t->getContentSize().height;
  // Setting an area switches the widget from fitting its text to keeping the given size, as the
  // flag checked next shows.
  t->setTextAreaSize({80, 300});
  EXPECT_FALSE(t->isIgnoreContentAdaptWithSize());
  EXPECT_EQ(t->getContentSize(), Size(80, 300));
  // The height the text needs at that width: several lines.
  EXPECT_GT(t->getAutoRenderSize().height, oneLine * 2);
  EXPECT_LE(t->getAutoRenderSize().width, 80);
  t->setTextHorizontalAlignment(text::HAlign::Center);
  EXPECT_EQ(t->getTextHorizontalAlignment(), text::HAlign::Center);
  t->setString("x");
  EXPECT_EQ(t->getContentSize(), Size(80, 300));
  // Back to fitting the text: a single x is narrower than the area's 80.
  t->ignoreContentAdaptWithSize(true);
  EXPECT_LT(t->getContentSize().width, 80);
}

TEST_F(TextTest, KeepsColourFontAndOutline) {
  auto t = Text::create("abc", "Helvetica", 18);
  EXPECT_EQ(t->getFontName(), "Helvetica");
  EXPECT_EQ(t->getVirtualRenderer()->getStyle().font, "");  // a name, not a file: the system font
  t->setTextColor({10, 20, 30, 128});
  EXPECT_EQ(t->getTextColor(), (Color4B{10, 20, 30, 128}));
  EXPECT_EQ(t->getVirtualRenderer()->getStyle().colour, (Color3B{10, 20, 30}));
  // The style's colour has three channels, so the alpha travels apart from it, as the renderer's
  // opacity.
  EXPECT_EQ(t->getVirtualRenderer()->getOpacity(), 128);
  t->enableOutline({0, 0, 0, 255}, 2);
  EXPECT_TRUE(t->isOutlineEnabled());
  t->disableEffect();
  EXPECT_FALSE(t->isOutlineEnabled());
  EXPECT_EQ(t->getStringLength(), 3);
}

}  // namespace

namespace {

TEST_F(TextTest, AnAreaOfFreeHeightGrowsWithItsText) {
  auto t = Text::create("short", "", 20);
  // Height 0 leaves the height to the text, while the width of 80 stays fixed and decides where
  // lines break.
  t->setTextAreaSize({80, 0});
  const float oneLine = t->getContentSize().height;
  EXPECT_FLOAT_EQ(t->getContentSize().width, 80);
  EXPECT_GT(oneLine, 0);
  t->setString("word word word word word word word word word word");
  EXPECT_FLOAT_EQ(t->getContentSize().width, 80);
  EXPECT_GT(t->getContentSize().height, oneLine * 2);
  EXPECT_FLOAT_EQ(t->getContentSize().height, t->getAutoRenderSize().height);
  // The area keeps the 0 it was given. Were the measured height stored there, it would become
  // fixed and the next string could not change it.
  EXPECT_EQ(t->getTextAreaSize(), Size(80, 0));
}

}  // namespace
