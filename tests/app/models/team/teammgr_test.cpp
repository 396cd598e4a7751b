// The team model: team list, idle test, whether reserves could join a
// team, veterans, revival price and the automatic fill.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "app/controls/message/messagedelegate.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "app/models/team/teammgr.hpp"
#include "tests/app/models/soldier/soldier_fixture.hpp"

namespace {

using soldiertest::soldierFile;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace def = team::LogicGlobalDef;

// Gives the tests hero 7, who leads the teams, and short ways to reach the team manager and its
// records. Tests build their state by writing rows, then ask the manager.
class TeamModel : public soldiertest::SoldierFixture {
 protected:
  void registerMore() override {
    // The base registrations are kept; the override would otherwise replace them.
    SoldierFixture::registerMore();
    team::registerTeamMgr();
  }
  void SetUp() override {
    SoldierFixture::SetUp();
    // The template outlives resetData but the hero record does not, which is why tests that reset
    // their data and need the hero call heroRow again and not heroTmpl.
    heroTmpl(80, 0, 0, 0, 100);
    heroRow(7, 80);
  }
  team::TeamManager& teams() { return *app_->manager<team::TeamManager>(); }
  // Dereferences the lookup, so the team's row has to be written first.
  core::HostObject& teamRec(double id) { return *data().GetPlayerData("team", id); }
  // Keeps the order of the ids as given, which matters to the automatic fill: earlier teams draw
  // on the reserves first.
  std::vector<core::Ref<core::HostObject>> teamList(std::initializer_list<double> ids) {
    std::vector<core::Ref<core::HostObject>> out;
    for (double id : ids) out.push_back(data().GetPlayerData("team", id));
    return out;
  }
  // (team, template, level, slot) of each planned move.
  std::vector<std::tuple<double, double, double, double>> plan(std::initializer_list<double> ids,
                                                               bool* shortOut = nullptr) {
    // planAutoAdd reports a lack of reserves through this reference, apart from the moves it
    // returns; a plan can hold moves and still be short.
    bool shortOfReserves = false;
    std::vector<std::tuple<double, double, double, double>> out;
    for (const auto& e : teams().planAutoAdd(teamList(ids), shortOfReserves))
      out.emplace_back(e.teamId, e.tmplId, e.level, e.slot);
    if (shortOut) *shortOut = shortOfReserves;
    return out;
  }
};

TEST_F(TeamModel, NoTeams) {
  EXPECT_THAT(teams().GetAllTeams(), IsEmpty());
  EXPECT_FALSE(teams().HaveTeamIdle());
  EXPECT_FALSE(teams().HaveTeamAddSoldier());
  EXPECT_FALSE(teams().HavaSoldierCanUpgrade());
}

// The list goes by position, not by id: teams 1, 2 and 3 stand at 3, 1 and 5, which gives 2, 1, 3.
TEST_F(TeamModel, TeamsByPositionAndTheIdleRootState) {
  teamRow(1, 3, 7, def::TEAM_STATUS_GATHER);
  teamRow(2, 1, 7, def::TEAM_STATUS_DEAD);
  teamRow(3, 5, 7, def::TEAM_STATUS_WAR);
  std::vector<double> ids;
  for (const auto& t : teams().GetAllTeams()) ids.push_back(t->member("dataId").numberOr(0));
  EXPECT_THAT(ids, ElementsAre(2, 1, 3));
  EXPECT_FALSE(teams().HaveTeamIdle());
  // Writes team 3 anew. Its low byte is now the idle state and the lock bit sits above it, so the
  // team counts as idle.
  teamRow(3, 5, 7, def::TEAM_STATUS_IDLE | def::TEAM_STATUS_LOCKCHANGE);
  EXPECT_TRUE(teams().HaveTeamIdle()) << "the mask is not looked at, nor the position";
  EXPECT_EQ(def::TEAM_STATUS_LOCKCHANGE & 0xff, 0) << "a bit of the high byte";
}

// A status no int holds names no state, so its team is not idle (a raw cast
// read 2^31 as the lowest int, whose root byte is idle's 0).
TEST_F(TeamModel, AStatusThatIsNoWholeIntIsNotIdle) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The root state is the low byte of a whole int. 256 has a low byte of 0 and is idle, and so is
  // 2147483647 - 255, which is 0x7fffff00. 4294967296 is 2^32 and would wrap to 0 in a careless
  // cast, so it must be refused, as are fractions, NaN and the infinities.
  const struct {
    double status;
    bool idle;
  } cases[] = {
      {0, true},
      {-0.0, true},
      {256, true},
      {2147483648.0, false},
      {-2147483649.0, false},
      {1e300, false},
      {-1e300, false},
      {nan, false},
      {inf, false},
      {-inf, false},
      {0.5, false},
      {4294967296.0, false},
      {2147483647.0 - 255, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    teamRow(1, 1, 7, c.status);
    EXPECT_EQ(teams().HaveTeamIdle(), c.idle);
    EXPECT_EQ(def::RootStatus(c.status).has_value(), c.idle) << "every whole int here has an idle root";
  }
}

// A reserve helps a team in two ways: it tops up a stack of the same kind and level that is below
// the cap, or it takes a free slot as a kind the team does not have yet. A new kind of the rare
// race also needs room under the rare limit.
TEST_F(TeamModel, CanTeamAddSoldier) {
  // Cap 100, three slots, one rare stack at most; 5101 is of the rare race.
  struct Stack {
    double tmpl, level, amount;
  };
  struct Case {
    const char* what;
    std::vector<Stack> stacks;
    std::vector<Stack> reserves;
    // The slot limit, not the free slots: with 3 and one stack held, two are free. At 0 no new
    // stack fits, but a top-up still works.
    double slots;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"no reserves", {{1101, 1, 10}}, {}, 3, false},
      {"a new kind with a free slot", {{1101, 1, 10}}, {{2101, 1, 5}}, 3, true},
      {"all slots taken by other kinds", {{1101, 1, 10}, {1102, 1, 10}, {3101, 1, 10}}, {{2101, 1, 5}}, 3, false},
      {"no Team building: limit 0, only top-ups", {{1101, 1, 10}}, {{2101, 1, 5}, {1101, 1, 5}}, 0, true},
      {"a top-up of the same level below the cap", {{1101, 1, 99}}, {{1101, 1, 5}}, 1, true},
      {"a stack at the cap is not topped up", {{1101, 1, 100}}, {{1101, 1, 5}}, 1, false},
      {"reserves of another level neither join nor top up", {{1101, 3, 10}}, {{1101, 4, 5}}, 3, false},
      {"a rare kind over the rare limit", {{5102, 1, 10}}, {{5101, 1, 5}}, 3, false},
      {"a rare kind under the rare limit", {{1101, 1, 10}}, {{5101, 1, 5}}, 3, true},
      {"the rare limit reached, a common kind still joins", {{5102, 1, 10}}, {{5101, 1, 5}, {2101, 1, 5}}, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from empty records, so the hero, the slot limit and the team are written
    // again.
    data().resetData();
    heroRow(7, 80);
    slotLimit(c.slots);
    teamRow(1, 1, 7);
    // Stack ids run from 11, so id - 10 below gives the slots 1, 2, 3 in the order listed. The
    // reserves go on with the same counter.
    double id = 10;
    for (const Stack& s : c.stacks) {
      ++id;
      stackRow(id, 1, id - 10, s.tmpl, s.level, s.amount);
    }
    for (const Stack& r : c.reserves) reserveRow(++id, r.tmpl, r.level, r.amount);
    EXPECT_EQ(teams().CanTeamAddSoldier(teamRec(1)), c.expected);
    // With one team, at position 1, the mark and the test of that team have to agree.
    EXPECT_EQ(teams().HaveTeamAddSoldier(), c.expected);
  }
}

// The team at position 4 could take the reserve and still leaves the mark dark. The same reserve
// lights it once a team stands at position 3, the last one that counts.
TEST_F(TeamModel, OnlyPositionsOneToThreeLightTheMark) {
  teamRow(1, 4, 7);
  reserveRow(1, 2101, 1, 5);
  EXPECT_TRUE(teams().CanTeamAddSoldier(teamRec(1)));
  EXPECT_FALSE(teams().HaveTeamAddSoldier());
  teamRow(2, 3, 7);
  EXPECT_TRUE(teams().HaveTeamAddSoldier());
}

// A veteran is a stack below the level on the soldier record of its kind: 1101 at 2 counts against
// 10, while 3101 at 4 is already current.
TEST_F(TeamModel, VeteransTeamStacksFirstThenLevelThenTemplate) {
  soldierRow(1, 1101, 10);
  soldierRow(2, 2101, 10);
  soldierRow(3, 3101, 4);
  teamRow(1, 1, 7);
  stackRow(11, 1, 1, 1101, 2, 30);
  stackRow(12, 1, 2, 3101, 4, 30);  // current: no veteran
  stackRow(13, 1, 3, 4101, 1, 30);  // no soldier record: never a veteran
  reserveRow(21, 1101, 9, 5);
  reserveRow(22, 1101, 5, 6);
  reserveRow(23, 2101, 5, 7);
  std::vector<std::tuple<double, double, double, double>> got;
  for (const auto& v : teams().GetAllVeteranSoldiers()) got.emplace_back(v.teamId, v.tmplId, v.level, v.soldierLv);
  // Team stacks come first even at a lower level, here 2 before 9. Reserves follow by falling
  // level under team 0, and at the equal level 5 the higher template, 2101, precedes 1101.
  EXPECT_EQ(got, (std::vector<std::tuple<double, double, double, double>>{
                     {1, 1101, 2, 10}, {0, 1101, 9, 10}, {0, 2101, 5, 10}, {0, 1101, 5, 10}}));
  EXPECT_TRUE(teams().HavaSoldierCanUpgrade());
}

// With several records of one kind the last one sets the level, not the highest: 9 then 3 leaves
// 3, so a stack at 5 is no veteran, while 3 then 9 leaves 9 and the same stack is one.
TEST_F(TeamModel, AVeteranIsAStackBelowItsKindsLastRecord) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> soldiers;  // (record id, level) of kind 1101
    double reserveLevel, stackLevel;                  // 0: none
    bool expected;
  };
  const std::vector<Case> cases = {
      {"no soldier record of the kind", {}, 3, 3, false},
      {"at the kind's level", {{1, 5}}, 5, 5, false},
      {"a reserve below it", {{1, 5}}, 4, 0, true},
      {"a team stack below it", {{1, 5}}, 0, 4, true},
      {"the kind's last record is the lower", {{1, 9}, {2, 3}}, 5, 5, false},
      {"the kind's last record is the higher", {{1, 3}, {2, 9}}, 5, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Soldier records of the case before would otherwise change which record is the last.
    data().resetData();
    teamRow(1, 1, 7);
    for (const auto& [id, level] : c.soldiers) soldierRow(id, 1101, level);
    if (c.reserveLevel > 0) reserveRow(21, 1101, c.reserveLevel, 5);
    if (c.stackLevel > 0) stackRow(11, 1, 1, 1101, c.stackLevel, 30);
    EXPECT_EQ(teams().HavaSoldierCanUpgrade(), c.expected);
    // The quick test for the mark and the full list have to agree in every case.
    EXPECT_EQ(teams().GetAllVeteranSoldiers().empty(), !c.expected);
  }
}

// The price depends on which revival of the day comes next: 3 revivals earlier today make it the
// 4th, while 3 from another day leave it the 1st. The case a year back has the same month and day,
// so a day test that ignores the year fails there.
TEST_F(TeamModel, ReliveCountsTodaysRevivalsOnly) {
  // Noon of 2026-03-10 in the server's zone (UTC).
  constexpr std::int64_t kNow = economytest::kNoon;
  struct Case {
    const char* what;
    bool joiner;
    double refreshTime;
    double revived;
    double ordinal;
  };
  const std::vector<Case> cases = {
      {"no war record", false, 0, 0, 1},
      {"refreshed yesterday", true, kNow - 86400, 3, 1},
      {"refreshed earlier today", true, kNow - 3600, 3, 4},
      {"refreshed on this day a year before", true, kNow - 365 * 86400, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data().resetData();
    wire.serverClockAt(kNow);
    // The fields go by position: player id, revivals, refresh time. 501 is the player's own id
    // here.
    if (c.joiner) sync("warjoiner", {{1, {core::Value(501), core::Value(c.revived), core::Value(c.refreshTime)}}});
    // The expected price comes from the same formula in def, so what is tested is the ordinal
    // handed to it and not the price itself.
    EXPECT_EQ(teams().GetReliveCost(90), def::GetReliveCost(c.ordinal, 90));
  }
  // Refreshed now with 5 revivals, but under another player id, so it must not raise the price.
  sync("warjoiner", {{1, {core::Value(777), core::Value(5), core::Value(kNow)}}});
  EXPECT_EQ(teams().GetReliveCost(0), def::GetReliveCost(1, 0)) << "another player's record";
}

// Adds teams 1 and 2, without stacks, for the tests of the automatic fill.
class AutoAdd : public TeamModel {
 protected:
  void SetUp() override {
    TeamModel::SetUp();
    teamRow(1, 1, 7);
    teamRow(2, 2, 7);
  }
};

TEST_F(AutoAdd, TopUpsShareOnePoolInTeamOrder) {
  // 1101 at level 4 in slot 2 of three full teams: 80, 70 and 99 of a cap
  // of 100. 80 of 100 takes 20 of 50 and leaves 30: exactly what the
  // second team needs, so the third finds none; one more reserve reaches it.
  teamRow(3, 3, 7);
  // One slot with one stack held leaves no room for new stacks, so the plan can contain top-ups
  // alone.
  slotLimit(1);
  stackRow(11, 1, 2, 1101, 4, 80);
  stackRow(12, 2, 2, 1101, 4, 70);
  stackRow(13, 3, 2, 1101, 4, 99);
  using Plan = std::vector<std::tuple<double, double, double, double>>;
  struct Case {
    double reserves;
    Plan expected;
    bool shortOfReserves;
  };
  // 51 is 20 + 30 + 1 and fills all three teams. 15 does not even fill the first, which takes all
  // of it; the others get no move and the fill is short.
  for (const Case& c : std::vector<Case>{{50, {{1, 1101, 4, 2}, {2, 1101, 4, 2}}, true},
                                         {51, {{1, 1101, 4, 2}, {2, 1101, 4, 2}, {3, 1101, 4, 2}}, false},
                                         {15, {{1, 1101, 4, 2}}, true}}) {
    SCOPED_TRACE(c.reserves);
    // Two records of one template and level make one pool entry.
    reserveRow(21, 1101, 4, c.reserves - 5);
    // The same two record ids are written in each case, so they replace the amounts of the case
    // before.
    reserveRow(22, 1101, 4, 5);
    // Starts at the opposite of the expected value, so a match shows that plan wrote it.
    bool shortOfReserves = !c.shortOfReserves;
    EXPECT_EQ(plan({1, 2, 3}, &shortOfReserves), c.expected);
    EXPECT_EQ(shortOfReserves, c.shortOfReserves);
  }
}

// Candidates go by falling power, one stack per kind, and each takes the lowest empty slot. In the
// second case 4101 at level 3 leads and the 5 soldiers of 1101 come last, so with three slots they
// stay behind.
TEST_F(AutoAdd, NewStacksByPowerIntoTheLowestEmptySlots) {
  struct Case {
    const char* what;
    std::vector<std::tuple<double, double, double>> teamStacks;  // slot, tmpl, level
    std::vector<std::tuple<double, double, double>> reserves;    // tmpl, level, amount
    std::vector<std::tuple<double, double, double, double>> expected;
  };
  const std::vector<Case> cases = {
      {"slots 1 and 3 held: the new stack goes to 2", {{1, 1101, 1}, {3, 1102, 1}}, {{2101, 1, 10}}, {{1, 2101, 1, 2}}},
      {"empty team: slots 1, 2, 3 in power order",
       {},
       {{2101, 1, 10}, {3101, 2, 10}, {4101, 3, 10}, {1101, 1, 5}},
       {{1, 4101, 3, 1}, {1, 3101, 2, 2}, {1, 2101, 1, 3}}},
      {"equal power: the higher template first",
       {},
       {{2101, 1, 10}, {3101, 1, 10}},
       {{1, 3101, 1, 1}, {1, 2101, 1, 2}}},
      {"one rare stack already: the rare candidate is skipped",
       {{1, 5102, 1}},
       {{5101, 4, 100}, {2101, 1, 10}},
       {{1, 2101, 1, 2}}},
      {"a present kind at another level is not added again",
       {{1, 1101, 1}},
       {{1101, 4, 100}, {2101, 1, 10}},
       {{1, 2101, 1, 2}}},
      {"two levels of one kind: the stronger one only", {}, {{2101, 1, 10}, {2101, 3, 10}}, {{1, 2101, 3, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reset also drops what SetUp wrote, team 2 included, so the city, the hero and team 1 are
    // put back.
    data().resetData();
    cityRows();
    heroRow(7, 80);
    teamRow(1, 1, 7);
    double id = 10;
    // Held stacks are written at the cap of 100, so no top-up mixes into the expected moves.
    for (const auto& [slot, tmpl, level] : c.teamStacks) stackRow(++id, 1, slot, tmpl, level, 100);
    for (const auto& [tmpl, level, amount] : c.reserves) reserveRow(++id, tmpl, level, amount);
    EXPECT_EQ(plan({1}), c.expected);
  }
}

// Team 2 is named first and gets the stronger 4101, although team 1 has the lower id and position.
TEST_F(AutoAdd, TheStrongerReservesGoToTheTeamGivenFirst) {
  slotLimit(1);
  reserveRow(21, 4101, 3, 10);
  reserveRow(22, 2101, 1, 10);
  EXPECT_EQ(plan({2, 1}), (std::vector<std::tuple<double, double, double, double>>{{2, 4101, 3, 1}, {1, 2101, 1, 1}}));
}

TEST_F(AutoAdd, OneWaitingRequestOrTheShortText) {
  // The trace holds more than requests, so only its lines of sent messages are compared.
  const auto sent = [&] {
    std::vector<std::string> out;
    for (const auto& t : wire.trace)
      if (t.starts_with("sent ")) out.push_back(t);
    return out;
  };
  teams().DoTeamAutoAdd({});
  EXPECT_THAT(sent(), IsEmpty()) << "no teams: nothing";

  // A full team without empty slots: nothing, and no text.
  slotLimit(1);
  stackRow(11, 1, 1, 1101, 4, 100);
  teams().DoTeamAutoAdd(teamList({1}));
  EXPECT_THAT(sent(), IsEmpty());
  EXPECT_THAT(toasts.shown, IsEmpty());

  // Short, with reserves of the kind only at another level: the text.
  stackRow(11, 1, 1, 1101, 4, 80);
  // The stack is at level 4 and these reserves are at 3, so nothing can move and the text is shown
  // in place of a request.
  reserveRow(21, 1101, 3, 50);
  teams().DoTeamAutoAdd(teamList({1}));
  EXPECT_THAT(sent(), IsEmpty());
  EXPECT_THAT(toasts.shown, ElementsAre(std::make_pair(std::string(team::TeamManager::kNoReserves), true)));

  // Now the level matches. The last four numbers of the request are team, template, level and
  // slot, as in a planned move.
  reserveRow(22, 1101, 4, 50);
  // Without this full stack team 2 would have an empty slot, and its needs would mix into the
  // request.
  stackRow(12, 2, 1, 2101, 1, 100);  // team 2 full, nothing to do there
  teams().DoTeamAutoAdd(teamList({1, 2}));
  const std::string request = "sent " + std::to_string(native::MSG_TAG::Team_AddMultSoldier) + "[1,1,1101,4,1]";
  EXPECT_THAT(sent(), ElementsAre(request));
  EXPECT_TRUE(app::MessageDelegate::isWaiting(native::MSG_TAG::Team_AddMultSoldier));
  // The first request is still waiting for its reply, which blocks a second one that would use the
  // same reserves.
  teams().DoTeamAutoAdd(teamList({1}));
  EXPECT_THAT(sent(), ElementsAre(request)) << "a second fill before the reply is dropped";
  // The single toast is the one from the short fill above.
  EXPECT_EQ(toasts.shown.size(), 1u) << "nothing floated when something moves";
}

// The reply does two things: it runs the callback given with the request, and it ends the waiting
// state that would block the next fill.
TEST_F(AutoAdd, TheReplyGoesToTheCallback) {
  slotLimit(1);
  // Gives the fill something to move; without a request there would be no reply to wait for.
  reserveRow(21, 2101, 1, 10);
  teams().DoTeamAutoAdd(teamList({1}), core::Value(wire.reader("filled")));
  wire.serverSends(native::MSG_TAG::Team_AddMultSoldier, "");
  EXPECT_THAT(wire.trace, ::testing::Contains("filled()"));
  EXPECT_FALSE(app::MessageDelegate::isWaiting(native::MSG_TAG::Team_AddMultSoldier));
}

// Calls the model through its method names with plain values, as a caller without the C++ types
// does. Lists come back as tables counted from 1, and the team list can be handed straight back to
// DoTeamAutoAdd.
TEST_F(TeamModel, DataReachesTheModelByName) {
  teamRow(1, 1, 7);
  soldierRow(1, 1101, 3);
  reserveRow(21, 1101, 1, 5);
  slotLimit(1);
  const auto call = [&](const char* method, std::vector<core::Value> args) {
    return teams().call(method, core::Args(args.data(), args.size()));
  };
  const core::Value list = call("GetAllTeams", {});
  EXPECT_EQ(list.asTable().length(), 1u);
  EXPECT_EQ(call("CanTeamAddSoldier", {list.asTable().get(1.0)}), core::Value(true));
  const core::Value veterans = call("GetAllVeteranSoldiers", {});
  // The field holds the level of the soldier record, 3, and not the reserve's own level, 1.
  EXPECT_EQ(app::recordField(veterans.asTable().get(1.0), "soldierLv").numberOr(0), 3);
  // The second argument is the callback, and an empty value stands for none. The empty slot 1
  // takes the reserve, which gives the request below.
  call("DoTeamAutoAdd", {list, core::Value()});
  EXPECT_THAT(wire.trace,
              ::testing::Contains("sent " + std::to_string(native::MSG_TAG::Team_AddMultSoldier) + "[1,1,1101,1,1]"));
}

}  // namespace
