/*
 * Opens and closes popups through static SecondaryView calls and checks the scene after a counted
 * number of frames. Time moves through step(), 1/60 s a frame. Opening adds three nodes, runs a
 * ten-frame pop-in and then tells the listeners; closing drops the list entry at once, animates
 * for ten frames and clears the shield and dim layer one frame later. Other cases cover touches,
 * removal by hand or with the parent, and refused input.
 */
#include "app/views/base/secondaryview.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_calls.hpp"
#include "engine/director.hpp"
#include "engine/ui/widget.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using app::SecondaryView;
using engine::Director;

constexpr float kFrame = 1.0f / 60;

class SecondaryViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    app::ViewUtil::ResetCalls();
    scene_ = engine::Node::create();
    Director::instance().runWithScene(scene_);
  }
  // Several tests end with a popup still open, and the popup list is reached through static calls,
  // so it has to be emptied between tests. The popups are dropped while the Director still has
  // their scene.
  void TearDown() override {
    SecondaryView::Reset();
    Director::instance().reset();
    app::ViewUtil::ResetCalls();
  }
  // A 200 x 100 view centred on its origin.
  static core::Ref<engine::Node> makeView() {
    // The body reaches from -100 to 100 and from -50 to 50. With the view at (568, 320) and scale
    // 1 it covers x 468 to 668 and y 270 to 370, which the touch test relies on.
    auto v = engine::Node::create();
    auto body = engine::Node::create();
    body->setContentSize({200, 100});
    body->setPosition(-100, -50);
    v->addChild(body);
    return v;
  }
  static void step(int frames) {
    for (int i = 0; i < frames; ++i) Director::instance().step(kFrame);
  }
  core::Ref<engine::Node> scene_;
};

TEST_F(SecondaryViewTest, PopInDimsAndScalesOnTheGivenTimings) {
  std::vector<engine::Node*> seen;
  SecondaryView::openListener().push_back([&](engine::Node* v) { seen.push_back(v); });
  auto view = makeView();
  SecondaryView::OpenSecondaryView(scene_.get(), view);
  // Shield, dim layer and view, in that order, at the default z-order.
  ASSERT_EQ(scene_->getChildrenCount(), 3u);
  for (const auto& c : scene_->getChildren()) EXPECT_EQ(c->getLocalZOrder(), 2);
  EXPECT_EQ(scene_->getChildren()[2].get(), view.get());
  engine::Node* dim = SecondaryView::grayNode(view.get());
  ASSERT_NE(dim, nullptr);
  EXPECT_EQ(scene_->getChildren()[1].get(), dim);
  EXPECT_EQ(view->getPosition(), engine::Vec2(568, 320));
  EXPECT_FLOAT_EQ(view->getScale(), 0.4f);
  EXPECT_EQ(view->getOpacity(), 51);
  EXPECT_EQ(dim->getOpacity(), 0);
  EXPECT_TRUE(SecondaryView::isHeld(view.get()));
  ASSERT_EQ(SecondaryView::openingView().size(), 1u);
  EXPECT_EQ(SecondaryView::openingView()[0].view.get(), view.get());

  // Six frames (0.1 s) take the scale from 0.4 up to an overshoot of 1.1, and four more bring it
  // back to 1.0. The dim layer has its 128 by frame 9, before the listener hears of the view.
  step(6);
  EXPECT_NEAR(view->getScale(), 1.1f, 1e-3);
  EXPECT_EQ(view->getOpacity(), 255);
  step(3);
  EXPECT_EQ(dim->getOpacity(), 128);
  EXPECT_TRUE(seen.empty());
  testsupport::clearLog();
  step(1);
  EXPECT_NEAR(view->getScale(), 1.0f, 1e-3);
  EXPECT_EQ(seen, std::vector<engine::Node*>{view.get()});
  EXPECT_FALSE(SecondaryView::isHeld(view.get()));
  EXPECT_TRUE(testsupport::loggedInfo("open view complete"));
  step(5);
  EXPECT_NEAR(view->getScale(), 1.0f, 1e-3);
  EXPECT_EQ(dim->getOpacity(), 128);
}

TEST_F(SecondaryViewTest, TheDimOpacityIsTheOneGiven) {
  auto view = makeView();
  SecondaryView::OpenSecondaryView(scene_.get(), view, 229, 5);
  step(10);
  EXPECT_EQ(SecondaryView::grayNode(view.get())->getOpacity(), 229);
  EXPECT_EQ(view->getLocalZOrder(), 5);
}

// Closing plays the pop-in backwards once, however it is asked for.
struct CloseCase {
  const char* name;
  // The pop-in lasts ten frames, so 12 closes a settled view and 3 closes one still growing.
  int framesBeforeClose;
  // Frames between the two close calls: 2 repeats the call before the third frame, 0 before the
  // first. It is compared with frame - 1, which starts at 0, so -1 never matches.
  int secondCloseAfter;  // -1: closed once
};

class SecondaryViewClose : public SecondaryViewTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(SecondaryViewClose, RunsOneScalingAndRemovesEverything) {
  const CloseCase c = GetParam();
  auto view = makeView();
  SecondaryView::OpenSecondaryView(scene_.get(), view);
  step(c.framesBeforeClose);
  const float startScale = view->getScale();
  // The entry leaves the list, but the view stays in the scene and held, since the closing
  // animation still has to run on it.
  SecondaryView::CloseSecondaryView(scene_.get(), view.get());
  EXPECT_TRUE(SecondaryView::openingView().empty()) << "the entry leaves at once";
  EXPECT_TRUE(SecondaryView::isClosing(view.get()));
  EXPECT_TRUE(SecondaryView::isHeld(view.get()));
  engine::Node* dim = SecondaryView::grayNode(view.get());
  float peak = startScale;
  for (int frame = 1; frame <= 10; ++frame) {
    if (frame - 1 == c.secondCloseAfter) SecondaryView::CloseSecondaryView(scene_.get(), view.get());
    // A second close, or one that interrupts the pop-in, must not leave two scalings running on
    // the view together.
    EXPECT_LE(view->getNumberOfRunningActions(), 1u) << "frame " << frame;
    step(1);
    peak = std::max(peak, view->getScale());
    // Checked just for a settled view, whose closing starts from a known scale of 1.0. The
    // four-frame rise to 1.1 mirrors the end of the pop-in.
    if (frame == 4 && c.framesBeforeClose >= 10) {
      EXPECT_NEAR(view->getScale(), 1.1f, 1e-3);
      EXPECT_EQ(view->getOpacity(), 255) << "opaque through the first 4/60 s";
    }
    if (frame == 9) {
      EXPECT_EQ(dim->getOpacity(), 0);
    }
    if (frame < 10) {
      EXPECT_EQ(view->getParent(), scene_.get()) << "frame " << frame;
    }
  }
  // From a start of 1.0 the bound is 1.1; applying the overshoot factor twice would give 1.21 and
  // fail.
  EXPECT_LE(peak, std::max(startScale * 1.1f, 1.1f) + 1e-3f);
  EXPECT_EQ(view->getParent(), nullptr) << "removed after 10/60 s";
  EXPECT_EQ(scene_->getChildrenCount(), 2u) << "the shield and dim layer stay one frame";
  step(1);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  EXPECT_EQ(SecondaryView::liveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondaryViewClose,
                         ::testing::Values(CloseCase{"AfterThePopIn", 12, -1}, CloseCase{"Twice", 12, 2},
                                           CloseCase{"DuringThePopIn", 3, -1}, CloseCase{"TwiceDuringThePopIn", 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecondaryViewTest, TheShieldCallsTheTouchCallbackOnlyForTapsOutsideTheView) {
  int behind = 0;
  auto back = engine::ui::Widget::create();
  back->setContentSize({1136, 640});
  back->setTouchEnabled(true);
  back->addClickEventListener([&](engine::ui::Widget*) { ++behind; });
  // Covers the whole screen at the popup's own z-order, so it would take these taps if the shield
  // let them through.
  scene_->addChild(back, 2);
  int outside = 0;
  auto view = makeView();
  SecondaryView::OpenSecondaryView(scene_.get(), view, 128, 2, [&] { ++outside; });
  step(12);
  auto& events = Director::instance().eventDispatcher();
  events.tap({50, 50});
  EXPECT_EQ(outside, 1);
  events.drag({50, 50}, {568, 320}, 4);  // ends on the view
  events.drag({568, 320}, {50, 50}, 4);  // begins on it
  events.tap({568, 320});
  // A touch counts when it both begins and ends outside the view, so neither drag nor the tap on
  // the centre raises the count from 1.
  EXPECT_EQ(outside, 1);
  EXPECT_EQ(behind, 0) << "nothing behind the popup hears a touch";

  int all = 0;
  auto second = makeView();
  // Order 3 puts this popup above the first, which is still open at order 2. The final true makes
  // its callback answer a tap at (568, 320), where the first popup's callback kept quiet.
  SecondaryView::OpenSecondaryView(
      scene_.get(), second, 128, 3, [&] { ++all; }, true);
  step(12);
  events.tap({568, 320});
  EXPECT_EQ(all, 1) << "touch-all: a tap on the view counts too";
}

TEST_F(SecondaryViewTest, CloseAllListenersAndParentRemoval) {
  std::vector<engine::Node*> seen;
  SecondaryView::openListener().push_back([&](engine::Node* v) { seen.push_back(v); });
  SecondaryView::CloseAll();  // nothing open: nothing happens
  std::vector<core::Ref<engine::Node>> views;
  for (int i = 0; i < 3; ++i) {
    views.push_back(makeView());
    SecondaryView::OpenSecondaryView(scene_.get(), views.back());
  }
  step(10);
  EXPECT_EQ(seen.size(), 3u);
  SecondaryView::CloseAll();
  EXPECT_TRUE(SecondaryView::openingView().empty());
  for (auto& v : views) EXPECT_TRUE(SecondaryView::isClosing(v.get()));
  step(11);
  EXPECT_EQ(seen.size(), 6u) << "each popup twice: opened, cleaned up";
  EXPECT_EQ(scene_->getChildrenCount(), 0u);

  // A parent removed directly takes its popup along.
  seen.clear();
  auto panel = engine::Node::create();
  scene_->addChild(panel);
  auto v = makeView();
  SecondaryView::OpenSecondaryView(panel.get(), v);
  step(2);
  // Removed after two frames of the pop-in, so the one call in seen is the cleanup and no opening
  // was reported.
  panel->removeFromParent();
  EXPECT_TRUE(SecondaryView::openingView().empty());
  EXPECT_EQ(seen, std::vector<engine::Node*>{v.get()});
  step(1);
  EXPECT_EQ(SecondaryView::liveCount(), 0u);
}

// A popup taken off by hand leaves its cleanup queued for the next frame,
// holding the last references to the view; a reset then drops that queued
// call, and the view's end reaches back into the scheduler.
struct HandRemovalCase {
  const char* name;
  int framesBeforeRemoval;
  bool closing;
};

class SecondaryViewHandRemoval : public SecondaryViewTest, public ::testing::WithParamInterface<HandRemovalCase> {};

TEST_P(SecondaryViewHandRemoval, ResetAfterwardsFreesTheViewOnce) {
  const HandRemovalCase c = GetParam();
  // Counts its own end, so the view is seen to go exactly once.
  struct Probe : engine::Node {
    // The counter is held by reference and declared before the view, so it is still there when the
    // destructor runs.
    explicit Probe(int& ends) : ends_(ends) {}
    ~Probe() override { ++ends_; }
    int& ends_;
  };
  int ends = 0;
  core::Ref<engine::Node> view(new Probe(ends));
  view->addChild(makeView());
  SecondaryView::OpenSecondaryView(scene_.get(), view);
  step(c.framesBeforeRemoval);
  if (c.closing) {
    SecondaryView::CloseSecondaryView(scene_.get(), view.get());
    step(2);
  }
  view->removeFromParent();
  view = nullptr;
  EXPECT_EQ(ends, 0) << "the queued cleanup holds it";
  // The popup state goes first and the director second, as in TearDown. An end count of 0 would
  // mean a leak, 2 a double destruction.
  SecondaryView::Reset();
  Director::instance().reset();
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(SecondaryView::liveCount(), 0u);
  EXPECT_TRUE(SecondaryView::openingView().empty());
  EXPECT_EQ(Director::instance().scheduler().count(), 0u) << "the queued calls went with the reset";
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondaryViewHandRemoval,
                         ::testing::Values(HandRemovalCase{"DuringThePopIn", 2, false},
                                           HandRemovalCase{"WhileOpen", 12, false},
                                           HandRemovalCase{"WhileClosing", 12, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecondaryViewTest, StackRemoveGoesByIdentity) {
  auto a = engine::Node::create();
  auto b = engine::Node::create();
  SecondaryView::StackAdd(scene_.get(), a.get());
  SecondaryView::StackAdd(scene_.get(), b.get());
  // An unknown node leaves the list alone, and so does a listed view given with the wrong parent:
  // b was added under scene_, not under a. Parent and view both have to match.
  SecondaryView::StackRemove(scene_.get(), engine::Node::create().get());
  SecondaryView::StackRemove(a.get(), b.get());
  EXPECT_EQ(SecondaryView::openingView().size(), 2u);
  SecondaryView::StackRemove(scene_.get(), a.get());
  ASSERT_EQ(SecondaryView::openingView().size(), 1u);
  EXPECT_EQ(SecondaryView::openingView()[0].view.get(), b.get());
}

TEST_F(SecondaryViewTest, BadInputIsAnErrorLine) {
  SecondaryView::OpenSecondaryView(nullptr, makeView());
  auto view = makeView();
  SecondaryView::OpenSecondaryView(scene_.get(), view);
  // Opening the same view again is refused and adds no second entry, so the list still holds one.
  SecondaryView::OpenSecondaryView(scene_.get(), view);
  auto errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("parent is missing"), std::string::npos);
  EXPECT_NE(errors[1].find("open or placed already"), std::string::npos);
  EXPECT_EQ(SecondaryView::openingView().size(), 1u);
}

}  // namespace
