// The nation panel against localserver's "nation.json": the king of country
// 1 opens the panel, edits the announcement and sees it come back in the
// country's record, loads the feed's history to its end, sends a chat line
// and sees it pushed into the feed, and raises a war chariot; a picture of
// every tab. Against tests/fixtures/nation/scenario.json, the country shop
// draws from the answer to its own request, buys a currency good after its
// confirmation and refreshes by hand; the war exchange buys silver that
// flies to the panel's exchange bar, floats the progress gained, clears its
// cooldown for gold and shows the server's text of a refused purchase.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/builtininits.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/models/shop/registration.hpp"
#include "app/views/war/country/uicountry.hpp"
#include "app/views/war/country/uicountrycar.hpp"
#include "app/views/war/country/uicountrycommunicate.hpp"
#include "app/views/war/country/uicountrymine.hpp"
#include "app/views/war/country/uicountryshop.hpp"
#include "app/views/war/country/uicountrywarshop.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/battle_models.hpp"
#include "tests/support/funcopen_guide.hpp"
#include "tests/support/nation_modules.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using app::nodebits::bound;
using loopback::pumpUntil;
using war::country::UICountry;
using war::country::UICountryShop;
using war::country::UICountryWarshop;
using war::country::UICountryWarshopFloatMsg;
namespace tag = native::MSG_TAG;

constexpr double kPlayer = 10001;

std::string text(engine::Node* n) {
  auto* t = dynamic_cast<engine::ui::Text*>(n);
  return t ? t->getString() : "<none>";
}

class NationLoopback : public loopback::ScreenLoopback {
 protected:
  bool onDesignScreen() const override { return true; }
  void registerModules(testsupport::StandIns& standIns) override {
    // The office tab weighs the teams and draws the king's hero.
    testsupport::registerBattleTeamModels();
    guide::registerGuideModels();
    campaignmap::registerCampaignMapModels();
    shop::registerShopModels();
    testsupport::registerNationScreens();
    testsupport::FuncOpenGuideStandIn::open = {nation::FuncDef_CountryShop, nation::FuncDef_CountryWarShop};
    standIns.service<app::Tutorial>(testsupport::FuncOpenGuideStandIn::instance())
        .service<app::Toasts>(toasts)
        .service<app::Alerts>(alerts)
        .service<app::SceneViews>(views);
  }
  void TearDown() override {
    testsupport::FuncOpenGuideStandIn::open.clear();
    ScreenLoopback::TearDown();
  }
  void dropViews() override { made_.clear(); }
  template <class V>
  V& make(const char* name, std::vector<core::Value> args = {}) {
    made_.push_back(app_->createView(name, core::Args(args.data(), args.size())));
    if (!made_.back()->getParent()) scene_->addChild(made_.back());
    return *dynamic_cast<V*>(made_.back().get());
  }
  bool until(const std::function<bool()>& done) {
    return pumpUntil([&] {
      frame();
      return done();
    });
  }
  double recordField(const char* tag, double id, const char* name) {
    core::Ref<core::HostObject> r = data().GetPlayerData(tag, id);
    return r ? r->member(name).numberOr(-1) : -1;
  }
  void tap(engine::Node* n) {
    ASSERT_TRUE(n);
    testsupport::tapMiddle(*n);
    frames(1);
  }
  double joinerField(const char* name) {
    core::Ref<core::HostObject> j = data().GetPlayerData("warjoiner", kPlayer);
    return j ? j->member(name).numberOr(-1) : -1;
  }

  testsupport::RecordingToasts toasts;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingSceneViews views;

 private:
  std::vector<core::Ref<app::ViewBase>> made_;
};

TEST_F(NationLoopback, TheKingsRoundOfTheNationPanel) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  localserver::LocalServer server(loopback::scenarioOptions("nation.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("talk") == 2; }));
  data().m_nPlayerID = core::Value(kPlayer);
  app::ViewUtil::RegisterBuiltinInits();

  UICountry& panel = make<UICountry>(UICountry::kViewName, {core::Value(1)});
  frames(3);
  auto shoot = [&](const std::string& name, engine::Node* drawn) {
    if (!made.context) return;
    const engine::render::Image shot = testsupport::shootPicture(made, name);
    if (drawn) {
      EXPECT_TRUE(testsupport::drawnOver(shot, *drawn)) << name;
    }
  };
  ASSERT_EQ(panel.tabIndex(), 1);
  engine::Node* mine = panel.tabView();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(text(bound(*mine, "lbDesc")), "本周六晚八点集合攻打白虎城，请准时上线。");
  EXPECT_EQ(text(bound(*mine, "lbCountryLv")), "大公国(3级)");
  shoot("nation_loopback_1.png", bound(*mine, "lyDescBg"));

  // The king edits the announcement; the server's push redraws it.
  auto& editor = make<war::country::UICountryEditDesc>(war::country::UICountryEditDesc::kViewName,
                                                       {core::Value(scene_), core::Value("")});
  frames(20);
  editor.box()->setText("明日午时集合，目标白虎城");
  editor.sure();
  ASSERT_TRUE(replied(tag::Country_ChangeDesc));
  frames(20);
  EXPECT_EQ(requests(server, "Country_ChangeDesc"),
            (std::vector<std::string>{"Country_ChangeDesc(\"明日午时集合，目标白虎城\")"}));
  EXPECT_EQ(text(bound(*mine, "lbDesc")), "明日午时集合，目标白虎城");
  EXPECT_TRUE(toasts.shown.empty());

  // The feed: history asked from its oldest entry, loaded to its end.
  panel.selectTab(core::Value(3));
  ASSERT_EQ(panel.tabIndex(), 3);
  auto* feed = dynamic_cast<war::country::UICountryCommunicate*>(panel.tabView());
  ASSERT_NE(feed, nullptr);
  ASSERT_TRUE(until([&] { return feed->loadComplete() == std::optional<bool>(true); }));
  frames(3);
  const std::vector<std::string> asked = requests(server, "Country_Request");
  ASSERT_EQ(asked.size(), 1u) << "complete after one answer of 0";
  EXPECT_NE(asked[0], "Country_Request(0)") << "asked from the oldest record held";
  auto kinds = [&] {
    std::vector<std::string> out;
    for (const core::Value& e : feed->entries()) {
      const core::Value d = app::recordField(e, "data");
      out.push_back(app::textField(d, "tag") + ":" + core::toDisplayText(app::recordField(d, "dataId")));
    }
    return out;
  };
  // Country 2's packet, the expired and full help, the stale loan and the
  // world chat stay out; the old line came with the history.
  const std::vector<std::string> before = kinds();
  EXPECT_EQ(std::count(before.begin(), before.end(), "talk:3"), 1) << "the old line loaded";
  EXPECT_EQ(std::count(before.begin(), before.end(), "talk:2"), 0) << "world chat";
  EXPECT_EQ(std::count(before.begin(), before.end(), "countryRed:2"), 0) << "another country's packet";
  EXPECT_EQ(std::count(before.begin(), before.end(), "countryBorrow:2"), 0) << "a stale loan";
  EXPECT_EQ(std::count(before.begin(), before.end(), "countryBuildingHelp:2"), 0) << "an expired request";
  EXPECT_EQ(std::count(before.begin(), before.end(), "talk:1"), 2) << "the taken loan's line and the chat line";
  shoot("nation_loopback_3.png", bound(*feed, "btChat"));

  // A chat line with the king's badge, pushed back into the feed.
  feed->box()->setText("大家好[3]");
  feed->send();
  ASSERT_TRUE(replied(tag::Talk_Send));
  frames(3);
  EXPECT_EQ(requests(server, "Talk_Send"), (std::vector<std::string>{"Talk_Send(3, \"1\", \"大家好[3]\")"}));
  EXPECT_EQ(feed->box()->getText(), "");
  EXPECT_EQ(kinds().front(), "talk:100") << "the newest at the bottom of the feed";

  // A chariot raised: the war record's push redraws the tab.
  panel.selectTab(core::Value(5));
  auto* car = dynamic_cast<war::country::UICountryCar*>(panel.tabView());
  ASSERT_NE(car, nullptr);
  frames(2);
  EXPECT_EQ(text(bound(*bound(*car, "lyCar", 1), "lbLevel")), "等级：1/3");
  car->tapUpgrade(1);
  ASSERT_TRUE(until([&] { return joinerField("crossbowChariotLv") == 2; }));
  frames(2);
  EXPECT_EQ(requests(server, "War_UpgradeChariot"), (std::vector<std::string>{"War_UpgradeChariot(10001, 1)"}));
  EXPECT_EQ(text(bound(*bound(*car, "lyCar", 1), "lbLevel")), "等级：2/3");
  shoot("nation_loopback_5.png", bound(*bound(*car, "lyCar", 1), "btUpgrade"));

  // The other tabs; the country shop draws once the answer to its request
  // has pushed its goods.
  for (int tab : {2, 4, 6, 7, 8}) {
    panel.selectTab(core::Value(tab));
    frames(2);
    EXPECT_EQ(panel.tabIndex(), tab);
    if (auto* shop = dynamic_cast<UICountryShop*>(panel.tabView())) {
      EXPECT_TRUE(until([&] { return shop->goods().size() == 5; }));
    }
    shoot("nation_loopback_" + std::to_string(tab) + ".png", bound(panel, tab == 8 ? "resourceExchange" : "resource"));
  }
  EXPECT_TRUE(toasts.shown.empty());
}

TEST_F(NationLoopback, TheCountryShopBuysAfterAConfirmationAndRefreshesByHand) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("nation/scenario.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("warshopitem") == 3; }));
  data().m_nPlayerID = core::Value(kPlayer);
  app::ViewUtil::RegisterBuiltinInits();
  EXPECT_EQ(data().GetPlayerDataAmount("shop"), 0) << "the shop comes with its own request";

  UICountry& panel = make<UICountry>(UICountry::kViewName, {core::Value(4)});
  frames(1);
  auto* tab = dynamic_cast<UICountryShop*>(panel.tabView());
  ASSERT_TRUE(tab);
  ASSERT_TRUE(until([&] { return tab->goods().size() == 4; }));
  EXPECT_EQ(requests(server, "Shop_Request"), std::vector<std::string>{"Shop_Request(2)"});
  // By template id: 1001, 1201 (1000 silver for 50 gold), 1202, 3001.
  EXPECT_EQ(app::numberField(tab->goods()[1], "tmplId"), 1201);
  engine::Node* silver = bound(*tab, "ndShopItem", 2);
  EXPECT_EQ(text(bound(*bound(*silver, "lyCost", 1), "lbVal")), "50");
  tap(bound(*silver, "btBuy"));
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, "是否确认花费50钻石购买银币");
  alerts.shown[0].press(true);
  ASSERT_TRUE(until([&] { return !toasts.shown.empty(); }));
  EXPECT_EQ(requests(server, "Shop_Buy"), std::vector<std::string>{"Shop_Buy(1)"});
  EXPECT_EQ(toasts.shown[0], (std::pair<std::string, bool>{"购买成功", true}));
  ASSERT_TRUE(until([&] { return text(bound(*bound(*silver, "lyCost", 1), "lbVal")) == "60"; }))
      << "bought once: 50 + 10";

  // One refresh made today (the scenario's): 50 + 25 gold.
  EXPECT_EQ(text(bound(*tab, "lbCostVal")), "75");
  tap(bound(*tab, "btRefresh"));
  ASSERT_TRUE(until([&] { return recordField("shop", 50, "amount") == 2; }));
  EXPECT_EQ(requests(server, "Shop_Refresh"), std::vector<std::string>{"Shop_Refresh(2)"});
  ASSERT_TRUE(until([&] { return text(bound(*tab, "lbCostVal")) == "100"; }));
  EXPECT_EQ(app::numberField(tab->goods()[0], "tmplId"), 1004) << "the renewed goods";
  EXPECT_EQ(text(bound(*bound(*silver, "lyCost", 1), "lbVal")), "50") << "bought 0 times again";
  EXPECT_EQ(alerts.shown.size(), 1u) << "no confirmation of the refresh";
}

TEST_F(NationLoopback, TheExchangeBuysSilverFloatsTheGainAndClearsItsCooldown) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("nation/scenario.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("warshopitem") == 3; }));
  data().m_nPlayerID = core::Value(kPlayer);
  app::ViewUtil::RegisterBuiltinInits();

  UICountry& panel = make<UICountry>(UICountry::kViewName, {core::Value(8)});
  frames(1);
  auto* tab = dynamic_cast<UICountryWarshop*>(panel.tabView());
  ASSERT_TRUE(tab);
  EXPECT_EQ(text(bound(*tab, "lbProgress")), "30%");
  EXPECT_TRUE(app::ColorUtil::isGray(*bound(*tab, "btSpeed"))) << "no cooldown";
  const std::size_t before = scene_->getChildrenCount();
  // 2001: 2000 silver for 100 honour.
  tap(bound(*bound(*tab, "slot", 1), "btBuy"));
  // The reply waited for without frames: each moves the client's clock on
  // while the server's stands still, and the price below counts the
  // cooldown's minutes.
  ASSERT_TRUE(pumpUntil([&] { return !toasts.shown.empty(); }));
  frames(1);
  EXPECT_EQ(requests(server, "WarShop_Buy"), std::vector<std::string>{"WarShop_Buy(11)"});
  EXPECT_EQ(toasts.shown[0], (std::pair<std::string, bool>{"购买成功", true}));
  EXPECT_GT(scene_->getChildrenCount(), before) << "the silver flies to the exchange bar";
  ASSERT_TRUE(until([&] { return text(bound(*tab, "lbProgress")) == "50%"; }));
  bool floated = false;
  for (const auto& c : panel.getChildren()) floated = floated || dynamic_cast<UICountryWarshopFloatMsg*>(c.get());
  EXPECT_TRUE(floated) << "the gain of 2 floats over the panel";
  EXPECT_EQ(text(bound(*tab, "lbJiageDesc")), "库存充盈");

  // 300 s of cooldown at 60 s a gold.
  ASSERT_FALSE(app::ColorUtil::isGray(*bound(*tab, "btSpeed")));
  EXPECT_EQ(text(bound(*tab, "lbValSpeed")), "5");
  tap(bound(*tab, "btSpeed"));
  ASSERT_TRUE(until([&] { return toasts.shown.size() == 2; }));
  EXPECT_EQ(requests(server, "WarShop_CdClear"), std::vector<std::string>{"WarShop_CdClear()"});
  EXPECT_EQ(toasts.shown[1], (std::pair<std::string, bool>{"加速冷却成功", true}));
  ASSERT_TRUE(until([&] { return app::ColorUtil::isGray(*bound(*tab, "btSpeed")); }));

  server.setVar("refuseWarShopBuy", 1);
  tap(bound(*bound(*tab, "slot", 1), "btBuy"));
  ASSERT_TRUE(until([&] { return toasts.shown.size() == 3; }));
  EXPECT_EQ(toasts.shown[2], (std::pair<std::string, bool>{"兑换失败", false}));
  EXPECT_EQ(recordField("warshop", 1, "buyAmount"), 1) << "the client changes nothing";
}

}  // namespace
