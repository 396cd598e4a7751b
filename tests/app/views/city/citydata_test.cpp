// The shipped home tables and language entries: the facts other features
// count on, a row for every level a building can reach, and an info text
// for every line the windows ask for.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/controls/common/localization.hpp"
#include "app/views/city/uihallbuilding.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "tests/app/models/city/city_fixture.hpp"

namespace {

using city::CityMgr;
using city::UIHallBuilding;

// Lines a window lists at most.
constexpr int kLines = 5;

// Runs the city model on the shipped tables and gives the tests two views of a building row: how
// high it can go, and what its own table holds at a given level.
class CityData : public citytest::CityFixture {
 protected:
  void SetUp() override {
    // Comes before the base set-up so that the fixture is already built on the shipped tables.
    shipped();
    CityFixture::SetUp();
  }
  // A missing or non-numeric field reads as -1, so such a row fails the range checks below. b
  // itself must be a table.
  static double num(const core::Value& b, const char* f) { return b.asTable().get(f).numberOr(-1); }
  // The highest level: one past the last step, 1 for a building without steps.
  static int maxLevel(const core::Value& b) {
    // Step l leads from level l to l + 1, so the steps are counted upwards from 0 until the first
    // missing row: steps 0, 1 and 2 give a highest level of 3.
    const core::Value up = b.asTable().get("upgrade");
    int top = 1;
    for (int l = 0; up.isTable() && up.asTable().get(static_cast<double>(l)).isTable(); ++l) top = l + 1;
    return top;
  }
  // The building's own level table and its row at level, or nothing when
  // the building grants nothing by level.
  core::Value levelRow(const core::Value& b, int level) {
    // The type is looked at before the function, because storages and mines find their rows by
    // type. An Ore building that has a function falls through to the function branches instead.
    const int func = static_cast<int>(num(b, "func"));
    const double type = num(b, "type");
    if (type == CityMgr::Storage) return city().GetStorageTmpl(level);
    if (type == CityMgr::OreIncrease || (type == CityMgr::Ore && func == 0))
      return city().GetOreTmpl(num(b, "tmplId")).asTable().get(static_cast<double>(level));
    switch (func) {
      case CityMgr::BuildingFunc_HeadQuarter: return city().GetHeadQuarterAttrs(level);
      case CityMgr::BuildingFunc_Wall: return city().GetWallTmpl(level);
      case CityMgr::BuildingFunc_Embassy: return city().GetEmbassyTmpl(level);
      case CityMgr::BuildingFunc_Vault: return city().GetVaultTmpl(level);
      case CityMgr::BuildingFunc_Recruit: return city().GetRecruitTmpl(level);
      case CityMgr::BuildingFunc_Turret: return city().GetTurretTmpl(level);
      case CityMgr::BuildingFunc_Hero: return city().GetHeroTowerTmpl(level);
      // This lookup and the two below give a number, not a row. Comparing it with 0 turns it into
      // a plain yes or no, so a level that grants nothing fails the caller's check.
      case CityMgr::BuildingFunc_Church: return core::Value(city().GetChurchProtect(level) > 0);
      case CityMgr::BuildingFunc_Team: return core::Value(city().GetMaxTeam(level) > 0);
      case CityMgr::BuildingFunc_Academy: return core::Value(city().GetMagicTowerMagic(level) > 0);
      default: break;
    }
    // Both range checks rely on the function numbers of a group being consecutive; a number put in
    // between would be taken for a member of the group.
    if (func >= CityMgr::BuildingFunc_SoldierSchoolTp1 && func <= CityMgr::BuildingFunc_SoldierSchoolTp3)
      return city().GetSoldierSchoolTmpl(func, level);
    if (func >= CityMgr::BuildingFunc_CurrencyIncrease2 && func <= CityMgr::BuildingFunc_CurrencyIncrease5) {
      // The lookup is keyed by the function number less 12, so renumbering these functions means
      // changing the offset as well.
      return core::Value(city().GetCurrencyIncrease(func - 12, level) > 0);
    }
    // A building without a level table has nothing to look up, and true lets it pass the row
    // check.
    return core::Value(true);
  }
};

// Walks all building rows once to check each by itself and to count functions and storages, then
// compares the totals. The counts can be judged only after the walk.
TEST_F(CityData, BindingFacts) {
  const core::Ref<core::Table> all = city().GetBuildingTmpls();
  std::map<int, int> perFunc;
  int storages = 0;
  all->forEach([&](const core::Value& k, const core::Value& b) {
    const std::string where = "building " + core::toDisplayText(k);
    ASSERT_TRUE(b.isTable()) << where;
    EXPECT_EQ(b.asTable().get("id"), k) << where;
    const int func = static_cast<int>(num(b, "func"));
    // Buildings with function 0, or with none, which reads as -1, are left out of the count.
    if (func > 0) ++perFunc[func];
    if (num(b, "type") == CityMgr::Storage) ++storages;
    if (func >= CityMgr::BuildingFunc_CurrencyIncrease2 && func <= CityMgr::BuildingFunc_CurrencyIncrease5) {
      EXPECT_EQ(num(b, "type"), CityMgr::Ore) << where << ": a workshop";
    }
    if (num(b, "type") == CityMgr::OreIncrease) {
      EXPECT_GE(num(b, "param"), 2) << where;
      EXPECT_LE(num(b, "param"), 6) << where;
    }
    // A construction step's conditions name buildings that exist.
    b.asTable().get("upgrade").asTable().forEach([&](const core::Value& l, const core::Value& step) {
      const core::Value cond = step.asTable().get("condition");
      // Conditions are optional, and so are their show and build parts. Only a part that is
      // present must name a building of the same table.
      if (!cond.isTable()) return;
      for (const char* part : {"show", "build"}) {
        const core::Value c = cond.asTable().get(part);
        if (c.isTable()) {
          EXPECT_TRUE(all->get(c.asTable().get("build")).isTable()) << where << " step " << core::toDisplayText(l);
        }
      }
    });
  });
  const core::Value hall = city().GetBuildingTmpl(101);
  ASSERT_TRUE(hall.isTable());
  EXPECT_EQ(num(hall, "func"), CityMgr::BuildingFunc_Hall);
  EXPECT_EQ(storages, 1);
  // Each function from 1 to 25 belongs to exactly one building, except 18, which no building has.
  // Indexing the map yields 0 for a function never counted, so a lost building shows up as 0
  // against 1.
  for (int f = 1; f <= 25; ++f) EXPECT_EQ(perFunc[f], f == 18 ? 0 : 1) << "function " << f;
  std::set<double> mined;
  all->forEach([&](const core::Value&, const core::Value& b) {
    if (num(b, "type") == CityMgr::OreIncrease) mined.insert(num(b, "param"));
  });
  // Together with the range check above, this proves that each of the currencies 2 to 6 has at
  // least one building that increases it.
  EXPECT_EQ(mined, (std::set<double>{2, 3, 4, 5, 6}));
}

// Checks level rows for buildings first and then the rows for buying workers and trainers, which
// depend on how many the player owns.
TEST_F(CityData, ARowForEveryReachableLevel) {
  city().GetBuildingTmpls()->forEach([&](const core::Value& k, const core::Value& b) {
    for (int level = 1; level <= maxLevel(b); ++level) {
      const core::Value row = levelRow(b, level);
      // levelRow answers with a table for most functions and with true or false for the rest, so
      // both forms count as a row.
      EXPECT_TRUE(row.isTable() || row.truthy()) << "building " << core::toDisplayText(k) << " level " << level;
    }
  });
  struct Queue {
    const char* file;
    // The key is how many the player already owns and the value whether the next one needs vip:
    // only the worker bought at 4 owned does.
    std::map<int, bool> rows;  // key: vip
  } queues[] = {{"worker", {{2, false}, {3, false}, {4, true}}}, {"trainer", {{1, false}, {2, false}, {3, false}}}};
  for (const Queue& q : queues)
    for (const auto& [owned, vip] : q.rows) {
      // Only the count under test is set; the other queue stays at 0.
      player(q.file == std::string("worker") ? owned : 0, q.file == std::string("trainer") ? owned : 0);
      const core::Value row = q.file == std::string("worker") ? city().GetBuyWorkerTmpl() : city().GetBuyTrainerTmpl();
      ASSERT_TRUE(row.isTable()) << q.file << " " << owned;
      EXPECT_TRUE(row.asTable().get(1).isTable()) << q.file << " " << owned << ": a price";
      EXPECT_EQ(row.asTable().get("vip").truthy(), vip) << q.file << " " << owned;
    }
}

// First every text key is looked up for all lines, then the finished texts are built level by
// level as a window would show them.
TEST_F(CityData, AnInfoTextForEveryLine) {
  // The neighbours that fill the hall, tavern, barracks, troops and smithy
  // lines are not in this build, so only the city's own lines are held to
  // leaving no placeholder.
  const std::set<int> neighbours = {1, 2, 6, 7, 24};
  city().GetBuildingTmpls()->forEach([&](const core::Value& k, const core::Value& b) {
    const int func = static_cast<int>(num(b, "func"));
    const int top = maxLevel(b);
    for (int line = 1; line <= kLines; ++line)
      for (const char* key : {UIHallBuilding::kZeroKey, UIHallBuilding::kUpgradeKey, UIHallBuilding::kMaxKey}) {
        // A text is chosen by the building's type, its function and the line number, in this
        // order.
        const core::Value args[] = {b.asTable().get("type"), b.asTable().get("func"), core::Value(line)};
        const core::Value t = app::Localization::GetDesc(key, args);
        EXPECT_TRUE(t.isText() || t.isTable()) << key << " of building " << core::toDisplayText(k) << " line " << line;
      }
    for (int level = 0; level <= top; ++level) {
      // Level 0 takes the zero text, the highest level the max text and those between the upgrade
      // text. With a top of 3 that is zero, upgrade, upgrade, max; with a top of 1 no upgrade text
      // is asked for.
      const std::string first = level == 0     ? UIHallBuilding::GetZeroInfo(b, 0, 1)
                                : level == top ? UIHallBuilding::GetMaxInfo(b, level, 1)
                                               : UIHallBuilding::GetUpgradeInfo(b, level, 1);
      EXPECT_FALSE(first.empty()) << "building " << core::toDisplayText(k) << " level " << level;
      // Skips only the placeholder check; the first line of these buildings must still not be
      // empty.
      if (neighbours.count(func)) continue;
      for (int line = 1; line <= kLines; ++line) {
        const std::string s = level == 0     ? UIHallBuilding::GetZeroInfo(b, 0, line)
                              : level == top ? UIHallBuilding::GetMaxInfo(b, level, line)
                                             : UIHallBuilding::GetUpgradeInfo(b, level, line);
        // A placeholder that was not filled keeps its opening brace, such as {1}. An empty line
        // passes, since a building may have fewer than kLines lines.
        EXPECT_EQ(s.find('{'), std::string::npos)
            << "building " << core::toDisplayText(k) << " level " << level << " line " << line << ": " << s;
      }
    }
  });
}

}  // namespace
