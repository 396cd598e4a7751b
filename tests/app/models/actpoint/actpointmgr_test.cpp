/*
 * Checks pools of points that refill with time up to a cap, the tiers for buying more within one
 * server day, and a purchase from dialog to request. A test sets balances and a pool's record
 * (count bought and freshTime), calls ActPointMgr, then reads the returned value, the toasts,
 * alerts and views, and the trace of messages sent. A purchase takes two steps: BuyActPoint at
 * most opens the dialog, and the callback among the dialog's arguments sends the request. The
 * clock, the month card flag and the reported data are shared static state, so the fixture resets
 * them for each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/actpoint/actpointmgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/models/currency/economy_fixture.hpp"
#include "tests/support/payments_stand_in.hpp"
#include "tests/support/session_stand_in.hpp"

namespace {

using actpoint::ActPointMgr;
using economytest::kNoon;

constexpr int kGold = currency::CURRENCY_TYPE::RMB;
constexpr int kCrystal = currency::CURRENCY_TYPE::Crystal;
constexpr int kActionPt = currency::CURRENCY_TYPE::ActionPt;
constexpr int kToken = currency::CURRENCY_TYPE::Token;

using LoginStandIn = testsupport::ReportsStandIn;

// The pools on the server clock, injected through Base_TimeSync on a
// connection without sockets (the device clock until then).
class ActPointTest : public economytest::EconomyFixture {
 protected:
  void TearDown() override {
    EconomyFixture::TearDown();
    app::SyncTimer::resetState();
  }
  void registerMore() override {
    app::SyncTimer::resetState();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    cost::registerCostMgr();
    actpoint::registerActPointMgr();
    testsupport::PaymentsStandIn::card = false;
    LoginStandIn::gameData.clear();
    standIns_.service<app::Payments>(payments_).service<app::Session>(session_);
  }
  // The server clock now reads time, with the zone's offset in seconds.
  void clockAt(std::int64_t time, std::int64_t zone = 0) {
    // Clears an earlier clock, so a test may set the time again. The message is read in the order
    // it is written: time, then zone.
    app::SyncTimer::resetState();
    app::SyncTimer::Install();
    app::SyncTimer::Init();
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::Base_TimeSync);
    m->WriteLLong(time);
    m->WriteLLong(zone);
    wire.serverSends(m);
  }
  ActPointMgr& pools() { return *app_->manager<ActPointMgr>(); }
  // The premium currency held, next to one other balance.
  void balances(double gold, int code = kGold, double value = 0) {
    std::vector<core::Value> values(13, core::Value(0));
    values[static_cast<std::size_t>(code - 1)] = core::Value(value);
    // Written last, so the gold stays when code names the first slot too. A balance sits at index
    // code - 1, so codes must be 1 to 13.
    values[0] = core::Value(gold);
    sync("player", {{1, std::move(values)}});
  }
  // Sends of ActPint_Buy so far.
  long buysSent() const {
    // The bracket ends the tag's digits, so "sent 700[" does not count a message 7001.
    const std::string sent = "sent " + std::to_string(native::MSG_TAG::ActPint_Buy) + "[";
    return std::count_if(wire.trace.begin(), wire.trace.end(),
                         [&](const std::string& t) { return t.starts_with(sent); });
  }
  // Confirms the purchase dialog opened last.
  void confirmDialog() {
    // The dialog stays in the opened list, so a test may confirm it twice. A failed ASSERT leaves
    // only this helper, not the calling test.
    ASSERT_FALSE(views.opened.empty());
    ASSERT_EQ(views.opened.back().name, ActPointMgr::kBuyView);
    ASSERT_EQ(views.opened.back().args.size(), 4u);
    views.opened.back().args[3].asCallable().invoke();
  }

  testsupport::Wire wire;

 private:
  LoginStandIn session_;
  testsupport::PaymentsStandIn payments_;
  // Declared after the two services, so it is destroyed before them.
  testsupport::StandIns standIns_;
};

TEST_F(ActPointTest, ShippedTablesLoadWithoutErrors) {
  EXPECT_EQ(pools().tables().recover.size(), 3u);
  // Rows 10 to 15 share one key: the last stays.
  EXPECT_EQ(pools().tables().buy.size(), 5u + 5u + 8u);
  // Tiers are keyed by currency and count already bought, so {kToken, 4} prices the fifth token
  // purchase of a day.
  EXPECT_EQ(pools().tables().buy.at({kToken, 4}).costValue, 120);
  EXPECT_TRUE(pools().tables().errors.empty());
}

struct PoolCase {
  const char* what;
  int code;
  double stored;
  bool record;
  double secondsAgo;  // freshTime this long before now (negative: ahead)
  double shown;
};

// Only whole periods since freshTime add points, up to the cap. Action points gain 1 every 360
// seconds, so 3600 seconds turn 100 into 110 and 295 into 300, while 359 add nothing. A stored
// value above the cap is not cut down, and a freshTime ahead of now takes no points away. Without
// a record a refilling pool is full, whatever the balance says.
TEST_F(ActPointTest, PoolValues) {
  // clang-format off
  const PoolCase cases[] = {
      {"no record: action points full",  kActionPt, 12,   false, 0,      300},
      {"no record: tokens full",         kToken,    0,    false, 0,      30},
      {"no record: crystal as stored",   kCrystal,  1234, false, 0,      1234},
      {"ten periods",                    kActionPt, 100,  true,  3600,   110},
      {"up to the cap",                  kActionPt, 295,  true,  3600,   300},
      {"above the cap stays",            kActionPt, 350,  true,  360000, 350},
      {"part of a period adds nothing",  kActionPt, 100,  true,  359,    100},
      {"freshTime ahead: as stored",     kActionPt, 100,  true,  -3600,  100},
      {"tokens after 2.5 hours",         kToken,    0,    true,  9000,   2},
      {"crystal never refills",          kCrystal,  7,    true,  360000, 7},
  };
  // clang-format on
  for (const PoolCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the record of the case before, which a case without one would otherwise still find.
    data().DeletePlayerDataAll("actPoint");
    balances(0, c.code, c.stored);
    if (c.record) pool(c.code, 0, static_cast<double>(kNoon) - c.secondsAgo);
    EXPECT_EQ(pools().GetCurrentActPoint(c.code), c.shown);
  }
  EXPECT_EQ(pools().GetCurrentActPoint(currency::CURRENCY_TYPE::Coin), std::nullopt) << "no recovery row";
}

// The cost checks below this model read the pools through the service.
TEST_F(ActPointTest, TheCostChecksReadThePoolsThroughTheService) {
  balances(0, kActionPt, 100);
  pool(kActionPt, 0, static_cast<double>(kNoon) - 3600);
  ASSERT_NE(app::actionPoints(), nullptr);
  EXPECT_EQ(app::actionPoints()->currentActPoint(kActionPt), std::optional<double>(110));
  EXPECT_EQ(app::actionPoints()->currentActPoint(currency::CURRENCY_TYPE::Coin), std::nullopt);
  auto& costs = *app_->manager<cost::CostMgr>();
  // Only 100 is stored; ten periods make it 110, so 110 passes and 111 fails. Reading the bare
  // balance would refuse both.
  EXPECT_TRUE(costs.CheckCost(cost::CostType::Currency, kActionPt, 110).first);
  EXPECT_FALSE(costs.CheckCost(cost::CostType::Currency, kActionPt, 111).first);
}

// A period of 0 cannot be divided by, and a negative one would take points away; both leave the
// stored 100 as it is.
TEST(PoolValue, APeriodOfZeroOrLessAddsNothing) {
  for (double period : {0.0, -360.0}) {
    const actpoint::RecoverTmpl row{kActionPt, period, 1, 300, {}};
    EXPECT_EQ(actpoint::poolValue(row, 100, 3600), 100) << period;
  }
}

// The server zone's midnight decides, not UTC and not a span of 24 hours: both freshTimes lie at
// most two minutes before now and on the same UTC day, yet the 3 purchases count only for the one
// after midnight. The tier follows the count, so yesterday's record leads back to the first tier.
TEST_F(ActPointTest, TodaysCountFollowsTheServerZonesDay) {
  // 2026-03-10 00:01 in a zone 8 hours ahead of UTC (still the 9th in UTC).
  constexpr std::int64_t kZone = 8 * 3600;
  clockAt(1773072060, kZone);
  // clang-format off
  const struct { const char* what; double freshTime; int count; } cases[] = {
      {"23:59 yesterday", 1773071940, 0},
      {"00:00:30 today",  1773072030, 3},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pool(kActionPt, 3, c.freshTime);
    const ActPointMgr::Today today = pools().GetCurrentActPointBuyTmpl(kActionPt);
    EXPECT_EQ(today.count, c.count);
    ASSERT_NE(today.tier, nullptr);
    EXPECT_EQ(today.tier->buyAmt, c.count);
  }
}

TEST_F(ActPointTest, TiersByCount) {
  EXPECT_EQ(pools().GetCurrentActPointBuyTmpl(kToken).count, 0) << "no record";
  EXPECT_EQ(pools().GetCurrentActPointBuyTmpl(kToken).tier->costValue, 25);
  pool(kToken, 4, kNoon);
  EXPECT_EQ(pools().GetCurrentActPointBuyTmpl(kToken).tier->costValue, 120) << "the fifth token purchase";
  pool(kToken, 5, kNoon);
  // Past the last tier the pointer is null while the count is still given, so a caller must check
  // tier before using it.
  EXPECT_EQ(pools().GetCurrentActPointBuyTmpl(kToken).tier, nullptr);
  EXPECT_EQ(pools().GetCurrentActPointBuyTmpl(kToken).count, 5);
  pool(kCrystal, 8, kNoon);
  EXPECT_EQ(pools().GetCurrentActPointBuyTmpl(kCrystal).tier, nullptr) << "the ninth crystal purchase";
  EXPECT_EQ(pools().GetCurrentActPointBuyTmpl(currency::CURRENCY_TYPE::Coin).count, std::nullopt) << "no tiers";
  // Bad pushes: a count no tier has, a time without a date (a new day).
  pool(kActionPt, 2.5, kNoon);
  EXPECT_EQ(pools().GetCurrentActPointBuyTmpl(kActionPt).tier, nullptr);
  pool(kActionPt, 3, 1e300);
  EXPECT_EQ(pools().GetCurrentActPointBuyTmpl(kActionPt).count, 0);
}

// Five purchases use up the token tiers 0 to 4, so the refusal comes before any dialog or request.
TEST_F(ActPointTest, NoTierLeftIsRefused) {
  pool(kToken, 5, kNoon);
  pools().BuyActPoint(kToken);
  const std::vector<std::pair<std::string, bool>> refused = {{"购买次数不足", false}};
  EXPECT_EQ(toasts.shown, refused);
  EXPECT_TRUE(views.opened.empty());
  EXPECT_EQ(buysSent(), 0);
}

TEST_F(ActPointTest, AMonthCardTierWithoutACardOffersTheCard) {
  // One purchase made leads to the second tier, which needs the card. The first does not: the
  // purchase tests below get their dialog without one.
  pool(kActionPt, 1, kNoon);
  pools().BuyActPoint(kActionPt);
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_TRUE(alerts.shown[0].confirm);
  EXPECT_EQ(alerts.shown[0].text, "购买次数不足，购买月卡可以额外获得购买次数，你是否需要购买月卡？");
  EXPECT_EQ(alerts.shown[0].title, "购买");
  EXPECT_TRUE(views.opened.empty()) << "no purchase dialog";
  alerts.shown[0].ok();
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "activity.uiactivitymain");
  EXPECT_EQ(views.opened[0].args.at(0).asText(), "card");
  EXPECT_EQ(buysSent(), 0);
}

TEST_F(ActPointTest, WithACardTheDialogShowsTheTier) {
  testsupport::PaymentsStandIn::card = true;
  pool(kActionPt, 1, kNoon);
  pools().BuyActPoint(kActionPt);
  EXPECT_TRUE(alerts.shown.empty());
  ASSERT_EQ(views.opened.size(), 1u);
  const auto& args = views.opened[0].args;
  ASSERT_EQ(args.size(), 4u);
  // The dialog takes lists counted from 1: the gain, then the price, followed by the count bought
  // today and the callback that confirmDialog calls. The gain keeps its number in amount, the
  // price in value.
  const core::Table& drop = args[0].asTable().get(core::Value(1)).asTable();
  EXPECT_EQ(drop.get("type").asNumber(), 1);
  EXPECT_EQ(drop.get("param").asNumber(), kActionPt);
  EXPECT_EQ(drop.get("amount").asNumber(), 100);
  const core::Table& price = args[1].asTable().get(core::Value(1)).asTable();
  EXPECT_EQ(price.get("type").asNumber(), 1);
  EXPECT_EQ(price.get("param").asNumber(), kGold);
  EXPECT_EQ(price.get("value").asNumber(), 90);
  EXPECT_EQ(args[2].asNumber(), 1) << "bought today";
}

TEST_F(ActPointTest, AConfirmedPurchaseSendsAndReports) {
  balances(200);
  pools().BuyActPoint(kActionPt);
  confirmDialog();
  EXPECT_EQ(buysSent(), 1);
  EXPECT_NE(std::find(wire.trace.begin(), wire.trace.end(), "sent 700[8]"), wire.trace.end());
  EXPECT_TRUE(app::MessageDelegate::isWaiting(native::MSG_TAG::ActPint_Buy));
  EXPECT_EQ(LoginStandIn::gameData, std::vector<std::string>{"6,60,,1,60"});
}

TEST_F(ActPointTest, ShortPremiumCurrencyOpensThePopupAndSendsNothing) {
  // One less than the first tier's cost of 60. The dialog still opens, so the balance is checked
  // on confirming, and the popup is the second view.
  balances(59);
  pools().BuyActPoint(kActionPt);
  confirmDialog();
  ASSERT_EQ(views.opened.size(), 2u);
  EXPECT_EQ(views.opened[1].name, "base.view.uialertlackofmoney");
  EXPECT_EQ(views.opened[1].args.at(0).asNumber(), kGold);
  EXPECT_EQ(buysSent(), 0);
  EXPECT_TRUE(LoginStandIn::gameData.empty());
}

TEST_F(ActPointTest, ARequestTheDelegateDropsIsNotReported) {
  balances(500);
  app::MessageDelegate::LockSendMsg("login");
  pools().BuyActPoint(kActionPt);
  confirmDialog();
  // The lock stops the send, not the dialog. The report has to depend on the send's result, or it
  // would name a purchase that never went out.
  EXPECT_EQ(buysSent(), 0);
  EXPECT_TRUE(LoginStandIn::gameData.empty()) << "locked";
  app::MessageDelegate::UnLockSendMsg("login");
  // The first goes out; the second finds it still awaited.
  pools().BuyActPoint(kActionPt);
  confirmDialog();
  confirmDialog();
  EXPECT_EQ(buysSent(), 1);
  EXPECT_EQ(LoginStandIn::gameData.size(), 1u);
  testsupport::clearLog();
}

TEST_F(ActPointTest, TheCostOfAPoolIsItsRefilledValue) {
  balances(0, kActionPt, 10);
  // Fifty periods of 360 seconds add 50 to the stored 10. CheckCost gives back the 60 held, and a
  // cost of 20 fits into it three times; the bare 10 would not pay once.
  pool(kActionPt, 0, static_cast<double>(kNoon) - 50 * 360);
  auto costs = app_->manager<cost::CostMgr>();
  EXPECT_EQ(costs->CheckCost(1, kActionPt, 40, false), std::make_pair(true, 60.0));
  EXPECT_EQ(costs->GetCanCostAmount(1, kActionPt, 20), 3);
}

TEST_F(ActPointTest, DataReachesThePoolsByName) {
  // freshTime is now and no balance was set, so the pool holds 0; without this record it would be
  // full at 30.
  pool(kToken, 4, kNoon);
  EXPECT_EQ(pools().invoke("GetCurrentActPoint", kToken).asNumber(), 0);
  EXPECT_TRUE(pools().invoke("GetCurrentActPoint", 2).isNil());
  // Called by name, the result arrives as a list with the tier's table at 1 and the count at 2,
  // and a missing value, as in the call above, is nil.
  const core::Value today = pools().invoke("GetCurrentActPointBuyTmpl", kToken);
  EXPECT_EQ(today.asTable().get(core::Value(1)).asTable().get("costValue").asNumber(), 120);
  EXPECT_EQ(today.asTable().get(core::Value(2)).asNumber(), 4);
  EXPECT_EQ(pools().invoke("GetRecoverTmpl", kToken).asTable().get("maxPoint").asNumber(), 30);
}

}  // namespace
