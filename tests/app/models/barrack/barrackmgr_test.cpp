// The academy model: its item index (up to the first missing key, the later
// of two rows of one item winning), the tier of the player's level with the
// gaps filled from below, and the free draw against the server clock.

#include "app/models/barrack/barrackmgr.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/models/barrack/registration.hpp"
#include "core/format.hpp"
#include "tests/app/models/city/city_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using barrack::BarrackMgr;
using core::Value;

// The sync helpers give a row's values in the order of these fields, so level() sends playerId
// then level and freeTime() sends freeTime then halfChance. Changing the order here means changing
// those helpers too.
constexpr const char* kSchema = R"({
  "player": {"fields": [{"name": "playerId", "type": "number"}, {"name": "level", "type": "number"}]},
  "homebuilding": {"fields": [
    {"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
    {"name": "upgradeTime", "type": "number"}, {"name": "refreshTime", "type": "number"},
    {"name": "posId", "type": "number"}, {"name": "upgradeCsKey", "type": "string"}]},
  "barrack": {"fields": [{"name": "freeTime", "type": "number"}, {"name": "halfChance", "type": "number"}]}
})";

// The gaps between the levels are deliberate: a level without a row takes the nearest row below
// it, so 1 and 2 take t1 and 14 takes t4. freecold is 100 in each row, which keeps the free draw's
// limit the same whichever tier applies.
constexpr const char* kTiers =
    "{{level = 0, name = \"t1\", freecold = 100}, {level = 3, name = \"t2\", freecold = 100},"
    " {level = 7, name = \"t3\", freecold = 100}, {level = 12, name = \"t4\", freecold = 100},"
    " {level = 15, name = \"t5\", freecold = 100}, {level = 20, name = \"t6\", freecold = 100}}";

constexpr std::int64_t kNow = 1700000000;

class Academy : public citytest::CityFixture {
 protected:
  // The base set-up runs first and this file's schema is set over it. The reset that follows
  // leaves each test without a player or barrack record, a state some cases depend on.
  void SetUp() override {
    CityFixture::SetUp();
    data().setDataStruct(native::playerdata::parseSchema(kSchema, "academy schema"));
    data().resetData();
  }
  void registerMore() override {
    CityFixture::registerMore();
    files({{city::CityMgr::kBuildingFile,
            "{[103] = {id = 103, tmplId = 103, name = \"学院\", func = 3, type = 0, upgrade = {}}}"}});
    // The factory's reader looks into academyFiles_ at the time of each read and reports a name
    // not in the map as a missing file. Tests that change the map do so before their first
    // academy() call, so that the model loads the changed texts.
    standIns_.manager(BarrackMgr::kKey, [this](app::MyApp& a, const std::string& key) {
      BarrackMgr::Options o;
      o.reader = [this](std::string_view name) -> std::optional<std::string> {
        auto it = academyFiles_.find(std::string(name));
        if (it == academyFiles_.end()) return std::nullopt;
        return it->second;
      };
      return core::Ref<app::ManagerBase>(new BarrackMgr(a, key, std::move(o)));
    });
  }
  BarrackMgr& academy() { return *app_->manager<BarrackMgr>(); }
  void level(double lv) { sync("player", {{1, {Value(501), Value(lv)}}}); }
  void freeTime(double t) { sync("barrack", {{1, {Value(t), Value(0)}}}); }
  // The argument 0 is arbitrary, since the row follows the synced player level. "none" stands for
  // a nil row, which keeps a failed lookup apart from a tier's name.
  std::string tierName() {
    const Value row = academy().GetLvTmpl(0);
    return row.isNil() ? "none" : core::toDisplayText(app::recordField(row, "name"));
  }

  // In the item text the three unkeyed rows get keys 1, 2 and 3, and the last has key 5, so key 4
  // is the gap. Keys 1 and 3 both carry id 151, and the decompose value 9 of key 3 is the one that
  // must remain.
  std::map<std::string, std::string> academyFiles_ = {
      {BarrackMgr::kItemFile,
       "{{id = 151, decompose = 1}, {id = 1104, decompose = 3}, {id = 151, decompose = 9}, [5] = {id = 1105}}"},
      {BarrackMgr::kLevelFile, kTiers}};
  testsupport::StandIns standIns_;
};

TEST_F(Academy, TheItemIndexStopsAtTheFirstGapAndTheLaterRowWins) {
  EXPECT_TRUE(academy().IsCanDecompose(151));
  EXPECT_TRUE(academy().IsCanDecompose(1104));
  EXPECT_FALSE(academy().IsCanDecompose(1105)) << "key 5 lies beyond the missing key 4";
  EXPECT_FALSE(academy().IsCanDecompose(999));
  EXPECT_EQ(app::numberField(academy().itemRow(151), "decompose"), 9);
}

TEST_F(Academy, TheTierFollowsThePlayersLevelNotTheArgument) {
  struct Case {
    std::optional<double> level;
    const char* tier;
  };
  for (const Case& c : {Case{5, "t2"}, Case{12, "t4"}, Case{99, "t6"}, Case{std::nullopt, "t1"}, Case{0, "t1"},
                        Case{2, "t1"}, Case{14, "t4"}, Case{-3, "t1"}}) {
    // The record of the previous case is removed first; otherwise the case without a level would
    // still see the 99 synced before it.
    data().DeletePlayerDataAll("player");
    if (c.level) level(*c.level);
    EXPECT_EQ(tierName(), c.tier) << (c.level ? core::formatNumber(*c.level) : std::string("no record"));
    // Were the argument used, 20 would give t6 and 0 would give t1. Equal names in each case show
    // that only the player's level counts.
    EXPECT_EQ(core::toDisplayText(app::recordField(academy().GetLvTmpl(20), "name")),
              core::toDisplayText(app::recordField(academy().GetLvTmpl(0), "name")));
  }
}

TEST_F(Academy, WithoutTiersEveryLookupLogsAndGivesNothing) {
  academyFiles_.erase(BarrackMgr::kLevelFile);
  // This first use of the model loads it without a level file. With no rows to take bounds from,
  // min and max both stay at -1.
  EXPECT_EQ(academy().min, -1);
  EXPECT_EQ(academy().max, -1);
  EXPECT_EQ(tierName(), "none");
  building(103, 4);
  freeTime(0);
  clockAt(kNow);
  EXPECT_FALSE(academy().HaveFreeTimes());
  // The errors are taken once, after all the calls, so the three cover the load as well as the
  // lookups. The 4 in the last message is the level given to building 103, as no player level is
  // synced here.
  const std::vector<std::string> errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("can't find barrack level template"), std::string::npos) << errors[0];
  EXPECT_NE(errors[2].find("can't find barrack level:4 template"), std::string::npos) << errors[2];
}

TEST_F(Academy, TheFreeDrawIsReadyOnlyAfterTheCooldownHasPassed) {
  building(103, 2);
  level(5);
  clockAt(kNow);
  EXPECT_FALSE(academy().HaveFreeTimes()) << "no barrack record";
  struct Case {
    double freeTime;
    bool ready;
  };
  // With freecold 100 the elapsed time must be more than 100: exactly 100 is not ready, 101 is,
  // and 0 is not. Each pass writes the same barrack record again.
  for (const Case& c : {Case{kNow - 100, false}, Case{kNow - 101, true}, Case{kNow, false}}) {
    freeTime(c.freeTime);
    EXPECT_EQ(academy().HaveFreeTimes(), c.ready) << core::formatNumber(c.freeTime);
  }
}

TEST_F(Academy, NoAcademyBuildingMeansNoFreeDraw) {
  // This building table has no academy, only building 101 with func 1. A freeTime of 0 lies far
  // beyond the cooldown, so the missing building is what makes the answer false.
  files(
      {{city::CityMgr::kBuildingFile, "{[101] = {id = 101, tmplId = 101, name = \"主城\", func = 1, upgrade = {}}}"}});
  freeTime(0);
  clockAt(kNow);
  EXPECT_FALSE(academy().HaveFreeTimes());
}

TEST_F(Academy, TheShippedTablesFillEveryLevelAndKeepAll112Items) {
  academyFiles_.clear();
  const app::FileReader game = app::configFolderReader(GAME_SOURCE_DIR "/config");
  // A file that cannot be read becomes an empty text here, and the checks of size and bounds below
  // then fail.
  for (const char* f : {BarrackMgr::kItemFile, BarrackMgr::kLevelFile}) academyFiles_[f] = game(f).value_or("");
  EXPECT_EQ(academy().m_tBarrackItem.size(), 112u);
  for (double id : {151.0, 53203.0, 53204.0, 1104.0, 1207.0, 1302.0}) EXPECT_TRUE(academy().IsCanDecompose(id)) << id;
  EXPECT_EQ(app::numberField(academy().itemRow(1105), "decompose"), 18);
  EXPECT_EQ(academy().min, 0);
  EXPECT_EQ(academy().max, 20);
  // The pairs sit on both sides of each step, for instance 6 still uses the row of level 3 while 7
  // starts its own.
  const std::map<int, double> tierOf = {{0, 0},   {2, 0},   {3, 3},   {6, 3},   {7, 7},  {11, 7},
                                        {12, 12}, {14, 12}, {15, 15}, {19, 15}, {20, 20}};
  for (const auto& [lv, row] : tierOf) EXPECT_EQ(app::numberField(academy().m_tBarrackLv.at(lv), "level"), row) << lv;
  level(5);
  EXPECT_EQ(core::toDisplayText(app::recordField(academy().GetLvTmpl(0), "name")), "2阶士兵学院");
}

}  // namespace
