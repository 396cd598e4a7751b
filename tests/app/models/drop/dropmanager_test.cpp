// The drop manager: the keyed push cache (decoded first, replaced whole,
// popped once) and reward names through the neighbours' stand-ins.

#include "app/models/drop/dropmanager.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/models/drop/registration.hpp"
#include "app/models/item/itemmanager.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "tests/app/models/drop/drop_fixture.hpp"

namespace {

using core::Value;
using drop::Drop;
using drop::DropManager;
using droptest::DropFixture;

// Feeds flat number arrays to the drop manager as pushes and checks what its cache hands back,
// then tries its naming, sorting and merging on hand-made drops. A push is a key, a count, and
// three numbers per entry: type, param, amount. The bare drops() that opens a case makes the
// manager first, since a push that finds no manager is not stored. Popping removes a list, so the
// cache's size has to be read before it.
TEST_F(DropFixture, APushIsStoredUnderItsKeyAndPoppedOnce) {
  drops();
  deliver({9, 2, 1, 2, 500, 4, 1, 3});
  EXPECT_EQ(drops().PopRemoteDrop(9), (std::vector<Drop>{{1, 2, 500}, {4, 1, 3}}));
  EXPECT_EQ(drops().PopRemoteDrop(9), std::nullopt) << "popped lists are gone";
  EXPECT_EQ(drops().PopRemoteDrop(10), std::nullopt) << "never pushed";
}

TEST_F(DropFixture, CountZeroStoresAnEmptyList) {
  drops();
  deliver({4, 0});
  std::optional<std::vector<Drop>> list = drops().PopRemoteDrop(4);
  // Stops the case here if nothing was stored, as the next line dereferences the optional.
  ASSERT_TRUE(list.has_value());
  EXPECT_TRUE(list->empty());
}

TEST_F(DropFixture, ARepeatedKeyReplacesTheListWithoutMerging) {
  drops();
  deliver({4, 1, 1, 2, 100});
  // Merging would add this to the first list and give 130; replacing leaves 30.
  deliver({4, 1, 1, 2, 30});
  deliver({5, 1, 13, 0, 7});
  EXPECT_EQ(drops().PopRemoteDrop(4), (std::vector<Drop>{{1, 2, 30}}));
  EXPECT_EQ(drops().PopRemoteDrop(5), (std::vector<Drop>{{13, 0, 7}}));
}

TEST_F(DropFixture, ATruncatedOrBadPushChangesNothing) {
  drops();
  // The good list under key 4 is the baseline: three of the bad pushes reuse the key, so storing
  // before decoding has finished would damage it.
  deliver({4, 1, 1, 2, 100});
  const std::vector<std::vector<double>> bad = {
      {4, 2, 1, 2, 50, 4},  // the second entry cut short
      {4},                  // no count
      {4, -1},              // a count below 0
      {6, 1, 1, 2},         // a new key, cut short: not stored either
  };
  for (const auto& fields : bad) deliver(fields);
  EXPECT_EQ(testsupport::takeErrors().size(), bad.size());
  // One entry means key 6 was not stored.
  EXPECT_EQ(drops().remoteDropInfo().size(), 1u);
  EXPECT_EQ(drops().PopRemoteDrop(4), (std::vector<Drop>{{1, 2, 100}}));
}

TEST_F(DropFixture, APushBeforeTheManagerExistsIsNotStored) {
  deliver({4, 1, 1, 2, 100});
  // The manager is made here, after the push, and starts with an empty cache.
  EXPECT_EQ(drops().PopRemoteDrop(4), std::nullopt);
}

TEST_F(DropFixture, APushAfterTheManagerIsGoneIsIgnored) {
  {
    // The inner braces end this manager's life before the push, so a handler left behind by init
    // would run on a destroyed object.
    DropManager gone(*app_, DropManager::kKey);
    gone.init();
  }
  deliver({4, 1, 1, 2, 100});  // reaches no freed manager
  EXPECT_EQ(drops().PopRemoteDrop(4), std::nullopt);
}

TEST_F(DropFixture, EachRootTypeHasItsName) {
  struct Case {
    Drop drop;
    std::optional<std::string> name;
  };
  // A type can carry bits above its low 16: 65536 + 4 = 65540 is named like type 4, while the
  // fallback text shows the whole number, 65536 + 21 = 65557.
  constexpr double kSub = 1 << 16;
  // A known type whose param is not found, such as {4, 99, 1}, has no name; a type without a name
  // of its own, such as 26, gets the numbered text.
  const std::vector<Case> cases = {
      {{1, 2, 10}, "铜钱"},  // the shipped name of currency 2
      {{4, 1, 1}, "矿石"},
      {{4, 7, 1}, "长剑"},  // an equipment template
      {{kSub + 4, 7, 1}, "长剑"},
      {{4, 99, 1}, std::nullopt},
      {{5, 3001, 2}, "步兵"},
      {{11, 3001, 2}, "步兵"},
      {{13, 0, 50}, "经验"},
      {{20, 0, 50}, "英雄经验"},
      {{23, 101, 3}, "亚瑟(魂)"},
      {{23, 102, 3}, std::nullopt},
      {{2, 101, 1}, "亚瑟"},
      {{26, 0, 5}, "掉落类型26"},
      {{1002, 3001, -35}, "掉落类型1002"},
      {{kSub + 21, 0, 5}, "掉落类型65557"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop.type);
    EXPECT_EQ(drops().GetDropName(c.drop), c.name);
  }
}

// Data's lists: tables of records.
Value record(double type, double param, double amount) {
  return Value(core::Table::map(
      {{Value("type"), Value(type)}, {Value("param"), Value(param)}, {Value("amount"), Value(amount)}}));
}
Value list(std::vector<Value> records) {
  auto t = core::Table::make();
  for (auto& r : records) t->push(r);
  return Value(t);
}
std::string describe(const Value& l) {
  std::string out;
  // Stops at the first missing index, so records behind a hole would not be shown.
  for (double i = 1; !l.asTable().get(i).isNil(); ++i) {
    const Value r = l.asTable().get(i);
    out += core::strprintf("%s{%s,%s,%s}", i > 1 ? " " : "", core::toDisplayText(app::recordField(r, "type")).c_str(),
                           core::toDisplayText(app::recordField(r, "param")).c_str(),
                           core::toDisplayText(app::recordField(r, "amount")).c_str());
  }
  return out;
}

TEST_F(DropFixture, DataSortsInPlaceAndMergesKeepingUnmergedRecords) {
  // The expected order 13, 21, 1, 4, 20 follows neither the type numbers nor the input.
  const Value sorted =
      list({record(20, 0, 5), record(13, 0, 100), record(1, 2, 50), record(21, 0, 7), record(4, 1001, 1)});
  const Value sortArgs[] = {sorted};
  drops().call("SortDropList", core::Args(sortArgs, 1));
  EXPECT_EQ(describe(sorted), "{13,0,100} {21,0,7} {1,2,50} {4,1001,1} {20,0,5}");

  const Value hero = record(2, 5, 1);
  const Value a = list({record(1, 2, 100), hero}), b = list({record(1, 2, 50), record(2, 5, 1), record(4, 7, 3)});
  const Value mergeArgs[] = {a, b};
  const Value merged = drops().call("MergeDropAry", core::Args(mergeArgs, 2));
  // The two {2,5,1} records stay apart and come first; the two {1,2} records become one of 100 +
  // 50 = 150.
  EXPECT_EQ(describe(merged), "{2,5,1} {2,5,1} {1,2,150} {4,7,3}");
  EXPECT_EQ(merged.asTable().get(1.0).identity(), hero.identity()) << "the record itself, not a copy";
  EXPECT_EQ(describe(a), "{1,2,100} {2,5,1}") << "inputs unchanged";
}

}  // namespace
