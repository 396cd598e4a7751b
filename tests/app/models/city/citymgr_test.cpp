/*
 * Checks the city model's answers for a small invented city: building levels, table lookups,
 * toasts, prices, worker queues and pending production. A fixture test gets a new app with the
 * tables of smallCity(), pushes records through the fixture's helpers and then asks city() for
 * results. A building without a record still has a level, derived from its table row, so the
 * records a test leaves out matter as much as those it pushes. The price test needs no app, as it
 * calls static functions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/city/citymgr.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "tests/app/models/city/city_fixture.hpp"

namespace {

using city::CityMgr;
using citytest::CityFixture;

// A small city: the hall (open by default, three levels), an academy site
// shown at hall 2, troops, the infantry school, two coin mines of one kind,
// the storage, a coin workshop, the vault and the recruiting office. No wall.
constexpr const char* kBuildings = R"({
  [101] = {id = 101, tmplId = 101, name = "城堡", func = 1, type = 0, showType = 1,
           upgrade = {[1] = {buildTime = 10, cost = {{type = 1, param = 2, value = 100}}, condition = {playerLv = 99}},
                      [2] = {buildTime = 10, cost = {{type = 1, param = 2, value = 100}}}}},
  [105] = {id = 105, tmplId = 105, name = "学院", func = 5, type = 0, showType = 2,
           upgrade = {[0] = {buildTime = 10, cost = {{type = 1, param = 2, value = 500}},
                             condition = {show = {build = 101, level = 2}, build = {build = 101, level = 2}}}}},
  [107] = {id = 107, tmplId = 107, name = "军营", func = 7, type = 0, upgrade = {}},
  [111] = {id = 111, tmplId = 111, name = "步兵学校", func = 11, type = 0, upgrade = {}},
  [108] = {id = 108, tmplId = 108, name = "仓库", func = 8, type = 1, upgrade = {}},
  [114] = {id = 114, tmplId = 114, name = "金币工坊", func = 14, type = 2, upgrade = {}},
  [120] = {id = 120, tmplId = 120, name = "金库", func = 20, type = 0, upgrade = {}},
  [123] = {id = 123, tmplId = 123, name = "征兵处", func = 23, type = 0, upgrade = {}},
  [201] = {id = 201, tmplId = 2001, name = "金矿", func = 0, type = 3, param = 2, upgrade = {}},
  [202] = {id = 202, tmplId = 2001, name = "金矿", func = 0, type = 3, param = 2, upgrade = {}},
  [203] = {id = 203, tmplId = 2002, name = "伐木场", func = 0, type = 3, param = 3, upgrade = {}}
})";

// Texts by file name; a name left out, such as config/home/herotower, acts as a missing file.
// Production rows are keyed by the building's tmplId, not its id, so mines 201 and 202 share row
// 2001. Later tests depend on the gaps: the troop limits jump from 3 to 5, and the infantry school
// has no row 2.
std::map<std::string, std::string> smallCity() {
  return {
      {CityMgr::kBuildingFile, kBuildings},
      {"config/home/troops",
       "{{team = 1, tSoldierTmplLimit = 2}, {team = 2, tSoldierTmplLimit = 3}, {team = 2, tSoldierTmplLimit = 5}}"},
      {"config/home/academy", "{{skillLv = 10, magic = 5}, {skillLv = 20, magic = 10}}"},
      {"config/home/wall", "{{buffdesc = \"一级\", protectTime = 3600}}"},
      {"config/home/wallprotect", "{[0] = {protectTime = 3600}, [2] = {protectTime = 100}}"},
      {"config/home/soldierschooltp1", "{[1] = {attack = 5}, [3] = {attack = 5, defence = 2}}"},
      {"config/home/currencyincrease2", "{{value = 25}}"},
      {"config/home/ore",
       "{[2001] = {{buildTime = 60, buildAmt = 10, storage = 100}}, [2002] = {{buildTime = 0, "
       "buildAmt = 10, storage = 100}}}"},
      {"config/home/worker",
       "{[2] = {{type = 1, param = 1, value = 200}}, [3] = {{type = 1, param = 1, value = "
       "500}, vip = true}}"},
  };
}

class CityMgrTest : public CityFixture {
 protected:
  void SetUp() override {
    CityFixture::SetUp();
    // Set while no manager exists yet, so a test can still swap the tables with its own files()
    // call.
    files(smallCity());
  }
};

// A record wins over the default even at level 0: building 107 would count as level 1 without one.
// With no record, an upgrade step [0] in the table marks a site at level 0, as for 105, and its
// absence means level 1, as for 101.
TEST_F(CityMgrTest, BuildingLevels) {
  building(107, 0);
  struct Case {
    const char* what;
    double id;
    int level;
  } cases[] = {
      {"a record at level 0", 107, 0},
      {"no record, no construction step: open by default", 101, 1},
      {"no record, with a construction step: a site", 105, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(city().GetBuildingLevel(c.id), c.level) << c.what;
  try {
    city().GetBuildingLevel(999);
    ADD_FAILURE() << "an unknown id must raise";
  } catch (const core::ScriptError& e) {
    EXPECT_STREQ(e.what(), "can't find building tmpl 999");
  }
}

// Levels and counts of the records are clamped into an int: a level of 1e300
// is the highest there is, not the lowest int a raw cast gave.
TEST_F(CityMgrTest, RecordLevelsAndCountsBeyondAnIntAreClamped) {
  constexpr int kMax = std::numeric_limits<int>::max();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double stored;
    int level;  // of the building record
    // Stops one below the limit of the level, which leaves room to add the month card's extra
    // queue without overflow: kMax - 1 + 1 is still an int. Fractions are cut, 2.5 to 2, and
    // negative values and NaN give 0.
    int owned;  // workers of the player record (the month card is not held)
  } cases[] = {
      {3, 3, 3},
      {2.5, 2, 2},
      {-0.0, 0, 0},
      {-4, 0, 0},
      {1e300, kMax, kMax - 1},
      {2147483648.0, kMax, kMax - 1},
      {-1e300, 0, 0},
      {nan, 0, 0},
      {std::numeric_limits<double>::infinity(), kMax, kMax - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    building(107, c.stored);
    player(c.stored);
    EXPECT_EQ(city().GetBuildingLevel(107), c.level);
    EXPECT_EQ(city().GetWorkerAmount(), c.owned);
  }
}

TEST_F(CityMgrTest, FilterLookupTakesTheLowestIdAndNamesMissingFiles) {
  // A null field name means no filter, which leaves the lowest id of the table, 101. The pair
  // param and 2 fits both 201 and 202, and 201 wins.
  EXPECT_EQ(city().GetBuildingTmplOne(nullptr).asTable().get("id"), core::Value(101));
  EXPECT_EQ(city().GetBuildingTmplOne("param", 2).asTable().get("id"), core::Value(201));
  EXPECT_TRUE(city().GetBuildingTmplOne("func", 21).isNil());
  // The building table is read once however often it is asked.
  city().GetBuildingTmpls();
  EXPECT_EQ(reads(CityMgr::kBuildingFile), 1);
  // A getter whose default level needs a building the table lacks, and a
  // getter whose file is missing, raise naming what is absent.
  EXPECT_THROW(city().GetTurretTmpl(), core::ScriptError);
  try {
    city().GetHeroTowerTmpl(1);
    ADD_FAILURE();
  } catch (const core::ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("config/home/herotower"), std::string::npos) << e.what();
  }
  EXPECT_EQ(reads("config/home/herotower"), 0) << "missing: nothing was kept";
}

// The lowest id matching, whatever order the file lists the buildings in;
// a number field matches a number only, not its text.
TEST_F(CityMgrTest, LookupByOneFieldTakesTheLowestIdOfTheMatches) {
  // For kind 1 the answer is 20: row 10 holds the text "1", and 30 is higher. The row under the
  // key extra is not found, not even by id 1, although its id and kind would fit.
  files({{CityMgr::kBuildingFile,
          R"({[30] = {id = 30, kind = 1}, [10] = {id = 10, kind = "1"}, [20] = {id = 20, kind = 1},
              [40] = {id = 40, kind = 2}, [5] = {id = 5}, extra = {id = 1, kind = 1}})"}});
  const struct {
    const char* field;
    double value;
    double id;  // 0: none
  } cases[] = {{"kind", 1, 20}, {"kind", 2, 40}, {"kind", 3, 0}, {"id", 5, 5}, {"id", 1, 0}, {"nothing", 1, 0}};
  for (const auto& c : cases) {
    const core::Value b = city().GetBuildingTmplOne(c.field, c.value);
    if (c.id == 0)
      EXPECT_TRUE(b.isNil()) << c.field << " " << c.value;
    else
      EXPECT_EQ(b.isTable() ? b.asTable().get("id") : core::Value(), core::Value(c.id)) << c.field << " " << c.value;
  }
}

TEST_F(CityMgrTest, ToastsOnceForEachRiseAndNeverForABaseline) {
  city();            // made before any data, as at start-up
  building(101, 3);  // before "player": no toast, no baseline
  EXPECT_TRUE(toasts.shown.empty());
  player();  // the player arrives; the next pass takes the baseline
  building(101, 3);
  EXPECT_TRUE(toasts.shown.empty());
  building(105, 0);
  building(105, 1);  // the first construction finishes
  building(105, 1);  // the same level again
  building(101, 2);  // lower: nothing
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "建造完成：学院Lv.1");
  EXPECT_TRUE(toasts.shown[0].second);
  // A new player: its levels become the baseline without toasts.
  data().PauseNotify();
  // The hall goes from 2 back to 3 here and 107 gains a record at 5. With notices held until
  // playerReset is out, these levels are taken as the new player's baseline instead of as rises.
  building(101, 3);
  building(107, 5);
  app::ViewUtil::DispatchPlayerDataChangeImmediately("playerReset");
  data().ResumeNotify();
  building(107, 5);
  EXPECT_EQ(toasts.shown.size(), 1u);
}

// Two records naming one building: the rise a toast tells of is the level the
// building's lookup reports, whichever record that takes.
TEST_F(CityMgrTest, ToastsTheLevelTheLookupReportsWhenTwoRecordsNameABuilding) {
  city();
  player();
  building(101, 1);
  // Record 900 also carries tmplId 101, so the hall has levels 1 and 4 on file. The test does not
  // fix which one the lookup prefers: with 4, one toast must say Lv.4; with 1, there must be none.
  sync("homebuilding",
       {{900, {core::Value(101), core::Value(4), core::Value(0), core::Value(0), core::Value(0), core::Value("")}}});
  const int level = city().GetBuildingLevel(101);
  if (level > 1) {
    ASSERT_EQ(toasts.shown.size(), 1u);
    EXPECT_EQ(toasts.shown[0].first, "建造完成：城堡Lv." + std::to_string(level));
  } else {
    EXPECT_TRUE(toasts.shown.empty());
  }
  building(107, 0);  // another building changes, and falls: no second toast for the hall
  EXPECT_EQ(toasts.shown.size(), level > 1 ? 1u : 0u);
}

TEST_F(CityMgrTest, SceneState) {
  EXPECT_TRUE(city().IsTouchUsed().isNil()) << "before any touch: counts as used";
  city().SetTouchUsed(core::Value(false));
  EXPECT_EQ(city().IsTouchUsed(), core::Value(false));
  EXPECT_FALSE(city().IsHorseMoved(2));
  city().SetHorseMoved(2, true);
  EXPECT_TRUE(city().IsHorseMoved(2));
  EXPECT_FALSE(city().IsHorseMoved(3));
  int closed = 0;
  city().SetCitySceneOptBuilding(core::Value(101), [&] { ++closed; });
  // The second call keeps the tag and swaps the close action without running the first. Clearing
  // the tag then runs the last one, so closed ends at 10; 11 would mean that both had run.
  city().SetCitySceneOptBuilding(core::Value(101), [&] { closed += 10; });
  EXPECT_EQ(closed, 0) << "the same tag closes nothing";
  city().SetCitySceneOptBuilding(core::Value(), nullptr);
  EXPECT_EQ(closed, 10) << "the close action of the latest call runs";
}

TEST_F(CityMgrTest, LevelTableEdgeCases) {
  building(107, 3);
  building(111, 3);
  building(105, 2);
  building(114, 1);
  // 23:59:00 on 2026-03-09 UTC, the day before the clock's 12:00.
  sync("raid", {{1, {core::Value(1773100740), core::Value(2)}}});
  clockAt(economytest::kNoon);
  // The school adds up the rows up to the level and skips missing ones: rows 1 and 3 give attack 5
  // + 5 = 10 and defence 2. The limit lookup wants an exact row, so 4 gives 0 rather than the row
  // for 5. The raid count of 2 lapses to 0 on a new day, and row 0 with its 3600 s applies instead
  // of row 2 with 100.
  struct Case {
    const char* what;
    std::function<core::Value()> got;
    core::Value want;
  } cases[] = {
      {"troops past the last row", [&] { return core::Value(city().GetMaxTeam(4)); }, core::Value(0)},
      {"academy past the last row", [&] { return core::Value(city().GetSkillLevelLimit(3)); }, core::Value(1)},
      {"academy magic past the last row", [&] { return core::Value(city().GetMagicTowerMagic(3)); }, core::Value(0)},
      {"no wall: row 0, none", [&] { return city().GetWallDesc(); }, core::Value("无效果")},
      {"no wall, level given", [&] { return city().GetWallDesc(1); }, core::Value("一级")},
      {"coin workshop", [&] { return core::Value(city().GetCurrencyIncrease(2)); }, core::Value(25)},
      {"gold has no workshop", [&] { return core::Value(city().GetCurrencyIncrease(1)); }, core::Value(0)},
      {"crystal has no workshop", [&] { return core::Value(city().GetCurrencyIncrease(6)); }, core::Value(0)},
      {"school sum: attack", [&] { return city().GetSoldierSchoolAttr(11).asTable().get("attack"); }, core::Value(10)},
      {"school sum: defence", [&] { return city().GetSoldierSchoolAttr(11, 3).asTable().get("defence"); },
       core::Value(2)},
      {"school sum at 0",
       [&] { return core::Value(static_cast<double>(city().GetSoldierSchoolAttr(11, 0).asTable().size())); },
       core::Value(0)},
      {"no archer school: empty",
       [&] { return core::Value(static_cast<double>(city().GetSoldierSchoolAttr(12, 3).asTable().size())); },
       core::Value(0)},
      {"limit 4 when rows jump 3 to 5", [&] { return core::Value(city().GetTeamSoldierTmplLimitLv(4)); },
       core::Value(0)},
      {"limit 5", [&] { return core::Value(city().GetTeamSoldierTmplLimitLv(5)); }, core::Value(3)},
      {"raid refreshed the day before: count 0", [&] { return core::Value(city().GetWallProtectTmpl().second); },
       core::Value(0)},
      {"raid refreshed the day before: row 0",
       [&] { return city().GetWallProtectTmpl().first.asTable().get("protectTime"); }, core::Value(3600)},
      {"no headquarters: empty",
       [&] { return core::Value(static_cast<double>(city().GetHeadQuarterAttrs(3).asTable().size())); },
       core::Value(0)},
      {"no church: 0", [&] { return core::Value(city().GetChurchProtect(3)); }, core::Value(0)},
      {"raid, isAttack omitted", [] { return core::Value(CityMgr::GetChurchProtectSource(2)); }, core::Value(500)},
      {"raid, isAttack 1 is not true", [] { return core::Value(CityMgr::GetChurchProtectSource(2, core::Value(1))); },
       core::Value(500)},
      {"raid attacker", [] { return core::Value(CityMgr::GetChurchProtectSource(2, core::Value(true))); },
       core::Value(800)},
      {"normal, defender", [] { return core::Value(CityMgr::GetChurchProtectSource(1)); }, core::Value(0)},
      {"unknown source", [] { return core::Value(CityMgr::GetChurchProtectSource(77, core::Value(true))); },
       core::Value(600)},
      {"church soldier level", [] { return core::Value(CityMgr::GetChurchSoldierLv(core::Value(3))); },
       core::Value(65535)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got(), c.want) << c.what;
  EXPECT_EQ(city().GetSoldierSchoolAttr(11, 3), city().GetSoldierSchoolAttr(11, 3)) << "the cached sum";
  // Compares addresses: repeated calls hand out one cached table, so a caller that writes into the
  // result would alter what later callers get.
  EXPECT_EQ(&city().GetSoldierSchoolAttr(11, 3).asTable(), &city().GetSoldierSchoolAttr(11, 3).asTable());
  // Refreshed today, the stored count holds.
  sync("raid", {{1, {core::Value(static_cast<double>(economytest::kNoon - 60)), core::Value(2)}}});
  EXPECT_EQ(city().GetWallProtectTmpl().second, 2);
}

TEST(CityPrice, SpeedUpPrice) {
  struct Case {
    double t, gold;
  } cases[] = {{0, 2},      {1, 3},    {60, 3},   {300, 4},  {600, 6},    {3600, 16}, {7200, 24},
               {86400, 99}, {-300, 0}, {-299, 1}, {-600, 0}, {-907.5, 0}, {-1000, 0}};
  for (const Case& c : cases) EXPECT_EQ(CityMgr::GetFastBuildCostGold(c.t), c.gold) << "t = " << c.t;
  // At 301 s left the price is 3, the same as for 1 s in the table above, so the first 300 s are
  // not charged. At exactly 300 s it is 0, although GetFastBuildCostGold gives 2 for 0 s.
  struct Left {
    double left, gold;
  } finish[] = {{299, 0}, {300, 0}, {301, 3}, {1200, 7}};
  for (const Left& c : finish) EXPECT_EQ(CityMgr::GetFinishBuildCostGold(c.left), c.gold) << c.left << " s left";
}

// The row looked up is the number of queues held: 2 workers read row 2, and the month card counts
// as one more, which gives row 3. With 4 workers and the card still held the row would be 5, which
// the table lacks.
TEST_F(CityMgrTest, QueueRowsCountTheMonthCard) {
  player(2);
  EXPECT_EQ(city().GetBuyWorkerTmpl().asTable().get(1).asTable().get("value"), core::Value(200)) << "row 2";
  testsupport::PaymentsStandIn::card = true;
  EXPECT_EQ(city().GetBuyWorkerTmpl().asTable().get("vip"), core::Value(true)) << "row 3 with the card";
  player(4);
  EXPECT_TRUE(city().GetBuyWorkerTmpl().isNil()) << "no row: no further queue";
}

TEST_F(CityMgrTest, HallDot) {
  // Coins for the academy's 500 but the hall's step wants lord level 99:
  // the lord level is not consulted.
  player(2, 1, 0, 100);
  // The hall has no record and so stands at level 1, whose step costs 100 coins, just what the
  // player holds.
  EXPECT_TRUE(city().HaveBuildingCanBuild()) << "the hall, blocked by the lord level alone";
  EXPECT_FALSE(city().HaveBuildingCanBuild(2)) << "the academy's tab: hall 1 is below its condition";
  building(101, 2);
  EXPECT_FALSE(city().HaveBuildingCanBuild(2)) << "hall 2, but 100 coins of 500";
  player(2, 1, 0, 500);
  EXPECT_TRUE(city().HaveBuildingCanBuild(2));
  // Hall 3 and academy 1 have no further step in the table, so even 500 coins leave nothing to
  // build.
  building(101, 3);
  building(105, 1);
  EXPECT_FALSE(city().HaveBuildingCanBuild()) << "every building at its top";
}

TEST_F(CityMgrTest, WorkingAndFunctionViews) {
  building(101, 1, 5000);
  building(107, 1, 0);
  building(777, 1, 5000);  // a building the table does not know
  // The hall counts as working through its non-zero upgradeTime; 107 has 0 there, and 777 is left
  // out although its time is set.
  EXPECT_EQ(city().GetWorkingAmount(), 1);
  EXPECT_FALSE(city().IsCanOpenFuncView(CityMgr::BuildingFunc_Academy));
  // The academy has no record but has a step [0], so it is a site at level 0, and this call enters
  // no scene.
  city().OpenFuncView(CityMgr::BuildingFunc_Academy);
  city().OpenFuncView(CityMgr::BuildingFunc_Team);
  player();
  city().OpenFuncView(CityMgr::BuildingFunc_Embassy);
  // memPlayerId 501 matches the playerId that player() sets, which turns the embassy from the
  // alliance list to the alliance's main scene.
  sync("guildmember", {{9, {core::Value(501)}}});
  city().OpenFuncView(CityMgr::BuildingFunc_Embassy);
  city().OpenFuncView(CityMgr::BuildingFunc_Hall);
  EXPECT_EQ(scenes.entered,
            (std::vector<std::string>{"team.uiteam", "alliance.uialliancelist", "alliance.uialliancemain"}));
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "city.uihall");
}

TEST_F(CityMgrTest, PendingProductionIsCappedBySummedStorage) {
  clockAt(economytest::kNoon);
  const double hourAgo = economytest::kNoon - 3600;
  building(201, 1, 0, hourAgo);  // 60 periods of 10: 600, storage 100
  EXPECT_EQ(city().PreCalcOreAmount(2), 100);
  // The cap falls on the sum: 600 + 50 = 650 is cut to 100 + 100 = 200. Capping each mine by
  // itself would give 100 + 50 = 150.
  building(202, 1, 0, economytest::kNoon - 300);  // 50 more, storage 200 together
  EXPECT_EQ(city().PreCalcOreAmount(2), 200) << "two mines capped by the summed storage";
  // This kind has a buildTime of 0, by which the elapsed hour cannot be divided into periods, so
  // the expected amount is 0 and not the full storage of 100.
  building(203, 1, 0, hourAgo);
  EXPECT_EQ(city().PreCalcOreAmount(3), 0) << "a 0 s period yields 0";
  EXPECT_EQ(city().PreCalcOreAmount(5), 0) << "no mine of the currency";
}

}  // namespace
