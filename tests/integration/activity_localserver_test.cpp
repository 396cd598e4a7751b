// A purchase end to end through the scripted channel SDK: the currency
// bar's diamond slot opens the store, a tap asks, the confirmation hands
// the pack to the channel payment, the temporary order is committed, the
// server credits the pack it names, and the store floats "充值成功" with
// the pack's first-purchase badge gone. A cancelled confirmation sends
// nothing; the SDK's late "prepay_succ" brings the confirmation back.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/activity/registration.hpp"
#include "app/models/actpoint/actpointmgr.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/views/activity/registration.hpp"
#include "app/views/activity/uipurchase.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/city/uicitymainuicurrency.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/layout/layout.hpp"
#include "tests/integration/channel_loopback.hpp"
#include "tests/support/economy_models.hpp"

namespace {

namespace tag = native::MSG_TAG;
using login::PlatOpt;

class StoreOverLoopback : public loopback::ChannelLoopback {
 protected:
  std::string scenarioPath() const override { return std::string(GAME_FIXTURES_DIR) + "/activity/scenario.json"; }
  void SetUp() override {
    ChannelLoopback::SetUp();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    engine::layout::Layout::clearCache();
    engine::assets::setPlaceholderArt(true);
    testsupport::registerEconomyModels();
    actpoint::registerActPointMgr();
    city::registerCityModels();
    city::registerCityMainUiCurrency();
    app::registerUIEmptyView();
    activity::registerActivityModels();
    activity::registerActivityViews();
    app::services().sceneViews = nullptr;
    app::installBaseServices();
  }
  void TearDown() override {
    app::SecondaryView::Reset();
    ChannelLoopback::TearDown();
  }
  activity::UIPurchase* store() {
    activity::UIPurchase* found = nullptr;
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      if (auto* s = dynamic_cast<activity::UIPurchase*>(&n)) found = s;
      for (const auto& c : n.getChildren()) walk(*c);
    };
    walk(*scene);
    return found;
  }
  activity::UIPurchaseNode* cell(activity::UIPurchase& s, double id) {
    activity::UIPurchaseNode* found = nullptr;
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      if (auto* c = dynamic_cast<activity::UIPurchaseNode*>(&n))
        if (app::numberField(c->payTmpl(), "id") == id) found = c;
      for (const auto& c : n.getChildren()) walk(*c);
    };
    walk(*s.list());
    return found;
  }
  static bool badgeShown(activity::UIPurchaseNode& c) {
    engine::Node* panel = app::ViewUtil::BoundNode(c, "panelcomp", c.variant());
    engine::Node* badge = panel ? app::ViewUtil::BoundNode(*panel, "double") : nullptr;
    return badge && badge->isVisible();
  }
  static void tapCell(activity::UIPurchaseNode& c) {
    engine::Node* plate = app::ViewUtil::BoundNode(c, "panelcomp", c.variant())->getChildByName("plate");
    const engine::Size s = plate->getContentSize();
    engine::Director::instance().eventDispatcher().tap(plate->convertToWorldSpace({s.width / 2, s.height / 2}));
  }
  int paySends() const {
    int n = 0;
    for (int code : sdk->codes()) n += code == PlatOpt::OptTp_Pay;
    return n;
  }
};

TEST_F(StoreOverLoopback, TheDiamondSlotStoreAndChannelBuyAPackTheServerCredits) {
  signIn();
  ASSERT_TRUE(play([&] { return data().GetPlayerDataOne("payinfo") != nullptr; }));

  // The diamond slot of the currency bar.
  auto bar = app_->createView(city::UICityMainUiCurrency::kViewName, {});
  if (!bar->getParent()) scene->addChild(bar);
  auto& currencyBar = dynamic_cast<city::UICityMainUiCurrency&>(*bar);
  engine::Node* diamonds = app::ViewUtil::BoundNode(currencyBar, "currency", 6);
  ASSERT_TRUE(diamonds);
  currencyBar.onSlotTap(*diamonds, currency::CURRENCY_TYPE::RMB);
  frames(5, 0.05f);
  activity::UIPurchase* s = store();
  ASSERT_TRUE(s) << "the store opened over the running scene";
  activity::UIPurchaseNode* pack = cell(*s, 1);
  ASSERT_TRUE(pack);
  EXPECT_TRUE(badgeShown(*pack)) << "never paid: the first-double badge";

  // Tap, then cancel: nothing goes to the channel.
  tapCell(*pack);
  frames(2, 0.05f);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].text, "是否确认花费¥6.00购买60钻石");
  alerts[0].cancel ? alerts[0].cancel() : void();
  settle();
  EXPECT_EQ(paySends(), 0);
  EXPECT_EQ(received(tag::Activity_TempPay), 0);

  // The SDK's late pre-pay answer asks again for the pack remembered.
  fakesdk::FakeSdk::sendCommand("prepay_succ");
  ASSERT_TRUE(play([&] { return alerts.size() == 2; }));
  EXPECT_EQ(alerts[1].text, "是否确认花费¥6.00购买60钻石");

  // Confirmed: the channel pays, the order is committed and credited.
  alerts[1].ok();
  ASSERT_TRUE(play([&] { return received(tag::Activity_TempPayComplete) == 1; }));
  ASSERT_TRUE(play([&] { return data().GetPlayerDataOne("player")->member("payment").numberOr(0) > 0; }));
  frames(3, 0.05f);
  EXPECT_EQ(paySends(), 1);
  EXPECT_EQ(data().GetPlayerDataOne("player")->member("gold"), core::Value(220));
  EXPECT_EQ(data().GetPlayerDataOne("payinfo")->member("firstPay"), core::Value(1));
  int paid = 0;
  for (const auto& [text, good] : toasts) paid += text == "充值成功";
  EXPECT_EQ(paid, 1);
  pack = cell(*s, 1);
  ASSERT_TRUE(pack);
  EXPECT_FALSE(badgeShown(*pack)) << "bought: its badge is gone";
  activity::UIPurchaseNode* other = cell(*s, 2);
  ASSERT_TRUE(other);
  EXPECT_TRUE(badgeShown(*other)) << "another pack keeps its badge";
  bar->removeFromParent();
}

}  // namespace
