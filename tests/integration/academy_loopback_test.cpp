// The soldier academy against the local server (tools/localserver/
// scenarios/academy.json): entering asks for the academy shop and draws the
// pushed goods, buying three of the ten-pack ends in a reward of thirty,
// the silver chest plays its opening, the ticked refresh asks no more, and
// the exchange tab asks for shop type 4; the bag's decompose button opens
// the one-item breakdown, which sends its amount; the draw result's buttons
// draw once and ten times, charged and shown as answered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/uisliderbar.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/barrack/registration.hpp"
#include "app/models/shop/registration.hpp"
#include "app/views/bag/bagpanel.hpp"
#include "app/views/bag/registration.hpp"
#include "app/views/barrack/barrackdecompose.hpp"
#include "app/views/barrack/barrackdrawresult.hpp"
#include "app/views/barrack/barrackscene.hpp"
#include "app/views/barrack/registration.hpp"
#include "app/views/barrack/uibarrackdrawshop.hpp"
#include "app/views/base/alertview.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/shop/registration.hpp"
#include "app/views/shop/uibarrackdrawexchange.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "native/msgtag.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/touches.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using barrack::BarrackDraw;
using barrack::BarrackScene;
using barrack::UIBarrackDrawShop;
using core::Value;
using loopback::pumpUntil;
namespace tag = native::MSG_TAG;

class AcademyLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    shop::registerShopModels();
    barrack::registerBarrackModels();
    app::registerUIAlert();
    bag::registerBagViews();
    shop::registerShopViews();
    barrack::registerBarrackViews();
    standIns.service<app::Toasts>(toasts).service<app::SceneViews>(views);
  }
  void dropViews() override { scene = nullptr; }
  // Void because the gtest ASSERT macros return from the function they stand in. A missing control
  // therefore ends this helper, not the test that called it.
  static void press(engine::Node& view, const char* name) {
    engine::Node* n = app::ViewUtil::BoundNode(view, name);
    ASSERT_NE(n, nullptr) << name;
    testsupport::tapMiddle(*n);
  }
  // Hidden alerts are passed over, so null means that no alert is showing, not that none was ever
  // made.
  app::UIAlert* alert() {
    for (const auto& c : scene_->getChildren())
      if (auto* a = dynamic_cast<app::UIAlert*>(c.get()); a && a->isVisible()) return a;
    return nullptr;
  }
  // Buys through the recorded amount dialog: what it answers with amount.
  void buy(UIBarrackDrawShop& shop, int slot, int amount) {
    // The recorder keeps earlier openings, so it is emptied first: the dialog must be the one
    // entry the tap adds.
    views.opened.clear();
    shop.tapSlot(slot);
    ASSERT_EQ(views.opened.size(), 1u);
    ASSERT_EQ(views.opened[0].name, UIBarrackDrawShop::kBuyView);
    const Value n(amount);
    // The dialog is only recorded, never built. Its second argument is the callback a real one
    // would call with the chosen amount, so calling it here stands for the player confirming.
    views.opened[0].args[1].callableRef()->call(core::Args(&n, 1));
    // Dropped before the reply is awaited, so that on return the list holds just what the answer
    // opened, such as the reward or the chest view. The callers count on finding that at index 0.
    views.opened.clear();
    ASSERT_TRUE(replied(tag::BarrackShop_ItemBuy));
    for (int i = 0; i < 3; ++i) frame();
  }

  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneViews views;
  core::Ref<app::ViewBase> scene;
};

TEST_F(AcademyLoopback, ShopTabBuysRefreshesAndTheExchangeAsks) {
  localserver::LocalServer server(loopback::scenarioOptions("academy.json"));
  data();
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("barrack") != nullptr; }));

  scene = app_->createView(BarrackScene::kViewName);
  scene_->addChild(scene);
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return data().GetPlayerDataOne("barrackshop") != nullptr;
  }));
  EXPECT_EQ(requests(server, "BarrackShop_Request"), std::vector<std::string>{"BarrackShop_Request(3)"});
  UIBarrackDrawShop* shop = shown<UIBarrackDrawShop>();
  ASSERT_NE(shop, nullptr);
  frame();
  // Slots count from 1 and this array from 0. Slot 2 is hidden, while slot 3 stays visible but
  // shows its empty picture, as the next check confirms.
  const bool drawn[] = {true, false, true, true};
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(app::ViewUtil::BoundNode(*shop, "lyShopItem", n)->isVisible(), drawn[n - 1]) << n;
  EXPECT_TRUE(app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(*shop, "lyShopItem", 3), "imgEmpty")->isVisible());

  // Three of the ten-pack: sent with its record, a reward of thirty.
  buy(*shop, 1, 3);
  EXPECT_EQ(requests(server, "BarrackShop_ItemBuy"), std::vector<std::string>{"BarrackShop_ItemBuy(41, 3)"});
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"购买成功", true}));
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, UIBarrackDrawShop::kRewardView);
  // Script tables count from 1, so this is the first reward entry: 3 packs of 10 give 30.
  EXPECT_EQ(app::numberField(views.opened[0].args[0].asTable().get(1.0), "amount"), 30);

  // The silver chest: its opening with the pushed drops, then the popup.
  views.opened.clear();
  buy(*shop, 4, 1);
  // One opening means the chest view came alone; the reward popup has not been asked for at this
  // point.
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, UIBarrackDrawShop::kChestView);
  EXPECT_EQ(core::toDisplayText(views.opened[0].args[0]), "ui/barrack/barrack_draw_baoxiang_yin");
  EXPECT_EQ(app::numberField(views.opened[0].args[1].asTable().get(1.0), "param"), 1105);

  // A refusal is toasted and changes nothing.
  server.setVar("academyBuyError", "购买次数不足");
  // A refused buy still opens the dialog and still gets a reply, so the checks inside buy hold
  // here too. The difference shows in the toast, whose flag is false.
  buy(*shop, 1, 1);
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"购买次数不足", false}));
  server.setVar("academyBuyError", "");

  // The refresh asks; once ticked, it asks no more.
  shop->pressRefresh();
  ASSERT_NE(alert(), nullptr);
  // The tick has to come before the confirm button, since it is the confirmed alert that carries
  // the choice into the next refresh.
  press(*alert(), "lySkipTag");
  press(*alert(), "btSure");
  ASSERT_TRUE(replied(tag::BarrackShop_Refresh));
  // Gives the confirmed alert time to go away. If it were still visible, the check for no alert
  // after the second press would find the old one.
  for (int i = 0; i < 30; ++i) frame();
  shop->pressRefresh();
  EXPECT_EQ(alert(), nullptr);
  ASSERT_TRUE(replied(tag::BarrackShop_Refresh));
  EXPECT_EQ(requests(server, "BarrackShop_Refresh").size(), 2u);

  // The exchange tab asks for its own shop.
  BarrackDraw* host = shown<BarrackDraw>();
  ASSERT_NE(host, nullptr);
  host->tab()->ClickTabButton(dynamic_cast<engine::ui::Button*>(app::ViewUtil::BoundNode(*host, "btTab", 2)));
  // Waits for the request to reach the server, not for its reply, as the request text is what gets
  // compared.
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return !requests(server, "Shop_Request").empty();
  }));
  EXPECT_EQ(requests(server, "Shop_Request"), std::vector<std::string>{"Shop_Request(4)"});
  EXPECT_NE(shown<shop::UIBarrackdrawExchange>(), nullptr);
}

TEST_F(AcademyLoopback, TheBagsDecomposeButtonBreaksDownTheChosenAmount) {
  // The client's own scene views make the popup.
  app::services().sceneViews = nullptr;
  // With the recording views still in place the popup would be noted but not built, and the search
  // for it in the scene would find nothing. The slot is emptied first, then the base services are
  // installed.
  app::installBaseServices();
  localserver::LocalServer server(loopback::scenarioOptions("academy.json"));
  data();
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("item") != nullptr; }));
  auto f = core::Table::map({{Value("tmplId"), Value(1105)}});
  const Value record(data().GetPlayerDataOne("item", f.get()));
  ASSERT_FALSE(record.isNil());
  scene = app_->createView(bag::UIBagItem::kViewName);
  scene_->addChild(scene);
  auto& item = dynamic_cast<bag::UIBagItem&>(*scene);
  item.update(record);
  EXPECT_EQ(item.action(), bag::UIBagItem::Action::Decompose);
  item.onAction();
  frame();
  barrack::BarrackDecompose* popup = shown<barrack::BarrackDecompose>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->amount(), 5);
  // One less than the 5 the popup opens with, so the request proves that the slider's value is
  // sent, and 5 - 4 leaves a stack of 1 to wait for.
  popup->slider()->setCurAmount(4);
  popup->pressDecompose();
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    // Reads through the record fetched before the popup opened, so this also relies on the pushed
    // change reaching that same record.
    return app::numberField(record, "stack") == 1;
  }));
  EXPECT_EQ(requests(server, "Home_BarrackDecompose"), std::vector<std::string>{"Home_BarrackDecompose(1, 1105, 4)"});
}

TEST_F(AcademyLoopback, TheDrawResultDrawsOnceAndTenTimesAsAnswered) {
  localserver::LocalServer server(loopback::scenarioOptions("academy.json"));
  data();
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("barrack") != nullptr; }));
  auto first = core::Table::make();
  first->push(Value(core::Table::map({{"type", Value(4)}, {"param", Value(1105)}, {"amount", Value(1)}})));
  // The last two numbers are the prices of one draw and of ten: gold falls by 88 to 4912, then by
  // 800 to 4112. The 9 and 1 before them come back as the first two numbers of the request.
  const Value args[] = {Value(scene_), Value(first), Value(9), Value(1), Value(88), Value(800)};
  scene = app_->createView(barrack::BarrackDrawResult::kViewName, core::Args(args, 6));
  auto& result = dynamic_cast<barrack::BarrackDrawResult&>(*scene);
  auto stack = [&](double id) { return app::numberField(Value(data().GetPlayerData("item", id)), "stack"); };
  auto gold = [&] { return app::numberField(Value(data().GetPlayerDataOne("player")), "gold"); };
  struct Case {
    bool ten;
    const char* sent;
    std::size_t shown;
    double gold, stack1105, stack1205;
  } cases[] = {{false, "Home_BarrackDraw(9, 1, 0, 0)", 1, 4912, 6, 3},
               {true, "Home_BarrackDraw(9, 1, 1, 0)", 10, 4112, 11, 8}};
  // The cases share one session and must run in this order, because gold and stacks carry over.
  // The ten draws add 5 to each item, 6 to 11 and 3 to 8.
  for (const Case& c : cases) {
    result.pressDraw(c.ten);
    ASSERT_TRUE(replied(tag::Home_BarrackDraw)) << c.sent;
    frame();
    EXPECT_EQ(requests(server, "Home_BarrackDraw").back(), c.sent);
    // The second case expects 10 nodes, not 11: a new draw replaces the nodes of the one before.
    EXPECT_EQ(result.nodes().size(), c.shown) << c.sent;
    EXPECT_EQ(gold(), c.gold) << c.sent;
    EXPECT_EQ(stack(1105), c.stack1105) << c.sent;
    EXPECT_EQ(stack(1205), c.stack1205) << c.sent;
  }
}

}  // namespace
