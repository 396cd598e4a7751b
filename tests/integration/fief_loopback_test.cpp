// Fiefs against localserver's "warmap.json". The fief-site marker: the
// player's coin field at site 10101 is ready; a refusal only toasts;
// taking its income opens the reward popup with the coin gained, the
// currency bar's coin stays locked while the popup shows and goes free
// when it goes.
// The fief panel of 青龙城: giving the fief up asks first, then the
// server drops the fief and its building; opening it again toasts and
// closes, and the server gives both back. The public buildings: a build
// gives its three toasts and its cooldown; the next one waits; clearing the
// cooldown asks its price, then sends, and the plate goes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/guide/registration.hpp"
#include "app/views/bag/registration.hpp"
#include "app/views/bag/uibagget.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/campaignmap/markerhost.hpp"
#include "app/views/campaignmap/registration.hpp"
#include "app/views/campaignmap/uiwarcitybuilding.hpp"
#include "app/views/campaignmap/uiwarcityfarm.hpp"
#include "app/views/campaignmap/uiwarcitypower.hpp"
#include "app/views/city/uicitymainuicurrency.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/economy_models.hpp"

namespace {

// Plays the fief marker, the fief panel and the public buildings panel against a local server.
// Host is a bare node that answers the marker's questions with fixed values, so the marker can
// live without the real campaign map. The fixture builds each view on demand and records toasts
// and alerts, while the reward popup and the currency bar are real nodes. The tests call the
// views' handlers, wait for the reply or the pushed data, and then check records, toasts and the
// server's request log.
class Host final : public engine::Node, public campaignmap::MarkerHost {
 public:
  std::string_view typeName() const override { return "Host"; }
  app::ViewBase* openMarker() const override { return nullptr; }
  void setOpenMarker(app::ViewBase*) override {}
  double openCityId() const override { return 0; }
  void setOpenCityId(double) override {}
  bool touchMoved() const override { return false; }
  void takeTouch() override {}
};

class FiefLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    city::registerCityModels();
    guide::registerGuideModels();
    campaignmap::registerCampaignMapModels();
    app::registerUIEmptyView();
    campaignmap::registerCampaignMapViews();
    bag::registerBagViews();
    city::registerCityMainUiCurrency();
    // Alerts are recorded, so a question stays open until the test answers it through press.
    standIns.service<app::Toasts>(toasts).service<app::Alerts>(alerts);
  }
  // Opens the fief panel of city 101, handing it the scene as its parent, and runs 30 frames for
  // it to settle. The returned reference keeps the panel alive after it leaves the scene, which
  // lets a test check that its parent is gone; it is null if the view has another type.
  core::Ref<campaignmap::UIWarCityPower> panel() {
    const core::Value args[] = {core::Value(scene_), core::Value(101.0)};
    core::Ref<app::ViewBase> v = app_->createView(campaignmap::UIWarCityPower::kViewName, core::Args(args, 2));
    frames(30);
    return core::Ref<campaignmap::UIWarCityPower>(dynamic_cast<campaignmap::UIWarCityPower*>(v.get()));
  }
  bool onDesignScreen() const override { return true; }
  // Releases the nodes the fixture itself holds, so they do not outlive the scene.
  void dropViews() override {
    marker_ = nullptr;
    host_ = nullptr;
    bar_ = nullptr;
  }
  // Puts the marker of site 10101 on a fresh host. The host stands in for all four nodes the
  // marker is created with, and onUpdate then gives it the site's template, without which it would
  // not know its site.
  campaignmap::UIWarCityFarm& site() {
    host_ = core::Ref<Host>(new Host());
    scene_->addChild(host_);
    const core::Value args[] = {
        core::Value(core::Ref<engine::Node>(host_)), core::Value(core::Ref<engine::Node>(host_)),
        core::Value(core::Ref<engine::Node>(host_)), core::Value(core::Ref<engine::Node>(host_))};
    core::Ref<app::ViewBase> v = app_->createView(campaignmap::UIWarCityFarm::kViewName, core::Args(args, 4));
    marker_ = core::Ref<campaignmap::UIWarCityFarm>(dynamic_cast<campaignmap::UIWarCityFarm*>(v.get()));
    host_->addChild(v);
    marker_->onUpdate(app_->manager<campaignmap::CampaignMapMgr>()->GetWarCitySubTmpl(10101));
    frames(2);
    return *marker_;
  }
  city::UICityMainUiCurrency& bar() {
    bar_ = app_->createView(city::UICityMainUiCurrency::kViewName);
    // The bar goes straight into the scene, so its node name is set by hand to the view's name.
    bar_->setName(city::UICityMainUiCurrency::kViewName);
    scene_->addChild(bar_);
    return dynamic_cast<city::UICityMainUiCurrency&>(*bar_);
  }
  // Slot 2 is the coin, the same number CurrencyManager uses for it below. bar() has to be called
  // first, because bar_ is dereferenced without a check.
  bool coinLocked() {
    auto& b = dynamic_cast<city::UICityMainUiCurrency&>(*bar_);
    return b.display().slot(2)->lock.has_value();
  }
  // Null while no reward popup is in the running scene; the cast passes a null search result
  // through.
  bag::UIBagGet* popup() { return dynamic_cast<bag::UIBagGet*>(app::ViewUtil::SearchUINode(bag::UIBagGet::kViewName)); }
  testsupport::RecordingToasts toasts;
  testsupport::RecordingAlerts alerts;
  core::Ref<Host> host_;
  core::Ref<campaignmap::UIWarCityFarm> marker_;
  core::Ref<app::ViewBase> bar_;
};

TEST_F(FiefLoopback, TakingTheIncomeShowsTheCoinGainedAndHoldsTheBarUntilThePopupGoes) {
  localserver::LocalServer server(loopback::scenarioOptions("warmap.json"));
  // The same 10001 is the argument of the income requests checked below.
  data().m_nPlayerID = core::Value(10001);
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("warPrivateBuild") != nullptr; }));
  // Built before the income is taken, as the lock appears on the bar's display.
  bar();
  auto& m = site();
  ASSERT_TRUE(m.incomeReady());
  // A field that is ready but not full, so the tap is for ordinary income.
  ASSERT_FALSE(m.storageFull());
  // A refusal only toasts.
  server.setVar("failTakeReward", std::int64_t{1});
  m.onBubbleTap();
  ASSERT_TRUE(replied(native::MSG_TAG::War_TakeCityReward));
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("领地收益尚未产出"), false));
  // A refusal must neither open the popup nor leave the coin locked, or the bar would stop
  // following the player's coins.
  EXPECT_FALSE(popup());
  EXPECT_FALSE(coinLocked());

  server.setVar("failTakeReward", std::int64_t{0});
  auto& coins = *app_->manager<currency::CurrencyManager>();
  // Read after the refused try, so the 300 gained comes from the second tap alone.
  const double before = coins.GetCurrency(2);
  m.onBubbleTap();
  ASSERT_TRUE(replied(native::MSG_TAG::War_TakeCityReward));
  // The refused try reached the server as well, hence two equal requests.
  EXPECT_EQ(requests(server, "War_TakeCityReward"),
            (std::vector<std::string>{"War_TakeCityReward(10001)", "War_TakeCityReward(10001)"}));
  EXPECT_EQ(coins.GetCurrency(2), before + 300);
  bag::UIBagGet* shown = popup();
  ASSERT_TRUE(shown);
  // The income is a single reward, the coin.
  ASSERT_EQ(shown->entries().size(), 1u);
  EXPECT_TRUE(coinLocked());
  EXPECT_FALSE(m.incomeReady()) << "the server moved the taking time";
  // Taking the popup out of the scene is what frees the coin; two frames let the bar notice.
  shown->removeFromParent(true);
  frames(2);
  EXPECT_FALSE(coinLocked());
}

TEST_F(FiefLoopback, GivingTheFiefUpAndOpeningItAgain) {
  localserver::LocalServer server(loopback::scenarioOptions("warmap.json"));
  data().m_nPlayerID = core::Value(10001);
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("warplyPowerCity") != nullptr; }));
  // Held by reference because the panel removes itself after the fief is given up.
  auto held = panel();
  ASSERT_TRUE(held);
  // The panel asks for the public buildings by itself when it opens; that reply is taken first so
  // later waits are for the right message.
  ASSERT_TRUE(replied(native::MSG_TAG::War_ReqPublicBuild));
  // The same handler serves both ways: with the fief held it asks about giving it up, and on the
  // free city further down it claims it.
  held->onBePower();
  ASSERT_EQ(alerts.shown.size(), 1u);
  // Only the part with the sum is matched, so the rest of the wording may change.
  EXPECT_NE(alerts.shown[0].text.find("1500银币"), std::string::npos) << alerts.shown[0].text;
  alerts.shown[0].press(true);
  // Waits on the data and not on the reply: both the fief and its building have to disappear from
  // the player's records.
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return !data().GetPlayerDataOne("warplyPowerCity") && !data().GetPlayerDataOne("warPrivateBuild");
  }));
  EXPECT_EQ(requests(server, "War_GiveupCityPower"), std::vector<std::string>{"War_GiveupCityPower(101)"});
  frames(30);  // popped out
  EXPECT_FALSE(held->getParent());

  // A second panel is built so that it starts from the records as they are after the loss.
  auto open = panel();
  ASSERT_TRUE(replied(native::MSG_TAG::War_ReqPublicBuild));
  ASSERT_TRUE(open->canBePower) << "300 contribution and the capital";
  open->onBePower();
  // No alert is answered on this path; claiming goes straight to the server.
  ASSERT_TRUE(replied(native::MSG_TAG::War_BeCityPower));
  frames(30);
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("成功获得该城封地"), true));
  // The panel closes itself on success, and both records dropped earlier are back.
  EXPECT_FALSE(open->getParent());
  EXPECT_TRUE(data().GetPlayerDataOne("warplyPowerCity"));
  EXPECT_TRUE(data().GetPlayerDataOne("warPrivateBuild"));
}

TEST_F(FiefLoopback, ABuildToastsThriceAndItsCooldownIsClearedForGold) {
  localserver::LocalServer server(loopback::scenarioOptions("warmap.json"));
  data().m_nPlayerID = core::Value(10001);
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("warPublicBuild") != nullptr; }));
  const core::Value args[] = {core::Value(scene_), core::Value(101.0)};
  core::Ref<app::ViewBase> v = app_->createView(campaignmap::UIWarCityBuilding::kViewName, core::Args(args, 2));
  // A plain pointer is enough here, since v holds the view to the end of the test.
  auto* panel = dynamic_cast<campaignmap::UIWarCityBuilding*>(v.get());
  ASSERT_TRUE(panel);
  frames(30);
  panel->onBuild();
  ASSERT_TRUE(replied(native::MSG_TAG::War_UpgradeCityBuilding));
  // The request carries 10001, the city 101 and the building 1010001.
  EXPECT_EQ(requests(server, "War_UpgradeCityBuilding"),
            std::vector<std::string>{"War_UpgradeCityBuilding(10001, 101, 1010001)"});
  // One build gives exactly three toasts; the first and the last are compared by text.
  ASSERT_EQ(toasts.shown.size(), 3u);
  EXPECT_EQ(toasts.shown[0].first, "建设度+10");
  EXPECT_EQ(toasts.shown[2].first, "国家贡献+5");
  // The cooldown comes as pushed data, and the plate shows it only after a frame.
  frames(2);
  ASSERT_TRUE(app::nodebits::bound(*panel, "cdTimeBg")->isVisible()) << "the pushed cooldown";
  panel->onBuild();
  // The toast is there without waiting for a reply, so the panel itself turns the second build
  // down while the cooldown runs.
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("建造冷却中"), false));
  panel->onClearCd();
  ASSERT_EQ(alerts.shown.size(), 1u);
  // 3700 / 60 is 61 with 40 seconds left over, and the started minute is charged in full, which
  // makes 62.
  EXPECT_EQ(alerts.shown[0].text, "您确定要花费62钻石来清除冷却吗？");  // 3700 s at 60 s a gold
  // The request to clear goes out only once the price is accepted.
  alerts.shown[0].press(true);
  ASSERT_TRUE(replied(native::MSG_TAG::War_ClearBuildCd));
  frames(2);
  EXPECT_EQ(requests(server, "War_ClearBuildCd"), std::vector<std::string>{"War_ClearBuildCd(10001)"});
  // The plate has to go by itself after the reply, without the panel being opened again.
  EXPECT_FALSE(app::nodebits::bound(*panel, "cdTimeBg")->isVisible());
}

}  // namespace
