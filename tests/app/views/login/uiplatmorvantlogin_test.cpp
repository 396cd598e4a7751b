// The login-style chooser: each button hands its style to the callback and
// closes the chooser; a tap outside only reminds the player to choose.

#include "app/views/login/uiplatmorvantlogin.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using engine::Director;
using login::UIPlatMorvantLogin;

// Drives the chooser with taps sent through the event dispatcher on a running scene. A test opens
// the view, runs frames until it rests, taps a world position, then reads what reached the
// callback and the toast recorder. The callback writes into the fixture, so the fixture has to
// outlive the view that open() creates.
class MorvantChooserTest : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    app::ViewUtil::ResetCalls();
    login::registerUIPlatMorvantLogin();
    standIns_.service<app::Toasts>(toasts);
    scene_ = engine::Node::create();
    Director::instance().runWithScene(scene_);
  }
  void TearDown() override {
    app::ViewUtil::ResetCalls();
    MvcTest::TearDown();
  }
  UIPlatMorvantLogin& open() {
    // An empty argument list is recorded as 0, which neither button hands over, so it cannot pass
    // for a real style.
    const core::Value args[] = {
        core::Value(scene_),
        core::Value(core::function([this](core::Args a) { styles.push_back(a.empty() ? 0 : a[0].numberOr(0)); }))};
    auto view = app_->createView(UIPlatMorvantLogin::kViewName, core::Args(args, 2));
    settle();
    return *dynamic_cast<UIPlatMorvantLogin*>(view.get());
  }
  static void settle() {
    // Twelve frames of 1/60 make 0.2 seconds of engine time.
    for (int i = 0; i < 12; ++i) Director::instance().step(1.0f / 60);
  }
  static void tapOn(engine::Node* n) {
    // A fatal failure here leaves only this helper; the test that called it goes on.
    ASSERT_NE(n, nullptr);
    const engine::Size s = n->getContentSize();
    Director::instance().eventDispatcher().tap(n->convertToWorldSpace({s.width / 2, s.height / 2}));
  }

  testsupport::RecordingToasts toasts;
  // Declared after toasts, so it is destroyed first, while the recorder it was given still exists.
  testsupport::StandIns standIns_;
  core::Ref<engine::Node> scene_;
  std::vector<double> styles;
};

TEST_F(MorvantChooserTest, EachButtonHandsItsStyleAndCloses) {
  struct Case {
    const char* button;
    double style;
  };
  for (const Case c : {Case{"btHv", 1}, Case{"btRj", 2}}) {
    SCOPED_TRACE(c.button);
    styles.clear();
    UIPlatMorvantLogin& v = open();
    tapOn(app::ViewUtil::BoundNode(v, c.button));
    EXPECT_EQ(styles, std::vector<double>{c.style});
    // Asked before any frame runs after the tap, so v is not used once the close has had time to
    // finish.
    EXPECT_TRUE(app::SecondaryView::isClosing(&v));
    settle();
  }
}

TEST_F(MorvantChooserTest, ATapOutsideRemindsAndLeavesItOpen) {
  UIPlatMorvantLogin& v = open();
  Director::instance().eventDispatcher().tap({5, 5});
  settle();
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("请选择登录方式"), true));
  EXPECT_TRUE(styles.empty());
  EXPECT_EQ(v.getParent(), scene_.get());
  EXPECT_FALSE(app::SecondaryView::isClosing(&v));
}

}  // namespace
