// The tutorial's overlays over a scene: the step view's placement, touch
// gate, re-checks and follow; the unlock popup's timeline; the animation
// step and the light frame; pictures of the step and the unlock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/guide/guidemgr.hpp"
#include "app/views/guide/guideplacement.hpp"
#include "app/views/guide/registration.hpp"
#include "app/views/guide/uiguideanima.hpp"
#include "app/views/guide/uiguideframe.hpp"
#include "app/views/guide/uiguideopenfunc.hpp"
#include "app/views/guide/uiguidetask.hpp"
#include "core/script/script.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/layout/layout.hpp"
#include "engine/node_marks.hpp"
#include "engine/render/image.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/models/guide/guide_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/shipped_records.hpp"

namespace {

using guide::Box;
using guide::UIGuideOpenFunc;
using guide::UIGuideTask;

// Test records are written as script table text, so a case can leave a field out just by not
// writing it.
core::Value read(const char* text) { return script::readDocument(text, false).value(); }

// A screen with one button to point at.
class ButtonScreen final : public app::ViewBase {
 public:
  ButtonScreen(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {
    button = engine::ui::Button::create();
    // With the anchor at the lower left corner, position and size give the button's box directly:
    // (700, 400) to (820, 460), middle (760, 430). The tests' expected holes and taps are worked
    // out from these numbers.
    button->setAnchorPoint(engine::Vec2(0, 0));
    button->setContentSize(engine::Size(120, 60));
    button->setPosition(700, 400);
    // Counts on Ended alone, so a tap that reaches the button adds one, however many touch events
    // it is made of.
    button->addTouchEventListener([this](engine::ui::Widget*, engine::ui::TouchEventType t) {
      if (t == engine::ui::TouchEventType::Ended) ++pressed;
    });
    addChild(core::Ref<engine::Node>(button.get()));
  }
  // Held here as well as by the parent, so a test can take the button off the screen and the
  // object outlives the removal.
  core::Ref<engine::ui::Button> button;
  int pressed = 0;
  std::string_view typeName() const override { return "ButtonScreen"; }
};

// Common ground for the overlay tests. A test shows a probe screen by name, makes an overlay
// through the app's view factory, steps time with frames() and then reads the overlay's nodes by
// their bound names. Positions inside the overlays are in a centre frame, with (0, 0) in the
// middle of the 1136 x 640 screen, while taps and the button use screen points.
class GuideViewTest : public guidetest::GuideFixture {
 protected:
  // The base fixture is set up first, since the app it owns is needed by what follows. The guide
  // views and the two probe screens are registered before a test asks for them by name. The log is
  // cleared last, so lines written during setup don't count against a test.
  void SetUp() override {
    GuideFixture::SetUp();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    engine::layout::Layout::clearCache();
    engine::assets::setPlaceholderArt(true);
    guide::registerGuideViews();
    more_.view<ButtonScreen>("probe.screen").view<guidetest::ScreenView>("probe.other");
    row(1, 101, 0);
    guide();
    testsupport::clearLog();
  }
  engine::Node* node(engine::Node& v, const char* name) { return app::nodebits::bound(v, name); }
  // Reads the raw position and content size, in the parent's frame. Anchor and scale are not taken
  // into account, so the result is a true box where the node is anchored at its lower left.
  Box boxOf(engine::Node* n) {
    return {n->getPosition().x, n->getPosition().y, n->getContentSize().width, n->getContentSize().height};
  }
  // Makes a step view from a record and an optional target; without a target the second argument
  // is an empty value. The tests don't add the view to the scene themselves. The returned
  // reference leans on made_, which the next call overwrites, so don't use an earlier step's
  // reference after making another unless something else still holds it.
  UIGuideTask& step(const core::Value& record, engine::Node* target) {
    const core::Value args[] = {record, target ? core::Value(core::Ref<engine::Node>(target)) : core::Value()};
    made_ = app_->createView(UIGuideTask::kViewName, core::Args(args, 2));
    return dynamic_cast<UIGuideTask&>(*made_);
  }
  void tapAt(engine::Vec2 p) { engine::Director::instance().eventDispatcher().tap(p); }
  // A screen point of a centre-frame point.
  static engine::Vec2 onScreen(float x, float y) { return {x + 568, y + 320}; }

  // Keeps the latest step view alive after it leaves the scene, which lets tests call into it or
  // put it back.
  core::Ref<app::ViewBase> made_;
  testsupport::StandIns more_;
};

// The hand sits at the middle of the hole's edge that the direction names, turned to match. For
// the hole (-50, -30, 100, 60), UP gives y = -30 + 60 = 30 and LEFT gives x = -50. A direction
// that isn't known, such as SIDEWAYS, leaves the hand at P, unrotated.
TEST_F(GuideViewTest, PlacementPerDirectionWithAndWithoutATarget) {
  struct Case {
    const char* direction;
    bool target;
    engine::Vec2 hand;
    float rotation;
  };
  // No target: R is the screen, P its centre; the hole (-50, -30, 100, 60).
  // Target: the button's box (700, 400, 120, 60) on screen, so P is at
  // (760 - 568, 430 - 320) = (192, 110); the hole (142, 80, 100, 60).
  const Case cases[] = {
      {"UP", false, {0, 30}, 0},      {"DOWN", false, {0, -30}, 180}, {"LEFT", false, {-50, 0}, -90},
      {"RIGHT", false, {50, 0}, 90},  {"UP", true, {192, 140}, 0},    {"LEFT", true, {142, 110}, -90},
      {"SIDEWAYS", false, {0, 0}, 0},
  };
  core::Ref<app::ViewBase> screen = show("probe.screen");
  auto& button = *dynamic_cast<ButtonScreen&>(*screen).button;
  for (const Case& c : cases) {
    const std::string text = std::string(
                                 "{acPot = {x = 0.5, y = 0.5}, rect = {x = -50, y = -30, width = 100, "
                                 "height = 60}, touchArea = {x = -40, y = -20, width = 80, height = 40}, "
                                 "direction = \"") +
                             c.direction + "\"}";
    UIGuideTask& v = step(read(text.c_str()), c.target ? &button : nullptr);
    const Box hole = c.target ? Box{142, 80, 100, 60} : Box{-50, -30, 100, 60};
    const Box got = boxOf(node(v, "imgTarget"));
    EXPECT_EQ(got.x, hole.x) << c.direction;
    EXPECT_EQ(got.y, hole.y) << c.direction;
    // The touch area is offset from P like the hole: its x of -40 against the hole's -50 puts it
    // 10 further right, with or without a target.
    EXPECT_EQ(boxOf(node(v, "touchArea")).x, hole.x + 10) << c.direction;
    EXPECT_EQ(node(v, "ndHand")->getPosition(), c.hand) << c.direction << (c.target ? " with target" : "");
    EXPECT_EQ(node(v, "ndHand")->getRotation(), c.rotation) << c.direction;
    // The panels cover the screen but the hole.
    const Box left = boxOf(node(v, "maskLeft")), top = boxOf(node(v, "maskTop"));
    // The screen's left edge is -568 in the centre frame, so the left panel is 518 wide for a hole
    // at -50 and 710 wide for one at 142.
    EXPECT_EQ(left.w, hole.x + 568);
    EXPECT_EQ(top.y, hole.y + hole.h);
    // The top panel runs from the hole's upper edge to the screen's at 320: 320 + 30 - 60 = 290
    // high without a target, 180 with one.
    EXPECT_EQ(top.h, 320 - hole.y - hole.h);
    EXPECT_EQ(v.getLocalZOrder(), 4);
    // The scene holds the view too, so replacing made_ would not take it away, and overlays would
    // pile up from case to case.
    v.removeFromParent();
  }
}

TEST_F(GuideViewTest, ScreenWideTargetsKeepTheLastReferenceAndMasksNeverGoNegative) {
  core::Ref<app::ViewBase> other = show("probe.other");
  auto wide = engine::ui::Layout::create();
  wide->setContentSize(engine::Size(1136, 100));
  other->addChild(wide);
  // The centred hole runs from 500 to 700, past the screen's right edge at 568. The right panel's
  // width would come out as 568 - 700 = -132 and has to stop at 0. The record also sets hideMask,
  // which hides the panels but leaves the hand showing.
  UIGuideTask& v = step(read("{acPot = {x = 0.5, y = 0.5}, rect = {x = 500, y = -30, width = 200, height = 60}, "
                             "touchArea = {x = 0, y = 0, width = 10, height = 10}, hideMask = 1}"),
                        wide.get());
  EXPECT_EQ(v.reference().w, 1136) << "as wide as the screen: the whole screen";
  EXPECT_EQ(boxOf(node(v, "maskRight")).w, 0) << "a hole past the edge leaves the right panel empty";
  EXPECT_FALSE(node(v, "maskNode")->isVisible());
  EXPECT_TRUE(node(v, "imgHand")->isVisible());
}

TEST_F(GuideViewTest, TheHoleOpensOnlyOnceTheHandIsIn) {
  core::Ref<app::ViewBase> screen = show("probe.screen");
  auto& s = dynamic_cast<ButtonScreen&>(*screen);
  // P is the button's middle, and a rect of (-60, -30, 120, 60) around it makes hole and touch
  // area match the button's box exactly. A tap at the middle therefore tests the gate, not the
  // placement.
  UIGuideTask& v = step(read("{acPot = {x = 0.5, y = 0.5}, rect = {x = -60, y = -30, width = 120, height = 60}, "
                             "touchArea = {x = -60, y = -30, width = 120, height = 60}, direction = \"UP\"}"),
                        s.button.get());
  const engine::Vec2 middle(760, 430);
  tapAt(middle);
  EXPECT_EQ(s.pressed, 0) << "the hole swallows during the fade";
  EXPECT_FALSE(v.recheckPending()) << "and starts no re-check";
  // Eight frames of 1/60 s, about 0.13 s, are enough for the fade-in to end. The ASSERT stops the
  // test here if they weren't, as the taps below would then prove nothing.
  frames(8);
  ASSERT_TRUE(v.animaEnd());
  tapAt(middle);
  EXPECT_TRUE(v.released());
  EXPECT_EQ(s.pressed, 1) << "the touch that opens the hole reaches the button";
  EXPECT_TRUE(v.recheckPending());
  tapAt(middle);  // a second touch within 0.1 s: still one re-check
  EXPECT_EQ(s.pressed, 2);
  EXPECT_TRUE(v.recheckPending());
  int waited = 0;
  // The cap of 20 frames ends the loop if the re-check never comes; the upper bound below then
  // reports it.
  while (v.recheckPending() && waited < 20) {
    frames(1);
    ++waited;
  }
  // 0.1 s is 6 frames at 1/60 s; a frame of slack either way absorbs rounding in the summed time.
  EXPECT_GE(waited, 5) << "0.1 s after the touch";
  EXPECT_LE(waited, 7);
  EXPECT_TRUE(guide().isTriggerScheduled()) << "the re-check meets its own view and asks for a pass";
  // Off the scene and back: the hole stays open.
  v.removeFromParent(false);
  // The view was removed without cleanup and made_ still holds it, so the same object returns to
  // the scene. The tap follows with no frames between, so a new fade-in or a closed hole would
  // swallow it and the count would stay at 2.
  v.AddToScene();
  tapAt(middle);
  EXPECT_EQ(s.pressed, 3);
}

TEST_F(GuideViewTest, TheViewFollowsItsTargetButNotOnSizeAlone) {
  core::Ref<app::ViewBase> screen = show("probe.screen");
  auto& button = *dynamic_cast<ButtonScreen&>(*screen).button;
  UIGuideTask& v = step(read("{acPot = {x = 0, y = 0}, rect = {x = 0, y = 0, width = 10, height = 10}, "
                             "touchArea = {x = 0, y = 0, width = 10, height = 10}}"),
                        &button);
  // With acPot and rect both at 0, the hole's corner falls on the target's own corner, so x0 is
  // 700 - 568 = 132 and later moves of the button show up one for one.
  const float x0 = boxOf(node(v, "imgTarget")).x;
  button.setContentSize(engine::Size(200, 100));
  frames(1);
  EXPECT_EQ(boxOf(node(v, "imgTarget")).x, x0) << "size alone never re-places";
  button.setPosition(701, 400);
  frames(1);
  EXPECT_EQ(boxOf(node(v, "imgTarget")).x, x0 + 1);
  // The exploration view moves by more than 15 across before it re-places.
  button.setName(UIGuideTask::kExploreView);
  // The view was last placed with the button at 701, so this is a move of 10, within the 15
  // allowed.
  button.setPosition(711, 400);
  frames(1);
  EXPECT_EQ(boxOf(node(v, "imgTarget")).x, x0 + 1);
  // The distance counts from the last placement, not from the last frame: 717 - 701 = 16 is over
  // the limit, though the button moved just 6 since the frame before. The hole then catches up
  // with the whole distance, 1 + 16 = 17.
  button.setPosition(717, 400);
  frames(1);
  EXPECT_EQ(boxOf(node(v, "imgTarget")).x, x0 + 17);
  // A target gone: the view keeps its place.
  button.removeFromParent(true);
  frames(1);
  EXPECT_EQ(boxOf(node(v, "imgTarget")).x, x0 + 17);
}

TEST_F(GuideViewTest, GuideCompleteGoesOnceFromAShownViewOnly) {
  testsupport::Wire wire;
  show("probe.other");
  const core::Value record = read(
      "{acPot = {x = 0, y = 0}, rect = {x = 0, y = 0, width = 10, height = 10}, "
      "touchArea = {x = 0, y = 0, width = 10, height = 10}, guideComplete = true}");
  // This view is dropped before the next step() call replaces made_; the reference must not be
  // used past that point.
  UIGuideTask& quiet = step(record, nullptr);
  quiet.DropQuietly();
  quiet.removeFromParent(true);
  EXPECT_TRUE(wire.trace.empty()) << "a view made only to be dropped says nothing";
  UIGuideTask& shown = step(record, nullptr);
  shown.removeFromParent(true);
  // Removal with cleanup has already run the view's end once. Calling cleanup() again checks that
  // the message isn't repeated; made_ keeps the object valid for the call.
  shown.cleanup();
  EXPECT_EQ(wire.trace, (std::vector<std::string>{"sent 2401[1]"})) << "true travels as 1, once";
}

TEST_F(GuideViewTest, ARecordWithoutItsFieldsIsAScriptError) {
  show("probe.other");
  // The three records leave out acPot, rect and touchArea in turn, and making the view must fail
  // for each. This is the step view's own rule: the animation step further down is made without a
  // touchArea.
  for (const char* text :
       {"{rect = {x = 0, y = 0, width = 1, height = 1}, touchArea = {x = 0, y = 0, width = 1, height = 1}}",
        "{acPot = {x = 0, y = 0}, touchArea = {x = 0, y = 0, width = 1, height = 1}}",
        "{acPot = {x = 0, y = 0}, rect = {x = 0, y = 0, width = 1, height = 1}}"}) {
    const core::Value args[] = {read(text), core::Value()};
    EXPECT_ANY_THROW(app_->createView(UIGuideTask::kViewName, core::Args(args, 2))) << text;
  }
}

// Here the guide manager makes the view itself. After each Trigger() a frame is run before the
// view is read. The second pass is followed by a single frame, too short for a fade-in, so
// animaEnd() would be false if the view had been rebuilt or restarted.
TEST_F(GuideViewTest, TheStepOfAPassOnScreen) {
  show("probe.screen");
  guide().Trigger();
  frames(1);
  auto* v = dynamic_cast<UIGuideTask*>(guide().guideView());
  ASSERT_NE(v, nullptr);
  frames(8);
  guide().Trigger();
  frames(1);
  EXPECT_EQ(guide().guideView(), v) << "the same step keeps the very view";
  EXPECT_TRUE(v->animaEnd()) << "without a new fade-in";
}

// The unlock popup's timeline, stepped by frames.
TEST_F(GuideViewTest, TheUnlockTimelineWithAndWithoutAHand) {
  show("probe.other");
  struct Case {
    const char* tmpl;
    bool hand;
  };
  const Case cases[] = {
      {"{acPot = {x = 0.5, y = 0.5}, rect = {x = -40, y = -40, width = 80, height = 80}, touchArea = {x = -30, y = "
       "-30, width = 60, height = 60}, direction = \"RIGHT\"}",
       true},
      {"{acPot = {x = 0.5, y = 0.5}, rect = {x = -40, y = -40, width = 80, height = 80}, touchArea = {x = -30, y = "
       "-30, width = 60, height = 60}}",
       false},
  };
  // Counts up before use, so the cases unlock functions 21 and 22. They need different ids because
  // the first stays open in the guide manager, and the check that a function is still closed would
  // fail on a repeat.
  double id = 20;
  for (const Case& c : cases) {
    ++id;
    const core::Value args[] = {core::Value(id), read(c.tmpl)};
    core::Ref<app::ViewBase> made = app_->createView(UIGuideOpenFunc::kViewName, core::Args(args, 2));
    auto& p = dynamic_cast<UIGuideOpenFunc&>(*made);
    EXPECT_EQ(p.getParent(), scene_.get());
    // A template without a direction has no hand to show, and the popup then skips that part of
    // its timeline.
    EXPECT_EQ(p.handSkipped(), !c.hand);
    if (c.hand) {
      // RIGHT puts the hand at the middle of the hole's right edge, -40 + 80 = 40. Unlike in the
      // step view, the container stays at the centre and the image moves inside it.
      EXPECT_EQ(node(p, "imgHand")->getPosition(), engine::Vec2(40, 0)) << "the hand image, not its container";
      EXPECT_EQ(node(p, "imgHand")->getRotation(), 90);
      EXPECT_EQ(node(p, "ndHand")->getPosition(), engine::Vec2(0, 0));
    }
    // The checks at 30 and 32 frames stand one frame either side of the moment the function opens,
    // so rounding in the summed time can't tip them.
    frames(30);  // 30/60 s
    EXPECT_FALSE(guide().IsFuncOpen(id));
    frames(2);  // 32/60 s
    EXPECT_TRUE(guide().IsFuncOpen(id)) << "open from 31/60 s";
    EXPECT_FALSE(p.animaEnd());
    tapAt(onScreen(0, 0));
    EXPECT_FALSE(p.released()) << "a touch while the effect plays does nothing";
    frames(60);
    if (c.hand) {
      EXPECT_TRUE(p.animaEnd());
      // The halo rings the new button: the screen check takes it as meant.
      const auto& ring = node(p, "imgTarget")->getChildren();
      // ring.back() on an empty list would be undefined, so the test stops here if the halo wasn't
      // added.
      ASSERT_FALSE(ring.empty());
      EXPECT_TRUE(dynamic_cast<engine::skeleton::SkeletonNode*>(ring.back().get()));
      EXPECT_TRUE(engine::isMeantToOverlap(*ring.back()));
      tapAt(onScreen(0, 0));
      EXPECT_TRUE(p.released());
    } else {
      EXPECT_FALSE(p.animaEnd());
      EXPECT_TRUE(guide().isTriggerScheduled() || guide().guideView() != &p) << "no hand: a pass is asked for";
    }
    p.removeFromParent();
  }
}

TEST_F(GuideViewTest, TheAnimationStepAsksForAPassWhenItsStepNoLongerMatches) {
  show("probe.other");
  const core::Value args[] = {read("{acPot = {x = 0.5, y = 0.5}, rect = {x = -10, y = -10, width = 20, height = 20}, "
                                   "animaPath = \"skeleton/ui/guidehalo\"}"),
                              core::Value()};
  core::Ref<app::ViewBase> made = app_->createView(guide::UIGuideAnima::kViewName, core::Args(args, 2));
  auto& a = dynamic_cast<guide::UIGuideAnima&>(*made);
  EXPECT_EQ(a.getParent(), scene_.get());
  EXPECT_EQ(a.getLocalZOrder(), 3);
  EXPECT_EQ(a.animaNode()->getPosition(), engine::Vec2(0, 0));
  // No data changes: the 0.3 s check alone asks for a pass.
  int firstAsk = 0;
  for (int f = 1; f <= 25 && !firstAsk; ++f) {
    frames(1);
    if (guide().isTriggerScheduled()) firstAsk = f;
  }
  // 0.3 s is 18 frames at 1/60 s, with one frame of slack either way.
  EXPECT_GE(firstAsk, 17);
  EXPECT_LE(firstAsk, 19);
}

TEST_F(GuideViewTest, TheFrameGoesAtTheFirstTouchAndTheTouchGoesOn) {
  core::Ref<app::ViewBase> screen = show("probe.screen");
  auto& s = dynamic_cast<ButtonScreen&>(*screen);
  const core::Value args[] = {read("{x = 760, y = 430, width = 120, height = 60}"), core::Value("LEFT")};
  core::Ref<app::ViewBase> made = app_->createView(guide::UIGuideFrame::kViewName, core::Args(args, 2));
  // The frame is added to the scene by the test, unlike the step, popup and animation views, which
  // are found there once made.
  scene_->addChild(core::Ref<engine::Node>(made.get()), 5);
  // The record's x and y are the middle of the lit box in screen points, so LEFT puts the hand at
  // 760 - 120 / 2 = 700.
  EXPECT_EQ(node(*made, "imgHand")->getPosition(), engine::Vec2(700, 430));
  EXPECT_EQ(node(*made, "imgHand")->getRotation(), -90);
  // One tap does both jobs: it takes the frame away and still reaches the button below. The made
  // reference keeps the frame readable after its removal.
  tapAt({760, 430});
  EXPECT_EQ(made->getParent(), nullptr);
  EXPECT_EQ(s.pressed, 1);
}

// The shipped unlock templates: each is a function the guide manager knows,
// names its screen, and puts its hole on the design screen with the touch
// area inside the hole.
TEST(ShippedUnlocks, EveryTemplatePutsItsHoleOnTheDesignScreen) {
  const engine::Size design(1136, 640);
  const Box screen = guide::wholeScreen(design);
  // Shared edges count as inside, so a hole flush with the screen's border passes.
  const auto inside = [](const Box& in, const Box& out) {
    return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
  };
  int shipped = 0;
  for (const auto& [file, t] : testsupport::shippedRecords("openfuncs")) {
    SCOPED_TRACE(file);
    ++shipped;
    // The record's file name starts with its function id; stoi reads the leading digits and throws
    // if there are none.
    const int id = std::stoi(file);
    EXPECT_GE(id, guide::GuideMgr::FuncDef_City);
    EXPECT_LE(id, guide::GuideMgr::FuncDef_SoldierReset);
    EXPECT_FALSE(app::textField(t, "viewName").empty());
    const auto acPot = guide::pairOf(guide::stepField(t, "acPot"));
    const auto rect = guide::boxOf(guide::stepField(t, "rect"));
    const auto touch = guide::boxOf(guide::stepField(t, "touchArea"));
    // The three readers return optionals, dereferenced just below. A failed ASSERT leaves the
    // whole test, so templates after a broken one go unchecked until it is mended.
    ASSERT_TRUE(acPot && rect && touch);
    const guide::Hole h = guide::placeHole(screen, *acPot, *rect, *touch);
    EXPECT_TRUE(inside(h.hole, screen)) << h.hole.x << "," << h.hole.y << " " << h.hole.w << "x" << h.hole.h;
    EXPECT_TRUE(inside(h.touch, h.hole));
  }
  // Without a least count, a folder that wasn't found or is empty would pass with no template
  // looked at.
  EXPECT_GE(shipped, 12);
}

TEST_F(GuideViewTest, PicturesOfAStepAndAnUnlock) {
  auto screen = engine::render::testing::makePictureScreen();
  if (!screen.context) GTEST_SKIP() << "no GL context: " << screen.error;
  auto ground = engine::ui::Layout::create();
  ground->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
  // A flat known colour behind everything makes the mask measurable: it darkens (70, 110, 160) to
  // about half, (35, 55, 80), the colour looked for below.
  ground->setBackGroundColor({70, 110, 160});
  ground->setContentSize(engine::Director::instance().getVisibleSize());
  scene_->addChild(ground);
  core::Ref<app::ViewBase> s = show("probe.screen");
  auto& button = *dynamic_cast<ButtonScreen&>(*s).button;
  UIGuideTask& v = step(read("{acPot = {x = 0.5, y = 0.5}, rect = {x = -70, y = -40, width = 140, height = 80}, "
                             "touchArea = {x = -60, y = -30, width = 120, height = 60}, direction = \"DOWN\"}"),
                        &button);
  frames(20);
  const engine::render::Image shot = testsupport::shootPicture(screen, "guide_step.png");
  // Dark round the hole, the ground's blue inside it.
  EXPECT_GT(testsupport::pixelsIn(shot, engine::Rect(100, 100, 200, 200), {35, 55, 80, 255}, 30), 1000);
  // The hole covers 690 to 830 by 390 to 470 on screen, and the button ends at 460. This strip
  // from 462 to 468 lies between the two, so the bare ground must show there undimmed.
  EXPECT_GT(testsupport::pixelsIn(shot, engine::Rect(700, 462, 100, 6), {70, 110, 160, 255}, 20), 100);
  EXPECT_TRUE(testsupport::drawnOver(shot, *node(v, "imgHand")));
  // Taken away before the second picture, or its panels would darken that one as well.
  v.removeFromParent();

  const core::Value args[] = {core::Value(31.0),
                              read("{acPot = {x = 0.25, y = 0.75}, rect = {x = -40, y = -40, width = 80, height = 80},"
                                   " touchArea = {x = -30, y = -30, width = 60, height = 60}, direction = \"UP\"}")};
  core::Ref<app::ViewBase> popup = app_->createView(UIGuideOpenFunc::kViewName, core::Args(args, 2));
  // Twenty frames stop the timeline before 31/60 s, while the unlock effect is still playing.
  frames(20);
  const engine::render::Image unlock = testsupport::shootPicture(screen, "guide_unlock.png");
  EXPECT_GT(testsupport::pixelsIn(unlock, engine::Rect(700, 100, 200, 200), {35, 55, 80, 255}, 30), 1000);
  // The hole's middle on screen: 0.25 x 1136 = 284 and 0.75 x 640 = 480. A pixel close to the
  // ground's colour here would mean that nothing is drawn in the hole.
  const engine::render::Rgba effect = testsupport::pictureAt(unlock, 284, 480);
  EXPECT_FALSE(testsupport::nearColour(effect, {70, 110, 160, 255}, 40))
      << "the effect plays in the hole: " << int(effect.r) << "," << int(effect.g) << "," << int(effect.b);
  // Below the hole, which starts at y = 440, the screen has to be dark again.
  EXPECT_GT(testsupport::pixelsIn(unlock, engine::Rect(250, 100, 100, 100), {35, 55, 80, 255}, 30), 1000);
}

}  // namespace
