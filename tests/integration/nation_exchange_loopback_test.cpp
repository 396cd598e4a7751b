// The country shop and the war exchange against localserver's
// tests/fixtures/nation/scenario.json: the shop tab draws from the answer
// to its own request, a currency good bought after its confirmation, a
// paid manual refresh that renews the goods; the exchange buys silver that
// flies to the panel's exchange bar, floats the progress gained, and a
// cooldown cleared for gold; a refused purchase shows the server's text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/unbuilt.hpp"
#include "app/controls/component/builtininits.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/models/nation/nationrules.hpp"
#include "app/models/shop/registration.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/country/uicountry.hpp"
#include "app/views/war/country/uicountryshop.hpp"
#include "app/views/war/country/uicountrywarshop.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/scenestack.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/battle_models.hpp"
#include "tests/support/funcopen_guide.hpp"
#include "tests/support/nation_modules.hpp"
#include "tests/support/touches.hpp"

namespace {

using app::nodebits::bound;
using war::country::UICountry;
using war::country::UICountryShop;
using war::country::UICountryWarshop;
using war::country::UICountryWarshopFloatMsg;

// Two tests open the nation panel on one tab, 4 for the shop and 8 for the exchange, and play
// through a chain of purchases in which later numbers build on earlier steps. A tap sends a
// request to the local server, whose answer and pushed records change the client's data and redraw
// the tab. The tests wait for that by pumping the network and running frames together, then
// compare node texts, records, the server's request log and the recorded toasts and alerts.
constexpr double kPlayer = 10001;

std::string text(engine::Node* n) {
  auto* t = dynamic_cast<engine::ui::Text*>(n);
  return t ? t->getString() : "<none>";
}

class NationExchangeLoopback : public loopback::ScreenLoopback {
 protected:
  bool onDesignScreen() const override { return true; }
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerBattleTeamModels();
    combat::registerCombatControlModels();
    guide::registerGuideModels();
    campaignmap::registerCampaignMapModels();
    shop::registerShopModels();
    testsupport::registerNationScreens();
    // The two tabs under test need their functions open before the panel is made. The list is
    // static, which is why TearDown empties it.
    testsupport::FuncOpenGuideStandIn::open = {nation::FuncDef_CountryShop, nation::FuncDef_CountryWarShop};
    standIns.manager<testsupport::FuncOpenGuideStandIn>(app::unbuilt::kGuide)
        .service<app::Toasts>(toasts)
        .service<app::Alerts>(alerts);
  }
  // The base resets the app's singletons and makes the app, so the services and the scene stack
  // are installed after it.
  void SetUp() override {
    loopback::ScreenLoopback::SetUp();
    app::installBaseServices();
    app::SceneStack::install();
    app::SceneStack::setRootScene("city.uicity");
  }
  void TearDown() override {
    testsupport::FuncOpenGuideStandIn::open.clear();
    loopback::ScreenLoopback::TearDown();
  }
  // The scene is what keeps the panel alive, as openPanel's own ref ends with the call. There may
  // be no running scene, hence the check.
  void dropViews() override {
    app::SecondaryView::Reset();
    if (engine::Node* running = engine::Director::instance().getRunningScene()) running->removeAllChildren();
  }
  template <class F>
  bool until(F done) {
    // A frame runs before done() is asked on each turn, so a condition may depend on redraws as
    // well as on arrived messages.
    return loopback::pumpUntil([&] {
      frame();
      return done();
    });
  }
  // A null node fails the test without being tapped, but ASSERT_TRUE returns from this helper
  // alone and the caller runs on. The frame afterwards lets the tap take effect.
  void tap(engine::Node* n) {
    ASSERT_TRUE(n);
    testsupport::tapMiddle(*n);
    frame();
  }
  // The returned reference stays valid after v is gone because the scene holds the view, until
  // dropViews removes it.
  UICountry& openPanel(int tab) {
    const core::Value arg(tab);
    core::Ref<app::ViewBase> v = app_->createView(UICountry::kViewName, core::Args(&arg, 1));
    scene_->addChild(v);
    frame();
    return dynamic_cast<UICountry&>(*v);
  }
  // Gives -1 for an absent record or a value that is not a number, which keeps both apart from a
  // real count of 0 and lets a wait go on until the record arrives.
  double field(const char* tag, double id, const char* name) {
    core::Ref<core::HostObject> r = data().GetPlayerData(tag, id);
    return r ? r->member(name).numberOr(-1) : -1;
  }
  testsupport::RecordingToasts toasts;
  testsupport::RecordingAlerts alerts;
};

TEST_F(NationExchangeLoopback, TheCountryShopBuysAfterAConfirmationAndRefreshesByHand) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("nation/scenario.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("warshopitem") == 3; }));
  data().m_nPlayerID = core::Value(kPlayer);
  app::ViewUtil::RegisterBuiltinInits();
  EXPECT_EQ(data().GetPlayerDataAmount("shop"), 0) << "the shop comes with its own request";

  UICountry& panel = openPanel(4);
  auto* tab = dynamic_cast<UICountryShop*>(panel.tabView());
  ASSERT_TRUE(tab);
  ASSERT_TRUE(until([&] { return tab->goods().size() == 4; }));
  EXPECT_EQ(requests(server, "Shop_Request"), std::vector<std::string>{"Shop_Request(2)"});
  // By template id: 1001, 1201 (1000 silver for 50 gold), 1202, 3001.
  EXPECT_EQ(app::numberField(tab->goods()[1], "tmplId"), 1201);
  // Item nodes are numbered from 1 and goods() from 0, so node 2 shows goods()[1], the silver.
  engine::Node* silver = bound(*tab, "ndShopItem", 2);
  EXPECT_EQ(text(bound(*bound(*silver, "lyCost", 1), "lbVal")), "50");
  tap(bound(*silver, "btBuy"));
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, "是否确认花费50钻石购买银币");
  // Stands for the player's yes; the purchase goes out only once, as the request list below shows.
  alerts.shown[0].press(true);
  ASSERT_TRUE(until([&] { return !toasts.shown.empty(); }));
  EXPECT_EQ(requests(server, "Shop_Buy"), std::vector<std::string>{"Shop_Buy(1)"});
  EXPECT_EQ(toasts.shown[0], (std::pair<std::string, bool>{"购买成功", true}));
  // Waited for separately, since the toast alone does not tell that the new price has been drawn.
  ASSERT_TRUE(until([&] { return text(bound(*bound(*silver, "lyCost", 1), "lbVal")) == "60"; }))
      << "bought once: 50 + 10";

  // One refresh made today (the scenario's): 50 + 25 gold.
  EXPECT_EQ(text(bound(*tab, "lbCostVal")), "75");
  tap(bound(*tab, "btRefresh"));
  // The amount of shop record 50 is the day's count of refreshes: 1 from the scenario, 2 after
  // this one.
  ASSERT_TRUE(until([&] { return field("shop", 50, "amount") == 2; }));
  EXPECT_EQ(requests(server, "Shop_Refresh"), std::vector<std::string>{"Shop_Refresh(2)"});
  // Two refreshes made: 50 + 2 * 25 = 100.
  ASSERT_TRUE(until([&] { return text(bound(*tab, "lbCostVal")) == "100"; }));
  EXPECT_EQ(app::numberField(tab->goods()[0], "tmplId"), 1004) << "the renewed goods";
  // The node found before the refresh is read again, so the renewed goods must be drawn into the
  // same item nodes.
  EXPECT_EQ(text(bound(*bound(*silver, "lyCost", 1), "lbVal")), "50") << "bought 0 times again";
  EXPECT_EQ(alerts.shown.size(), 1u) << "no confirmation of the refresh";
}

TEST_F(NationExchangeLoopback, TheExchangeBuysSilverFloatsTheGainAndClearsItsCooldown) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("nation/scenario.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("warshopitem") == 3; }));
  data().m_nPlayerID = core::Value(kPlayer);
  app::ViewUtil::RegisterBuiltinInits();

  UICountry& panel = openPanel(8);
  auto* tab = dynamic_cast<UICountryWarshop*>(panel.tabView());
  ASSERT_TRUE(tab);
  EXPECT_EQ(text(bound(*tab, "lbProgress")), "30%");
  EXPECT_TRUE(app::ColorUtil::isGray(*bound(*tab, "btSpeed"))) << "no cooldown";
  // Taken before the tap, so that the flying silver shows as extra children of the scene.
  const std::size_t before = scene_->getChildrenCount();
  // 2001: 2000 silver for 100 honour.
  tap(bound(*bound(*tab, "slot", 1), "btBuy"));
  ASSERT_TRUE(until([&] { return !toasts.shown.empty(); }));
  EXPECT_EQ(requests(server, "WarShop_Buy"), std::vector<std::string>{"WarShop_Buy(11)"});
  EXPECT_EQ(toasts.shown[0], (std::pair<std::string, bool>{"购买成功", true}));
  EXPECT_GT(scene_->getChildrenCount(), before) << "the silver flies to the exchange bar";
  // The gain of 2 moves the bar from 30% to 50%, ten points for each.
  ASSERT_TRUE(until([&] { return text(bound(*tab, "lbProgress")) == "50%"; }));
  bool floated = false;
  // The floating message is a child of the panel, not of the tab, so the panel's children are
  // searched.
  for (const auto& c : panel.getChildren()) floated = floated || dynamic_cast<UICountryWarshopFloatMsg*>(c.get());
  EXPECT_TRUE(floated) << "the gain of 2 floats over the panel";
  EXPECT_EQ(text(bound(*tab, "lbJiageDesc")), "库存充盈");

  // 300 s of cooldown at 60 s a gold.
  ASSERT_FALSE(app::ColorUtil::isGray(*bound(*tab, "btSpeed")));
  EXPECT_EQ(text(bound(*tab, "lbValSpeed")), "5");
  tap(bound(*tab, "btSpeed"));
  // Toasts add up over the test: the purchase is the first, the cleared cooldown the second, the
  // refusal the third.
  ASSERT_TRUE(until([&] { return toasts.shown.size() == 2; }));
  EXPECT_EQ(requests(server, "WarShop_CdClear"), std::vector<std::string>{"WarShop_CdClear()"});
  EXPECT_EQ(toasts.shown[1], (std::pair<std::string, bool>{"加速冷却成功", true}));
  ASSERT_TRUE(until([&] { return app::ColorUtil::isGray(*bound(*tab, "btSpeed")); }));

  // Set only now, because the first purchase had to succeed.
  server.setVar("refuseWarShopBuy", 1);
  tap(bound(*bound(*tab, "slot", 1), "btBuy"));
  ASSERT_TRUE(until([&] { return toasts.shown.size() == 3; }));
  EXPECT_EQ(toasts.shown[2], (std::pair<std::string, bool>{"兑换失败", false}));
  // The 1 is from the first purchase; the refused one adds nothing.
  EXPECT_EQ(field("warshop", 1, "buyAmount"), 1) << "the client changes nothing";
}

}  // namespace
