/*
 * Checks tooltips from creation to removal. The layout is measured when the view is made; ShowHint
 * then stacks the visible parts, picks a side, places the panel and adds the tooltip to the
 * running scene, and a touch, CloseHint or another tooltip makes it pop out. Many tests use a
 * small fixture layout with known sizes, so positions can be worked out by hand; later ones go
 * through BaseUtil, a service or calls by name. Popping runs on frames, so a test has to step the
 * director before it measures the panel or expects a removal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/node_boxes.hpp"

namespace {

using app::HintBase;
using core::Value;
using engine::Director;
using engine::Rect;
using engine::Size;
using engine::Vec2;

constexpr float kFrame = 1.0f / 60;
// The fixture's panel: 240 x 200; title (tag 1, 200 x 30) at y 150, the
// description (tag 2, 220 x 60) at 80, the amount (tag 3, 180 x 30) at 20.
constexpr const char* kRestack = "ui/test/hint_restack";

// Gives each test a running scene and counts the calls to the change listeners. The listener list,
// closeHintHook and AppStatic are static and outlive a test, so TearDown empties them before the
// base class takes the app down.
class HintTest : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    engine::FileUtils::instance().setSearchPaths({root_, GAME_FIXTURES_DIR "/hint/", GAME_SOURCE_DIR});
    app::ViewUtil::ResetCalls();
    HintBase::changeListener().clear();
    app::registerHintViews();
    scene_ = engine::Node::create();
    Director::instance().runWithScene(scene_);
    // The lambda holds this, so it must be out of the list before the fixture is destroyed;
    // TearDown clears the list first.
    HintBase::changeListener().push_back([this] { ++changes_; });
  }
  void TearDown() override {
    HintBase::changeListener().clear();
    app::ViewBase::closeHintHook = nullptr;
    app::AppStatic = nullptr;
    app::ViewUtil::ResetCalls();
    MvcTest::TearDown();
  }

  // core::Args takes a pointer into args, which belongs to this call and lives until the view has
  // been created. The result is null when the view made is not a HintBase.
  core::Ref<HintBase> hint(const char* view, std::vector<Value> args) {
    auto v = app_->createView(view, core::Args(args.data(), args.size()));
    return core::Ref<HintBase>(dynamic_cast<HintBase*>(v.get()));
  }
  core::Ref<HintBase> restack() { return hint(app::UIHintEmpty::kViewName, {Value(kRestack)}); }
  static engine::Node* part(HintBase& h, const char* name) { return app::ViewUtil::BoundNode(h, name); }
  // Past the pop-in (and the frame after it).
  static void settle() { step(12); }
  // Hides the base fixture's step, which also takes a frame length, so unqualified calls in these
  // tests run at kFrame.
  static void step(int frames) {
    for (int i = 0; i < frames; ++i) Director::instance().step(kFrame);
  }
  static Rect panelBox(HintBase& h) { return testsupport::worldBox(*h.m_panelHint); }
  static Rect screen() {
    const Size s = Director::instance().getVisibleSize();
    return Rect(0, 0, s.width, s.height);
  }
  // Where the arrow's tip is, by the side it points to.
  static Vec2 arrowTip(HintBase& h) {
    const Rect b = h.m_sprArrow->getCascadeBoundingBox();
    const float mx = b.minX() + b.size.width / 2, my = b.minY() + b.size.height / 2;
    // The arrow lies between the panel and the point. With the panel on the LEFT the point is at
    // the arrow's right edge, with the panel above it at the lower edge. The default covers RIGHT.
    switch (h.placedDirection()) {
      case HintBase::LEFT: return {b.maxX(), my};
      case HintBase::UP: return {mx, b.minY()};
      case HintBase::DOWN: return {mx, b.maxY()};
      default: return {b.minX(), my};
    }
  }
  int hintsInScene() const {
    int n = 0;
    for (const auto& c : scene_->getChildren()) n += c->getTag() == HintBase::kHintTag;
    return n;
  }

  core::Ref<engine::Node> scene_;
  // Goes up when a tooltip is shown and when it is removed, not when it starts to hide.
  int changes_ = 0;
};

// The title starts at 150 and the description ends at 80 + 60 = 140, which leaves the gap of 10
// under part 1. The description starts at 80 and the amount ends at 50, hence 30 under part 2.
// Above the title 200 - 180 = 20 remain, and the amount itself starts at 20. The widest part, 220
// in a panel of 240, leaves 10 on each side.
TEST_F(HintTest, MeasuresTheFixtureOnceAtCreation) {
  auto h = restack();
  ASSERT_TRUE(h);
  EXPECT_FLOAT_EQ(h->m_posTop, 20);
  EXPECT_FLOAT_EQ(h->m_posBottom, 20);
  EXPECT_FLOAT_EQ(h->addWidth, 10);
  const std::map<int, float> gaps{{1, 10}, {2, 30}};
  EXPECT_EQ(h->m_tGapList, gaps) << "the last part has nothing below it";
  EXPECT_EQ(h->member("m_panelHint").isHost(), true);
  EXPECT_TRUE(testsupport::loggedInfo("init hint child gap"));
}

// Shown after some parts were hidden: the rest is stacked from the bottom
// with the gaps measured below each.
struct RestackCase {
  const char* name;
  std::vector<const char*> hidden;
  // The width follows the widest visible part plus 10 on each side: without the description the
  // title's 200 gives 220.
  float height, width;
  // 0 marks a hidden part, whose position is not compared.
  float titleY, descY, amountY;  // of the visible ones
};

class HintRestack : public HintTest, public ::testing::WithParamInterface<RestackCase> {};

// Parts are hidden between creation and ShowHint, so the gaps come from the full layout and the
// stacking from what is left of it.
TEST_P(HintRestack, StacksTheVisiblePartsFromTheBottom) {
  const RestackCase& c = GetParam();
  auto h = restack();
  for (const char* n : c.hidden) part(*h, n)->setVisible(false);
  h->ShowHint({300, 320}, HintBase::RIGHT);
  EXPECT_FLOAT_EQ(h->m_panelHint->getContentSize().height, c.height);
  EXPECT_FLOAT_EQ(h->m_panelHint->getContentSize().width, c.width);
  const std::pair<const char*, float> rows[] = {{"title", c.titleY}, {"desc", c.descY}, {"amount", c.amountY}};
  for (const auto& [name, y] : rows)
    if (part(*h, name)->isVisible()) {
      EXPECT_FLOAT_EQ(part(*h, name)->getPosition().y, y) << name;
    }
  // The background follows the panel.
  engine::Node* bg = h->m_panelHint->getChildByName("image_bg");
  EXPECT_EQ(bg->getContentSize(), h->m_panelHint->getContentSize());
}

// In noAmount the gap below the description still counts although nothing visible lies under it:
// 20 + 30 puts the description at 50, its top at 110 plus 10 puts the title at 120, and the
// title's top at 150 plus 20 gives the height 170.
INSTANTIATE_TEST_SUITE_P(Cases, HintRestack,
                         ::testing::Values(RestackCase{"all", {}, 200, 240, 150, 80, 20},
                                           // Shorter by the description and the gap below it;
                                           // the title 10 above the amount row.
                                           RestackCase{"noDesc", {"desc"}, 110, 220, 60, 0, 20},
                                           RestackCase{"noTitle", {"title"}, 160, 240, 0, 80, 20},
                                           RestackCase{"noAmount", {"amount"}, 170, 240, 120, 50, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Placement: the direction, the tooltip's spot, the panel inside the
// screen, the arrow's tip on the (moved) point.
struct PlaceCase {
  const char* name;
  Vec2 point;
  // Empty lets the tooltip choose the side.
  std::optional<int> direction;
  // Size of the touched area around the point, for keeping the tooltip clear of it.
  std::optional<Size> anchor;
  int placed;
  Vec2 position;  // of the tooltip
  // The point itself, or the edge of the anchor area when the anchor counts.
  Vec2 tip;
  // 0 for both sideways places, -90 for UP and 90 for DOWN; LEFT is told from RIGHT by the
  // mirroring.
  float arrowRotation;
  bool arrowMirrored;
};

class HintPlace : public HintTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(HintPlace, PutsThePanelBesideThePoint) {
  const PlaceCase& c = GetParam();
  auto h = restack();
  h->ShowHint(c.point, c.direction, c.anchor);
  // During the pop-in the tooltip is scaled down, so the boxes of the arrow and the panel would
  // come out too small and in the wrong place.
  settle();
  EXPECT_EQ(h->placedDirection(), c.placed);
  EXPECT_NEAR(h->getPosition().x, c.position.x, 1e-3);
  EXPECT_NEAR(h->getPosition().y, c.position.y, 1e-3);
  const Vec2 tip = arrowTip(*h);
  EXPECT_NEAR(tip.x, c.tip.x, 1e-3);
  EXPECT_NEAR(tip.y, c.tip.y, 1e-3);
  EXPECT_FLOAT_EQ(h->m_sprArrow->getRotation(), c.arrowRotation);
  EXPECT_EQ(h->m_sprArrow->isFlippedX(), c.arrowMirrored);
  EXPECT_TRUE(testsupport::insideWithMargin(panelBox(*h), screen(), HintBase::FRAME_GAP));
  // The panel starts where the arrow's base is.
  const Rect p = panelBox(*h);
  // The tooltip's own position lies 20 from the arrow's tip. The panel's edge that faces the point
  // must be on it, even when the panel has been slid along that edge to stay on the screen.
  switch (c.placed) {
    case HintBase::RIGHT: EXPECT_NEAR(p.minX(), c.position.x, 1e-3); break;
    case HintBase::LEFT: EXPECT_NEAR(p.maxX(), c.position.x, 1e-3); break;
    case HintBase::UP: EXPECT_NEAR(p.minY(), c.position.y, 1e-3); break;
    case HintBase::DOWN: EXPECT_NEAR(p.maxY(), c.position.y, 1e-3); break;
  }
}

// In rightWithAnchor half of the width 100 moves the point from x 300 to 350, and the arrow's 20
// puts the tooltip at 370. upWithAnchor does the same with half the height: y 300 becomes 320,
// then 340. The last case shows that a number outside the four directions is placed as RIGHT.
INSTANTIATE_TEST_SUITE_P(
    Cases, HintPlace,
    ::testing::Values(
        // Left of the centre, nearer to it vertically: RIGHT, 20 right of
        // the point, plus half the anchor's width when one is given.
        PlaceCase{"rightOfCentre", {300, 320}, {}, {}, HintBase::RIGHT, {320, 320}, {300, 320}, 0, false},
        PlaceCase{"rightWithAnchor", {300, 320}, {}, Size{100, 40}, HintBase::RIGHT, {370, 320}, {350, 320}, 0, false},
        // Near the top, horizontally near the centre: no room above or
        // below, so sideways; the panel slides down to 10 below the top.
        PlaceCase{"sidewaysNearTop", {560, 600}, {}, {}, HintBase::RIGHT, {580, 600}, {560, 600}, 0, false},
        PlaceCase{"leftOfRightHalf", {900, 300}, {}, {}, HintBase::LEFT, {880, 300}, {900, 300}, 0, true},
        // Room below the centre: UP, moved half the anchor's height.
        PlaceCase{"upWithAnchor", {560, 300}, {}, Size{40, 40}, HintBase::UP, {560, 340}, {560, 320}, -90, false},
        // UP 30 from the right edge: moved left to 10 inside the screen.
        PlaceCase{
            "upAtTheRightEdge", {1106, 300}, HintBase::UP, {}, HintBase::UP, {1106, 320}, {1106, 300}, -90, false},
        PlaceCase{"down", {568, 400}, HintBase::DOWN, {}, HintBase::DOWN, {568, 380}, {568, 400}, 90, false},
        // The anchor size counts only with the automatic direction.
        PlaceCase{"givenIgnoresAnchor",
                  {300, 320},
                  HintBase::LEFT,
                  Size{100, 40},
                  HintBase::LEFT,
                  {280, 320},
                  {300, 320},
                  0,
                  true},
        PlaceCase{"otherValueIsRight", {300, 320}, 7, {}, HintBase::RIGHT, {320, 320}, {300, 320}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Centred on x 1106 the 240 wide panel would reach 1226, so it has to move 100 to the left to end
// at 1126.
TEST_F(HintTest, TheRightEdgeCaseStopsTenInside) {
  auto h = restack();
  h->ShowHint({1106, 300}, HintBase::UP);
  settle();
  EXPECT_NEAR(panelBox(*h).maxX(), 1136 - 10, 1e-3);
  // A panel wider than the screen keeps its left edge 10 inside.
  auto wide = restack();
  // With 10 on each side the panel becomes 2020 wide on a screen of 1136. Both edges cannot be
  // kept, and the left one wins.
  part(*wide, "desc")->setContentSize({2000, 60});
  wide->ShowHint({1106, 300}, HintBase::UP);
  settle();
  EXPECT_NEAR(panelBox(*wide).minX(), 10, 1e-3);
}

// The point is the one near the top where the panel has to slide down. If a second update started
// from the slid position instead of the stored point, the shift would add up; two calls in a row
// would show it.
TEST_F(HintTest, UpdateContentSizeTwiceKeepsTheSpot) {
  auto h = restack();
  h->UpdateContentSize();
  EXPECT_FLOAT_EQ(h->m_panelHint->getContentSize().height, 200) << "nothing before ShowHint";
  EXPECT_EQ(h->placedDirection(), 0);
  h->ShowHint({560, 600});
  settle();
  const Vec2 at = h->getPosition();
  const Rect box = panelBox(*h);
  h->UpdateContentSize();
  h->UpdateContentSize();
  EXPECT_EQ(h->getPosition(), at);
  EXPECT_EQ(panelBox(*h), box);
  EXPECT_EQ(*h->showPos, Vec2(560, 600)) << "the stored point never moves";
}

// The tooltip joins the scene within the call, small and faint: scale 0.4 and opacity 51, which is
// a fifth of 255. The steps after that bring it to full size.
TEST_F(HintTest, ShowAddsToTheSceneAndPopsIn) {
  auto h = restack();
  h->ShowHint({300, 320});
  EXPECT_EQ(h->getParent(), scene_.get());
  EXPECT_EQ(h->getTag(), HintBase::kHintTag);
  EXPECT_EQ(h->getLocalZOrder(), HintBase::kSceneZOrder);
  EXPECT_FLOAT_EQ(h->getScale(), 0.4f);
  EXPECT_EQ(h->getOpacity(), 51);
  EXPECT_EQ(changes_, 1) << "at once, not at the end of the pop-in";
  // Dropped here so that the message found below comes from the end of the pop-in.
  testsupport::clearLog();
  settle();
  EXPECT_NEAR(h->getScale(), 1.0f, 1e-3);
  EXPECT_EQ(h->getOpacity(), 255);
  EXPECT_TRUE(testsupport::loggedInfo("open view complete"));
  // The shield is the one child behind the layout.
  int shields = 0;
  for (const auto& c : h->getChildren()) shields += c->getLocalZOrder() == HintBase::kShieldZOrder;
  EXPECT_EQ(shields, 1);
}

// ShowHint without a running scene leaves the tooltip in its Created state and calls no listener,
// so nothing has to be undone afterwards.
TEST_F(HintTest, WithoutARunningSceneNothingShows) {
  auto h = restack();
  Director::instance().reset();
  h->ShowHint({300, 320});
  EXPECT_EQ(h->getParent(), nullptr);
  EXPECT_EQ(h->state(), HintBase::State::Created);
  EXPECT_EQ(changes_, 0);
}

// Showing b only starts a's pop-out, so both are in the scene for a while. The listeners hear of
// a's end when it is really removed, which is the third call.
TEST_F(HintTest, ASecondTooltipReplacesTheFirst) {
  auto a = restack();
  a->ShowHint({300, 320});
  settle();
  auto b = restack();
  b->ShowHint({900, 320});
  EXPECT_EQ(changes_, 2);
  EXPECT_EQ(a->state(), HintBase::State::Hiding);
  step(12);
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_EQ(a->state(), HintBase::State::Removed);
  EXPECT_EQ(changes_, 3) << "shown, shown, removed";
  EXPECT_EQ(b->getParent(), scene_.get());
  EXPECT_EQ(hintsInScene(), 1);
}

// The button covers 800 to 1000 by 200 to 400 and the panel ends at x 560, so the tap at (900,
// 300) meets the shield and not the panel. The first tap proves that the button reacts at all, the
// last that the shield is gone with the tooltip.
TEST_F(HintTest, TheHidingTouchIsSwallowed) {
  auto button = engine::ui::Widget::create();
  button->setContentSize({200, 200});
  button->setPosition(800, 200);
  button->setTouchEnabled(true);
  int clicks = 0;
  button->addClickEventListener([&](engine::ui::Widget*) { ++clicks; });
  scene_->addChild(button);
  auto& events = Director::instance().eventDispatcher();
  events.tap({900, 300});
  ASSERT_EQ(clicks, 1) << "the button works on its own";

  auto h = restack();
  h->ShowHint({300, 320});
  settle();
  events.tap({900, 300});
  EXPECT_EQ(clicks, 1) << "the tap only hides the tooltip";
  EXPECT_EQ(h->state(), HintBase::State::Hiding);
  step(12);
  EXPECT_EQ(h->getParent(), nullptr);
  events.tap({900, 300});
  EXPECT_EQ(clicks, 2);
}

// A control of the tooltip is in front of its shield: it keeps the touch
// from the shield only when it swallows it.
TEST_F(HintTest, OwnControlsTakeTouchesFirst) {
  // In both rounds the title gets its click. The difference is the shield behind it: with
  // swallowing the tooltip stays, without it the same tap goes on to the shield and hides it.
  for (const bool swallow : {true, false}) {
    auto h = restack();
    auto* title = dynamic_cast<engine::ui::Widget*>(part(*h, "title"));
    ASSERT_NE(title, nullptr);
    title->setTouchEnabled(true);
    title->setSwallowTouches(swallow);
    int clicks = 0;
    title->addClickEventListener([&](engine::ui::Widget*) { ++clicks; });
    h->ShowHint({300, 320});
    settle();
    const Rect box = title->getCascadeBoundingBox();
    Director::instance().eventDispatcher().tap({box.minX() + 20, box.minY() + 10});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(h->state(), swallow ? HintBase::State::Shown : HintBase::State::Hiding) << swallow;
    // The swallowing round leaves its tooltip up, and its shield must not be there for the next
    // round.
    HintBase::CloseHint();
    step(12);
  }
}

// The mended double hide: a touch on the shield, CloseHint and another
// tooltip during the pop-out remove the tooltip once and call the listeners
// once.
TEST_F(HintTest, HidingTwiceRemovesOnce) {
  auto h = restack();
  int cleanups = 0;
  h->addHandler(engine::Node::Event::Cleanup, [&] { ++cleanups; });
  h->ShowHint({300, 320});
  settle();
  // The call for showing is left out of the count, so 1 below stands for the removal alone.
  changes_ = 0;
  Director::instance().eventDispatcher().tap({900, 300});
  step(3);
  h->HideHint();
  HintBase::CloseHint();
  Director::instance().eventDispatcher().tap({900, 300});
  // The first pop-out runs on: gone 10/60 s after the first hide.
  step(8);
  EXPECT_EQ(h->getParent(), nullptr);
  // Time for a second pop-out to end, if there were one; it would raise both counters.
  step(12);
  EXPECT_EQ(cleanups, 1);
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(h->getParent(), nullptr);
  // A hide after the removal does nothing either.
  h->HideHint();
  EXPECT_EQ(changes_, 1);
}

// A scene change while the tooltip pops in or out lets it go: nothing but
// the test holds it afterwards.
TEST_F(HintTest, ASceneChangeLetsAPoppingTooltipGo) {
  // One round changes the scene during the pop-in, the other during the pop-out. A running action
  // or a stored reference could keep the tooltip alive past its scene, and the reference count of
  // 1 rules that out.
  for (const bool hiding : {false, true}) {
    auto h = restack();
    h->ShowHint({300, 320});
    if (hiding) {
      settle();
      h->HideHint();
    }
    // Two frames leave the animation under way when the scene changes.
    step(2);
    // The assignment also gives up the fixture's own hold on the old scene.
    scene_ = engine::Node::create();
    Director::instance().runWithScene(scene_);
    step(2);
    EXPECT_EQ(h->getParent(), nullptr);
    EXPECT_EQ(h->referenceCount(), 1u) << (hiding ? "hiding" : "popping in");
    EXPECT_EQ(h->state(), HintBase::State::Removed);
    h->ShowHint({300, 320});
    EXPECT_EQ(h->getParent(), nullptr) << "a removed tooltip is not shown again";
    // Errors are taken out of the record in each round, so the second round again finds exactly
    // one.
    const auto errors = testsupport::takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "ShowHint: base.view.uihintempty was hidden and removed already");
  }
}

// The new point is in the right half, so the same tooltip turns from RIGHT to LEFT and stands at
// 900 - 20 = 880. It takes effect at once, as no frame is stepped before the checks, and the
// listeners are not called again.
TEST_F(HintTest, ShowingAShownTooltipOnlyPlacesItAgain) {
  auto h = restack();
  h->ShowHint({300, 320});
  settle();
  const std::size_t sceneChildren = scene_->getChildrenCount();
  const std::size_t ownChildren = h->getChildrenCount();
  h->ShowHint({900, 320});
  EXPECT_EQ(scene_->getChildrenCount(), sceneChildren);
  EXPECT_EQ(h->getChildrenCount(), ownChildren) << "no second shield";
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(h->placedDirection(), HintBase::LEFT);
  EXPECT_EQ(h->getPosition(), Vec2(880, 320));
  EXPECT_NEAR(h->getScale(), 1.0f, 1e-3) << "no second pop-in";
}

// The hook is set by registerHintViews and lets ViewBase close tooltips. Calling CloseHint while
// the pop-out runs, or when no tooltip is left, must be harmless.
TEST_F(HintTest, CloseHintAndTheViewBaseHook) {
  auto h = restack();
  h->ShowHint({300, 320});
  settle();
  ASSERT_TRUE(app::ViewBase::closeHintHook);
  app::ViewBase::closeHintHook();
  EXPECT_EQ(h->state(), HintBase::State::Hiding);
  HintBase::CloseHint();
  step(12);
  EXPECT_EQ(hintsInScene(), 0);
  HintBase::CloseHint();  // none left: nothing
}

// The refusal comes at creation, before ShowHint, and the message names the node that the layout
// lacks.
TEST_F(HintTest, ALayoutWithoutThePanelIsRefused) {
  write("res/ui/test/no_panel.json", R"({"version": 1, "root": {"type": "Node", "name": "root"}})");
  const std::string error =
      testsupport::errorOf([&] { hint(app::UIHintEmpty::kViewName, {Value("ui/test/no_panel")}); });
  EXPECT_NE(error.find("node panel_hint not exists!"), std::string::npos) << error;
}

// The text tooltips: plain text stays in the layout's text node; a width
// or "<font" mark-up puts a rich text in its place.
TEST_F(HintTest, HintStringShowsPlainOrRichText) {
  auto plain = hint(app::HintString::kViewName, {Value("金币不足")});
  // The bound name strDesc leads to whichever node holds the text, so the cast tells which of the
  // two kinds was used.
  auto* label = dynamic_cast<engine::ui::Text*>(part(*plain, "strDesc"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "金币不足");
  EXPECT_EQ(label->getParent(), plain->m_panelHint.get());

  auto marked = hint(app::HintString::kViewName, {Value("<font color='#ff0000'>红</font>字")});
  auto* rich = dynamic_cast<app::RichText*>(part(*marked, "strDesc"));
  ASSERT_NE(rich, nullptr);
  EXPECT_EQ(rich->getString(), "<font color='#ff0000'>红</font>字");
  EXPECT_EQ(rich->getParent(), marked->m_panelHint.get());
  // The rich text takes over the label's name as well as its parent, so a lookup by name in the
  // panel finds the new node.
  EXPECT_EQ(marked->m_panelHint->getChildByName("#strDesc"), rich) << "the label is gone";
  EXPECT_GT(rich->getContentSize().height, 0) << "laid out at once";

  // The text has no mark-up here; the width alone is enough to choose the rich text, and it
  // becomes its maxWidth.
  auto wide = hint(app::HintString::kViewName, {Value("plain"), Value(1000)});
  auto* wideRich = dynamic_cast<app::RichText*>(part(*wide, "strDesc"));
  ASSERT_NE(wideRich, nullptr);
  EXPECT_EQ(wideRich->maxWidth, 1000);

  // Shown, the panel wraps the text with the layout's margins.
  marked->ShowHint({300, 320});
  settle();
  // The rich text is measured as soon as it is made, so the panel can be sized around it when the
  // tooltip is shown.
  EXPECT_TRUE(testsupport::insideWithMargin(rich->getCascadeBoundingBox(), panelBox(*marked), 8));
}

// Both texts go into their own nodes, and the stacking must keep them apart with the title on top,
// all inside the panel's margins.
TEST_F(HintTest, HintTitleStringFillsBoth) {
  auto h = hint(app::HintTitleString::kViewName, {Value("体力"), Value("每6分钟恢复1点")});
  EXPECT_EQ(dynamic_cast<engine::ui::Text*>(part(*h, "lbTitle"))->getString(), "体力");
  EXPECT_EQ(dynamic_cast<engine::ui::Text*>(part(*h, "strDesc"))->getString(), "每6分钟恢复1点");
  h->ShowHint({300, 320});
  settle();
  const Rect title = part(*h, "lbTitle")->getCascadeBoundingBox();
  const Rect desc = part(*h, "strDesc")->getCascadeBoundingBox();
  EXPECT_GT(title.minY(), desc.maxY()) << "the title above the text";
  EXPECT_TRUE(testsupport::apart(title, desc));
  EXPECT_TRUE(testsupport::insideWithMargin(title, panelBox(*h), 8));
  EXPECT_TRUE(testsupport::insideWithMargin(desc, panelBox(*h), 8));
}

// BaseUtil's entries: the point on the target's box and the direction.
struct EntryCase {
  const char* name;
  std::optional<int> direction;
  // In scene coordinates, so the holder's shift of 50 has to be included.
  Vec2 point;
  // True when the target's size is handed on, which happens only without a given direction.
  bool withSize;
};

class HintEntry : public HintTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(HintEntry, ShowsBesideTheTarget) {
  const EntryCase& c = GetParam();
  // A 100 x 40 target at (400, 300) inside a node moved by (50, 0).
  auto holder = engine::Node::create();
  holder->setPosition(50, 0);
  scene_->addChild(holder);
  auto target = engine::ui::Widget::create();
  target->setContentSize({100, 40});
  target->setPosition(350, 300);
  holder->addChild(target);
  // The target's box runs from (400, 300) to (500, 340) in the scene: 350 of its own plus 50 from
  // the holder.
  app::BaseUtil::HintString("text", target.get(), c.direction, {});
  ASSERT_EQ(hintsInScene(), 1);
  auto* h = dynamic_cast<app::HintString*>(scene_->getChildByTag(HintBase::kHintTag));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(*h->showPos, c.point);
  EXPECT_EQ(h->showDirection, c.direction);
  EXPECT_EQ(h->showPosSize.has_value(), c.withSize);
  if (c.withSize) {
    EXPECT_EQ(*h->showPosSize, Size(100, 40));
  }
}

// A given side takes the middle of the box's edge on that side, so LEFT gives (400, 320) and UP
// gives (450, 340). The automatic case takes the centre, (450, 320), and adds the size so that
// ShowHint can move from the centre to the edge by itself.
INSTANTIATE_TEST_SUITE_P(Cases, HintEntry,
                         ::testing::Values(EntryCase{"left", HintBase::LEFT, {400, 320}, false},
                                           EntryCase{"up", HintBase::UP, {450, 340}, false},
                                           EntryCase{"right", HintBase::RIGHT, {500, 320}, false},
                                           EntryCase{"down", HintBase::DOWN, {450, 300}, false},
                                           EntryCase{"automatic", {}, {450, 320}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A model's tooltip through the scene-views service: the point, the side
// and the touched area reach ShowHint.
TEST_F(HintTest, TheSceneViewsServiceShowsATooltipClearOfTheTouchedArea) {
  app::installBaseServices();
  const Value args[] = {Value(kRestack)};
  ASSERT_TRUE(app::sceneViews().showHint(app::UIHintEmpty::kViewName, args, 450, 320, std::nullopt, Size(100, 40)));
  ASSERT_TRUE(app::sceneViews().showHint(app::UIHintEmpty::kViewName, args, 450, 320, HintBase::UP, std::nullopt));
  // Both are still in the scene because no frame has run since the second call. The first one
  // added comes first among the children.
  std::vector<HintBase*> shown;
  for (const auto& c : scene_->getChildren())
    if (auto* h = dynamic_cast<HintBase*>(c.get())) shown.push_back(h);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(*shown[0]->showPos, Vec2(450, 320));
  EXPECT_EQ(shown[0]->showPosSize, Size(100, 40));
  EXPECT_FALSE(shown[0]->showDirection);
  EXPECT_EQ(shown[1]->showPosSize, std::nullopt);
  EXPECT_EQ(shown[1]->showDirection, HintBase::UP);
  EXPECT_EQ(shown[0]->state(), HintBase::State::Hiding) << "the second tooltip closes the first";
}

// Data shows a tooltip by name, as the currency bar does.
TEST_F(HintTest, ShowHintByName) {
  // Points and sizes come from data as tables with x and y, or width and height, and must arrive
  // as the same values a direct call would give.
  auto h = restack();
  auto at = core::Table::map({{Value("x"), Value(450)}, {Value("y"), Value(320)}});
  auto touched = core::Table::map({{Value("width"), Value(100)}, {Value("height"), Value(40)}});
  h->invoke("ShowHint", Value(at), Value(static_cast<int>(HintBase::DOWN)), Value(touched));
  EXPECT_EQ(hintsInScene(), 1);
  EXPECT_EQ(*h->showPos, Vec2(450, 320));
  EXPECT_EQ(h->showDirection, HintBase::DOWN);
  EXPECT_EQ(h->showPosSize, Size(100, 40));
  auto bare = restack();
  // An empty direction and a left-out size both arrive as not given, so the tooltip is free to
  // choose its side.
  bare->invoke("ShowHint", Value(at), Value());
  EXPECT_EQ(bare->showDirection, std::nullopt);
  EXPECT_EQ(bare->showPosSize, std::nullopt);
}

TEST_F(HintTest, TheOtherEntries) {
  auto target = engine::ui::Widget::create();
  target->setContentSize({100, 40});
  target->setPosition(400, 300);
  scene_->addChild(target);
  // A child reaching out of the target widens the box HintAutoShow uses.
  auto extra = engine::Node::create();
  extra->setContentSize({100, 40});
  extra->setPosition(100, 0);
  // The target's own box stays 400 to 500, but together with this child it reaches to 600.
  // HintTitleString keeps to the first and centres on x 450; HintAutoShow takes the second and
  // centres on 500 with a width of 200.
  target->addChild(extra);

  app::BaseUtil::HintTitleString("title", "text", target.get());
  auto* titled = dynamic_cast<app::HintTitleString*>(scene_->getChildByTag(HintBase::kHintTag));
  ASSERT_NE(titled, nullptr);
  EXPECT_EQ(*titled->showPos, Vec2(450, 320));
  EXPECT_EQ(*titled->showPosSize, Size(100, 40));
  EXPECT_FALSE(titled->showDirection);

  auto own = restack();
  app::BaseUtil::HintAutoShow(core::Ref<app::ViewBase>(own.get()), target.get());
  EXPECT_EQ(*own->showPos, Vec2(500, 320));
  EXPECT_EQ(*own->showPosSize, Size(200, 40));
  // titled is a plain pointer and is still valid here because no frame has run to end its pop-out.
  EXPECT_EQ(titled->state(), HintBase::State::Hiding);

  // SetHintString: the click shows the tooltip; a later call replaces it.
  app::BaseUtil::SetHintString(target.get(), "first", target.get(), HintBase::UP);
  app::BaseUtil::SetHintString(target.get(), "second", target.get(), HintBase::RIGHT);
  // The shield of the open tooltip would swallow the tap below, so it has to be gone first.
  HintBase::CloseHint();
  settle();
  ASSERT_EQ(hintsInScene(), 0);
  target->setTouchEnabled(true);
  // Inside the target's own box, near its lower left corner and away from the child on its right.
  Director::instance().eventDispatcher().tap({410, 310});
  engine::Node* shown = nullptr;
  // Picks the tooltip by its state, so one that is on its way out would not be mistaken for the
  // one the click opened.
  for (const auto& c : scene_->getChildren())
    if (auto* s = dynamic_cast<app::HintString*>(c.get()); s && s->state() == HintBase::State::Shown) shown = s;
  ASSERT_NE(shown, nullptr);
  auto* desc = dynamic_cast<engine::ui::Text*>(part(static_cast<app::HintString&>(*shown), "strDesc"));
  EXPECT_EQ(desc->getString(), "second");
  EXPECT_EQ(static_cast<app::HintString*>(shown)->showDirection, HintBase::RIGHT);

  // A missing target is reported as a script error, since there is no box to take a point from.
  EXPECT_THROW(app::BaseUtil::HintString("x", nullptr), core::ScriptError);
}

// What data reaches: the tooltip's published members and BaseUtil's
// entries in the module.
TEST_F(HintTest, DataReachesTooltipsByName) {
  auto target = engine::ui::Widget::create();
  target->setContentSize({100, 40});
  target->setPosition(400, 300);
  scene_->addChild(target);
  core::Value module = app::BaseUtil::module();
  // The same order as the direct call: text, target, direction. The target travels as a node
  // reference and the direction as a plain number.
  const Value args[] = {Value("text"), Value(core::Ref<engine::Node>(target.get())),
                        Value(static_cast<int>(HintBase::UP))};
  module.asHost().call("HintString", core::Args(args, 3));
  auto* h = dynamic_cast<HintBase*>(scene_->getChildByTag(HintBase::kHintTag));
  ASSERT_NE(h, nullptr);
  // The direction is readable by name as a number again, the way data passed it in.
  EXPECT_EQ(h->member("showDirection"), Value(static_cast<int>(HintBase::UP)));
  EXPECT_EQ(h->member("m_posTop").isNumber(), true);
  settle();
  h->call("UpdateContentSize", {});
  h->call("HideHint", {});
  EXPECT_EQ(h->state(), HintBase::State::Hiding);

  // Something other than a node in the target's place is refused with an error that script code
  // can catch.
  const Value bad[] = {Value("text"), Value("not a node")};
  EXPECT_THROW(module.asHost().call("HintString", core::Args(bad, 2)), core::ScriptError);
  // The tooltip that is popping out has to leave first, or the lookup by tag below could find it
  // instead of the new one.
  step(12);
  const Value titled[] = {Value("t"), Value("d"), Value(core::Ref<engine::Node>(target.get()))};
  module.asHost().call("HintTitleString", core::Args(titled, 3));
  EXPECT_NE(dynamic_cast<app::HintTitleString*>(scene_->getChildByTag(HintBase::kHintTag)), nullptr);
  module.asHost().call("CloseHint", {});
  step(12);
  EXPECT_EQ(hintsInScene(), 0);
}

}  // namespace
