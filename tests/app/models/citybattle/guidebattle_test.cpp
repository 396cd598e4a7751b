// The war tutorial's battle on a fixed server clock: scripted calls of the
// step clock and what each leaves (queues, duel, events), then the orders
// the sprite registry gives on a stepped local clock.

#include "app/models/citybattle/guidebattle.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/table.hpp"

namespace {

using citybattle::GuideBattle;
using citybattle::GuideField;
using citybattle::GuideOrder;
using citybattle::Side;

// The info table starts with a name alone; the battle adds places and win counts to it when the
// team joins.
core::Value team(const char* name) { return core::Value(core::Table::map({{core::Value("name"), core::Value(name)}})); }

std::string n(double v) { return core::formatNumber(v); }

// "A 1@1 2@2 | D 4@1(1) 5@2 | duel 1005 wait win 4"
std::string describe(const GuideBattle& b) {
  // Writes the whole battle state as one line, so that a script can compare it at a glance. Teams
  // are listed by id, not by place: \"4@3(0) 5@1\" means team 5 stands in front and team 4 third.
  std::string atk = "A", def = "D";
  for (const auto& [id, t] : b.teams()) {
    std::string& s = t.side == Side::Attack ? atk : def;
    s += " " + n(id) + "@" + std::to_string(t.showPos);
    // The wins left are printed just below 1000. The player's teams carry kGuidePlayerWins, which
    // is above that limit, so the bracket marks the computer defender.
    if (t.side == Side::Defence && t.canWinAmt < 1000) s += "(" + n(t.canWinAmt) + ")";
  }
  std::string out = "t" + n(b.nextTick()) + " " + atk + " | " + def;
  // These parts are appended only while they hold, so their absence in an expected line is checked
  // too: no \"duel\" means that no duel is running.
  if (b.battleEndTime()) out += " | duel " + n(*b.battleEndTime());
  if (b.waiting()) out += " wait";
  if (b.winTeam()) out += " win " + n(*b.winTeam());
  return out;
}

struct Call {
  double now;
  std::string state;
  std::string events;  // "redraw", "dispatch", "end"
};

struct Script {
  const char* name;
  int players;  // usable teams of the player's
  int attackers;
  double start;  // the record's time (0: pending)
  std::vector<Call> calls;
};

std::string events(const GuideBattle::TickResult& r) {
  std::string out;
  auto add = [&](const char* e) { out += (out.empty() ? "" : " ") + std::string(e); };
  if (r.redraw) add("redraw");
  if (r.dispatchOpt) add("dispatch");
  // sendEnd is a count, so an end told twice would read \"end end\" and fail the comparison.
  for (int i = 0; i < r.sendEnd; ++i) add("end");
  return out;
}

// Ids are given from 1 in the order of adding: with two attackers they are 1 and 2, the computer
// defender is 3, and the player's teams follow from 4. The 3 passed to the constructor is the
// player's country.
GuideBattle make(int attackers) {
  GuideBattle b(3);
  for (int i = 0; i < attackers; ++i) b.addComputer(Side::Attack, team("敌"));
  b.addComputer(Side::Defence, team("守"));
  b.ready();
  return b;
}

// The step due is floor((now - start) / 2). A call runs the steps below it, or that one step when
// none is left below. At 1026 step 13 is due and 11 is next, so 11 and 12 run and t13 is left. At
// 1101 step 50 is due: the first call runs 0 to 49, the second runs 50, the third finds nothing. A
// duel ends three seconds after the call that starts it and is decided once now reaches that time,
// as at 1104.
TEST(GuideBattleClock, StepsFallDueEveryTwoSecondsAndFollowTheFirstRuleThatFits) {
  const std::vector<Script> runs = {
      {"pending: no step, only redraws",
       2,
       2,
       0,
       {{5000, "t0 A 1@1 2@2 | D 3@1(1)", "redraw"}, {9000, "t0 A 1@1 2@2 | D 3@1(1)", "redraw"}}},
      {"the start joins the player's teams behind the computer defender",
       2,
       3,
       1000,
       {{1000, "t1 A 1@1 2@2 3@3 | D 4@1(1) 5@2 6@3", "redraw"},
        {1001, "t1 A 1@1 2@2 3@3 | D 4@1(1) 5@2 6@3", ""},
        {1002, "t2 A 1@1 2@2 3@3 | D 4@1(1) 5@2 6@3 | duel 1005", "redraw"},
        {1004, "t3 A 1@1 2@2 3@3 | D 4@1(1) 5@2 6@3 | duel 1005", "redraw"},
        {1006, "t4 A 2@2 3@3 | D 4@1(0) 5@2 6@3 win 4", "redraw dispatch"},
        {1008, "t5 A 2@1 3@2 | D 5@1 6@2 wait", "redraw"},
        {1010, "t6 A 2@1 3@2 | D 4@3(0) 5@1 6@2", "redraw"},
        {1012, "t7 A 2@1 3@2 | D 4@3(0) 5@1 6@2 | duel 1015", "redraw"},
        {1016, "t8 A 3@2 | D 4@3(0) 5@1 6@2 win 5", "redraw"},
        {1018, "t9 A 3@1 | D 4@2(0) 6@1 wait", "redraw"},
        {1020, "t10 A 3@1 | D 4@2(0) 5@3 6@1", "redraw"},
        {1022, "t11 A 3@1 | D 4@2(0) 5@3 6@1 | duel 1025", "redraw"},
        // A late call: the decision and the withdrawal back to back.
        {1026, "t13 A | D 4@1(0) 5@2 wait", "redraw end"},
        {1028, "t14 A | D 4@1(0) 5@2 6@3", "redraw"},
        {1034, "t17 A | D 4@1(0) 5@2 6@3 | duel 1037", "redraw"},
        {1036, "t18 A | D 4@1(0) 5@2 6@3 | duel 1037", "redraw"},
        {1038, "t19 A | D 4@1(0) 5@2 6@3", "redraw end"}}},
      {"entered long after the start: all due steps but the newest at once, then the normal pace",
       1,
       2,
       1000,
       {{1101, "t50 A 1@1 2@2 | D 3@1(1) 4@2 | duel 1104", "redraw"},
        {1101, "t51 A 1@1 2@2 | D 3@1(1) 4@2 | duel 1104", "redraw"},
        {1101, "t51 A 1@1 2@2 | D 3@1(1) 4@2 | duel 1104", ""},
        {1103, "t52 A 1@1 2@2 | D 3@1(1) 4@2 | duel 1104", "redraw"},
        {1104, "t53 A 2@2 | D 3@1(0) 4@2 win 3", "redraw dispatch"}}},
      {"a lone winner stays in front; the computer defender's second duel is lost; no defender is left",
       0,
       2,
       1000,
       {{1000, "t1 A 1@1 2@2 | D 3@1(1)", "redraw"},
        {1002, "t2 A 1@1 2@2 | D 3@1(1) | duel 1005", "redraw"},
        {1004, "t3 A 1@1 2@2 | D 3@1(1) | duel 1005", "redraw"},
        {1006, "t4 A 2@2 | D 3@1(0) win 3", "redraw dispatch"},
        {1008, "t5 A 2@1 | D 3@1(0)", "redraw"},
        {1010, "t6 A 2@1 | D 3@1(0) | duel 1013", "redraw"},
        {1012, "t7 A 2@1 | D 3@1(0) | duel 1013", "redraw"},
        {1014, "t8 A 2@1 | D win 2", "redraw"},
        {1016, "t9 A 2@1 | D", "redraw"},
        {1060, "t30 A 2@1 | D | duel 1063", "redraw"}}},
  };
  // Each script has one battle that lives through its calls, so a state follows from the calls
  // before it and a call cannot be moved or dropped alone.
  for (const Script& run : runs) {
    GuideBattle b = make(run.attackers);
    // Teams are handed over through a callback, so the battle fetches them when its start step
    // needs them. Their empty names do not matter, as the state line prints ids.
    auto players = [&] {
      std::vector<core::Value> out;
      for (int i = 0; i < run.players; ++i) out.push_back(team(""));
      return out;
    };
    for (const Call& c : run.calls) {
      const GuideBattle::TickResult r = b.tick(run.start, c.now, players);
      EXPECT_EQ(describe(b), c.state) << run.name << " at " << c.now;
      EXPECT_EQ(events(r), c.events) << run.name << " at " << c.now;
    }
  }
}

// Without a record the call asks for a redraw and leaves the clock at step 0, so the start step is
// still to come when a record appears.
TEST(GuideBattleClock, NoRecordRedrawsAndTheBattleTeamTablesCarryTheirPlaces) {
  GuideBattle b = make(1);
  EXPECT_TRUE(b.tick(std::nullopt, 100, {}).redraw);
  EXPECT_EQ(b.nextTick(), 0);
  // Start and call share the same time, so step 0 runs and the player's one team joins as id 3,
  // after attacker 1 and computer defender 2. It stands second in the defence.
  b.tick(100, 100, [] { return std::vector<core::Value>{team("")}; });
  const core::Table& joined = b.teams().at(3).info.asTable();
  EXPECT_EQ(joined.get("showPos").numberOr(0), 2);
  EXPECT_EQ(joined.get("isDefence").numberOr(0), 1);
  EXPECT_EQ(joined.get("canWinAmt").numberOr(0), citybattle::kGuidePlayerWins);
  EXPECT_EQ(joined.get("countryId").numberOr(0), 3) << "the player's country";
  EXPECT_TRUE(b.teams().at(1).info.asTable().get("countryId").isNil()) << "attackers carry none";
}

// With no player's teams the computer defender stands alone. It beats attacker 1 at 1006, which
// uses up its one win, and loses the next duel at 1014. One of the two attackers is left and
// nobody can face it.
TEST(GuideBattleClock, AStrandedBattleIsToldOnceNoDefenderIsLeft) {
  GuideBattle b = make(2);
  for (double now = 1000; now <= 1012; now += 2) b.tick(1000, now, {});
  EXPECT_FALSE(b.stranded());
  b.tick(1000, 1014, {});
  EXPECT_TRUE(b.stranded());
  EXPECT_EQ(b.atkAmt(), 2 - 1);
}

// A record far in the past: one call catches up in a few steps and lands
// where stepping through every due tick would (one step a call, the start
// moved back by a tick each time), the same events told.
TEST(GuideBattleClock, ACatchUpStopsAtTheFirstStepThatChangesNothing) {
  struct Case {
    const char* name;
    int players, attackers;
    std::vector<double> before;  // calls at these times first
  };
  const double start = 1, now = 1.7e9;
  // Close to 850 million steps are due here, so running them one by one is out of the question.
  // The limit of 8 steps below proves that the catch-up stops early, and nextTick must still land
  // on this number.
  const double due = std::floor((now - start) / citybattle::kGuideStepSeconds);
  for (const Case& c : std::vector<Case>{{"fresh: the player's teams join and a duel starts", 2, 3, {}},
                                         {"a duel long over: decided, the queues move, a new duel", 2, 3, {1, 3}},
                                         {"the last attacker beaten: the end told once", 0, 1, {1, 3}}}) {
    auto players = [&] {
      std::vector<core::Value> out;
      for (int i = 0; i < c.players; ++i) out.push_back(team(""));
      return out;
    };
    GuideBattle caught = make(c.attackers), stepped = make(c.attackers);
    // With the start at 1, the calls at 1 and 3 run steps 0 and 1, leaving a duel that ends at 6.
    // The big jump then finds that duel long over and has to decide it.
    for (const double t : c.before) {
      caught.tick(start, t, players);
      stepped.tick(start, t, players);
    }
    const GuideBattle::TickResult r = caught.tick(start, now, players);
    EXPECT_LE(r.steps, 8) << c.name;
    EXPECT_EQ(caught.nextTick(), due) << c.name;
    EXPECT_TRUE(r.redraw) << c.name;

    GuideBattle::TickResult sum;
    // Single steps may report no redraw once the state has settled, so the sum takes the redraw as
    // given and compares the dispatch and the number of ends.
    sum.redraw = true;
    // Time stands still at now during these steps. A duel begun here ends at now + 3 and is never
    // reached, so the state settles well within 200 steps.
    for (int i = 0; i < 200; ++i) {
      // Puts the start so far back that the step after the next one is due, which makes exactly
      // one step run. With nextTick at 2 the start is now - 6, step 3 is due and step 2 runs.
      const double from = now - citybattle::kGuideStepSeconds * (stepped.nextTick() + 1);
      const GuideBattle::TickResult one = stepped.tick(from, now, players);
      EXPECT_EQ(one.steps, 1) << c.name;
      sum.dispatchOpt = sum.dispatchOpt || one.dispatchOpt;
      sum.sendEnd += one.sendEnd;
    }
    // The two battles have counted different numbers of steps, so the leading \"t...\" is cut off.
    // Duel times stay in the comparison and agree because both battles start the duel at the same
    // now.
    auto untimed = [](const GuideBattle& b) {
      const std::string s = describe(b);
      return s.substr(s.find(' '));
    };
    EXPECT_EQ(untimed(caught), untimed(stepped)) << c.name;
    EXPECT_EQ(events(r), events(sum)) << c.name;
  }
}

// ---- the sprites ----

std::string describe(const std::vector<GuideOrder>& orders) {
  // The kind of an order is used as the index, so these words must stand in the order of the
  // enum's values.
  static const char* const names[] = {"place", "enter", "wait", "walk", "dead", "back"};
  std::string out;
  for (const GuideOrder& o : orders) {
    if (!out.empty()) out += ", ";
    out += names[static_cast<int>(o.kind)] + std::string(" ") + (o.side == Side::Attack ? "a" : "d") + n(o.team) + "@" +
           std::to_string(o.marker);
    // A from marker or waiting time of zero means none and is left out: \"walk a2@1<2\" comes from
    // marker 2, \"walk d4@2\" has no earlier marker.
    if (o.from) out += "<" + std::to_string(o.from);
    if (o.until) out += " until " + n(o.until);
  }
  return out;
}

// The battle steps on server time while sprites wait on local time. The two have no common zero,
// so each redraw names both.
struct Redraw {
  double server;  // the step clock's call
  double local;   // the redraw's local time
  std::string orders;
};

// A sprite that dies frees its slot 1.5 seconds later. Attacker 1 dies at local 13, so attacker 2
// waits until 14.5; defender 3 goes at 14, so defender 4 waits until 15.5 and passes that time on
// to defender 5 behind it. By local 20 these times are past, and team 3 enters without a wait.
TEST(GuideBattleField, SpritesFollowTheQueuesAndWaitForVacatedSlots) {
  GuideBattle b = make(2);
  GuideField f;
  auto players = [] { return std::vector<core::Value>{team(""), team("")}; };
  const std::vector<Redraw> redraws = {
      {999, 10, "place a1@1, place a2@2, place d3@1"},
      {1000, 11, "enter d4@2, walk d4@2, enter d5@3, walk d5@3"},
      {1002, 12, ""},
      // The attacker lost: its sprite fades; the winner turns about.
      {1006, 13, "dead a1@1, back d3@1"},
      // The queues move: the winner was withdrawn, so no turn about; the
      // movers wait out the vacate times and hand them on.
      {1008, 14,
       "wait a2@1 until 14.5, walk a2@1<2, dead d3@1, wait d4@1 until 15.5, walk d4@1<2, wait d5@2 until 15.5, walk "
       "d5@2<3"},
      // The winner is back behind the others; its slot was freed long ago.
      {1010, 20, "enter d3@3, walk d3@3"},
  };
  for (const Redraw& r : redraws) {
    // A start of 0 keeps the battle pending for the first redraw. That is why its teams are placed
    // outright, while those joining later enter and walk.
    b.tick(r.server < 1000 ? 0 : 1000, r.server, players);
    EXPECT_EQ(describe(f.redraw(b, r.local)), r.orders) << "at " << r.server;
  }
  // The views map a slot to the team whose sprite holds it. The former winner, team 3, now has
  // slot 3.
  EXPECT_EQ(f.views(Side::Defence), (std::map<int, double>{{1, 4}, {2, 5}, {3, 3}}));
}

TEST(GuideBattleField, TheLastDefenderFallsWithoutATurnAboutOfALoneWinner) {
  GuideBattle b = make(2);
  GuideField f;
  // The clock goes from 999 to 1000 and then in twos, so the battle is pending once and then makes
  // one step a call. Redrawing each time keeps the sprites level with the queue before the last
  // duel.
  for (double now = 999; now <= 1012; now += now < 1000 ? 1 : 2) {
    b.tick(now < 1000 ? 0 : 1000, now, {});
    f.redraw(b, now);
  }
  b.tick(1000, 1014, {});
  EXPECT_EQ(describe(f.redraw(b, 1014)), "dead d3@1") << "one attacker sprite: it stays facing the field";
}

// Seven attackers join but six slots are tracked, so team 7 has no sprite until the queue moves it
// to place 6.
TEST(GuideBattleField, TeamsBeyondTheTrackedSlotsGetASpriteOnlyOnReachingSix) {
  GuideBattle b = make(7);
  GuideField f;
  const std::string first = describe(f.redraw(b, 0));
  EXPECT_EQ(first.find("a7"), std::string::npos) << first;
  EXPECT_EQ(f.views(Side::Attack).size(), 6u);
  // The call at 1006 runs the step that decides the duel due at 1005. The redraw after these
  // calls, at local 1, lets attacker 1 die, which frees its slot at 2.5. The movers at local 2
  // therefore wait until then.
  for (const double now : {1000.0, 1002.0, 1006.0}) b.tick(1000, now, {});
  f.redraw(b, 1);
  b.tick(1000, 1008, {});
  EXPECT_EQ(describe(f.redraw(b, 2)),
            "wait a2@1 until 2.5, walk a2@1<2, wait a3@2 until 2.5, walk a3@2<3, wait a4@3 until 2.5, walk a4@3<4, "
            "wait a5@4 until 2.5, walk a5@4<5, wait a6@5 until 2.5, walk a6@5<6, enter a7@6, wait a7@6 until 2.5, "
            "walk a7@6")
      << "each mover inherits the vacate time of the slot it takes; the seventh walks in from the entry marker";
}

}  // namespace
