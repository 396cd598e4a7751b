// The tavern model: its three tables, the free draw and the draw test.

#include "app/models/tavern/tavernmgr.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/registration.hpp"
#include "app/models/hero/logicglobaldef.hpp"
#include "tests/app/models/hero/hero_fixture.hpp"

namespace herotest {
namespace {

namespace g = hero::LogicGlobalDef;
using tavern::TavernMgr;

// In seconds, the unit of the record's times.
constexpr double kDay = 86400;

// Puts a real TavernMgr on top of the hero fixture, with its tables given as text and its records
// written by the helpers below.
class Tavern : public HeroFixture {
 protected:
  void registerMore() override {
    // The real prices: currencies from the player record, coupons from the bag.
    currency::registerCurrencyModels();
    cost::registerCostMgr();
    // The manager gets the fixture's reader, so its tables come from the texts in files and the
    // reads can be counted.
    standIns_.manager(TavernMgr::kKey, [this](app::MyApp& a, const std::string& key) {
      return core::Ref<app::ManagerBase>(new TavernMgr(a, key, {reader()}));
    });
    files["config/tavern/exhibition"] = "{[1] = {411, 412, recommend = 1}}";
    // The rows are out of level order and their keys differ from their tavernLevel, so a lookup
    // that trusts either one gives a wrong row. The row of level 0 carries heroLevel 99 so that it
    // shows up if it is ever taken.
    files["config/tavern/tavernlevel"] =
        "{[1] = {tavernLevel = 5, heroLevel = 5}, [2] = {tavernLevel = 1, heroLevel = 1},"
        " [3] = {tavernLevel = 10, heroLevel = 10}, [4] = {tavernLevel = 0, heroLevel = 99}}";
    files["config/home/tavernpower"] = "{[1] = {defence = 50}, [2] = {defence = 100}}";
  }
  TavernMgr& tavern() { return *app_->manager<TavernMgr>(); }
  // Gives the player count heroes under the keys 1 to count, all of one template, since the cap is
  // about records and not about kinds.
  void owned(int count) {
    std::vector<std::pair<double, Fields>> records;
    for (double i = 1; i <= count; ++i) records.push_back({i, {{"tmplId", Value(411)}, {"level", Value(1)}}});
    putAll("hero", records);
  }
  // Writes the single tavern record; amount is the number of daily draws left.
  void record(double goldFreeTime, double refreshTime, double amount) {
    put("tavern", 1,
        {{"goldFreeTime", Value(goldFreeTime)}, {"refreshTime", Value(refreshTime)}, {"amount", Value(amount)}});
  }
  std::vector<std::string> toastTexts() {
    std::vector<std::string> out;
    for (const auto& [text, good] : toasts.shown) out.push_back(text);
    return out;
  }
};

// The cap is 100 heroes after the draw: 91 + 10 is 101 and fails, 90 + 10 is exactly 100 and
// passes. No tavern record is written, so the gold draw has no price that could fail instead.
TEST_F(Tavern, TheHeroCapCountsEveryOwnedHero) {
  struct Case {
    int owned;
    double amount;
    bool pass;
  };
  for (const Case& c : {Case{100, 1, false}, Case{91, 10, false}, Case{90, 10, true}, Case{99, 1, true}}) {
    // Starts from no heroes, so that the count is c.owned alone.
    data().DeletePlayerDataAll("hero");
    owned(c.owned);
    toasts.shown.clear();
    EXPECT_EQ(tavern().CheckTavern(TavernMgr::kGold, c.amount), c.pass) << c.owned << " + " << c.amount;
    EXPECT_EQ(toastTexts(),
              c.pass ? std::vector<std::string>{} : std::vector<std::string>{"你无法获得那么那么多的英雄了"});
  }
}

TEST_F(Tavern, TheDrawTestPricesEachStyle) {
  // What the player holds: gold, crystal and draw coupons; a price short of
  // its currency opens the lack-of-money view of that code.
  struct Held {
    // The zero defaults let a case name just what the player holds.
    double gold = 0, crystal = 0, coupons = 0;
  };
  struct Case {
    const char* what;
    int style;
    double amount;
    bool record;
    double goldFreeTime, refreshTime, left;
    Held held;
    bool pass;
    // Empty for a pass and also for the refusal with no daily draws left, which opens no view.
    std::optional<double> lackOf;  // the currency whose lack is shown
  };
  // Has to agree with the fixture's clock, because the cases at goldFreeTime and one second after
  // it turn on a single second.
  const double now_ = 1773144000;
  const Case cases[] = {
      {"normal ten: ten prices in crystal", 1, 10, false, 0, 0, 0, {.crystal = 1000}, true, {}},
      {"normal ten, a crystal short", 1, 10, false, 0, 0, 0, {.crystal = 999}, false, 6},
      {"daily, none left today", 2, 1, true, 0, now_ - 60, 0, {.crystal = 50}, false, {}},
      {"daily, none left yesterday: renewed", 2, 1, true, 0, now_ - kDay, 0, {.crystal = 50}, true, {}},
      {"daily renewed, a crystal short", 2, 1, true, 0, now_ - kDay, 0, {.crystal = 49}, false, 6},
      {"daily without record: price only", 2, 1, false, 0, 0, 0, {}, false, 6},
      {"gold single at goldFreeTime: still paid", 3, 1, true, now_, 0, 0, {}, false, 1},
      {"gold single a second after: free", 3, 1, true, now_ - 1, 0, 0, {}, true, {}},
      {"gold single with a coupon: the coupon, no gold", 3, 1, true, now_ + 60, 0, 0, {.coupons = 1}, true, {}},
      {"gold single without a coupon: gold", 3, 1, true, now_ + 60, 0, 0, {.gold = g::TavernVVIPPay}, true, {}},
      {"gold ten with 9 coupons: all in gold",
       3,
       10,
       true,
       0,
       0,
       0,
       {.gold = g::TavernVVIPCrazyPay, .coupons = 9},
       true,
       {}},
      {"gold ten, a gold short: coupons never help",
       3,
       10,
       true,
       0,
       0,
       0,
       {.gold = g::TavernVVIPCrazyPay - 1, .coupons = 9},
       false,
       1},
      {"gold ten with ten coupons", 3, 10, true, 0, 0, 0, {.coupons = 10}, true, {}},
      {"gold without record: no price", 3, 10, false, 0, 0, 0, {}, true, {}},
      {"gold of another amount: no price", 3, 5, true, 0, 0, 0, {}, true, {}},
      {"another style: no price", 7, 1, true, 0, 0, 0, {}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases without a record or coupons write nothing, so what the case before left has to go
    // first. The player record needs no delete, as it is written for every case, zeros included.
    data().DeletePlayerDataAll("tavern");
    data().DeletePlayerDataAll("item");
    if (c.record) record(c.goldFreeTime, c.refreshTime, c.left);
    put("player", 1, {{"gold", Value(c.held.gold)}, {"crystal", Value(c.held.crystal)}});
    if (c.held.coupons > 0) put("item", 1, {{"tmplId", Value(g::TavernVIPCoupon)}, {"stack", Value(c.held.coupons)}});
    views.opened.clear();
    toasts.shown.clear();
    EXPECT_EQ(tavern().CheckTavern(c.style, c.amount), c.pass);
    // A missing price is told by exactly one view whose one argument is the currency code, 6 for
    // crystal and 1 for gold.
    if (c.lackOf) {
      ASSERT_EQ(views.opened.size(), 1u);
      EXPECT_EQ(views.opened[0].name, cost::CostMgr::kLackOfMoneyView);
      ASSERT_EQ(views.opened[0].args.size(), 1u);
      EXPECT_EQ(views.opened[0].args[0].numberOr(0), *c.lackOf);
    } else {
      EXPECT_TRUE(views.opened.empty());
    }
  }
  EXPECT_EQ(toastTexts(), std::vector<std::string>{}) << "the last case toasts nothing";
}

// The same state as the case with none left today in the table above, which clears the toasts
// between cases and so does not see this text.
TEST_F(Tavern, NoDrawsLeftIsToldByToast) {
  record(0, now - 60, 0);
  EXPECT_FALSE(tavern().CheckTavern(TavernMgr::kDaily, 1));
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"剩余次数不足"});
}

// At goldFreeTime itself the draw is not yet free, one second later it is. This is the same edge
// at which CheckTavern stops asking a price for a gold single.
TEST_F(Tavern, TheFreeDrawIsReadyStrictlyAfterItsTime) {
  EXPECT_FALSE(tavern().HaveFreeTimes()) << "no record";
  record(now, 0, 0);
  EXPECT_FALSE(tavern().HaveFreeTimes());
  record(now - 1, 0, 0);
  EXPECT_TRUE(tavern().HaveFreeTimes());
}

TEST_F(Tavern, RowsAreFoundByKeyOrByTheLevelTheyStartAt) {
  // The row with the highest tavernLevel not above the level wins: 7 takes the row of 5, and 99
  // the row of 10. Level 1 gives heroLevel 1, although the row under key 1 starts at 5.
  for (const auto& [level, heroLevel] : {std::pair{7.0, 5.0}, {10.0, 10.0}, {1.0, 1.0}, {99.0, 10.0}})
    EXPECT_EQ(numberOf(tavern().GetTavernLvTmpl(level), "heroLevel"), heroLevel) << level;
  EXPECT_TRUE(tavern().GetTavernLvTmpl(0).isNil()) << "a row of level 0 is never taken";
  EXPECT_EQ(tavern().GetHeroLv(7), 5);
  EXPECT_EQ(tavern().GetHeroLv(0), 1) << "no row: level 1";
  // These two tables go by key alone: a key without a row gives nil, not the nearest row below.
  EXPECT_EQ(numberOf(tavern().GetTavernPowerTmpl(2), "defence"), 100);
  EXPECT_TRUE(tavern().GetTavernPowerTmpl(3).isNil());
  EXPECT_EQ(numberOf(tavern().GetExhibitionTmpl(1), "recommend"), 1);
  EXPECT_TRUE(tavern().GetExhibitionTmpl(2).isNil());
  // One more lookup after all those above, so the count below covers repeated calls for found and
  // missing levels alike.
  tavern().GetTavernLvTmpl(1);
  EXPECT_EQ(reads["config/tavern/tavernlevel"], 1) << "read once";
}

}  // namespace
}  // namespace herotest
