// The training popup: the start amount, the war-stage total, the queue
// count on server time, the purchase, month-card and speed-up offers and
// the start that follows them.

#include <gtest/gtest.h>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/uisliderbar.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/soldier/uisoldierrecruit.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/soldier/soldierviews_fixture.hpp"

namespace {

using soldier::UISoldierRecruit;
namespace tag = native::MSG_TAG;

// Drives the training popup on a server clock held at kNow, so that the time left on an order is
// exact. _startTrain() ends in one of three ways: it sends the build request, shows an offer in
// alerts, or refuses with a toast or silently. The test answers an offer by calling its ok or
// cancel, pushes the changed row and then plays the reply, upon which the start runs again by
// itself. The row has to come before the reply, because the repeated start counts queues and
// orders anew.
class SoldierRecruit : public soldierviewtest::SoldierViewsFixture {
 protected:
  void SetUp() override {
    SoldierViewsFixture::SetUp();
    wire.serverClockAt(kNow);
  }
  UISoldierRecruit& open(double level = 1) {
    soldierRow(1, 1101, level);
    // The popup takes the scene and the owned soldier record; open() rewrites the same row 1 each
    // time, so the table holds one record to pick.
    return make<UISoldierRecruit>(UISoldierRecruit::kViewName,
                                  {core::Value(scene_), core::Value(data().GetPlayerDataOne("soldier"))});
  }
  // A queue row for sale: 50 gold, month-card holders only when vip.
  static std::string queueRow(bool vip) {
    return std::string("{{type = 1, param = 1, value = 50}, vip = ") + (vip ? "1" : "0") + "}";
  }
  // Order ends are written as offsets from this: kNow is an order that is over, kNow + 61 one with
  // a second more than a minute to go.
  static constexpr double kNow = 1773100800;
};

TEST_F(SoldierRecruit, TheStartAmountIsWhatCanBePaidWithinTheLimit) {
  struct Case {
    double coin;
    int barracks;
    int amount, max;
  } cases[] = {
      {55, 2, 7, 20},     // 55 coin at 7 each
      {5000, 2, 20, 20},  // the barracks' limit
      {0, 2, 1, 20},      // nothing payable: 1
  };
  // 55 / 7 = 7.86, so 7 are offered; 5000 would pay for 714 and is cut to the limit of 20; with no
  // coin the amount is raised to 1, and the total still shows the price of that one.
  for (const Case& c : cases) {
    barracks(c.barracks);
    player(1, 0, c.coin);
    UISoldierRecruit& r = open();
    EXPECT_EQ(r.slider()->curAmount, c.amount) << c.coin;
    EXPECT_EQ(r.slider()->maxAmount, c.max) << c.coin;
    EXPECT_EQ(r.totals(), std::vector<double>{7.0 * c.amount}) << c.coin;
  }
}

TEST_F(SoldierRecruit, TheSecondWarStageFloorsTheWholeTotalOnce) {
  // 21 coin buys 3 at either price, as 21 / 7 = 3 and 21 / 5.6 = 3.75, so the start amount does
  // not depend on which one is used. A unit price floored to 5 would give 4.
  player(1, 0, 21, 2);
  UISoldierRecruit& r = open();
  ASSERT_EQ(r.slider()->curAmount, 3);
  // 3 x 7 = 21, x 0.8 = 16.8: 16, not 3 x floor(5.6) = 15.
  EXPECT_EQ(r.totals(), std::vector<double>{16});
}

TEST_F(SoldierRecruit, WithoutBarracksTheMaximumIsZeroAndTrainingDoesNothing) {
  barracks(0);
  player(1, 0, 500);
  UISoldierRecruit& r = open();
  EXPECT_EQ(r.slider()->maxAmount, 0);
  // The lower bound of 1 that applies without coin gives way here: the amount may not pass a
  // maximum of 0.
  EXPECT_EQ(r.slider()->curAmount, 0);
  EXPECT_EQ(textOf(at(r, "labelAmount")), "0/0");
  EXPECT_EQ(r.totals(), std::vector<double>{0});
  EXPECT_FALSE(visible(at(r, "btnTrain")));
  // Called directly, past the hidden button, to show that the method itself refuses an amount of 0
  // without a request or an offer.
  r._startTrain(0);
  EXPECT_TRUE(sent(tag::Soldier_Build).empty());
  EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(SoldierRecruit, AnOrderEndingNowIsFreeAndTheStartSendsTheOrder) {
  player(1, 0, 500);
  // No time is left on this order, so it no longer takes up the single queue, even though its row
  // is still there.
  orderRow(31, 1101, kNow);
  UISoldierRecruit& r = open();
  r.slider()->setCurAmount(4);
  r._startTrain(0);
  EXPECT_TRUE(alerts.shown.empty());
  EXPECT_EQ(sent(tag::Soldier_Build), std::vector<std::string>{"1001[1101,4,0]"});
  wire.serverSends(tag::Soldier_Build, "");
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("获得s1101x4"), true));
}

TEST_F(SoldierRecruit, TheSpeedUpCostsEveryBegunMinute) {
  // The price is 2 for each minute begun: 61 seconds are two minutes and cost 4, while 60 seconds
  // and 1 second are one minute and cost 2.
  struct Case {
    double left;
    double price;
  } cases[] = {{61, 4}, {60, 2}, {1, 2}};
  auto& cur = *app_->manager<currency::CurrencyManager>();
  for (const Case& c : cases) {
    alerts.shown.clear();
    player(1, 100, 500);
    orderRow(31, 1101, kNow + c.left);
    UISoldierRecruit& r = open();
    r._startTrain(0);
    ASSERT_EQ(alerts.shown.size(), 1u) << c.left;
    EXPECT_EQ(alerts.shown[0].text, app::Localization::GetDescText(UISoldierRecruit::kSpeedOffer, c.price,
                                                                   cur.GetCurrencyName(currency::CURRENCY_TYPE::RMB)))
        << c.left;
  }
  // The list is cleared in each round, so this is the offer of the last case, made by the popup
  // opened last.
  alerts.shown[0].ok();
  EXPECT_EQ(sent(tag::Soldier_Accele), std::vector<std::string>{"1002[31]"});
  // The order ends by the push before the reply; the start runs again.
  orderRow(31, 1101, kNow);
  wire.serverSends(tag::Soldier_Accele, "");
  // With the order still running the repeated start would have made the offer again; the moved end
  // time is what frees the queue.
  EXPECT_EQ(sent(tag::Soldier_Build).size(), 1u);
}

TEST_F(SoldierRecruit, ABoughtQueueStartsTheTraining) {
  // A queue for sale turns the offer into a purchase; without this row the same busy queue leads
  // to the speed-up.
  trainerRow(queueRow(false));
  player(1, 100, 500);
  orderRow(31, 1101, kNow + 600);
  UISoldierRecruit& r = open();
  r._startTrain(0);
  ASSERT_EQ(alerts.shown.size(), 1u);
  alerts.shown[0].ok();
  EXPECT_EQ(sent(tag::Home_BuyTrainer), std::vector<std::string>{"1003[]"});
  // The second queue and the 50 gold paid arrive first. The start then finds one order on two
  // queues and goes through.
  player(2, 50, 500);
  wire.serverSends(tag::Home_BuyTrainer, "");
  EXPECT_EQ(sent(tag::Soldier_Build).size(), 1u);
}

TEST_F(SoldierRecruit, ADeclinedMonthCardLeadsToTheSpeedUpForTheRestOfThePopup) {
  // The client's own scene views make the popup, over the recording stand-in.
  app::services().sceneViews = nullptr;
  app::installBaseServices();
  trainerRow(queueRow(true));
  player(1, 100, 500);
  orderRow(31, 1101, kNow + 600);
  orderRow(32, 1101, kNow + 90);
  // Two queues and two running orders leave none free. The orders end at different times, so the
  // speed-up has to choose between them.
  player(2, 100, 500);
  UISoldierRecruit& r = open();
  r._startTrain(0);
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, UISoldierRecruit::kCardOffer);
  EXPECT_EQ(alerts.shown[0].title, "购买");
  // A copy: the start it runs adds the next prompt to the list.
  const auto decline = alerts.shown[0].cancel;
  decline();
  // The popup remembers the refusal. This is why the start run by the decline, and the one made by
  // hand further down, go to the speed-up and not to the card again.
  EXPECT_TRUE(r.skipBuy());
  ASSERT_EQ(alerts.shown.size(), 2u);
  alerts.shown[1].ok();
  // The order that ends first.
  EXPECT_EQ(sent(tag::Soldier_Accele), std::vector<std::string>{"1002[32]"});
  alerts.shown.clear();
  r._startTrain(0);
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_NE(alerts.shown[0].text, UISoldierRecruit::kCardOffer);
  // Accepting the card opens the month card's page instead.
  UISoldierRecruit& other = open();
  // A popup made anew has not been declined, so it offers the card once more. Its alert is the
  // last in the list, behind the speed-up prompt of the first popup.
  other._startTrain(0);
  alerts.shown.back().ok();
  ASSERT_EQ(soldierviewtest::MadeView::made.size(), 1u);
  EXPECT_EQ(soldierviewtest::MadeView::made[0].name, "activity.uiactivitymain");
  EXPECT_EQ(core::toDisplayText(soldierviewtest::MadeView::made[0].args.at(1)), "card");
}

TEST_F(SoldierRecruit, AMonthCardRaisesTheLimit) {
  // The one queue is busy for 600 seconds, so the request can go out without a prompt just because
  // the card adds room for another order.
  testsupport::PaymentsStandIn::card = true;
  player(1, 0, 500);
  orderRow(31, 1101, kNow + 600);
  UISoldierRecruit& r = open();
  r._startTrain(0);
  EXPECT_TRUE(alerts.shown.empty());
  EXPECT_EQ(sent(tag::Soldier_Build).size(), 1u);
}

TEST_F(SoldierRecruit, NoQueueAndNothingForSaleIsRefused) {
  // No queue, no queue row on sale and no running order: there is nothing to buy and nothing to
  // speed up, which leaves the refusal.
  player(0, 0, 500);
  UISoldierRecruit& r = open();
  r._startTrain(0);
  EXPECT_TRUE(sent(tag::Soldier_Build).empty());
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string(UISoldierRecruit::kQueuesFull), false));
}

TEST_F(SoldierRecruit, ALevelAboveWhatTheBarracksTrainsHidesTheButton) {
  player(1, 0, 500);
  UISoldierRecruit& r = open(2);  // barracks level 2 trains up to level 3
  EXPECT_TRUE(visible(at(r, "btnTrain")));
  // The first popup is left as it is; the changed barracks is checked on one opened afterwards.
  barracks(1);  // soldierBuildLv 1
  UISoldierRecruit& low = open(2);
  EXPECT_FALSE(visible(at(low, "btnTrain")));
  EXPECT_EQ(textOf(at(low, "lbErrDesc")), "兵营升到2级后可训练");
}

}  // namespace
