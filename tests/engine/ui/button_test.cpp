/*
 * Drives a button with made-up touches and checks what it reports and how it looks. A test places
 * the button in a scene, usually has its events recorded by name into a shared log, sends touches,
 * then compares the log or the button's state. Touches go through the event dispatcher rather than
 * straight to the button, so hit testing and the order of widgets count too. The zoom tests also
 * step time forward, because the scale is animated.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

class ButtonTest : public uitest::UiTest {
 protected:
  // A 100 x 60 button whose box runs from (100, 100) to (200, 160).
  Button* button() {
    // The anchor at the lower left makes the position given to add the box's lower left corner, so
    // 100 + 100 and 100 + 60 give the far edges that the tests aim at.
    auto b = Button::create();
    b->setScale9Enabled(true);
    b->setContentSize({100, 60});
    b->setAnchorPoint({0, 0});
    return add(b, {100, 100});
  }
};

struct Gesture {
  const char* name;
  Vec2 from, to;
  bool click;
  const char* last;  // the last touch event
};

class ButtonGesture : public ButtonTest, public ::testing::WithParamInterface<Gesture> {};

// The wobble moves about 7 units and still clicks. The long drag moves 80 and does not, though it
// ends inside. The last row moves only 10, but crosses the right edge at x = 200, so it is
// canceled.
TEST_P(ButtonGesture, ClicksOnlyOnAReleaseInsideThatStayedATap) {
  Button* b = button();
  record(*b, "b");
  const Gesture& g = GetParam();
  events().drag(g.from, g.to, 8);
  EXPECT_EQ(logged("b click"), g.click);
  // Stops the test here on an empty log, since front() and back() need an element.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "b began");
  // A click is logged after the touch's own end, so the row's last event is compared only when no
  // click is expected.
  EXPECT_EQ(log.back(), g.click ? "b click" : std::string("b ") + g.last);
  EXPECT_FALSE(b->isHighlighted());
}

INSTANTIATE_TEST_SUITE_P(Gestures, ButtonGesture,
                         ::testing::Values(Gesture{"tap", {150, 130}, {150, 130}, true, "ended"},
                                           Gesture{"small wobble", {150, 130}, {156, 134}, true, "ended"},
                                           Gesture{"long drag inside", {110, 130}, {190, 130}, false, "ended"},
                                           Gesture{"drag out", {150, 130}, {300, 130}, false, "canceled"},
                                           Gesture{"released just outside", {195, 130}, {205, 130}, false, "canceled"}),
                         [](const auto& info) {
                           // GoogleTest allows no spaces in the names of parameterized tests, so
                           // "small wobble" becomes "small_wobble".
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

TEST_F(ButtonTest, DragOutAndBackInEndsWithoutAClick) {
  Button* b = button();
  record(*b, "b");
  // The leading 0 is the touch id; the same id in the later calls makes them one gesture.
  events().touchesBegan({{0, {150, 130}}});
  events().touchesMoved({{0, {300, 130}}});
  EXPECT_FALSE(b->isHighlighted());
  // Coming back restores the highlight and lets the touch end normally, but the trip outside has
  // already cost the click.
  events().touchesMoved({{0, {150, 130}}});
  EXPECT_TRUE(b->isHighlighted());
  events().touchesEnded({{0, {150, 130}}});
  EXPECT_EQ(log.back(), "b ended");
  EXPECT_FALSE(logged("b click"));
}

TEST_F(ButtonTest, ATouchOutsideTheBoxIsNotTaken) {
  Button* b = button();
  record(*b, "b");
  // One unit left of the edge at x = 100, then one unit above the edge at y = 160.
  events().tap({99, 130});
  events().tap({150, 161});
  EXPECT_TRUE(log.empty());
}

TEST_F(ButtonTest, ADisabledButtonDoesNothingAndLetsTheTouchThrough) {
  auto behind = Widget::create();
  behind->setContentSize({1000, 1000});
  behind->setTouchEnabled(true);
  // Added before the button, so the button lies on top and would get the tap first if it were
  // enabled.
  add(behind);
  record(*behind, "behind");
  Button* b = button();
  record(*b, "b");
  b->setEnabled(false);
  events().tap({150, 130});
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(log, (std::vector<std::string>{"behind began", "behind ended", "behind click"}));
  b->setEnabled(true);
  log.clear();
  events().tap({150, 130});
  EXPECT_EQ(log, (std::vector<std::string>{"b began", "b ended", "b click"}));
}

TEST_F(ButtonTest, DisablingDuringATouchGivesNoClick) {
  Button* b = button();
  record(*b, "b");
  events().touchesBegan({{0, {150, 130}}});
  // The touch has already begun, so the click must be withheld at its end; refusing new touches
  // would not be enough.
  b->setEnabled(false);
  events().touchesEnded({{0, {150, 130}}});
  EXPECT_FALSE(logged("b click"));
}

TEST_F(ButtonTest, ANotBrightButtonStillTakesTouches) {
  Button* b = button();
  b->loadTextureNormal("ui/missing_normal.png");
  record(*b, "b");
  b->setBright(false);
  // No disabled picture: the normal one shows grey.
  EXPECT_TRUE(b->getRendererNormal()->isVisible());
  EXPECT_EQ(b->getRendererNormal()->getLook(), render::Look::Grey);
  events().tap({150, 130});
  EXPECT_TRUE(logged("b click"));
  b->setBright(true);
  EXPECT_EQ(b->getRendererNormal()->getLook(), render::Look::Normal);
}

// There is one slot for clicks and a separate one for touch events. If the touch handlers added up
// instead, the tap's two events would leave 202 in touches.
TEST_F(ButtonTest, ALaterHandlerReplacesTheEarlierOne) {
  Button* b = button();
  int first = 0, second = 0, touches = 0;
  b->addClickEventListener([&](Widget*) { ++first; });
  b->addClickEventListener([&](Widget*) { ++second; });
  b->addTouchEventListener([&](Widget*, TouchEventType) { touches += 100; });
  b->addTouchEventListener([&](Widget*, TouchEventType) { ++touches; });
  events().tap({150, 130});
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(touches, 2);  // began and ended, by the second handler only
}

TEST_F(ButtonTest, AHandlerMayRemoveItsButton) {
  Button* b = button();
  int clicks = 0;
  b->addClickEventListener([&](Widget* w) {
    ++clicks;
    // Removes the button while its own click is still being delivered. The test doesn't use b
    // afterwards, as the removal may have destroyed it.
    w->removeFromParent();
  });
  events().tap({150, 130});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ButtonTest, PressedZoomGrowsWhileHeldAndCanBeSwitchedOff) {
  Button* b = button();
  b->loadTextureNormal("ui/missing_normal.png");
  // The zoom is applied to the picture's renderer, so the checks read the scale there and not on
  // the widget.
  ImageRenderer* r = b->getRendererNormal();
  events().touchesBegan({{0, {150, 130}}});
  // Gives the animation time to finish before the scale is read.
  steps(6);
  EXPECT_NEAR(r->getScale(), 1 + Button::kDefaultZoomScale, 1e-4);
  EXPECT_FLOAT_EQ(b->getScale(), 1);  // the widget itself keeps its scale
  events().touchesEnded({{0, {150, 130}}});
  steps(6);
  EXPECT_NEAR(r->getScale(), 1, 1e-4);

  b->setPressedActionEnabled(false);
  events().touchesBegan({{0, {150, 130}}});
  steps(6);
  EXPECT_FLOAT_EQ(r->getScale(), 1);
  events().touchesEnded({{0, {150, 130}}});

  // Switched off while held: back to rest at once.
  b->setPressedActionEnabled(true);
  events().touchesBegan({{0, {150, 130}}});
  steps(6);
  // No steps follow this call, so the scale must be reset by the call itself and not by an
  // animation.
  b->setPressedActionEnabled(false);
  EXPECT_FLOAT_EQ(r->getScale(), 1);
  events().touchesEnded({{0, {150, 130}}});
}

TEST_F(ButtonTest, ShowsThePressedAndDisabledPictures) {
  Button* b = button();
  b->loadTextures("ui/n.png", "ui/p.png", "ui/d.png");
  EXPECT_TRUE(b->getRendererNormal()->isVisible());
  events().touchesBegan({{0, {150, 130}}});
  EXPECT_TRUE(b->getRendererClicked()->isVisible());
  EXPECT_FALSE(b->getRendererNormal()->isVisible());
  // Releases first, so that the disabled picture is reached from the resting state and not from a
  // press.
  events().touchesEnded({{0, {150, 130}}});
  b->setEnabled(false);
  EXPECT_TRUE(b->getRendererDisabled()->isVisible());
  EXPECT_FALSE(b->getRendererNormal()->isVisible());
}

TEST_F(ButtonTest, AMissingPictureIsAPlaceholderAndItsSizeTheButtons) {
  auto b = Button::create("ui/no_such_button.png");
  EXPECT_TRUE(b->getRendererNormal()->hasImage());
  // No size is set here, so a width above zero can only come from the placeholder.
  EXPECT_GT(b->getContentSize().width, 0);
  EXPECT_EQ(b->getNormalFile(), "ui/no_such_button.png");
}

TEST_F(ButtonTest, TitleSitsInTheMiddle) {
  Button* b = button();
  b->setTitleText("OK");
  b->setTitleFontSize(24);
  b->setTitleColor({255, 0, 0});
  ASSERT_NE(b->getTitleRenderer(), nullptr);
  EXPECT_EQ(b->getTitleText(), "OK");
  EXPECT_FLOAT_EQ(b->getTitleFontSize(), 24);
  EXPECT_EQ(b->getTitleColor(), (Color3B{255, 0, 0}));
  EXPECT_EQ(b->getTitleRenderer()->getPosition(), Vec2(50, 30));
  // Resizing must move the title as well: half of 100 x 60 is (50, 30), half of 200 x 80 is (100,
  // 40).
  b->setContentSize({200, 80});
  EXPECT_EQ(b->getTitleRenderer()->getPosition(), Vec2(100, 40));
}

}  // namespace
