/*
 * Checks touch handling, lookup and layout of plain widgets. The touch tests place logging widgets
 * with area(), send touches through the dispatcher and compare the log, also when a widget hides,
 * leaves the stage or loses the end of a touch. The layout tests size a panel, lay out its
 * children and compare positions worked out from sizes, margins and gravity. y runs upwards, so a
 * child at the top of a panel has the larger y.
 */
#include <gtest/gtest.h>

#include "engine/ui/layout.hpp"
#include "engine/ui/widget.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

class WidgetTest : public uitest::UiTest {
 protected:
  // Widgets added later lie in front of earlier ones, so the order of calls decides which gets a
  // touch first.
  Widget* area(Vec2 at, Size size, const std::string& name) {
    auto w = Widget::create();
    w->setContentSize(size);
    w->setTouchEnabled(true);
    record(*w, name);
    return add(w, at);
  }
};

TEST_F(WidgetTest, HitTestIsGeometryAndHoldsForAHiddenWidget) {
  Widget* slot = area({100, 100}, {50, 40}, "slot");
  auto parent = Node::create();
  scene->addChild(parent);
  parent->setScale(2);
  parent->setPosition(10, 10);
  auto inner = Widget::create();
  inner->setContentSize({10, 10});
  inner->setPosition(5, 5);
  parent->addChild(core::Ref<Node>(inner.get()));
  for (bool hidden : {false, true}) {
    slot->setVisible(!hidden);
    parent->setVisible(!hidden);
    EXPECT_TRUE(slot->hitTest({100, 100}));
    // The far corner, 100 + 50 and 100 + 40, still belongs to the widget.
    EXPECT_TRUE(slot->hitTest({150, 140}));
    EXPECT_FALSE(slot->hitTest({151, 120}));
    // inner starts at 10 + 2 * 5 = 20 and measures 2 * 10 = 20, so it covers 20 to 40 on the
    // stage: 39 is in, 41 is out.
    EXPECT_TRUE(inner->hitTest({20 + 19, 20 + 19}));  // scaled twice by the parent
    EXPECT_FALSE(inner->hitTest({41, 30}));
  }
}

TEST_F(WidgetTest, AHiddenWidgetBeginsNoTouch) {
  Widget* slot = area({0, 0}, {100, 100}, "slot");
  slot->setVisible(false);
  events().tap({50, 50});
  EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTest, ATouchThatBeganGoesOnAfterTheWidgetHidesItself) {
  Widget* slot = area({0, 0}, {100, 100}, "slot");
  // Takes the place of the listener that area() set, which is why the expected log has no line
  // with the name "slot".
  slot->addTouchEventListener([&](Widget* w, TouchEventType t) {
    static const char* names[] = {"began", "moved", "ended", "canceled"};
    log.push_back(names[static_cast<int>(t)]);
    if (t == TouchEventType::Moved) w->setVisible(false);  // the drag image takes over
  });
  events().touchesBegan({{0, {50, 50}}});
  events().touchesMoved({{0, {60, 50}}});
  events().touchesMoved({{0, {300, 300}}});
  events().touchesEnded({{0, {300, 300}}});
  // The second move still arrives although the first one hid the widget. The release at 300 lies
  // outside its 100 units, so the touch ends as canceled.
  EXPECT_EQ(log, (std::vector<std::string>{"began", "moved", "moved", "canceled"}));
  EXPECT_EQ(slot->getTouchEndPosition(), Vec2(300, 300));
  // Hidden, it takes no new touch.
  log.clear();
  events().tap({50, 50});
  EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTest, FrontMostWidgetTakesTheTouchAndSwallowsIt) {
  area({0, 0}, {100, 100}, "back");
  Widget* front = area({0, 0}, {100, 100}, "front");
  events().tap({50, 50});
  // The whole list is compared: the click follows the end, and the back widget hears nothing
  // although it lies under the same point.
  EXPECT_EQ(log, (std::vector<std::string>{"front began", "front ended", "front click"}));
  log.clear();
  front->setSwallowTouches(false);
  events().tap({50, 50});
  EXPECT_TRUE(logged("front click"));
  EXPECT_TRUE(logged("back click"));
}

TEST_F(WidgetTest, TouchDisabledWidgetsHearNothing) {
  Widget* w = area({0, 0}, {100, 100}, "w");
  w->setTouchEnabled(false);
  events().tap({50, 50});
  EXPECT_TRUE(log.empty());
  w->setTouchEnabled(true);
  events().tap({50, 50});
  EXPECT_TRUE(logged("w click"));
}

TEST_F(WidgetTest, AWidgetAddedAgainAfterCleanupTakesTouchesAgain) {
  Widget* w = area({0, 0}, {100, 100}, "w");
  // Keeps the widget alive while it is off the stage, since the scene's reference goes with the
  // removal.
  core::Ref<Widget> keep(w);
  w->removeFromParent(true);
  scene->addChild(core::Ref<Node>(w));
  events().tap({50, 50});
  EXPECT_TRUE(logged("w click"));
}

TEST_F(WidgetTest, AClippingPanelKeepsTouchesOutsideItFromItsChildren) {
  auto panel = Layout::create();
  panel->setContentSize({100, 100});
  panel->setClippingEnabled(true);
  add(panel);
  auto child = Widget::create();
  child->setContentSize({300, 100});
  child->setTouchEnabled(true);
  record(*child, "child");
  panel->addChild(core::Ref<Node>(child.get()));
  // x 200 is inside the child, which is 300 wide, but outside the panel's 100.
  events().tap({200, 50});
  EXPECT_TRUE(log.empty());
  events().tap({50, 50});
  EXPECT_TRUE(logged("child click"));
}

TEST_F(WidgetTest, SeeksWidgetsByNameAndTagDepthFirst) {
  auto root = Layout::create();
  auto a = Widget::create();
  a->setName("a");
  auto deep = Widget::create();
  deep->setName("target");
  deep->setTag(7);
  a->addChild(core::Ref<Node>(deep.get()));
  root->addChild(core::Ref<Node>(a.get()));
  auto later = Widget::create();
  later->setName("target");
  root->addChild(core::Ref<Node>(later.get()));
  // later is nearer to the root, but the search goes through a and its children first.
  EXPECT_EQ(root->seekWidgetByName("target"), deep.get());
  EXPECT_EQ(root->seekWidgetByTag(7), deep.get());
  EXPECT_EQ(root->seekWidgetByName("none"), nullptr);
  EXPECT_EQ(root->getChildByName("a"), a.get());
}

TEST_F(WidgetTest, PercentSizeAndPositionFollowTheParent) {
  auto panel = Layout::create();
  panel->setContentSize({200, 100});
  auto w = Widget::create();
  w->setSizeType(SizeType::Percent);
  w->setSizePercent({0.5f, 0.25f});
  w->setPositionType(PositionType::Percent);
  w->setPositionPercent({0.1f, 0.2f});
  panel->addChild(core::Ref<Node>(w.get()));
  // The panel is not in the scene yet, so the layout is run by hand. The child gets half of 200 by
  // a quarter of 100, at a tenth of 200 and a fifth of 100.
  panel->doLayout();
  EXPECT_EQ(w->getContentSize(), Size(100, 25));
  EXPECT_EQ(w->getPosition(), Vec2(20, 20));
  panel->setContentSize({400, 200});
  // Joins the running scene, so that the next step reaches the panel.
  add(panel);
  steps(1);  // the size change asked for a layout at the next step
  EXPECT_EQ(w->getContentSize(), Size(200, 50));
}

struct LinearCase {
  const char* name;
  Layout::Type type;
  LinearGravity gravity;
  // Given in the order left, top, right, bottom.
  Margin margin;
  Vec2 first, second;  // positions of two 40 x 20 children anchored at (0, 0)
};

class LinearLayout : public uitest::UiTest, public ::testing::WithParamInterface<LinearCase> {};

TEST_P(LinearLayout, StacksChildren) {
  const LinearCase& c = GetParam();
  auto panel = Layout::create();
  panel->setContentSize({200, 100});
  panel->setLayoutType(c.type);
  std::vector<core::Ref<Widget>> kids;
  for (int i = 0; i < 2; ++i) {
    auto w = Widget::create();
    w->setContentSize({40, 20});
    w->setLayoutParameter(LayoutParameter::linear(c.gravity, c.margin));
    panel->addChild(core::Ref<Node>(w.get()));
    kids.push_back(w);
  }
  panel->doLayout();
  EXPECT_EQ(kids[0]->getPosition(), c.first);
  EXPECT_EQ(kids[1]->getPosition(), c.second);
}

// Margins of neighbours add up. In vertical_margins the first child stands at 100 - 3 - 20 = 77
// and the second at 77 - 2 - 3 - 20 = 52; in horizontal_gaps the second starts at 3 + 40 + 7 + 3 =
// 53. Centring splits what is left over: (200 - 40) / 2 = 80 across, (100 - 20) / 2 = 40 upwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinearLayout,
    ::testing::Values(
        LinearCase{"vertical_left", Layout::Type::Vertical, LinearGravity::Left, {}, {0, 80}, {0, 60}},
        LinearCase{"vertical_margins", Layout::Type::Vertical, LinearGravity::Left, {5, 3, 0, 2}, {5, 77}, {5, 52}},
        LinearCase{"vertical_centre", Layout::Type::Vertical, LinearGravity::CenterHorizontal, {}, {80, 80}, {80, 60}},
        LinearCase{"vertical_right", Layout::Type::Vertical, LinearGravity::Right, {0, 0, 4, 0}, {156, 80}, {156, 60}},
        LinearCase{"horizontal_top", Layout::Type::Horizontal, LinearGravity::Top, {}, {0, 80}, {40, 80}},
        LinearCase{"horizontal_gaps", Layout::Type::Horizontal, LinearGravity::Top, {3, 0, 7, 0}, {3, 80}, {53, 80}},
        LinearCase{"horizontal_bottom", Layout::Type::Horizontal, LinearGravity::Bottom, {}, {0, 0}, {40, 0}},
        LinearCase{
            "horizontal_centre", Layout::Type::Horizontal, LinearGravity::CenterVertical, {}, {0, 40}, {40, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetTest, RelativeLayoutPlacesAgainstParentAndSibling) {
  auto panel = Layout::create();
  panel->setContentSize({200, 100});
  panel->setLayoutType(Layout::Type::Relative);
  auto b = Widget::create();
  b->setContentSize({30, 10});
  b->setAnchorPoint({0.5f, 0.5f});
  // "title" refers to the relativeName given to a's parameter further down, not to a node's name.
  LayoutParameter pb = LayoutParameter::relative(RelativeAlign::LocationBelowLeftAlign, "title", {0, 5, 0, 0});
  b->setLayoutParameter(pb);
  auto a = Widget::create();
  a->setContentSize({40, 20});
  LayoutParameter pa = LayoutParameter::relative(RelativeAlign::ParentTopLeft, "", {10, 10, 0, 0});
  pa.relativeName = "title";
  a->setLayoutParameter(pa);
  panel->addChild(core::Ref<Node>(b.get()));  // placed against a sibling that comes later
  panel->addChild(core::Ref<Node>(a.get()));
  panel->doLayout();
  // Both margins are 10, so the lower edge is at 100 - 10 - 20 = 70.
  EXPECT_EQ(a->getPosition(), Vec2(10, 70));
  // Below the title: top at 70 - 5, left at 10; the anchor is the centre.
  EXPECT_EQ(b->getPosition(), Vec2(25, 60));
}

}  // namespace

namespace {

TEST_F(WidgetTest, ATouchWhoseEndWasLostDoesNotBlockTheNext) {
  Widget* w = area({0, 0}, {100, 100}, "w");
  events().touchesBegan({{0, {50, 50}}});
  events().setEnabled(false);  // a touch lock: the end goes nowhere
  events().touchesEnded({{0, {50, 50}}});
  events().setEnabled(true);
  log.clear();
  // The same touch id begins again; a widget still waiting for the lost end would turn it down.
  events().tap({50, 50});
  EXPECT_EQ(log, (std::vector<std::string>{"w began", "w ended", "w click"}));
  // A second finger while the first is down is not taken.
  events().touchesBegan({{0, {50, 50}}});
  events().touchesBegan({{1, {60, 60}}});
  events().touchesEnded({{1, {60, 60}}});
  events().touchesEnded({{0, {50, 50}}});
  // Three lines from the tap above and three from the first finger; the second finger adds none.
  EXPECT_EQ(log.size(), 6u);
  EXPECT_FALSE(w->isHighlighted());
}

TEST_F(WidgetTest, AWidgetTakenOffTheStageMidTouchForgetsIt) {
  Widget* w = area({0, 0}, {100, 100}, "w");
  // Needed because the removal below drops the scene's reference while the test goes on using w.
  core::Ref<Widget> keep(w);
  events().touchesBegan({{0, {50, 50}}});
  EXPECT_TRUE(w->isHighlighted());
  w->removeFromParent(false);
  // Leaving the parent drops the touch at once, even though no cleanup was asked for.
  EXPECT_FALSE(w->isHighlighted());
  EXPECT_FALSE(w->isTouchInProgress());
  events().touchesEnded({{0, {50, 50}}});
  scene->addChild(core::Ref<Node>(w));
  // Emptied after the stray end, so the click found below can only come from the new tap.
  log.clear();
  events().tap({50, 50}, 3);
  EXPECT_TRUE(logged("w click"));
}

}  // namespace
