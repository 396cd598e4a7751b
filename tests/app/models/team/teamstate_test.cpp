// A team's state as the team model reads it from the status code and the
// war, raid and gathering records: the seven states, their march times,
// the revival and speed-up prices, and what a missing record leaves.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/models/team/logicglobaldef.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/models/team/teamstate.hpp"
#include "core/format.hpp"
#include "tests/app/models/soldier/soldier_fixture.hpp"
#include "tests/app/models/team/team_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

namespace def = team::LogicGlobalDef;
using team::TeamStatus;
// Tests push raw records into the player data, ask team::stateOf about them at kNow and compare
// the answer as one line of text. fresh() has to run first, because it wipes the records; team(),
// warArmy(), raidArmy() and a case's own step then add what the state is read from. state()
// fetches team row 1 and describe() prints it, leaving out fields at their empty value, so an
// expected string also asserts what is absent. The server clock is set to this same kNow, so the
// end times in the records are offsets from it. Prices are also checked on their own, without a
// team.
constexpr double kNow = 100000;

// sync() passes values without names, so the order of the fields must match the order in the
// helpers below: for "player" that is the id 501, then the level.
const std::string kSchema = "{" + soldiertest::kItemRow + "," + soldiertest::kSoldierRows + "," +
                            soldiertest::kWarjoinerRow + "," + teamtest::kTeamWarRows + R"(,
  "player": {"fields": [{"name": "playerId", "type": "number"}, {"name": "level", "type": "number"}]},
  "hero": {"fields": [{"name": "tmplId", "type": "number"}]},
  "homebuilding": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
                              {"name": "refreshTime", "type": "number"}]}
})";

// "Status until=.. price=.. ..." with the fields that are set.
std::string describe(const team::TeamState& s) {
  // Indexed by the status's number, so the names must stay in the enum's order and a new status
  // needs its name here.
  static const char* const kNames[] = {"Dead", "Free", "Gathering", "War", "Raid", "RoadBlock", "Other"};
  std::string out = kNames[static_cast<int>(s.status)];
  const auto add = [&out](const char* name, double v) { out += std::string(" ") + name + "=" + core::formatNumber(v); };
  if (!s.found) out += " missing";
  if (!s.hasTeam) out += " empty";
  if (s.tired) add("tired", s.tiredUntil);
  // An optional, unlike the fields below: a march that has just ended prints "march=0", while no
  // march prints nothing.
  if (s.marchLeft) add("march", *s.marchLeft);
  // Zero means unset from here on, so a gathering or revival that costs nothing shows no price at
  // all.
  if (s.until != 0) add("until", s.until);
  if (s.price != 0) add("price", s.price);
  if (s.buildId != 0) add("build", s.buildId);
  if (s.defencePos != 0) add("pos", s.defencePos);
  return out;
}

class TeamState : public soldiertest::SoldierFixture {
 protected:
  void registerMore() override {
    SoldierFixture::registerMore();
    team::registerTeamMgr();
  }
  void SetUp() override {
    SoldierFixture::SetUp();
    teamtest::resourcePoints();
    // The schema has to be in place before fresh() syncs the first rows against it.
    data().setDataStruct(native::playerdata::parseSchema(kSchema, "team state schema"));
    // Level 20 lies above the levels that revive for free, so the dead cases show a price.
    fresh(20);
  }
  void fresh(double level) {
    // Drops the rows of the case before; without it an old war army or raid row would turn a
    // "missing" case into a found one.
    data().resetData();
    wire.serverClockAt(static_cast<std::int64_t>(kNow));
    sync("player", {{1, {core::Value(501), core::Value(level)}}});
    cityRows();
  }
  void team(double status, double tiredTime = 0) {
    // Row key 1 is the one state() reads back, so a second call replaces the team instead of
    // adding another.
    sync("team", {{1, {core::Value(1), core::Value(7), core::Value(status), core::Value(tiredTime)}}});
  }
  void warArmy(double status, double deadTime, double moveEndTime, const std::string& path = "") {
    sync("wararmy", {{1,
                      {core::Value(1), core::Value(501), core::Value(status), core::Value(deadTime),
                       core::Value(moveEndTime), core::Value(path)}}});
  }
  // The team in army 40 (slot 2), and that army's march in a raid of the given type.
  void raidArmy(std::optional<double> raidType, bool defends) {
    // Army 40 belongs to player 501, and the next row puts team 1 into it; both are needed to get
    // from the team to its raid.
    sync("dsArmy", {{40, {core::Value(501)}}});
    sync("dsArmyteam", {{1,
                         {core::Value(40), core::Value(1), core::Value(2), core::Value(31), core::Value(1),
                          core::Value(1), core::Value(0)}}});
    // Without a type no march row exists, which leaves the "raid" row alone to place the army. The
    // march ends 61 s after kNow, hence "march=61" for type 0.
    if (raidType)
      sync("raidarmy", {{1, {core::Value(501), core::Value(*raidType), core::Value(40), core::Value(kNow + 61)}}});
    if (defends) sync("raid", {{1, {core::Value(40)}}});
  }
  std::string state() {
    core::Value t(data().GetPlayerData("team", 1));
    return describe(team::stateOf(*app_, t, kNow));
  }
};

TEST_F(TeamState, OneRowPerState) {
  // The lock is a bit added on top of another status, so lock + TEAM_STATUS_DEAD carries both, and
  // cases with lock alone show which of the two decides.
  const double lock = def::TEAM_STATUS_LOCKCHANGE;
  const double gather = def::TEAM_STATUS_GATHER, war = def::TEAM_STATUS_WAR, raid = def::TEAM_STATUS_RAID;
  struct War {
    double status, deadTime, moveEndTime;
    const char* path = "";
  };
  // The gathering began 100 s before kNow. With 600 s to gather it ends at 100500, and 500 s left
  // are nine begun minutes, so the price is 90.
  const auto point = [this](double buildId = 900) {
    sync("respoint", {{1, {core::Value(buildId), core::Value(1), core::Value(kNow - 100)}}});
  };
  struct Case {
    const char* name;
    double status;
    // Empty means no war army row at all, which is what separates "Other missing" from a stationed
    // "Other".
    std::optional<War> war;
    // Runs after the team and war army rows are in, so it may overwrite them, as the tired cases
    // do with team row 1.
    std::function<void()> more;
    const char* is;
    // Left empty, it asserts that reading the state logged no error.
    const char* error = "";
  };
  // For the dead, 61 s left are two begun minutes, 10 + 2 = 12, and 1 s is one, 11. A death time
  // equal to kNow is already over. With keys on the path the march reads 90 and not the 5 s of the
  // end time.
  const std::vector<Case> cases = {
      // A begun minute costs one on top of the day's first revival's ten.
      {"dead", lock + def::TEAM_STATUS_DEAD, War{0, kNow + 61, 0}, {}, "Dead until=100061 price=12"},
      {"dead by the lock bit alone", lock, War{0, kNow + 1, 0}, {}, "Dead until=100001 price=11"},
      {"dead, risen, stationed", lock + def::TEAM_STATUS_DEAD, War{0, kNow, 0}, {}, "Other"},
      {"dead without a war army", lock + def::TEAM_STATUS_DEAD, {}, {}, "Other missing"},
      {"death time without the lock bit", war, War{-1, kNow + 61, 0}, {}, "War"},
      {"free", 0, {}, {}, "Free"},
      {"free and tired", 0, {}, [this] { team(0, kNow + 30); }, "Free tired=100030"},
      {"free, rested", 0, {}, [this] { team(0, kNow); }, "Free"},
      {"locked idle, stationed", lock, War{0, 0, 0}, {}, "Other"},
      // 500 s of a 600 s gathering left: nine begun minutes at ten.
      {"gathering", gather, {}, [&] { point(); }, "Gathering until=100500 price=90 build=900"},
      {"gathering without its point", gather, {}, {}, "Gathering missing"},
      {"gathering at no resource point",
       gather,
       {},
       [&] { point(901); },
       "Gathering missing",
       "building template 901 not respoint"},
      {"war, marching", war, War{0, 0, kNow + 3601}, {}, "War march=3601"},
      {"war, marched", war, War{0, 0, kNow - 5}, {}, "War march=0"},
      {"war, three keys to go", war, War{0, 0, kNow + 5, "k1,k2,k3"}, {}, "War march=90"},
      {"war, in a city battle", war, War{-1, 0, 0}, {}, "War"},
      {"war, neither", war, War{0, 0, 0}, {}, "War missing"},
      {"war without a war army", war, {}, {}, "War missing"},
      {"raid, marching", raid, {}, [this] { raidArmy(0, false); }, "Raid march=61"},
      {"raid, another's march, defending", raid, {}, [this] { raidArmy(1, true); }, "Raid pos=2"},
      {"raid, defending", raid, {}, [this] { raidArmy(std::nullopt, true); }, "Raid pos=2"},
      {"raid without records", raid, {}, {}, "Raid missing"},
      {"road block",
       def::TEAM_STATUS_PATHBREAK,
       {},
       [this] {
         sync("warpathbreakarmy", {{1, {core::Value(1), core::Value(kNow + 30)}}});
       },
       "RoadBlock march=30"},
      {"road block without its march", def::TEAM_STATUS_PATHBREAK, {}, {}, "RoadBlock missing"},
      {"another status, stationed", 9, War{0, 0, 0}, {}, "Other"},
      {"another status", 9, {}, {}, "Other missing"},
      {"a status no int holds", 2147483648.0, War{0, 0, 0}, {}, "Other"},
      {"a status that is no number", std::numeric_limits<double>::quiet_NaN(), {}, {}, "Other missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh(20);
    team(c.status);
    if (c.war) warArmy(c.war->status, c.war->deadTime, c.war->moveEndTime, c.war->path);
    if (c.more) c.more();
    EXPECT_EQ(state(), c.is);
    // Taking the errors empties the log, so a message from one case cannot fail the next.
    const std::vector<std::string> errors = testsupport::takeErrors();
    EXPECT_EQ(errors.empty() ? "" : errors.front(), c.error);
  }
  fresh(20);
  // A nil team still reads as Free; hasTeam alone tells an empty slot from an idle team.
  EXPECT_EQ(describe(team::stateOf(*app_, core::Value(), kNow)), "Free empty") << "no team in the slot";
}

TEST_F(TeamState, RevivalIsFreeToLevelNineThenPricedByTheDay) {
  // The base is ten for each revival of the day, this one included, plus one for each begun
  // minute: three earlier revivals and 60 s give 40 + 1 = 41. Twenty earlier ones count as the
  // tenth, 100 + 1 = 101.
  const struct {
    double level;
    double revivedToday;
    double secondsLeft;
    double price;
  } cases[] = {
      {9, 0, 120, 0},   {10, 0, 120, 12}, {10, 0, 121, 13},
      {10, 3, 60, 41},  {10, 0, 0, 10},   {10, 0, -30, 10},  // nothing left still costs the base
      {40, 20, 1, 101},                                      // the count stops at the tenth
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    fresh(c.level);
    // The count is stamped with kNow, the moment the server clock stands at.
    sync("warjoiner", {{1, {core::Value(501), core::Value(c.revivedToday), core::Value(kNow)}}});
    EXPECT_EQ(team::revivalPrice(*app_, c.secondsLeft), c.price) << c.secondsLeft;
  }
}

TEST(GatherSpeedUp, TenABegunMinute) {
  // 541 s begin a tenth minute and cost 100, while 540 s are nine full ones and cost 90. Unlike a
  // revival there is no base, so nothing left costs nothing.
  const std::pair<double, double> cases[] = {{600, 100}, {541, 100}, {540, 90}, {1, 10}, {0, 0}};
  for (const auto& [left, price] : cases) EXPECT_EQ(team::gatherSpeedUpPrice(left), price) << left;
}

TEST_F(TeamState, TheDotAsksWhetherReservesCouldJoin) {
  slotLimit(3);
  team(0);
  core::Value t(data().GetPlayerData("team", 1));
  EXPECT_FALSE(team::stateOf(*app_, t, kNow).canTakeReserves);
  // The team value t is not read again: the new reserve row alone turns the answer.
  reserveRow(1, 1101, 1, 10);
  EXPECT_TRUE(team::stateOf(*app_, t, kNow).canTakeReserves);
  // The reserve is still there, but an empty slot has no team for it to join.
  EXPECT_FALSE(team::stateOf(*app_, core::Value(), kNow).canTakeReserves);
}

}  // namespace
