#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/models/cost/costmgr.hpp"
#include "core/table.hpp"
#include "tests/app/models/cost/cost_items.hpp"
#include "tests/app/models/currency/economy_fixture.hpp"

namespace {

using cost::CostMgr;

// Pools by currency code, as the action-point manager answers them.
class PoolsStandIn final : public app::ActionPoints {
 public:
  static inline std::map<int, double> pools;
  // An unknown code gives nullopt, not 0, so that no pool and an empty pool stay different
  // answers.
  std::optional<double> currentActPoint(int code) override {
    auto it = pools.find(code);
    if (it == pools.end()) return std::nullopt;
    return it->second;
  }
};

class CostTest : public economytest::EconomyFixture {
 protected:
  // pools and itemRows are shared statics, so they are set anew here for each test; one test below
  // empties itemRows and must not affect the next.
  void registerMore() override {
    cost::registerCostMgr();
    PoolsStandIn::pools = {{8, 60}};
    costtest::itemRows = {{501, {"铁锤", "hammer"}}};
    standIns_.service<app::ActionPoints>(pools_).manager(item::ItemManager::kKey, costtest::makeItems);
  }
  CostMgr& costs() { return *app_->manager<CostMgr>(); }

 private:
  PoolsStandIn pools_;
  testsupport::StandIns standIns_;
};

struct CheckCase {
  const char* what;
  int type;
  double param;
  double value;
  bool ok;
  double held;
};

// A cost record's type is a code: one that is no whole int makes no cost.
TEST(CostRecords, ATypeThatIsNoWholeIntMakesNoCost) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // 2147483648 is one above the largest 32-bit int, NaN has no integer value, and the text "1" is
  // not converted; negative zero counts as 0.
  const struct {
    core::Value type;
    std::optional<int> made;
  } cases[] = {
      {core::Value(1), 1},    {core::Value(4), 4},      {core::Value(-0.0), 0},
      {core::Value(1.5), {}}, {core::Value(1e300), {}}, {core::Value(2147483648.0), {}},
      {core::Value(nan), {}}, {core::Value("1"), {}},   {core::Value(), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(core::toDisplayText(c.type));
    const std::optional<cost::Cost> made =
        cost::costOf(core::Value(core::Table::map({{"type", c.type}, {"param", 2}, {"value", 30}})));
    ASSERT_EQ(made.has_value(), c.made.has_value());
    if (made) {
      EXPECT_EQ(made->type, *c.made);
    }
  }
}

TEST_F(CostTest, CheckCostGivesTheTestAndTheAmountHeld) {
  // Coin is the currency of code 2: the cases with param 2 measure against this 100.
  balance(currency::CURRENCY_TYPE::Coin, 100);
  stack(501, 5);
  // clang-format off
  const CheckCase cases[] = {
      {"coins within the balance",       1, 2,   100, true,  100},
      {"coins beyond it",                1, 2,   101, false, 100},
      {"a currency of which none held",  1, 3,   0,   true,  0},
      {"a pool measured by its value",   1, 8,   60,  true,  60},
      {"a pool beyond its value",        1, 8,   61,  false, 60},
      {"an item stack",                  4, 501, 5,   true,  5},
      {"beyond the stack",               4, 501, 6,   false, 5},
      {"an item not held",               4, 777, 1,   false, 0},
      {"an item not held, price 0",      4, 777, 0,   true,  0},
      {"a hero",                         2, 101, 0,   false, 0},
      {"a soldier",                      3, 1,   0,   false, 0},
      {"no currency code",               1, 2.5, 1,   false, 0},
      {"no currency code, price 0",      1, 99,  0,   true,  0},
  };
  // clang-format on
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto [ok, held] = costs().CheckCost(c.type, c.param, c.value, false);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(held, c.held);
  }
  // The last argument was false, so the failed checks above must stay silent.
  EXPECT_TRUE(toasts.shown.empty());
  EXPECT_TRUE(views.opened.empty());
}

struct CountCase {
  int type;
  double param;
  double value;
  double times;
};

// Whole payments are the holding divided by the price, rounded down: 100 coins at 30 give 3, 7
// items at 3 give 2. A price of 0 gives 0 and not an endless count, and a hero gives 0 because
// none counts as held.
TEST_F(CostTest, GetCanCostAmountCountsWholePayments) {
  balance(currency::CURRENCY_TYPE::Coin, 100);
  stack(501, 7);
  // clang-format off
  const CountCase cases[] = {
      {1, 2, 30, 3}, {1, 2, 0, 0}, {1, 2, 101, 0}, {1, 8, 20, 3},
      {4, 501, 3, 2}, {4, 501, 0, 0}, {4, 777, 1, 0}, {2, 101, 1, 0},
  };
  // clang-format on
  for (const CountCase& c : cases)
    EXPECT_EQ(costs().GetCanCostAmount(c.type, c.param, c.value), c.times)
        << "type " << c.type << " param " << c.param << " value " << c.value;
  balance(currency::CURRENCY_TYPE::Coin, 20);
  EXPECT_EQ(costs().GetCanCostAmount(1, 2, 30), 0) << "20 coins held";
}

TEST_F(CostTest, AFailedTestWithTheHintTellsThePlayer) {
  balance(currency::CURRENCY_TYPE::Coin, 10);
  // Codes 1 to 6 open the lack-of-money popup; no toast.
  for (int code : {1, 2, 6}) EXPECT_FALSE(costs().CheckCost(1, code, 50, true).first);
  ASSERT_EQ(views.opened.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(views.opened[i].name, "base.view.uialertlackofmoney");
    ASSERT_EQ(views.opened[i].args.size(), 1u);
  }
  // The popup is told the currency code; the third call asked for 6.
  EXPECT_EQ(views.opened[2].args[0].asNumber(), 6);
  EXPECT_TRUE(toasts.shown.empty());
  // Codes above 6 and items get the failure toast.
  EXPECT_FALSE(costs().CheckCost(1, 11, 50, true).first);
  EXPECT_FALSE(costs().CheckCost(4, 501, 1, true).first);
  EXPECT_FALSE(costs().CheckCost(4, 999, 1, true).first);
  // Other types tell nothing.
  EXPECT_FALSE(costs().CheckCost(2, 101, 1, true).first);
  // 501 is named by its template, 999 has none and gets the unknown-item text; the hero's failed
  // check adds no entry.
  const std::vector<std::pair<std::string, bool>> expected = {
      {app::Localization::GetDescText("honor") + "不足", false}, {"铁锤不足", false}, {"未知物品不足", false}};
  EXPECT_EQ(toasts.shown, expected);
  EXPECT_EQ(views.opened.size(), 3u);
}

TEST_F(CostTest, WithoutTheItemManagerAnItemIsUnknown) {
  // The item manager of this build answers no template: its files have none.
  costtest::itemRows.clear();
  EXPECT_FALSE(costs().CheckCost(4, 501, 1, true).first);
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "未知物品不足");
}

TEST_F(CostTest, DataGetsBothResults) {
  balance(currency::CURRENCY_TYPE::Coin, 40);
  // Called through invoke, the pair comes back as a table: entry 1 holds the test, entry 2 the
  // amount held, here 40 and not the price of 30.
  const core::Value r = costs().invoke("CheckCost", 1, 2, 30);
  EXPECT_TRUE(r.asTable().get(core::Value(1)).asBool());
  EXPECT_EQ(r.asTable().get(core::Value(2)).asNumber(), 40);
  EXPECT_EQ(costs().invoke("GetCanCostAmount", 1, 2, 20).asNumber(), 2);
}

}  // namespace
