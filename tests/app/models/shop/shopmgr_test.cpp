// The shop tables and rules: type rows and their hours, the show list,
// templates read once (a missing one each time, logged), goods and refresh
// prices, sold-out goods and the renewal instants.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "app/controls/common/app_host.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "core/table.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using core::Value;
using shop::ShopManager;

// 2026-03-10 00:00:00 UTC, the server clock in UTC.
constexpr double kDay = 1773100800;

// Builds a record from only the fields named, so rec({}) stands for a shop record that has no
// refreshTime at all.
Value rec(std::initializer_list<std::pair<const char*, Value>> fields) {
  auto t = core::Table::make();
  for (const auto& [k, v] : fields) t->set(k, v);
  return Value(t);
}

class Shops : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    app::SyncTimer::resetState();
    // Shop types are numbered by position from 1, so type 2 has the hours 0 and 12, type 4 has
    // hour 5 and type 5 has -1. The show lists are keyed by level, with 0 written out as a key.
    // Tests may replace or erase an entry before their first call, as the reader looks names up
    // here when it is asked.
    files = {
        {"config/shoptype/shop",
         "{{refreshHour = 0, refreshCost = 20, refreshCostGrow = 10}, {refreshHour = {0, 12}, refreshCost = 1, "
         "refreshCostGrow = 1}, {refreshHour = 21, refreshCost = 1, refreshCostGrow = 1}, {refreshHour = 5, "
         "refreshCost = 1, refreshCostGrow = 1}, {refreshHour = -1, refreshCost = 1, refreshCostGrow = 1}}"},
        {"config/barrack/barrackshow",
         "{[0] = {{tmplId = 1, power = 1, sort = 1}, {tmplId = 2, power = 2, sort = 2}},"
         " [10] = {{tmplId = 3, power = 1, sort = 2}, {tmplId = 4, power = 3, sort = 1}, {tmplId = 5, sort = 2}}}"},
        {"config/shopitem/7",
         "{id = 7, dropType = 23, dropParam = 201, dropAmount = 10, cost = {{cyType = 1, "
         "cyValue = 100, valueGrow = 20}}}"}};
    // The factory and the reader both hold the fixture's this pointer, so files and reads must
    // live as long as the manager can still read. TearDown drops the app while they exist.
    standIns_.manager(ShopManager::kKey, [this](app::MyApp& a, const std::string& key) {
      ShopManager::Options o;
      o.reader = [this](std::string_view name) -> std::optional<std::string> {
        // Counted before the lookup, so a request for a missing file counts as a read too; the
        // test of repeated reads depends on it.
        ++reads[std::string(name)];
        auto it = files.find(std::string(name));
        if (it == files.end()) return std::nullopt;
        return it->second;
      };
      return core::Ref<app::ManagerBase>(new ShopManager(a, key, std::move(o)));
    });
    app_ = app::MyApp::create();
  }
  void TearDown() override {
    testsupport::dropApp(app_);
    app::SyncTimer::resetState();
  }
  ShopManager& shops() { return *app_->manager<ShopManager>(); }

  std::map<std::string, std::string> files;
  std::map<std::string, int> reads;
  core::Ref<app::MyApp> app_;

 private:
  testsupport::StandIns standIns_;
};

TEST_F(Shops, RefreshHoursAsNumbersListsAndUnknown) {
  struct Case {
    double type;
    std::vector<double> all;
  };
  // A single number and a list both come out as a list of hours. Type 5, whose hour is -1, and
  // type 9, which has no row, both give an empty one.
  for (const Case& c : {Case{1, {0}}, Case{2, {0, 12}}, Case{3, {21}}, Case{5, {}}, Case{9, {}}})
    EXPECT_EQ(shops().GetShopTypeRefreshTimeAll(c.type), c.all) << c.type;
  // The raw field still holds -1, so only the list form drops it; the default of 0 would expose a
  // missing value.
  EXPECT_EQ(shops().GetShopTypeRefreshTime(5).numberOr(0), -1);
  EXPECT_TRUE(shops().GetShopTmpl(9).isNil());
}

TEST_F(Shops, TheShowListTakesTheGreatestLevelKeyNotAboveTheLevel) {
  struct Case {
    double level, sort;
    std::vector<double> tmpls, keyids;
  };
  // Level 9 still uses key 0, while 10 and 50 use key 10. Sort 0 takes every entry in file order,
  // and another sort filters by the sort field. The keyid is the place in the unfiltered list: at
  // level 50 with sort 2, templates 3 and 5 keep 1 and 3, not 1 and 2.
  const Case cases[] = {{1, 0, {1, 2}, {1, 2}},
                        {9, 2, {2}, {2}},
                        {10, 0, {3, 4, 5}, {1, 2, 3}},
                        {50, 2, {3, 5}, {1, 3}},
                        {50, 7, {}, {}}};
  for (const Case& c : cases) {
    std::vector<double> tmpls, keyids;
    for (const Value& e : shops().GetShowDropAry(c.level, c.sort)) {
      tmpls.push_back(e.asTable().get("tmplId").numberOr(0));
      keyids.push_back(e.asTable().get("keyid").numberOr(0));
    }
    EXPECT_EQ(tmpls, c.tmpls) << c.level << "/" << c.sort;
    EXPECT_EQ(keyids, c.keyids) << c.level << "/" << c.sort;
  }
}

TEST_F(Shops, ALevelBelowEveryKeyWithoutKeyZeroGivesNothing) {
  // With 10 as the lowest key, level 1 has no key to fall back on, unlike in the fixture's file,
  // where key 0 catches it.
  files["config/barrack/barrackshow"] = "{[10] = {{tmplId = 3, power = 1, sort = 1}}}";
  EXPECT_TRUE(shops().GetShowDropAry(1, 0).empty());
}

TEST_F(Shops, AMissingShowListIsLoggedAndLeavesTheListsEmpty) {
  files.erase("config/barrack/barrackshow");
  EXPECT_TRUE(shops().GetShowDropAry(1, 0).empty());
  EXPECT_EQ(testsupport::takeErrors(), (std::vector<std::string>{"config/barrack/barrackshow item tmpl no exist"}));
}

TEST_F(Shops, TemplatesAreReadOnceAndAMissingOneEachTimeWithItsLog) {
  EXPECT_EQ(shops().GetShopItemTmplate(7).asTable().get("dropParam").numberOr(0), 201);
  shops().GetShopItemTmplate(7);
  EXPECT_EQ(reads["config/shopitem/7"], 1);
  EXPECT_TRUE(shops().GetShopItemTmplate(8).isNil());
  EXPECT_TRUE(shops().GetShopItemTmplate(8).isNil());
  EXPECT_EQ(reads["config/shopitem/8"], 2);
  // Matching lines are counted, not compared whole, so other information lines in the log do not
  // matter.
  int logged = 0;
  for (const std::string& line : testsupport::infoLines())
    logged += line.find("can't find shopitem tmpl 8") != std::string::npos;
  EXPECT_EQ(logged, 2);
}

TEST_F(Shops, GoodsPricesRiseWithEachPurchaseAndLimitsSellOut) {
  const Value cost = rec({{"cyValue", Value(100)}, {"valueGrow", Value(20)}});
  // Two earlier purchases raise the price to 100 + 2 * 20 = 140. Buying three at once goes on
  // rising within the order: 140 + 160 + 180 = 480.
  EXPECT_EQ(ShopManager::goodsPrice(cost, 2), 140);
  EXPECT_EQ(ShopManager::goodsPrice(cost, 2, 3), 480);
  // The first argument is the limit and the second the number bought. A limit of 0 means no limit,
  // and goods are sold out as soon as the number reaches the limit.
  EXPECT_FALSE(ShopManager::soldOut(0, 99));
  EXPECT_TRUE(ShopManager::soldOut(3, 3));
  EXPECT_FALSE(ShopManager::soldOut(3, 2));
}

TEST_F(Shops, TheRefreshPriceCountsOnlyTodaysRefreshes) {
  const double now = kDay + 10 * 3600;
  struct Case {
    const char* what;
    double timeRefresh, amount, price;
  };
  // Type 1 costs 20 and grows by 10, so two refreshes at 01:00 today give 20 + 2 * 10 = 40. The
  // five made at 23:00 the day before no longer count, nor does an amount whose time is 0, so both
  // give the base 20.
  for (const Case& c :
       {Case{"yesterday", kDay - 3600, 5, 20}, Case{"twice today", kDay + 3600, 2, 40}, Case{"never", 0, 3, 20}})
    EXPECT_EQ(shops().refreshPrice(1, rec({{"timeRefresh", Value(c.timeRefresh)}, {"amount", Value(c.amount)}}), now),
              c.price)
        << c.what;
}

TEST_F(Shops, RenewalInstants) {
  const Value shop = rec({{"refreshTime", Value(kDay)}});
  // The renewal is strictly later than the last refresh: type 1 renews at hour 0 and was refreshed
  // exactly then, so the next one is a whole day on. Type 4 renews at 05:00, which is 18000
  // seconds into the same day.
  EXPECT_EQ(shops().renewalTime(1, shop), kDay + 86400);
  EXPECT_EQ(shops().renewalTime(4, shop), kDay + 18000);
  EXPECT_EQ(shops().renewalTime(5, shop), std::nullopt);
  EXPECT_EQ(shops().renewalTime(1, rec({})), std::nullopt);
  // Type 2 renews at 00:00 and 12:00. At 13:00 both hours have passed, so the next is midnight; at
  // 01:00 it is noon of the same day.
  EXPECT_EQ(shops().nextDailyRenewal(2, kDay + 13 * 3600), kDay + 86400);
  EXPECT_EQ(shops().nextDailyRenewal(2, kDay + 3600), kDay + 12 * 3600);
}

TEST(ShippedShops, TheShippedShowListHasItsThirtyThreeEntries) {
  testsupport::resetAppSingletons();
  engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
  // Registered without the fixture's reader, so the tables come from the game's own files and a
  // change to them can fail this test.
  app::registerManager<ShopManager>(ShopManager::kKey);
  core::Ref<app::MyApp> app = app::MyApp::create();
  ShopManager& shops = *app->manager<ShopManager>();
  EXPECT_EQ(shops.GetShowDropAry(1, 0).size(), 33u);
  EXPECT_TRUE(shops.GetShowDropAry(1, 2).empty());
  // The default of -9 tells a missing hour from the real hour 0.
  EXPECT_EQ(shops.GetShopTypeRefreshTime(1).numberOr(-9), 0);
  testsupport::dropApp(app);
}

}  // namespace
