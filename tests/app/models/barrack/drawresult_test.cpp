// The academy draw result's rules: the reply's drops, the two buttons'
// prices and flags, the five-column grid and the reveal animation.

#include "app/models/barrack/drawresult.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/models/currency/currencymanager.hpp"
#include "core/table.hpp"
#include "native/qelnetmsg.hpp"

namespace {

using core::Value;

// The type is written first and read back before the message is returned, so the next read starts
// at the count of entries, where readDrawDrops begins.
core::Ref<native::QelNetMsg> reply(std::vector<double> fields) {
  auto m = native::QelNetMsg::create();
  m->WriteType(1021);
  for (double f : fields) m->WriteNumber(f);
  m->ReadType();
  return m;
}

// The first number is the count and each entry takes three more. In the case that says three,
// eight numbers follow: two full entries and two numbers left over, which must not become a drop.
TEST(DrawResult, TheReplyReadsItsCountOfEntriesAndNothingItDoesNotHold) {
  struct Case {
    const char* what;
    std::vector<double> fields;
    std::size_t drops;
  } cases[] = {
      {"two entries", {2, 4, 1101, 1, 1, 2, 500}, 2},
      {"none", {0}, 0},
      {"a negative count", {-1, 4, 1101, 1}, 0},
      {"a count that is no whole number", {1.5, 4, 1101, 1}, 0},
      {"not a number", {std::numeric_limits<double>::quiet_NaN(), 4, 1101, 1}, 0},
      {"three said, two held and a half", {3, 4, 1101, 1, 1, 2, 500, 4, 1102}, 2},
      {"an empty reply", {}, 0},
  };
  for (const Case& c : cases) {
    auto m = reply(c.fields);
    const std::vector<drop::Drop> drops = barrack::readDrawDrops(*m);
    EXPECT_EQ(drops.size(), c.drops) << c.what;
    if (c.drops == 2) {
      EXPECT_EQ(drops[0], (drop::Drop{4, 1101, 1})) << c.what;
      EXPECT_EQ(drops[1], (drop::Drop{1, 2, 500})) << c.what;
    }
  }
}

TEST(DrawResult, OnlyAPremiumDrawWithinTheHalfTimeAndAChanceIsHalved) {
  const double now = 100000;
  const Value tier(core::Table::map({{"halftime", Value(1800)}}));
  // This local name does not get in the way of barrack::drawPrices below, because a name before ::
  // is looked up only among namespaces, types and templates.
  auto barrack = [](double freeTime, double halfChance) {
    return Value(core::Table::map({{"freeTime", Value(freeTime)}, {"halfChance", Value(halfChance)}}));
  };
  const int rmb = currency::CURRENCY_TYPE::RMB, crystal = currency::CURRENCY_TYPE::Crystal;
  // The half time is a strict limit: 1799 after freeTime the price is halved, at 1800 it is full
  // again. Half of 257 is 128.5, and the expected price is 129, so the fraction is not cut off.
  struct Case {
    const char* what;
    int currency;
    double freeTime, halfChance;
    bool premium, half;
    double single;
  } cases[] = {
      {"premium, within the half time", rmb, now - 1799, 1, true, true, 129},
      {"premium, the half time just over", rmb, now - 1800, 1, true, false, 257},
      {"premium, no chance left", rmb, now - 10, 0, true, false, 257},
      {"crystal", crystal, now - 10, 1, false, false, 257},
  };
  for (const Case& c : cases) {
    const barrack::DrawPrices p =
        barrack::drawPrices(c.currency, 257, 2400, barrack(c.freeTime, c.halfChance), tier, now);
    EXPECT_EQ(p.premium, c.premium) << c.what;
    EXPECT_EQ(p.half, c.half) << c.what;
    EXPECT_EQ(p.single, c.single) << c.what;
    EXPECT_EQ(p.ten, 2400) << c.what << ": the ten price is never halved";
  }
}

TEST(DrawResult, TheGridHasFiveColumnsCentredOnTheHolder) {
  // Seven entries of 100 by 80: two rows, the second under the first two columns.
  const double w = 100, h = 80;
  // Positions count from 1. Entry 6 starts the second row at x -200, under entry 1, and the two
  // rows of height 80 are centred at 40 and -40. A short last row keeps the columns of a full one.
  const std::pair<double, double> seven[] = {{-200, 40}, {-100, 40},  {0, 40},    {100, 40},
                                             {200, 40},  {-200, -40}, {-100, -40}};
  for (int i = 1; i <= 7; ++i) {
    const barrack::GridPlace at = barrack::gridPlace(i, 7, w, h);
    EXPECT_EQ(at.x, seven[i - 1].first) << i;
    EXPECT_EQ(at.y, seven[i - 1].second) << i;
  }
  const barrack::GridPlace one = barrack::gridPlace(1, 1, w, h);
  EXPECT_EQ(one.x, 0);
  EXPECT_EQ(one.y, 0);
  // Below five entries the row is centred on its own count, so three of width 100 stand at -100, 0
  // and 100.
  const barrack::GridPlace thirdOfThree = barrack::gridPlace(3, 3, w, h);
  EXPECT_EQ(thirdOfThree.x, 100);
}

// Quality matters only for drops whose first number is 4: the last case has quality 3 and still
// gets Effect03. An unknown quality falls back to Effect03 as well.
TEST(DrawResult, ItemsOfQualityTwoAndThreeHaveTheirOwnReveal) {
  struct Case {
    drop::Drop d;
    std::optional<double> quality;
    const char* animation;
  } cases[] = {
      {{4, 1101, 1}, 2, "Effect01"}, {{4, 1501, 1}, 3, "Effect02"},
      {{4, 101, 1}, 1, "Effect03"},  {{4, 9999, 1}, std::nullopt, "Effect03"},
      {{1, 2, 500}, 3, "Effect03"},
  };
  for (const Case& c : cases) EXPECT_EQ(barrack::revealAnimation(c.d, c.quality), c.animation) << c.d.param;
}

}  // namespace
