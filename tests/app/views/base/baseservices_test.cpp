/*
 * Drives the alert, toast and wait-spinner services through their app-level accessors and checks
 * what becomes of the calls. The fixture registers the utilities, installs the services over them
 * and then runs a bare scene. Dialogs are found as direct children of that scene, so the tests
 * count and inspect them there. Clearing the director takes the running scene away, which is how
 * the refusal paths are reached.
 */
#include "app/views/base/baseservices.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/views/base/alertutil.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/floatmsg.hpp"
#include "app/views/base/secondaryview.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"

namespace {

using engine::Director;

class BaseServicesTest : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    app::ViewUtil::ResetCalls();
    app::registerBaseUtil();
    app::registerAlerts();
    app::registerFloatMsg();
    app::installBaseServices();
    scene_ = engine::Node::create();
    Director::instance().runWithScene(scene_);
  }
  void TearDown() override {
    app::ViewUtil::ResetCalls();
    MvcTest::TearDown();
  }
  // The pointers are borrowed from the scene's children and come in child order, so shown[0] is
  // the dialog added first. Fetch the list again once children have been removed.
  std::vector<app::UIAlert*> alertsOnScene() const {
    std::vector<app::UIAlert*> out;
    for (const auto& c : scene_->getChildren())
      if (auto* a = dynamic_cast<app::UIAlert*>(c.get())) out.push_back(a);
    return out;
  }
  core::Ref<engine::Node> scene_;
};

TEST_F(BaseServicesTest, AlertsAndConfirmationsGoOverTheRunningScene) {
  EXPECT_TRUE(app::alerts().alert("网络断开", {}, "重 连"));
  EXPECT_TRUE(app::alerts().confirm(
      "确认出征吗？", [] {}, [] {}));
  EXPECT_EQ(alertsOnScene().size(), 2u);
}

TEST_F(BaseServicesTest, WithNoRunningSceneNothingShowsAndTheCallerIsTold) {
  // scene_ still holds the node after the reset, so its children can be searched below.
  Director::instance().reset();
  EXPECT_FALSE(app::alerts().alert("网络断开"));
  EXPECT_FALSE(app::alerts().confirm("确认出征吗？", [] {}));
  EXPECT_TRUE(alertsOnScene().empty());
}

TEST_F(BaseServicesTest, ToastsAndTheWaitSpinnerReachTheirUtilities) {
  app::toasts().show("登录成功", true);
  // The sum is tested because a toast may be waiting or already on display at this point.
  EXPECT_EQ(app::BaseFloatMsg::pendingCount() + app::BaseFloatMsg::activeCount(), 1);
  EXPECT_FALSE(app::waitSpinner().isWaiting());
  app::waitSpinner().start("login");
  EXPECT_TRUE(app::waitSpinner().isWaiting());
  app::waitSpinner().stop("login");
  EXPECT_FALSE(app::waitSpinner().isWaiting());
}

}  // namespace

namespace {

// Three calls leave two dialogs: the second "platform" call reuses the first one's dialog, while
// "other" gets its own. The keepOpen argument shows up as skipClose on the dialog.
TEST_F(BaseServicesTest, ATaggedConfirmationIsRefilledAndStaysOpenUntilClosedByTag) {
  EXPECT_TRUE(app::alerts().confirmTagged("platform", true, "first", {}, {}, std::string("重试"), std::string("退出")));
  EXPECT_TRUE(
      app::alerts().confirmTagged("platform", true, "second", {}, {}, std::string("重试"), std::string("退出")));
  EXPECT_TRUE(app::alerts().confirmTagged("other", false, "third", {}, {}, {}, {}));
  auto shown = alertsOnScene();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[0]->skipClose());
  EXPECT_FALSE(shown[1]->skipClose());
  // A refill without keepOpen lets the buttons close it again.
  EXPECT_TRUE(app::alerts().confirmTagged("platform", false, "fourth", {}, {}, {}, {}));
  EXPECT_FALSE(shown[0]->skipClose());
  app::alerts().closeTagged("platform");
  EXPECT_TRUE(app::SecondaryView::isClosing(shown[0]));
  EXPECT_FALSE(app::SecondaryView::isClosing(shown[1]));
}

}  // namespace

namespace {

// The closed notice runs once whichever way the dialog goes: removed with
// its scene without a press, or closed after one.
TEST_F(BaseServicesTest, AConfirmationTellsWhenItGoes) {
  // Both counters run on across the dialogs below, so closed should read 1 after the first and 2
  // after the second.
  int closed = 0, confirmed = 0;
  EXPECT_TRUE(app::alerts().confirmClosed(
      "前往查看？", [&] { ++confirmed; }, {}, [&] { ++closed; }, std::string("查看")));
  auto shown = alertsOnScene();
  ASSERT_EQ(shown.size(), 1u);
  scene_->removeAllChildren();
  EXPECT_EQ(closed, 1) << "gone with its scene";
  EXPECT_EQ(confirmed, 0);

  EXPECT_TRUE(app::alerts().confirmClosed(
      "前往查看？", [&] { ++confirmed; }, {}, [&] { ++closed; }));
  shown = alertsOnScene();
  ASSERT_EQ(shown.size(), 1u);
  shown[0]->doClose();
  // Sixty frames of 1/30 s give the close two seconds to finish. Emptying the scene afterwards
  // would push closed to 3 if removal told the caller a second time.
  for (int i = 0; i < 60; ++i) Director::instance().step(1.0f / 30);
  scene_->removeAllChildren();
  EXPECT_EQ(closed, 2) << "once, however it went";

  Director::instance().reset();
  EXPECT_FALSE(app::alerts().confirmClosed("前往查看？", {}, {}, [&] { ++closed; }));
  EXPECT_EQ(closed, 2) << "nothing shown, nothing to tell";
}

}  // namespace
