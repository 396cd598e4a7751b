// The rules of the ranking, the country shop and the war exchange: the
// countries by force, the shop's dot and hidden refresh area, the
// exchange's cooldown, tiers, progress and dot, and the specialties fiefs
// open.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/models/cost/registration.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/models/nation/warshoprules.hpp"
#include "app/models/shop/registration.hpp"
#include "tests/app/models/nation/nation_fixture.hpp"

namespace nationtest {
namespace {

using nation::WarShopOptions;

// Adds the cost, item, drop and shop models to the nation fixture, and helpers for price tiers and
// the player's honour.
class WarShopRules : public NationFixture {
 protected:
  void registerMore(testsupport::StandIns&) override {
    cost::registerCostModels();
    item::registerItemModels();
    drop::registerDropModels();
    shop::registerShopModels();
  }
  // Keys are the day's purchase counts from which a tier applies, values the price rates. The
  // other options keep their defaults.
  static WarShopOptions tiers(std::map<double, double> t) {
    WarShopOptions o;
    o.WarShop_SellExpensive = std::move(t);
    return o;
  }
  void honor(double amount) {
    push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"warGuide", Value(3)}, {"honor", Value(amount)}}}});
  }
};

// The tier is the last one whose count is not above the purchases, and position numbers the tiers
// from 1. With tiers at 0, 10 and 20, 15 purchases give the second at 1.2, and 20 already give the
// third. Fewer purchases than the first count still use the first tier; without tiers the rate is
// 1 and the position 0.
TEST_F(WarShopRules, TheTierOfTheDaysPurchases) {
  struct Case {
    const char* what;
    std::map<double, double> tiers;
    double purchases;
    double rate;
    int position;
  };
  const std::vector<Case> cases = {
      {"15 between 10 and 20", {{0, 1}, {10, 1.2}, {20, 1.5}}, 15, 1.2, 2},
      {"exactly the next count", {{0, 1}, {10, 1.2}, {20, 1.5}}, 20, 1.5, 3},
      {"one below the next count", {{0, 1}, {10, 1.2}, {20, 1.5}}, 9, 1, 1},
      {"the first applies below its own count", {{5, 1}, {10, 1.2}}, 0, 1, 1},
      {"beyond the last count", {{5, 1}, {10, 1.2}}, 99, 1.2, 2},
      {"given out of order", {{20, 1.5}, {0, 1}, {10, 1.2}}, 12, 1.2, 2},
      {"no tiers", {}, 3, 1, 0},
  };
  for (const Case& c : cases) {
    const nation::PriceTier t = nation::priceTier(tiers(c.tiers), c.purchases);
    EXPECT_DOUBLE_EQ(t.rate, c.rate) << c.what;
    EXPECT_EQ(t.position, c.position) << c.what;
  }
}

// Takes the position priceTier returns. Both the 0 of an empty tier list and a position past the
// fifth text give an empty string.
TEST_F(WarShopRules, StockTextsByPositionAndNoneBeyondThem) {
  EXPECT_EQ(nation::stockText(1), "库存充盈");
  EXPECT_EQ(nation::stockText(2), "出售过半");
  EXPECT_EQ(nation::stockText(5), "弹尽粮绝");
  EXPECT_EQ(nation::stockText(6), "") << "a sixth tier has no text";
  EXPECT_EQ(nation::stockText(0), "");
}

// The price is the remaining time divided by the clearing rate, rounded up: 3601 / 60 is just over
// 60 and costs 61. A cooldown that is over costs 0. The limit is exceeded only above it, so 600 of
// 600 is not limited and 601 is.
TEST_F(WarShopRules, TheCooldownsPriceAndLimit) {
  struct Case {
    const char* what;
    // clearCost is the number of seconds one gold clears, not a price per second.
    double clearCost, limit, remaining;
    double price;
    bool limited;
  };
  const std::vector<Case> cases = {
      {"an hour and a second at 60 s a gold", 60, 600, 3601, 61, true}, {"exactly the limit", 60, 600, 600, 10, false},
      {"one second above the limit", 60, 600, 601, 11, true},           {"over", 60, 600, -30, 0, false},
      {"a clearing rate of 0 divides nothing", 0, 600, 3600, 0, true},
  };
  for (const Case& c : cases) {
    WarShopOptions o;
    o.WarShop_ClearCdCost = c.clearCost;
    o.WarShop_CdTimeLimit = c.limit;
    const nation::Cooldown cd = nation::cooldownAt(o, kNoon + c.remaining, kNoon);
    EXPECT_DOUBLE_EQ(cd.clearPrice, c.price) << c.what;
    EXPECT_EQ(cd.limited, c.limited) << c.what;
  }
}

// The stored count is worth something only if its time lies on the same calendar day as now;
// otherwise the day starts from 0.
TEST_F(WarShopRules, PurchasesCountOnlyOnTheirOwnDay) {
  const double midnight = kNoon - 12 * 3600;
  EXPECT_EQ(nation::purchasesToday(30, kNoon - 60, kNoon), 30);
  // Midnight belongs to the day it begins, and the second before it to the previous one.
  EXPECT_EQ(nation::purchasesToday(30, midnight, kNoon), 30);
  EXPECT_EQ(nation::purchasesToday(30, midnight - 1, kNoon), 0) << "the previous day";
  // Month and day agree here, so the year has to be part of the comparison.
  EXPECT_EQ(nation::purchasesToday(30, kNoon - 365 * 86400, kNoon), 0) << "the same day a year before";
  EXPECT_EQ(nation::purchasesToday(30, 0, kNoon), 0);
}

TEST_F(WarShopRules, ProgressAndItsGainWithTheCycle) {
  WarShopOptions o;
  o.WarShop_CriticalMax = 10;
  // Arguments are the progress before and after. When it falls, the bar has passed its maximum and
  // started again: from 9 to 2 with a maximum of 10 is 1 + 2 = 3.
  EXPECT_DOUBLE_EQ(nation::progressGain(o, 9, 2), 3) << "wrapped";
  EXPECT_DOUBLE_EQ(nation::progressGain(o, 3, 4), 1);
  EXPECT_DOUBLE_EQ(nation::progressGain(o, 4, 4), 0);
  EXPECT_DOUBLE_EQ(nation::progressPercent(o, 2.5), 25);
  o.WarShop_CriticalMax = 0;
  EXPECT_DOUBLE_EQ(nation::progressPercent(o, 5), 0) << "an empty bar, no division";
}

TEST_F(WarShopRules, CountriesByForceThenRecordId) {
  // Countries 1 and 3 tie at 500, and the higher record id comes first, hence 2, 3, 1.
  push("warcountry", {{1, {{"countryId", Value(1)}, {"force", Value(500)}}},
                      {2, {{"countryId", Value(2)}, {"force", Value(900)}}},
                      {3, {{"countryId", Value(3)}, {"force", Value(500)}}}});
  std::vector<double> order;
  for (const Value& c : nation::countriesByForce(app())) order.push_back(app::numberField(c, "countryId"));
  EXPECT_EQ(order, (std::vector<double>{2, 3, 1}));
  EXPECT_EQ(nation::rankBackground(1), "nation/rank1");
  // Places 1 and 3 have pictures by number; place 4 gets the common one.
  EXPECT_EQ(nation::rankBackground(3), "nation/rank3");
  EXPECT_EQ(nation::rankBackground(4), "nation/rankother");
}

// The dot needs a war record as well as a shop 2 record whose firstDot is still 0.
TEST_F(WarShopRules, TheCountryShopsDotAndItsHiddenRefreshArea) {
  struct Case {
    const char* what;
    bool joiner;
    std::optional<double> firstDot;  // nothing: no shop 2 record
    bool dot;
  };
  const std::vector<Case> cases = {
      {"no war record", false, 0, false},
      {"no shop record", true, std::nullopt, false},
      {"firstDot 0", true, 0, true},
      {"firstDot 1", true, 1, false},
  };
  for (const Case& c : cases) {
    // All cases share one app, so each sets up or removes the war record itself.
    if (c.joiner)
      joiner(1);
    else
      remove("warjoiner", {1});
    // Both branches write record 7. Turning it into shop 4 makes shop 2 disappear while the table
    // still has a row.
    if (c.firstDot)
      push("shop", {{7, {{"tmplId", Value(2)}, {"firstDot", Value(*c.firstDot)}}}});
    else
      push("shop", {{7, {{"tmplId", Value(4)}}}});
    EXPECT_EQ(nation::countryShopDot(app()), c.dot) << c.what;
  }
  EXPECT_FALSE(nation::refreshHidden(app(), 2));
  // The hint's type and the shop's id are both 2, so the param of 4 shows that param is what is
  // matched with the shop.
  push("lsTempData", {{1, {{"type", Value(2)}, {"param", Value(4)}}}});
  EXPECT_FALSE(nation::refreshHidden(app(), 2)) << "another shop's hint";
  push("lsTempData", {{1, {{"type", Value(2)}, {"param", Value(2)}}}});
  EXPECT_TRUE(nation::refreshHidden(app(), 2));
}

// The dot asks for a cooldown within the limit and at least one item the player can pay at the
// day's rate. After 10 purchases the rate is 1.2, so item 2001 costs 120: 100 honour is too little
// although it covers the base price.
TEST_F(WarShopRules, TheExchangesDot) {
  // 2001 costs 100 honour, 2003 150.
  struct Case {
    const char* what;
    bool record;
    double cdLeft, buyAmount, honour;
    bool dot;
  };
  const std::vector<Case> cases = {
      {"no record", false, 0, 0, 1000, false},
      {"cooldown above the limit", true, 601, 0, 1000, false},
      {"cooldown at the limit, payable", true, 600, 0, 100, true},
      {"nothing payable", true, 0, 0, 99, false},
      {"payable only at the base rate", true, 0, 10, 100, false},
      {"payable at the day's rate", true, 0, 10, 120, true},
  };
  // warShopDot takes no options, so the tiers go into the shared ones. The limit stays at its
  // default, which the rows expect to be 600.
  nation::warShopOptions() = tiers({{0, 1}, {10, 1.2}});
  // 100 honour pays for 2001 but not for 2003; one payable item is enough.
  push("warshopitem", {{1, {{"tmplId", Value(2003)}}}, {2, {{"tmplId", Value(2001)}}}});
  for (const Case& c : cases) {
    honor(c.honour);
    // refreshTime lies a minute before noon, on the same day, so that buyAmount counts towards the
    // tier.
    if (c.record)
      push("warshop", {{1,
                        {{"buyCdTime", Value(kNoon + c.cdLeft)},
                         {"buyAmount", Value(c.buyAmount)},
                         {"refreshTime", Value(kNoon - 60)}}}});
    else
      remove("warshop", {1});
    EXPECT_EQ(nation::warShopDot(app(), kNoon), c.dot) << c.what;
  }
}

// The result is ordered by template id, not by record: 2001 comes first although it is in record
// 2. A field in the record wins over the template's.
TEST_F(WarShopRules, GoodsOverlaidOnTheirTemplatesByTemplateId) {
  push("warshopitem", {{1, {{"tmplId", Value(2003)}}}, {2, {{"tmplId", Value(2001)}, {"amount", Value(4)}}}});
  const std::vector<Value> goods = nation::warShopGoods(app());
  // Ends the test before the indexing below if an item is missing.
  ASSERT_EQ(goods.size(), 2u);
  EXPECT_EQ(app::numberField(goods[0], "tmplId"), 2001);
  EXPECT_EQ(app::numberField(goods[0], "dataId"), 2) << "the record's own fields";
  EXPECT_EQ(app::numberField(goods[0], "amount"), 4);
  EXPECT_EQ(app::numberField(goods[0], "dropAmount"), 2000) << "the template's otherwise";
  EXPECT_EQ(app::numberField(goods[1], "isSpecial"), 1);
  const std::optional<nation::GoodsPrice> p = nation::warShopPrice(goods[1], 1.5);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->currency, 11);
  EXPECT_DOUBLE_EQ(p->value, 225) << "150 at 1.5, fractions kept";
}

TEST_F(WarShopRules, SpecialtiesByKindAndTheFiefsThatOpenThem) {
  // The rows mix zero and non-zero cityAmt and cityLv, since the lists are split by these two
  // fields.
  file("config/war/warshopspecial/1", R"({
    {shopItemId = 2003, cityAmt = 0, cityLv = 0},
    {shopItemId = 2001, cityAmt = 2, cityLv = 3},
    {shopItemId = 2004, cityAmt = 1, cityLv = 5},
    {shopItemId = 2005, cityAmt = 0, cityLv = 3},
    {shopItemId = 2002, cityAmt = 2, cityLv = 0},
  })");
  const std::vector<nation::SpecialtyRow> rows = nation::specialtyRows(app());
  ASSERT_EQ(rows.size(), 5u);
  std::vector<double> basic, listed;
  // Basic means that either field is 0. Listed means that at least one is not, so 2005 and 2002
  // are in both lists and 2003, with two zeros, is only basic.
  for (const auto& r : nation::basicSpecialties(rows)) basic.push_back(r.shopItemId);
  for (const auto& r : nation::listedSpecialties(rows)) listed.push_back(r.shopItemId);
  EXPECT_EQ(basic, (std::vector<double>{2003, 2005, 2002})) << "file order";
  EXPECT_EQ(listed, (std::vector<double>{2002, 2001, 2005, 2004})) << "by cityLv, file order among equals";

  // Fiefs in cities of levels 2, 3 and 4, and one without a template.
  push("warplyPowerCity", {{1, {{"cityId", Value(1103)}}},
                           {2, {{"cityId", Value(101)}}},
                           {3, {{"cityId", Value(1500)}}},
                           {4, {{"cityId", Value(999)}}}});
  // Levels 3 and 4 count for a minimum of 3, and the fief at level 2 does not.
  EXPECT_EQ(nation::fiefsAtLeast(app(), 3), 2);
  EXPECT_EQ(nation::fiefsAtLeast(app(), 0), 3) << "a fief without a template does not count";
  // The braces are shopItemId, cityAmt and cityLv: two fiefs of level 3 or more are needed and two
  // exist. Asking for three fails, and so does asking for one of level 5.
  EXPECT_TRUE(nation::specialtyAvailable(app(), {0, 2, 3}));
  EXPECT_FALSE(nation::specialtyAvailable(app(), {0, 3, 3}));
  EXPECT_TRUE(nation::specialtyAvailable(app(), {0, 0, 3})) << "no fief needed";
  EXPECT_FALSE(nation::specialtyAvailable(app(), {0, 1, 5}));

  // The specialty file is still in place; without the season's record no rows are read from it.
  remove("wartime", {1});
  EXPECT_TRUE(nation::specialtyRows(app()).empty()) << "no season";
}

}  // namespace
}  // namespace nationtest
