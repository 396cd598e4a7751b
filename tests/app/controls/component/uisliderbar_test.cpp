/*
 * Drives an amount picker made of minus, plus and max buttons, a slider and a text, using
 * synthetic touches and stepped time. The fixture builds the scene and controls, make() attaches
 * the picker to them, and the touch helpers feed the director's dispatcher. Stepping the director
 * advances a hold, and the picker's callback appends each reported amount to seen_, so tests can
 * check the sequence of reports as well as the final amount. make() has to run before the picker
 * is used.
 */
#include "app/controls/component/uisliderbar.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "app/controls/component/btpressaction.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/app_reset.hpp"

namespace {

using app::UISliderBar;
using engine::Director;
using engine::Vec2;

// Minus, plus and max buttons in a row, the slider above them; the host is
// a plain node of the running scene.
class SliderBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    scene_ = engine::Node::create();
    Director::instance().runWithScene(scene_);
    host_ = engine::Node::create();
    scene_->addChild(host_);
    minus_ = button({100, 100});
    plus_ = button({300, 100});
    max_ = button({500, 100});
    slider_ = engine::ui::Slider::create();
    // Fixed sizes and positions let the tests aim touches by number: with its anchor at the corner
    // the slider covers x 100 to 300 and y 300 to 320, clear of the buttons.
    slider_->setAnchorPoint({0, 0});
    slider_->setPosition(100, 300);
    slider_->ignoreContentAdaptWithSize(false);
    slider_->setContentSize({200, 20});
    slider_->setTouchEnabled(true);
    host_->addChild(slider_);
    text_ = engine::ui::Text::create("{1}/{2}");
    host_->addChild(text_);
  }
  void TearDown() override {
    // The picker goes first, while the director still has its scene and the fixture's references
    // keep alive the controls it was given as raw pointers.
    bar_.reset();
    Director::instance().reset();
  }

  core::Ref<engine::ui::Button> button(Vec2 at) {
    auto b = engine::ui::Button::create();
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize({80, 60});
    b->setPosition(at);
    b->setTouchEnabled(true);
    host_->addChild(b);
    return b;
  }
  void make(int maxAmount) {
    bar_ = UISliderBar::create(
        *host_, minus_.get(), plus_.get(), slider_.get(), text_.get(), maxAmount, [this](int n) { seen_.push_back(n); },
        max_.get());
  }
  static engine::EventDispatcher& events() { return Director::instance().eventDispatcher(); }
  static void press(Vec2 p) { events().touchesBegan({{0, p}}); }
  static void moveTo(Vec2 p) { events().touchesMoved({{0, p}}); }
  static void lift(Vec2 p) { events().touchesEnded({{0, p}}); }
  // Steps the director until the hold has lasted t seconds.
  void holdUntil(double t) {
    // Times count from the press, but step() takes a frame length, so only the difference is
    // stepped: after 0.69, asking for 0.71 makes one frame of 0.02 s.
    Director::instance().step(static_cast<float>(t - held_));
    held_ = t;
  }

  core::Ref<engine::Node> scene_, host_;
  core::Ref<engine::ui::Button> minus_, plus_, max_;
  core::Ref<engine::ui::Slider> slider_;
  core::Ref<engine::ui::Text> text_;
  std::unique_ptr<UISliderBar> bar_;
  std::vector<int> seen_;
  // Seconds already stepped in the current hold; set back to 0 before a second hold in the same
  // test.
  double held_ = 0;
};

TEST_F(SliderBarTest, CreationTouchesNothingUntilTheFirstChange) {
  make(20);
  EXPECT_EQ(bar_->curAmount, 1);
  EXPECT_EQ(bar_->maxAmount, 20);
  EXPECT_EQ(text_->getString(), "{1}/{2}");
  EXPECT_EQ(slider_->getPercent(), 0);
  EXPECT_TRUE(slider_->isScale9Enabled());
  EXPECT_TRUE(seen_.empty());
  bar_->setCurAmount(5);
  EXPECT_EQ(text_->getString(), "5/20");
  EXPECT_EQ(slider_->getPercent(), 25);
  EXPECT_EQ(seen_, std::vector<int>{5});
}

// Holding plus from 1 (maximum 100): the amount at each moment of the hold.
TEST_F(SliderBarTest, HoldingPlusStepsFasterAndFaster) {
  make(100);
  press(plus_->getPosition());
  struct Row {
    double t;
    int amount;
  };
  // The rows sit just before and after each step. The first comes at about 0.7 s and the next ones
  // about 0.11 s apart, adding 1, 1, 2, 2, 2 and 3, which takes 1 to 12.
  const Row rows[] = {{0.5, 1},  {0.69, 1}, {0.71, 2}, {0.80, 2}, {0.82, 3}, {0.91, 3},  {0.93, 5},
                      {1.02, 5}, {1.04, 7}, {1.13, 7}, {1.15, 9}, {1.24, 9}, {1.26, 12}, {1.30, 12}};
  for (const Row& r : rows) {
    holdUntil(r.t);
    EXPECT_EQ(bar_->curAmount, r.amount) << "after " << r.t << " s";
  }
  EXPECT_EQ(bar_->holdCount, 6);
  lift(plus_->getPosition());
  EXPECT_EQ(bar_->curAmount, 12) << "the release adds nothing after repeated steps";
  EXPECT_EQ(bar_->holdStep, 0);
  holdUntil(2.0);
  EXPECT_EQ(bar_->curAmount, 12);
  EXPECT_EQ(seen_, (std::vector<int>{2, 3, 5, 7, 9, 12}));
}

TEST_F(SliderBarTest, OneLongFrameMakesEveryStepItCovers) {
  make(100);
  press(plus_->getPosition());
  holdUntil(0.7);
  EXPECT_EQ(bar_->curAmount, 1);
  holdUntil(1.3);  // one 0.6 s frame
  EXPECT_EQ(bar_->curAmount, 12);
  EXPECT_EQ(seen_, (std::vector<int>{2, 3, 5, 7, 9, 12}));
}

TEST_F(SliderBarTest, TapsStepOnceAndStillReportAtTheLimit) {
  make(3);
  bar_->setCurAmount(1);
  seen_.clear();
  events().tap(plus_->getPosition());
  EXPECT_EQ(bar_->curAmount, 2);
  events().tap(minus_->getPosition());
  events().tap(minus_->getPosition());
  EXPECT_EQ(bar_->curAmount, 1);
  events().tap(plus_->getPosition());
  events().tap(plus_->getPosition());
  events().tap(plus_->getPosition());
  EXPECT_EQ(bar_->curAmount, 3);
  EXPECT_EQ(seen_, (std::vector<int>{2, 1, 1, 2, 3, 3})) << "a step at the limit still updates";
  EXPECT_EQ(text_->getString(), "3/3");
}

// A maximum read from outside may be INT_MAX: a step there stays at it.
TEST_F(SliderBarTest, StepsAtTheTopOfIntStayAtTheMaximum) {
  constexpr int kTop = std::numeric_limits<int>::max();
  make(kTop);
  bar_->setCurAmount(kTop);
  events().tap(plus_->getPosition());
  EXPECT_EQ(bar_->curAmount, kTop);
  bar_->setCurAmount(kTop - 1);
  bar_->holdStep = 0;
  // The press itself jumps to the maximum, and the hold then goes on stepping for more than a
  // second; adding a step before limiting it would overflow int here.
  press(max_->getPosition());
  holdUntil(2);
  lift(max_->getPosition());
  EXPECT_EQ(bar_->curAmount, kTop) << "the max button's growing steps pass the top";
}

TEST_F(SliderBarTest, ReleasedOutsideMakesNoStep) {
  make(100);
  press(plus_->getPosition());
  holdUntil(0.4);
  // The finger leaves before the first step is due at about 0.7 s, so neither the hold nor the
  // release outside may count.
  moveTo({700, 500});
  holdUntil(0.6);
  lift({700, 500});
  EXPECT_EQ(bar_->curAmount, 1);
  EXPECT_TRUE(seen_.empty());
  // Off the button during a hold, the steps go on until the finger lifts,
  // and that release adds nothing.
  held_ = 0;
  press(plus_->getPosition());
  holdUntil(0.75);
  moveTo({700, 500});
  holdUntil(0.85);
  // 0.85 s covers the steps at about 0.7 and 0.81 s, 1 to 2 to 3, the second of them with the
  // finger already off the button.
  EXPECT_EQ(bar_->curAmount, 3);
  lift({700, 500});
  holdUntil(1.5);
  EXPECT_EQ(bar_->curAmount, 3);
}

TEST_F(SliderBarTest, TheMaxButtonJumpsAndGrowsWhileHeld) {
  make(20);
  bar_->setCurAmount(4);
  seen_.clear();
  press(max_->getPosition());
  // Plus waits for the release or the delay; max acts on the press itself.
  EXPECT_EQ(bar_->curAmount, 20);
  EXPECT_FLOAT_EQ(max_->getScale(), 1.2f);
  EXPECT_EQ(text_->getString(), "20/20");
  // Past the delay the repeat goes on at the maximum, reporting again.
  holdUntil(0.75);
  EXPECT_EQ(bar_->curAmount, 20);
  EXPECT_EQ(seen_, (std::vector<int>{20, 20}));
  lift(max_->getPosition());
  EXPECT_FLOAT_EQ(max_->getScale(), 1.0f);
  // Cancelled (released off the button) it shrinks back too.
  press(max_->getPosition());
  moveTo({900, 500});
  lift({900, 500});
  EXPECT_FLOAT_EQ(max_->getScale(), 1.0f);
  EXPECT_EQ(bar_->holdStep, 0);
  EXPECT_TRUE(max_->isSwallowTouches());
}

TEST_F(SliderBarTest, DraggingTheSliderSetsTheAmount) {
  make(10);
  bar_->setCurAmount(1);
  seen_.clear();
  // 35 % of the way along the bar: ceiling of 3.5.
  events().drag({100, 310}, {170, 310}, 4);
  EXPECT_EQ(bar_->curAmount, 4);
  // The drag ended at 70 of 200 units, 35 %, but the amount 4 of 10 then puts the slider at 40 %.
  EXPECT_EQ(slider_->getPercent(), 40);
  EXPECT_EQ(seen_.back(), 4);
  EXPECT_EQ(text_->getString(), "4/10");
  // The far left gives 0, the only way below 1 besides a maximum of 0.
  events().drag({200, 310}, {90, 310}, 4);
  EXPECT_EQ(bar_->curAmount, 0);
  EXPECT_EQ(slider_->getPercent(), 0);
}

// The setters, from an amount set first.
struct SetterCase {
  const char* name;
  int max, start;
  bool setMax;  // else setCurAmount
  int value;
  int amount, percent;
};

class SliderBarSetters : public SliderBarTest, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(SliderBarSetters, ClampTheAmount) {
  const SetterCase& c = GetParam();
  make(c.max);
  bar_->setCurAmount(c.start);
  if (c.setMax)
    bar_->setMaxAmount(c.value);
  else
    bar_->setCurAmount(c.value);
  EXPECT_EQ(bar_->curAmount, c.amount);
  EXPECT_EQ(slider_->getPercent(), c.percent);
  EXPECT_EQ(seen_.back(), c.amount);
}

// The setters differ at the bottom: setCurAmount raises 0 to 1 even with a maximum of 0, while
// setMaxAmount(0) pulls the amount down to 0. A maximum of 0 gives percent 0 either way. Percents
// round up, so 1 of 3 is 34.
INSTANTIATE_TEST_SUITE_P(Cases, SliderBarSetters,
                         ::testing::Values(SetterCase{"maxBelowAmount", 10, 8, true, 5, 5, 100},
                                           SetterCase{"maxAboveAmount", 5, 5, true, 20, 5, 25},
                                           SetterCase{"curZero", 20, 5, false, 0, 1, 5},
                                           SetterCase{"curAboveMax", 20, 5, false, 50, 20, 100},
                                           SetterCase{"maxZero", 20, 5, true, 0, 0, 0},
                                           SetterCase{"curWithMaxZero", 0, 1, false, 0, 1, 0},
                                           SetterCase{"percentRoundsUp", 3, 1, false, 1, 1, 34}),
                         [](const auto& info) { return std::string(info.param.name); });

// The binding gives every button its press feedback; the picker's handler
// takes its place.
TEST_F(SliderBarTest, TakesTheButtonsFromThePressFeedback) {
  // The feedback is attached first, so the picker finds a handler to replace; one tap must still
  // give one step and one report.
  auto feedback = app::ButtonPressAction::create(*plus_);
  make(10);
  events().tap(plus_->getPosition());
  EXPECT_EQ(bar_->curAmount, 2);
  EXPECT_EQ(seen_, std::vector<int>{2});
}

TEST_F(SliderBarTest, AGonePickerLeavesItsControlsQuiet) {
  make(10);
  press(plus_->getPosition());
  // The picker goes away in mid-hold. The time stepped afterwards passes the moment of the first
  // step, which must then neither come nor call back into the fixture.
  bar_.reset();
  holdUntil(1.0);
  lift(plus_->getPosition());
  events().tap(minus_->getPosition());
  EXPECT_TRUE(seen_.empty());
}

}  // namespace
