// Button press feedback over time, on the director stepped by hand.

#include "app/controls/component/btpressaction.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/musicutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/list_view.hpp"
#include "tests/app/controls/component/binding_fixture.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using app::ButtonPressAction;
using engine::Color3B;
using engine::Director;
using engine::Vec2;
using engine::render::Look;
using engine::ui::TouchEventType;

// Three ticks make 0.025 s, so a sample taken after an odd count falls between two feedback steps,
// where rounding of the float time can't decide which stage is seen.
constexpr float kTick = 1.0f / 120;  // half a frame of the feedback's 1/60 s steps
constexpr Color3B kWhite{255, 255, 255};

engine::audio::AudioEngine& audio() { return engine::audio::AudioEngine::instance(); }

// Puts one 100 by 40 button on a running scene and drives it with real touch events and hand-made
// time, so nothing moves between calls to ticks().
class PressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    // Read after the reset and written back in TearDown, since the setting is global and would
    // otherwise carry over into tests of other fixtures.
    placeholder_ = engine::assets::placeholderArt();
    engine::assets::setPlaceholderArt(true);
    audio().setRecording(true);
    audio().clearEvents();
    scene_ = engine::Node::create();
    Director::instance().runWithScene(scene_);
    bt_ = engine::ui::Button::create();
    // Comes before the size, so that the button takes the 100 by 40 given here and not one worked
    // out from its pictures; centre() counts on that size.
    bt_->ignoreContentAdaptWithSize(false);
    bt_->setContentSize({100, 40});
    bt_->setPosition(300, 300);
    bt_->setTouchEnabled(true);
    // Order 1 leaves room for a list at order 0 under the button in the shared touch test.
    scene_->addChild(bt_, 1);
  }
  void TearDown() override {
    audio().setRecording(false);
    audio().clearEvents();
    app::MusicUtil::Reset();
    Director::instance().reset();
    engine::assets::setPlaceholderArt(placeholder_);
  }

  Vec2 centre() const { return bt_->convertToWorldSpace({50, 20}); }
  // The three touch helpers all use touch id 0, so began, moved and ended belong to one finger.
  void began() { Director::instance().eventDispatcher().touchesBegan({{0, centre()}}); }
  void movedAway() { Director::instance().eventDispatcher().touchesMoved({{0, {5, 5}}}); }
  void ended(Vec2 at) { Director::instance().eventDispatcher().touchesEnded({{0, at}}); }
  // Steps the director by ticks of 1/120 s.
  void ticks(int n) {
    for (int i = 0; i < n; ++i) Director::instance().step(kTick);
  }
  // Click sounds played so far.
  int clicks() const {
    // The closing space ends the sound's name, so a longer name that begins the same way isn't
    // counted.
    const std::string prefix = std::string("playEffect ") + ButtonPressAction::kClickSound + " ";
    const auto& ev = audio().events();
    return static_cast<int>(
        std::count_if(ev.begin(), ev.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
  }
  Look look() const { return bt_->getRendererNormal()->getLook(); }

  core::Ref<engine::Node> scene_;
  core::Ref<engine::ui::Button> bt_;
  bool placeholder_ = true;
};

TEST_F(PressTest, HeldThenReleasedOverTime) {
  // The 0.1 is added to the resting scale: 1 grows to 1.1 while held. Creating the feedback also
  // turns off the button's own pressed zoom and its swallowing of touches.
  auto press = ButtonPressAction::create(*bt_, 0.1);
  EXPECT_FALSE(bt_->isPressedActionEnabled());
  EXPECT_FALSE(bt_->isSwallowTouches());

  began();
  EXPECT_TRUE(press->isHighLight);
  EXPECT_EQ(bt_->getColor(), ButtonPressAction::kPressedColor);
  EXPECT_EQ(look(), Look::Overlay);
  EXPECT_FLOAT_EQ(bt_->getScaleX(), 1);
  ticks(3);  // 0.025 s: half way to the pressed scale
  EXPECT_NEAR(bt_->getScaleX(), 1.05, 1e-3);
  // Eight ticks in all, 0.067 s, which leaves a margin past the 0.05 s of the press.
  ticks(5);  // past 0.05 s: grown, tint back, overlay still on while held
  EXPECT_FLOAT_EQ(bt_->getScaleX(), 1.1f);
  EXPECT_EQ(bt_->getColor(), kWhite);
  EXPECT_EQ(look(), Look::Overlay);
  EXPECT_TRUE(press->m_action);
  EXPECT_EQ(clicks(), 0);

  ended(centre());
  EXPECT_FALSE(press->isHighLight);
  EXPECT_FALSE(press->m_action);
  EXPECT_EQ(clicks(), 1);
  // Samples in the middle of each stage of the 10/60 s release.
  struct Sample {
    int tick;  // of 1/120 s since the release
    Color3B colour;
    float scale;
  };
  // The spring is measured from the resting scale 1, not from the held 1.1, so it comes to about
  // 1.083 whatever the zoom.
  const float spring = 13.0f / 12;
  const Sample samples[] = {{3, ButtonPressAction::kFlashColor, spring},  // flashed and sprung, waiting
                            {8, ButtonPressAction::kPressedColor, spring}};
  int at = 0;
  for (const Sample& s : samples) {
    // Sample ticks count from the release, so only the difference is stepped: 3 ticks, then 5 more
    // to reach 8.
    ticks(s.tick - at);
    at = s.tick;
    SCOPED_TRACE(s.tick);
    EXPECT_EQ(bt_->getColor(), s.colour);
    EXPECT_NEAR(bt_->getScaleX(), s.scale, 1e-4);
    EXPECT_EQ(look(), Look::Overlay);
  }
  // Tick 15 is 7.5/60 s. An ease-out by the cube has covered 1 - 0.5^3 = 0.875 of the way at half
  // time.
  ticks(15 - at);  // half way through the eased settle: 7/8 of the way
  // 166 falls towards 128 and stands at about 132.75 here; the tolerance of one level takes up the
  // rounding to a byte.
  EXPECT_NEAR(bt_->getColor().r, 166 + (128 - 166) * 0.875, 1.01);
  EXPECT_NEAR(bt_->getScaleX(), spring + (1 - spring) * 0.875, 1e-3);
  ticks(6);  // 10.5/60 s: done
  // The tint settles towards 128, which in an overlay leaves the picture nearly as it is, so the
  // change to white with the normal look doesn't show as a jump.
  EXPECT_EQ(bt_->getColor(), kWhite);
  EXPECT_FLOAT_EQ(bt_->getScaleX(), 1);
  EXPECT_EQ(look(), Look::Normal);
  EXPECT_EQ(bt_->getNumberOfRunningActions(), 0u);
}

TEST_F(PressTest, DefaultZoomKeepsTheSizeWhileHeldAndStillSprings) {
  // The returned handle is dropped at once and the feedback still works, so callers needn't hold
  // on to it.
  ButtonPressAction::create(*bt_);
  began();
  ticks(8);
  EXPECT_FLOAT_EQ(bt_->getScaleX(), 1);
  ended(centre());
  ticks(3);
  EXPECT_NEAR(bt_->getScaleX(), 13.0 / 12, 1e-4);
}

TEST_F(PressTest, CancelledTouchSpringsBackWithoutASound) {
  auto press = ButtonPressAction::create(*bt_);
  began();
  movedAway();
  EXPECT_TRUE(press->isHighLight);  // moving changes nothing
  // Let go at (5, 5), far outside the button: the flash and spring still run, but no click is
  // played.
  ended({5, 5});
  EXPECT_FALSE(press->isHighLight);
  EXPECT_EQ(clicks(), 0);
  ticks(3);
  EXPECT_EQ(bt_->getColor(), ButtonPressAction::kFlashColor);
  // 23 ticks since the release, 11.5/60 s, is past its 10/60 s end.
  ticks(20);
  EXPECT_EQ(look(), Look::Normal);
  EXPECT_EQ(clicks(), 0);
}

TEST_F(PressTest, AListUnderTheButtonGetsTheSameTouch) {
  auto list = engine::ui::ListView::create();
  // Large enough to lie under the whole button, so both widgets are hit by a touch at its centre.
  list->setContentSize({1136, 640});
  list->setTouchEnabled(true);
  std::vector<TouchEventType> heard;
  list->addTouchEventListener([&](engine::ui::Widget*, TouchEventType t) { heard.push_back(t); });
  scene_->addChild(list, 0);
  // A bare button swallows the touch...
  began();
  ended(centre());
  EXPECT_TRUE(heard.empty());
  // ...one with the feedback lets it through.
  ButtonPressAction::create(*bt_);
  began();
  ended(centre());
  EXPECT_EQ(heard, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Ended}));
  // Two taps were made but the first came before the feedback existed, hence a single click.
  EXPECT_EQ(clicks(), 1);
}

TEST_F(PressTest, ANewTouchDuringTheReleaseRunsAlongsideIt) {
  auto press = ButtonPressAction::create(*bt_);
  began();
  ended(centre());
  ticks(4);
  began();  // a second press while the release still runs
  EXPECT_TRUE(press->m_action);
  // 24 ticks after the release, so its last step has cleared the overlay although the second press
  // is still held.
  ticks(20);
  // The release ran to its end: overlay off and neutral while still held.
  EXPECT_TRUE(press->isHighLight);
  EXPECT_EQ(look(), Look::Normal);
  EXPECT_EQ(bt_->getColor(), kWhite);
}

TEST_F(PressTest, RestingScaleIsReadAtCreationUntilReset) {
  auto press = ButtonPressAction::create(*bt_);
  // The resting scale 1 was stored at creation, so this change is unknown to the feedback and the
  // next press sets the button back to 1.
  bt_->setScale(2);
  began();
  EXPECT_FLOAT_EQ(bt_->getScaleX(), 1);
  ended(centre());
  ticks(30);
  EXPECT_FLOAT_EQ(bt_->getScaleX(), 1);
  bt_->setScale(2);
  // Reads the resting scale again, now 2, and sets the zoom. The held scale is a product: 2 x (1 +
  // 0.5) = 3, not 2.5.
  press->resetZoomScale(0.5);
  began();
  ticks(8);
  EXPECT_FLOAT_EQ(bt_->getScaleX(), 3);
}

TEST_F(PressTest, CleanupMidPressReturnsToTheRestingLook) {
  ButtonPressAction::create(*bt_, 0.2);
  began();
  ticks(3);
  // The fixture's own reference keeps the button alive after the removal, so its look can still be
  // read.
  bt_->removeFromParent(true);
  EXPECT_FLOAT_EQ(bt_->getScaleX(), 1);
  EXPECT_EQ(bt_->getColor(), kWhite);
  EXPECT_EQ(look(), Look::Normal);
}

TEST_F(PressTest, DataMakesOneForAnyWidget) {
  app::registerBtPressAction();
  // The catalogue hands out a factory; calling it gives the module on which "create" is called by
  // name.
  core::Value module = (*app::ServiceCatalog::instance().find("component", "btPressAction"))();
  const core::Value args[] = {core::Value(core::Ref<core::HostObject>(bt_.get())), core::Value(0.5)};
  core::Value made = module.asHost().call("create", core::Args(args, 2));
  EXPECT_EQ(made.asHost().member("m_zoomScale").asNumber(), 0.5);
  began();
  EXPECT_TRUE(made.asHost().member("isHighLight").asBool());
  ticks(8);
  EXPECT_FLOAT_EQ(bt_->getScaleX(), 1.5f);
  // Empties the global hook that registration filled, so layouts bound later don't get the
  // feedback.
  app::ViewUtil::SetButtonPressSetup({});
}

using BoundPressTest = bindtest::BindingTest;

// Registered, every button the layout binding meets gets the feedback.
TEST_F(BoundPressTest, BoundButtonsGetThePressFeedback) {
  // Has to come before bound(), because buttons are fitted out while the layout is being bound.
  app::registerBtPressAction();
  auto v = bound("binding/groups");
  ASSERT_TRUE(v);
  auto* bt = dynamic_cast<engine::ui::Button*>(app::ViewUtil::BoundNode(*v, "btClose"));
  ASSERT_TRUE(bt);
  EXPECT_FALSE(bt->isPressedActionEnabled());
  EXPECT_FALSE(bt->isSwallowTouches());
  EXPECT_TRUE(bt->hasTouchEventListener());
}

}  // namespace
