// A purchase end to end through the scripted channel SDK: the currency
// bar's diamond slot opens the store, a tap asks, the confirmation hands
// the pack to the channel payment, the temporary order is committed, the
// server credits the pack it names, and the store floats "充值成功" with
// the pack's first-purchase badge gone. A cancelled confirmation sends
// nothing; the SDK's late "prepay_succ" brings the confirmation back. The
// recharge, month card, growth plan and rebate pages against the same
// server.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/activity/registration.hpp"
#include "app/models/actpoint/actpointmgr.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/views/activity/registration.hpp"
#include "app/views/activity/uiactivitycard.hpp"
#include "app/views/activity/uiactivitycheckin.hpp"
#include "app/views/activity/uiactivitydinner.hpp"
#include "app/views/activity/uiactivityget.hpp"
#include "app/views/activity/uiactivitygrowup.hpp"
#include "app/views/activity/uiactivitymain.hpp"
#include "app/views/activity/uiactivitynotice.hpp"
#include "app/views/activity/uiactivityrecharge.hpp"
#include "app/views/activity/uifirstblood.hpp"
#include "app/views/activity/uipurchase.hpp"
#include "app/views/bag/registration.hpp"
#include "app/views/bag/uibagget.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/city/uicitymainuicurrency.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/layout/layout.hpp"
#include "engine/ui/button.hpp"
#include "tests/integration/channel_loopback.hpp"
#include "tests/support/economy_models.hpp"

namespace {

namespace tag = native::MSG_TAG;
using login::PlatOpt;

// Runs the store and activity screens against a scripted server and channel SDK, with three
// fixtures built on each other, so set-up and tree walks are shared downwards. A test signs in,
// waits with play() until the pushed records it depends on are present, then opens views and
// drives them through their own handlers or a dispatched tap. Outcomes are read from the player
// data, the server's message counts, the recorded alerts and toasts, and the nodes themselves.
// Pushes can rebuild lists and tabs, so cells and tab records are looked up again after one.
class StoreOverLoopback : public loopback::ChannelLoopback {
 protected:
  std::string scenarioPath() const override { return std::string(GAME_FIXTURES_DIR) + "/activity/scenario.json"; }
  void SetUp() override {
    ChannelLoopback::SetUp();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    // The layout cache outlives a single test, so it is emptied after the search paths change;
    // otherwise a layout loaded under other paths could be reused.
    engine::layout::Layout::clearCache();
    engine::assets::setPlaceholderArt(true);
    testsupport::registerEconomyModels();
    actpoint::registerActPointMgr();
    city::registerCityModels();
    city::registerCityMainUiCurrency();
    app::registerUIEmptyView();
    activity::registerActivityModels();
    activity::registerActivityViews();
    // Cleared ahead of installBaseServices(), so no scene view service set earlier is in the slot
    // when the base services go in. The tests look for opened popups in the real scene tree.
    app::services().sceneViews = nullptr;
    app::installBaseServices();
  }
  void TearDown() override {
    // SecondaryView's state is not held by the fixture, so it is reset here, before the base
    // tear-down, or it would carry over into the next test.
    app::SecondaryView::Reset();
    ChannelLoopback::TearDown();
  }
  // Searches the whole scene depth first without stopping early, so with two stores open the later
  // one in tree order is returned. Null means none is open. The pointer does not own the view.
  activity::UIPurchase* store() {
    activity::UIPurchase* found = nullptr;
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      if (auto* s = dynamic_cast<activity::UIPurchase*>(&n)) found = s;
      for (const auto& c : n.getChildren()) walk(*c);
    };
    walk(*scene);
    return found;
  }
  // Matches on the id of the payment template a cell carries, not on its position, so the order of
  // the list does not matter. The pointer holds only while that cell stays in the list.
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
  // The badge is bound inside the panel of the cell's variant, hence two lookups. A missing panel
  // or badge reads as not shown.
  static bool badgeShown(activity::UIPurchaseNode& c) {
    engine::Node* panel = app::ViewUtil::BoundNode(c, "panelcomp", c.variant());
    engine::Node* badge = panel ? app::ViewUtil::BoundNode(*panel, "double") : nullptr;
    return badge && badge->isVisible();
  }
  // Sends a real touch through the event dispatcher at the centre of the plate, so hit testing
  // takes part: a 200 by 100 plate is touched at local (100, 50), converted to world space. The
  // bound panel and its "plate" child must exist.
  static void tapCell(activity::UIPurchaseNode& c) {
    engine::Node* plate = app::ViewUtil::BoundNode(c, "panelcomp", c.variant())->getChildByName("plate");
    const engine::Size s = plate->getContentSize();
    engine::Director::instance().eventDispatcher().tap(plate->convertToWorldSpace({s.width / 2, s.height / 2}));
  }
  int paySends() const {
    int n = 0;
    // The comparison adds 1 or 0, so two pay codes among five calls give 2.
    for (int code : sdk->codes()) n += code == PlatOpt::OptTp_Pay;
    return n;
  }
};

TEST_F(StoreOverLoopback, TheDiamondSlotStoreAndChannelBuyAPackTheServerCredits) {
  signIn();
  // Later checks dereference "payinfo" without a null test, so the test stops here if the record
  // never arrives.
  ASSERT_TRUE(play([&] { return data().GetPlayerDataOne("payinfo") != nullptr; }));

  // The diamond slot of the currency bar.
  auto bar = app_->createView(city::UICityMainUiCurrency::kViewName, {});
  // The view may already have been attached while it was created, and a node can have only one
  // parent.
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
  // Fatal on purpose of the next lines, which index alerts[0].
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].text, "是否确认花费¥6.00购买60钻石");
  // An alert may carry no cancel callback, and calling an empty one would throw. The void() arm
  // gives both branches the same type.
  alerts[0].cancel ? alerts[0].cancel() : void();
  // Leaves time for a message to reach the channel or the server; the two zero counts would prove
  // little if read at once.
  settle();
  EXPECT_EQ(paySends(), 0);
  EXPECT_EQ(received(tag::Activity_TempPay), 0);

  // The SDK's late pre-pay answer asks again for the pack remembered.
  fakesdk::FakeSdk::sendCommand("prepay_succ");
  // No cell is tapped between the two alerts, so the second comes from the SDK's command and shows
  // that cancelling did not forget the pack.
  ASSERT_TRUE(play([&] { return alerts.size() == 2; }));
  EXPECT_EQ(alerts[1].text, "是否确认花费¥6.00购买60钻石");

  // Confirmed: the channel pays, the order is committed and credited.
  alerts[1].ok();
  ASSERT_TRUE(play([&] { return received(tag::Activity_TempPayComplete) == 1; }));
  // The server receiving the commit and the client applying the resulting push are separate
  // moments, so each has its own wait.
  ASSERT_TRUE(play([&] { return data().GetPlayerDataOne("player")->member("payment").numberOr(0) > 0; }));
  frames(3, 0.05f);
  // Counted over the whole test: 1 means the cancelled confirmation sent nothing and the accepted
  // one sent a single payment.
  EXPECT_EQ(paySends(), 1);
  EXPECT_EQ(data().GetPlayerDataOne("player")->member("gold"), core::Value(220));
  EXPECT_EQ(data().GetPlayerDataOne("payinfo")->member("firstPay"), core::Value(1));
  // Counts matching toasts instead of reading the last one, so other toasts do no harm and a
  // repeated success message fails the test.
  int paid = 0;
  for (const auto& [text, good] : toasts) paid += text == "充值成功";
  EXPECT_EQ(paid, 1);
  // The push may have rebuilt the list, so the earlier cell pointer is not used again.
  pack = cell(*s, 1);
  ASSERT_TRUE(pack);
  EXPECT_FALSE(badgeShown(*pack)) << "bought: its badge is gone";
  activity::UIPurchaseNode* other = cell(*s, 2);
  ASSERT_TRUE(other);
  EXPECT_TRUE(badgeShown(*other)) << "another pack keeps its badge";
  bar->removeFromParent();
}

}  // namespace

namespace {

// The event window over the loopback: the sign-in tab's dot goes once the
// server has counted the day, both dinner takes reach the server, and a
// payer's first payment claim drops its tab at the next rebuild.
class EventWindowOverLoopback : public StoreOverLoopback {
 protected:
  // The scene goes in as the view's argument and the window is not added here, unlike in page().
  // The local handle ends with this function, so the returned reference relies on the window being
  // held elsewhere. A view of another type makes the cast throw.
  activity::UIActivityMain& openWindow() {
    const core::Value argv[] = {core::Value(core::Ref<core::HostObject>(scene.get()))};
    auto view = app_->createView(activity::UIActivityMain::kViewName, core::Args(argv, 1));
    frames(5, 0.05f);
    return dynamic_cast<activity::UIActivityMain&>(*view);
  }
  // Null means the window has no such tab, which is how the tests detect a dropped one. Call it
  // again after a push, since a rebuild can replace the records.
  static const activity::TabRecord* tab(activity::UIActivityMain& w, const std::string& acname) {
    for (const auto& t : w.tabs())
      if (t.page.acname == acname) return &t;
    return nullptr;
  }
  template <class T>
  T& page() {
    // The scene keeps the page alive once this handle is gone, so the returned reference must not
    // be used after removeFromParent().
    auto view = app_->createView(T::kViewName);
    scene->addChild(view);
    frames(2, 0.05f);
    return dynamic_cast<T&>(*view);
  }
};

TEST_F(EventWindowOverLoopback, SignInDinnerAndFirstPaymentClaim) {
  signIn();
  ASSERT_TRUE(play([&] { return data().GetPlayerDataOne("payinfo") != nullptr; }));
  frames(5, 0.05f);
  ASSERT_TRUE(data().GetPlayerDataOne("activitydinner")) << "dinner";
  ASSERT_TRUE(data().GetPlayerDataOne("sign")) << "sign";
  auto& w = openWindow();
  ASSERT_TRUE(tab(w, "sign"));
  // Checked before signing in for the day, so the missing dot later is a change and not the
  // starting state.
  EXPECT_TRUE(w.TabHasDot(*tab(w, "sign")));

  auto& checkin = page<activity::UIActivityCheckIn>();
  checkin.touchDay(1);
  // An absent or non-numeric amount reads as 0, so the wait simply goes on until the server's
  // count of 1 arrives.
  ASSERT_TRUE(play([&] { return data().GetPlayerDataOne("sign")->member("amount").numberOr(0) == 1; }));
  frames(3, 0.05f);
  ASSERT_TRUE(tab(w, "sign"));
  EXPECT_FALSE(w.TabHasDot(*tab(w, "sign"))) << "signed today";
  checkin.removeFromParent();

  auto& dinner = page<activity::UIActivityDinner>();
  dinner.takeFood();
  ASSERT_TRUE(play([&] { return received(tag::Activity_Online_GetDinnerReward) == 1; }));
  ASSERT_TRUE(play([&] { return data().GetPlayerDataOne("activitydinner")->member("getTimes").numberOr(0) == 1; }));
  // The second take applies only when the page remembers points to collect; without them its two
  // waits would never be met.
  if (dinner.rememberedPoints()) {
    dinner.takeActionPoints();
    ASSERT_TRUE(play([&] { return received(tag::Activity_GetActPointDrop) == 1; }));
    ASSERT_TRUE(play([&] { return data().GetPlayerDataOne("player")->member("acpointGetTime").numberOr(0) > 0; }));
  }
  dinner.removeFromParent();

  // Pay once, then claim.
  auto acts = app_->manager<activity::ActivityManager>();
  acts->DoPaymentBuy(acts->GetPaymentTmpl(1.0, std::nullopt));
  // Any recorded alert satisfies this wait, so the steps above must not raise one.
  ASSERT_TRUE(play([&] { return !alerts.empty(); }));
  alerts.back().ok();
  // The first-payment page is opened only after the payment has reached the player record, as its
  // claim depends on having paid.
  ASSERT_TRUE(play([&] { return data().GetPlayerDataOne("player")->member("payment").numberOr(0) > 0; }));
  auto& first = page<activity::UIFirstBlood>();
  first.touch();
  ASSERT_TRUE(play([&] { return data().GetPlayerDataOne("firstpay")->member("amount").numberOr(0) == 1; }));
  frames(3, 0.05f);
  EXPECT_FALSE(tab(w, "firstblood")) << "the next rebuild drops the tab";
  first.removeFromParent();
}

}  // namespace

namespace {

// The recharge, month card, growth plan and rebate pages over the loopback:
// a tier taken is marked by the server's push, the day's month card take
// opens the reward list, a growth tier opens the bag popup, and the rebate
// claim drops its tab.
class OffersOverLoopback : public EventWindowOverLoopback {
 protected:
  void SetUp() override {
    EventWindowOverLoopback::SetUp();
    // The login fixture leaves the network without the delegate's default
    // route; these pages act on their replies.
    app::MessageDelegate::AddDefaultHandler();
    bag::registerBagViews();
    // Records each drop's amount in place of the flight. The callback is shared state and captures
    // this fixture.
    activity::rewardFlight() = [this](const activity::FlyDrop& d, engine::Node*) { flights.push_back(d.amount); };
  }
  void TearDown() override {
    // Must be cleared before the fixture is destroyed, or the callback would keep a dangling this.
    activity::rewardFlight() = nullptr;
    EventWindowOverLoopback::TearDown();
  }
  // Finds an open view by type anywhere in the scene, for popups the code under test opens itself.
  // The last match wins and null means none.
  template <class T>
  T* find() {
    T* found = nullptr;
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      if (auto* v = dynamic_cast<T*>(&n)) found = v;
      for (const auto& c : n.getChildren()) walk(*c);
    };
    walk(*scene);
    return found;
  }
  // ASSERT_TRUE needs a void function, and a failure returns from this helper only, not from the
  // calling test.
  void loggedIn() {
    signIn();
    ASSERT_TRUE(play([&] { return data().GetPlayerDataOne("yuchongzhireward") != nullptr; }));
    frames(5, 0.05f);
  }
  std::vector<double> flights;
};

TEST_F(OffersOverLoopback, ATierTakenIsMarkedByThePush) {
  loggedIn();
  auto& w = openWindow();
  std::vector<std::pair<double, std::string>> tabs;
  for (const auto& t : w.tabs())
    if (t.reDataId) tabs.emplace_back(*t.reDataId, activity::UIActivityMainTab::label(*app_, t));
  EXPECT_EQ(tabs, (std::vector<std::pair<double, std::string>>{{1, "新号累充"}, {2, "每日充值"}, {3, "积天返利"}}))
      << "by actId; the ended record has none";
  for (const auto& t : w.tabs())
    if (t.reDataId) {
      // Dots are expected on records 1 and 3 and not on 2.
      EXPECT_EQ(w.TabHasDot(t), *t.reDataId != 2) << *t.reDataId << ": 2 was refreshed yesterday";
    }

  // Args receives a pointer and a count, so the value is a named local that lives past the call.
  const core::Value id(1);
  auto view = app_->createView(activity::UIActivityRecharge::kViewName, core::Args(&id, 1));
  scene->addChild(view);
  frames(2, 0.05f);
  auto& page = dynamic_cast<activity::UIActivityRecharge&>(*view);
  activity::UIActivityRechargeNode* second = nullptr;
  // Captures second by reference, so the same walk serves again after the push.
  std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
    if (auto* r = dynamic_cast<activity::UIActivityRechargeNode*>(&n))
      if (app::numberField(app::recordField(r->cellData(), "rechargeTmpl"), "id") == 2) second = r;
    for (const auto& c : n.getChildren()) walk(*c);
  };
  walk(*page.list());
  ASSERT_TRUE(second);
  ASSERT_TRUE(app::ViewUtil::BoundNode(*second, "btnGetReward")->isVisible());
  second->take();
  // Read as a mask, 3 is binary 11: tier 2's bit, 2, beside tier 1's bit, 1.
  ASSERT_TRUE(play([&] { return data().GetPlayerData("recharge", 1)->member("bitGetReward").numberOr(0) == 3; }));
  frames(3, 0.05f);
  // Compares order as well as amounts, so a reward flown twice would fail.
  EXPECT_EQ(flights, (std::vector<double>{300, 15000})) << "tier 2's rewards";
  // Reset so that the next check proves a cell was found in the current list, not left over from
  // the first walk.
  second = nullptr;
  walk(*page.list());
  ASSERT_TRUE(second);
  EXPECT_TRUE(app::ViewUtil::BoundNode(*second, "imgHasGet")->isVisible());
  EXPECT_FALSE(app::ViewUtil::BoundNode(*second, "btnGetReward")->isVisible());
  view->removeFromParent();
  w.closeView();
}

TEST_F(OffersOverLoopback, TheMonthCardTakeOpensTheRewardListAndAGrowthTierTheBagPopup) {
  loggedIn();
  auto& cards = page<activity::UIActivityCard>();
  engine::Node& expired = *app::ViewUtil::BoundNode(cards, "panelcard", 2);
  EXPECT_TRUE(app::ViewUtil::BoundNode(expired, "btPurchase")->isVisible()) << "card 103 has ended";
  cards.take(1);
  ASSERT_TRUE(play([&] { return find<activity::UIActivityGet>() != nullptr; }));
  EXPECT_EQ(received(tag::Activity_GetMonthReward), 1);
  frames(3, 0.05f);
  auto* get = dynamic_cast<engine::ui::Button*>(
      app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(cards, "panelcard", 1), "btGetReward"));
  ASSERT_TRUE(get);
  // The button stays in place after the take; only its bright state is turned off.
  EXPECT_FALSE(get->isBright()) << "taken today";
  cards.removeFromParent();

  auto& growth = page<activity::UIActivityGrowup>();
  growth.take(2);
  ASSERT_TRUE(play([&] { return find<bag::UIBagGet>() != nullptr; }));
  EXPECT_EQ(data().GetPlayerDataOne("paygrowplan")->member("taken"), core::Value(3));
  growth.take(3);  // level 12 is below tier 3's 15
  frames(2, 0.05f);
  // Still the one request from tier 2; had tier 3 been sent, the count would be 2.
  EXPECT_EQ(received(tag::Activity_PayGrowPlan), 1);
  growth.removeFromParent();
}

TEST_F(OffersOverLoopback, TheRebateClaimDropsItsTab) {
  loggedIn();
  auto& w = openWindow();
  ASSERT_TRUE(tab(w, "notice"));
  // The index is copied out because the tab record may not survive the rebuild that follows the
  // claim.
  const int dinner = static_cast<int>(tab(w, "dinner")->page.index);
  // Dinner is shown just before notice, and it is the tab the final checks expect to be selected
  // once notice is gone.
  w.SwitchTab(*tab(w, "dinner"));
  w.SwitchTab(*tab(w, "notice"));
  auto* notice = dynamic_cast<activity::UIActivityNotice*>(w.pageView());
  ASSERT_TRUE(notice);
  notice->claim();
  ASSERT_TRUE(play([&] { return !tab(w, "notice"); }));
  EXPECT_EQ(w.currentCellData()->page.acname, "dinner");
  // Equal to the index saved before the claim, so losing the notice tab has not shifted dinner's.
  EXPECT_EQ(w.SelIndex(), dinner);
  EXPECT_EQ(data().GetPlayerData("yuchongzhireward", 1)->member("nNewPlayerId"), core::Value(10001));
  w.closeView();
}

}  // namespace
