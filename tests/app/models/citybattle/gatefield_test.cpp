// The choreography after the gate on a stepped local clock: scripted
// refreshes of the rows and the orders each gives the sprites.

#include "app/models/citybattle/gatefield.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using citybattle::GateField;
using citybattle::GateOrder;
using citybattle::GateRow;
using citybattle::Side;
using Kind = GateOrder::Kind;

constexpr Side A = Side::Attack;
constexpr Side D = Side::Defence;

// Turns the orders into one line of text, so a script can state kinds, teams, markers and times
// together and in order. An empty list gives an empty string.
std::string describe(const std::vector<GateOrder>& orders) {
  // Indexed by the numeric value of the kind, so the words must stay in the order of the enum; a
  // kind added in the middle would shift the names after it.
  static const char* const names[] = {"place", "enter", "wait", "walk", "teleport", "dead", "leave", "strike"};
  std::string out;
  for (const GateOrder& o : orders) {
    if (!out.empty()) out += ", ";
    out += names[static_cast<int>(o.kind)] + std::string(" ") + std::to_string(static_cast<int>(o.team));
    if (o.marker) out += "@" + std::to_string(o.marker);
    // The text is cut after three characters, not rounded: a wait of 0.75 s appears as 0.7s in the
    // scripts. A time of 0 is left out, like marker 0.
    if (o.seconds) out += " " + std::to_string(o.seconds).substr(0, 3) + "s";
    if (o.reduction) out += " -" + std::to_string(static_cast<int>(*o.reduction));
  }
  return out;
}

struct Refresh {
  double now;
  std::vector<GateRow> rows;
  std::string orders;
  // Strikes appear only in scripts that set this to 0; the default of 1 stands for a defence that
  // still has teams.
  double defenceAmt = 1;
  std::vector<double> durables = {};  // "warcity" changes before the refresh
};

struct Script {
  const char* name;
  bool wall;
  std::vector<Refresh> refreshes;
};

TEST(GateField, ScriptedRefreshesGiveTheSpritesTheirOrders) {
  // A death holds its place for 1 s. Team 11 dies at 100, so at 100.25 its follower waits the
  // remaining 0.75 s and then walks for 2 s. Place 0 means off the field: team 30 gets no order on
  // entry, and a team moved to 0 leaves. From 3000, the changes to 2800 and 2500 give strikes of
  // 200 and 300, and the third leaver finds none left.
  const std::vector<Script> scripts = {
      {"re-entry places all at once",
       true,
       {{100, {{11, A, 1}, {12, A, 2}, {21, D, 1}, {30, D, 0}}, "place 11@1, place 12@2, place 21@1"}}},
      {"the front defender killed, the follower teleports once the death is 1 s old (walled)",
       true,
       {{100, {{11, A, 1}, {21, D, 1}, {22, D, 2}}, "place 11@1, place 21@1, place 22@2"},
        {100, {{11, A, 1}, {22, D, 1}}, "dead 21@1 1.0s, wait 22 1.0s, teleport 22@1 2.0s"}}},
      {"no wall: the follower walks",
       false,
       {{100, {{11, A, 1}, {21, D, 1}, {22, D, 2}}, "place 11@1, place 21@1, place 22@2"},
        {100.5, {{11, A, 1}, {22, D, 1}}, "dead 21@1 1.0s, wait 22 1.0s, walk 22@1 2.0s"}}},
      {"the front attacker killed, the follower waits out the rest of the second and walks",
       true,
       {{100, {{11, A, 1}, {12, A, 2}, {21, D, 1}}, "place 11@1, place 12@2, place 21@1"},
        {100, {{12, A, 2}, {21, D, 1}}, "dead 11@1 1.0s"},
        {100.25, {{12, A, 1}, {21, D, 1}}, "wait 12 0.7s, walk 12@1 2.0s"}}},
      {"a team moved back retreats, then comes in from the entry marker",
       true,
       {{100, {{11, A, 1}, {12, A, 2}, {21, D, 1}}, "place 11@1, place 12@2, place 21@1"},
        {100, {{11, A, 1}, {12, A, 4}, {21, D, 1}}, "leave 12@2"},
        {100.5, {{11, A, 1}, {12, A, 4}, {21, D, 1}}, "enter 12@4, walk 12@4 2.0s"}}},
      {"a new team waits while its place is held, then for the fade of its holder",
       true,
       {{100, {{11, A, 1}, {12, A, 2}, {21, D, 1}}, "place 11@1, place 12@2, place 21@1"},
        {100, {{11, A, 1}, {12, A, 2}, {13, A, 2}, {21, D, 1}}, ""},
        {101, {{11, A, 1}, {13, A, 2}, {21, D, 1}}, "dead 12@2 1.0s, enter 13@2, wait 13 1.0s, walk 13@2 2.0s"}}},
      {"two leavers with two pending changes strike once each, a third only retreats",
       true,
       {{100, {{11, A, 1}, {12, A, 2}, {13, A, 3}}, "place 11@1, place 12@2, place 13@3", 0},
        {100,
         {{11, A, 0}, {12, A, 0}, {13, A, 0}},
         "strike 11@1 -200, strike 12@2 -300, leave 13@3",
         0,
         {2800, 2500}}}},
      {"no wall, no strikes",
       false,
       {{100, {{11, A, 1}, {12, A, 2}}, "place 11@1, place 12@2", 0},
        {100, {{11, A, 0}, {12, A, 0}}, "leave 11@1, leave 12@2", 0, {2800, 2500}}}},
      {"while defenders remain, an attacker moving back only retreats",
       true,
       {{100, {{11, A, 1}, {21, D, 1}}, "place 11@1, place 21@1"},
        {100, {{11, A, 0}, {21, D, 1}}, "leave 11@1", 1, {2800}}}},
  };
  for (const Script& s : scripts) {
    // One field serves all refreshes of a script, since each order depends on the places and
    // deadlines remembered from the refresh before.
    GateField field(3000);
    for (std::size_t i = 0; i < s.refreshes.size(); ++i) {
      const Refresh& r = s.refreshes[i];
      // Durabilities go in before the refresh, because the refresh pairs the pending changes with
      // the teams that leave.
      for (double d : r.durables) field.cityDurable(d);
      EXPECT_EQ(describe(field.refresh(r.rows, 1, r.defenceAmt, s.wall, r.now)), r.orders)
          << s.name << ", refresh " << i + 1;
    }
  }
}

TEST(GateField, TheDurabilityQueueTakesEachDifferentValueOnce) {
  GateField field(3000);
  field.cityDurable(3000);
  field.cityDurable(2800);
  field.cityDurable(2800);
  field.cityDurable(2500);
  // The starting 3000 is itself in the queue, so repeating it adds nothing and neither does the
  // second 2800. That leaves 3000, 2800 and 2500.
  EXPECT_EQ(field.queuedDurables(), 3u);
  EXPECT_EQ(field.takeChange(), std::optional<double>(200));
  EXPECT_EQ(field.shownDurable(), 2800);
  EXPECT_EQ(field.takeChange(), std::optional<double>(300));
  // A change is the difference between the shown value and the next one. With only 2500 left there
  // is no next one, and the last value is kept for display.
  EXPECT_EQ(field.takeChange(), std::nullopt) << "the shown value stays";
  EXPECT_EQ(field.shownDurable(), 2500);
}

TEST(GateField, ANewBattleStartsThePlacementAgainAndKeepsTheDeadlines) {
  GateField field(0);
  field.refresh({{11, A, 1}, {21, D, 1}}, 1, 1, false, 100);
  field.refresh({{11, A, 1}}, 1, 0, false, 100);
  // Team 21 vanished from place 1 at 100, and its death takes 1 s, so that place is held until
  // 101.
  ASSERT_EQ(field.deadlines(D).at(1), 101);
  field.newBattle();
  // Team 31 is placed without entering or walking, which shows that the earlier teams were
  // forgotten, while the deadline checked next has survived.
  EXPECT_EQ(describe(field.refresh({{31, A, 1}}, 1, 0, false, 100)), "place 31@1") << "all at once";
  EXPECT_EQ(field.deadlines(D).at(1), 101);
}

}  // namespace

namespace {

TEST(WatchSpeed, FarBehindOrAWaitingReplayPlaysFourTimesUntilCaughtUp) {
  struct Case {
    const char* name;
    double scale, real, played;
    bool waiting;
    double expected;
  };
  // The lag is real minus played: 20 - 11.5 = 8.5 speeds up, exactly 8 does not. A lag of 6 keeps
  // whatever speed was set, so the speed does not flip back and forth around one limit. A waiting
  // replay forces 4 even with no lag.
  const Case cases[] = {
      {"more than 8 s behind", 1, 20, 11.5, false, 4},
      {"8 s behind exactly keeps the speed", 1, 20, 12, false, 1},
      {"never set reads as 1", 0, 20, 11, false, 4},
      {"a replay waits", 1, 10, 10, true, 4},
      {"5 to 8 s behind keeps 4", 4, 20, 14, false, 4},
      {"5 to 8 s behind keeps 1", 1, 20, 14, false, 1},
      {"less than 5 s behind with none waiting", 4, 20, 15.5, false, 1},
      {"caught up but a replay waits", 4, 20, 19, true, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(citybattle::watchTimeScale(c.scale, c.real, c.played, c.waiting), c.expected) << c.name;
  EXPECT_EQ(citybattle::watchPlayedSeconds(12400, 3.2001), 15) << "whole milliseconds, then whole seconds";
  EXPECT_EQ(citybattle::watchPlayedSeconds(999.9, 0), 0);
}

}  // namespace
