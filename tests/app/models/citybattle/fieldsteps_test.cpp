// The inner battle field's pacing: scripted record sequences through the
// step machine with a recording starter, where teams stand for a move,
// the wall's readings and the drops kept until their fight's result.

#include "app/models/citybattle/fieldsteps.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/table.hpp"
#include "tests/support/log_capture.hpp"

namespace citybattle {
namespace {

// Queue fields are numbered from 1, so atk[0] becomes atkQueue1. Places past the end of a vector
// are left unset, and an empty vector is how a script says that a side has nobody at the front.
core::Value battle(const std::vector<double>& atk, const std::vector<double>& def, double durable) {
  auto t = core::Table::make();
  for (std::size_t i = 0; i < atk.size(); ++i) t->set("atkQueue" + std::to_string(i + 1), core::Value(atk[i]));
  for (std::size_t i = 0; i < def.size(); ++i) t->set("defQueue" + std::to_string(i + 1), core::Value(def[i]));
  t->set("durable", core::Value(durable));
  return core::Value(t);
}

// One thing that happens to the scene.
struct Event {
  // The members are filled by position in the helpers below, so their order is part of the
  // contract. Tick and Gone use only the time, Done also the tag, and Record the queues and the
  // durability.
  enum Kind { Record, Gone, Tick, Done } kind;
  double now = 0;
  std::vector<double> atk{}, def{};
  double durable = 0;
  std::string tag{};  // Done: the operation that reports its end
};

// The durability defaults to 0, which stands for a city without a wall; scripts that need the wall
// pass it explicitly.
Event rec(double now, std::vector<double> atk, std::vector<double> def, double durable = 0) {
  return {Event::Record, now, std::move(atk), std::move(def), durable, {}};
}
Event gone(double now) { return {Event::Gone, now}; }
Event tick(double now) { return {Event::Tick, now}; }
Event done(double now, std::string tag) { return {Event::Done, now, {}, {}, 0, std::move(tag)}; }

struct Sequence {
  const char* name;
  std::set<std::pair<double, double>> replays;  // pairs whose replay has come
  // Seconds the starter reports for a move. With 1.5 a move begun at 100 lasts until 101.5, so the
  // tick at 102 can start the fight; with 0 the fight may follow at the same time.
  double moveTime;
  std::vector<Event> events;
  // Started operations ("docombat 1/9"; "wait docombat 1/9" for a start that
  // could not start), "throwstone" with the durability it goes down to,
  // and "result" for each result dialog.
  std::vector<std::string> journal;
};

// Names a step by its two front teams. A side without a front team reads as 0, which is why a step
// at the wall appears as 1/0 in the journals.
std::string pair(const FieldStep& s) {
  return std::to_string(static_cast<int>(s.frontAtk())) + "/" + std::to_string(static_cast<int>(s.frontDef()));
}

// Interprets one script against a fresh FieldSteps. Events change the held record or report an
// end, each leads to an update, and the starter writes down what the machine asks for. Order in
// the journal is therefore the order in which operations were started.
std::vector<std::string> play(const Sequence& seq) {
  FieldSteps steps;
  std::vector<std::string> journal;
  // The record stays between events, so a Tick presents the same battle again and only the time
  // moves. Once reset it is passed as null, which tells the machine that the battle is over.
  std::optional<core::Value> held;
  // The returned number is the time the operation may take, and kNotYet says that it could not
  // start. The previous step may be null, so it must be checked before use.
  const FieldSteps::Start start = [&](const std::string& tag, const FieldStep& step, const FieldStep* previous) {
    if (tag == kOpDoCombat) {
      // A fight can start only if its pair of fronts is in replays. Each failed attempt is written
      // too, so the journal also fixes how often the machine asks: three times in the script
      // without a replay.
      if (!seq.replays.count({step.frontAtk(), step.frontDef()})) {
        journal.push_back("wait docombat " + pair(step));
        return kNotYet;
      }
      journal.push_back("docombat " + pair(step));
      return kCombatTimeout;
    }
    if (tag == kOpThrowStone) {
      // Shows the durability of the step before and of this one, such as 100>80. A missing
      // previous step would print as -1 and fail the comparison visibly.
      journal.push_back("throwstone " + std::to_string(static_cast<int>(previous ? previous->durable : -1)) + ">" +
                        std::to_string(static_cast<int>(step.durable)));
      return kThrowTimeout;
    }
    journal.push_back(tag + " " + pair(step));
    return tag == kOpMove ? seq.moveTime : kWarnTimeout;
  };
  const auto update = [&](double now) {
    if (steps.update(held ? &*held : nullptr, now, start) == FieldSteps::Outcome::OpenResult)
      journal.emplace_back("result");
  };
  for (const Event& e : seq.events) {
    switch (e.kind) {
      case Event::Record:
        // The record is replaced before the update, because the update reads it through a pointer
        // to held.
        held = battle(e.atk, e.def, e.durable);
        update(e.now);
        break;
      case Event::Gone:
        held.reset();
        update(e.now);
        break;
      case Event::Tick: update(e.now); break;
      case Event::Done:
        // An end report leads to an update only if the machine accepts it. While docombat runs, a
        // late report for move or warncombat must be turned down, or the fight would be cut short.
        if (steps.complete(e.tag)) update(e.now);
        break;
    }
  }
  return journal;
}

TEST(FieldSteps, ScriptedRecordSequencesPlayTheirOperationsInTurn) {
  // A step is recorded when a front team or the durability changes. Reordering places 2 and 3 adds
  // nothing, while 1/0 going from 100 to 80 does, and gives the throw 100>80. A new defender after
  // the wall gives a throw as well, even with the durability unchanged at 100.
  const std::vector<Sequence> cases = {
      {"places 2 to 6 alone record no step",
       {{1, 9}},
       1.5,
       {rec(0, {1, 2, 3}, {9, 8}), rec(1, {1, 3, 2}, {9, 7, 8}), tick(2), tick(70)},
       {"move 1/9", "docombat 1/9"}},
      {"first sight during a fight: move, then the fight",
       {{4, 6}},
       1.5,
       {rec(100, {4, 5}, {6, 7}), tick(101), tick(102)},
       {"move 4/6", "docombat 4/6"}},
      {"the last defender beaten, then a wall hit: throw, then move",
       {{1, 9}},
       1.5,
       {rec(0, {1}, {9}, 100), tick(2), done(5, kOpDoCombat), rec(6, {1}, {}, 100), tick(8), rec(9, {1}, {}, 80),
        tick(14), done(14, kOpThrowStone)},
       {"move 1/9", "docombat 1/9", "move 1/0", "throwstone 100>80", "move 1/0"}},
      {"a fight at the wall's next defender warns first",
       {{1, 9}, {1, 8}},
       0,
       {rec(0, {1}, {9}, 100), tick(0), done(1, kOpDoCombat), rec(2, {1}, {}, 100), tick(2), rec(3, {1}, {8}, 100),
        tick(8), tick(13)},
       {"move 1/9", "docombat 1/9", "move 1/0", "throwstone 100>100", "warncombat 1/8", "move 1/8"}},
      {"a missing replay waits while the battle lasts, is skipped after its end, and the result opens once",
       {},
       1.5,
       {rec(0, {1}, {9}), tick(2), tick(4), gone(6), gone(8), gone(10), tick(12)},
       {"move 1/9", "wait docombat 1/9", "wait docombat 1/9", "wait docombat 1/9", "result"}},
      {"three steps queued at the end play before the result",
       {{1, 9}, {2, 9}, {3, 9}, {4, 9}},
       0,
       {rec(0, {1}, {9}), rec(0, {2}, {9}), rec(0, {3}, {9}), rec(0, {4}, {9}), gone(1), gone(1), done(1, kOpDoCombat),
        gone(1), done(1, kOpDoCombat), gone(1), done(1, kOpDoCombat), gone(1), done(1, kOpDoCombat), gone(1), gone(3)},
       {"move 1/9", "docombat 1/9", "move 2/9", "docombat 2/9", "move 3/9", "docombat 3/9", "move 4/9", "docombat 4/9",
        "result"}},
      {"a stale end report is ignored",
       {{1, 9}},
       1.5,
       {rec(0, {1}, {9}), tick(2), done(3, kOpMove), tick(4), done(5, kOpWarnCombat)},
       {"move 1/9", "docombat 1/9"}},
      {"a record that returns while the scene is open keeps the history",
       {{1, 9}},
       0,
       {rec(0, {1}, {9}), tick(0), done(0, kOpDoCombat), gone(1), gone(1), rec(5, {1}, {9}), tick(6)},
       {"move 1/9", "docombat 1/9", "result"}},
  };
  for (const Sequence& c : cases) {
    EXPECT_EQ(play(c), c.journal) << c.name;
    // The script without a replay leaves messages in the log. Clearing them keeps an earlier
    // message from satisfying the log check of the next test.
    testsupport::clearLog();
  }
}

TEST(FieldSteps, AnOperationThatCannotStartIsLoggedAndTriedAgain) {
  FieldSteps steps;
  int tries = 0;
  const FieldSteps::Start start = [&](const std::string& tag, const FieldStep&, const FieldStep*) {
    // Operations other than the fight take no time, so the move in front does not delay the
    // attempts that are counted here.
    if (tag != kOpDoCombat) return 0.0;
    ++tries;
    return kNotYet;
  };
  const core::Value b = battle({1}, {9}, 0);
  steps.update(&b, 0, start);
  steps.update(&b, 0, start);
  steps.update(&b, 2, start);
  EXPECT_EQ(tries, 2);
  EXPECT_TRUE(testsupport::loggedInfo("[warbattle] warbattle.uiwarbattle can't play anima docombat useTime -1"));
  ASSERT_TRUE(steps.current());
  // A failed start leaves the operation at the head of its step, so it can be tried again, and the
  // machine does not count as idle meanwhile.
  EXPECT_EQ(steps.current()->ops.front(), kOpDoCombat);
  EXPECT_FALSE(steps.idle());
}

TEST(FieldSteps, OperationsOfANewStepFollowTheLastOne) {
  struct Case {
    const char* name;
    // The outer optional separates "no earlier step" from an earlier step whose queues are empty,
    // which here means the wall had been reached.
    std::optional<std::pair<std::vector<double>, std::vector<double>>> last;
    std::vector<double> atk, def;
    std::deque<std::string> ops;
  };
  // The move is in each list. A fight is added when both sides have a front team, a throw comes
  // first when the last step was at the wall, and the warning goes between them when a defender
  // has now appeared there.
  const std::vector<Case> cases = {
      {"first step of a fight", std::nullopt, {1}, {9}, {kOpMove, kOpDoCombat}},
      {"first step at the wall", std::nullopt, {1}, {}, {kOpMove}},
      {"no attacker", std::nullopt, {}, {9}, {kOpMove}},
      {"after the wall a new defender",
       std::make_pair(std::vector<double>{1}, std::vector<double>{}),
       {1},
       {9},
       {kOpThrowStone, kOpWarnCombat, kOpMove, kOpDoCombat}},
      {"still at the wall",
       std::make_pair(std::vector<double>{1}, std::vector<double>{}),
       {1},
       {},
       {kOpThrowStone, kOpMove}},
      {"after a fight, next attacker",
       std::make_pair(std::vector<double>{1}, std::vector<double>{9}),
       {2},
       {9},
       {kOpMove, kOpDoCombat}},
  };
  for (const Case& c : cases) {
    std::optional<FieldStep> last;
    // Both steps get durability 50, so the differences between the lists come from the queues
    // alone. The throw for "still at the wall" does not depend on damage.
    if (c.last) last = stepOf(battle(c.last->first, c.last->second, 50));
    EXPECT_EQ(operationsAfter(last ? &*last : nullptr, stepOf(battle(c.atk, c.def, 50))), c.ops) << c.name;
  }
}

TEST(FieldSteps, AStepReadsAnAbsentOrBrokenDurableAsNoWall) {
  auto t = core::Table::make();
  t->set("atkQueue1", core::Value(3));
  // NaN compares false with everything, so a plain range check could let it through. It must read
  // as 0, like the string below, while the queues of the same record stay readable.
  t->set("durable", core::Value(std::nan("")));
  EXPECT_EQ(stepOf(core::Value(t)).durable, 0);
  EXPECT_EQ(stepOf(core::Value(t)).frontAtk(), 3);
  t->set("durable", core::Value("x"));
  EXPECT_EQ(stepOf(core::Value(t)).durable, 0);
}

// Places count from 1 and the vector from 0: markers(-100, -150) puts place 1 at -100 and place 2
// at -250. The height is the same throughout, so only x matters in the cases.
std::vector<Spot> markers(double start, double gap) {
  std::vector<Spot> out;
  for (int i = 0; i < 7; ++i) out.push_back({start + gap * i, 10});
  return out;
}

TEST(FieldMove, TeamsStandAtTheirPlacesOrBehind) {
  const std::vector<Spot> atk = markers(-100, -150);
  const std::vector<Spot> def = markers(100, 150);
  struct Case {
    const char* name;
    Side side;
    int place;
    std::vector<double> atkIds, defIds;
    double durable;
    double x;
  };
  // With the wall reached, attackers move up one gap: place 1 goes from -100 to 50 and place 2 to
  // -100. Behind a wall, defenders from place 2 on stand 100 further back, so place 5 goes from
  // 700 to 800, while place 1 keeps its marker.
  const std::vector<Case> cases = {
      {"attacker, fight, walled: its marker", Side::Attack, 2, {1, 2}, {9}, 100, -250},
      {"attacker, wall reached: one place forward", Side::Attack, 1, {1, 2}, {}, 100, 50},
      {"second attacker, wall reached", Side::Attack, 2, {1, 2}, {}, 100, -100},
      {"defender place 1, walled: its marker", Side::Defence, 1, {1}, {9, 8}, 100, 100},
      {"defender place 2, walled: 100 back", Side::Defence, 2, {1}, {9, 8}, 100, 350},
      {"defender place 5, walled: 100 back", Side::Defence, 5, {1}, {9, 8}, 100, 800},
      {"no wall: defenders at their markers", Side::Defence, 3, {1}, {9, 8, 7}, 0, 400},
      {"no wall, no defender: attackers stay", Side::Attack, 1, {1}, {}, 0, -100},
  };
  for (const Case& c : cases) {
    const FieldStep step = stepOf(battle(c.atkIds, c.defIds, c.durable));
    // The side's own markers come first, then the attackers' markers whichever side is moving.
    const Spot s = moveTarget(c.side, c.place, step, c.side == Side::Attack ? atk : def, atk);
    EXPECT_EQ(s, (Spot{c.x, 10})) << c.name;
  }
  // Teams enter 100 beyond the given spot on their own side, so the sign differs: -250 becomes
  // -350 and 350 becomes 450.
  EXPECT_EQ(entrySpot(Side::Attack, {-250, 10}), (Spot{-350, 10}));
  EXPECT_EQ(entrySpot(Side::Defence, {350, 10}), (Spot{450, 10}));
}

TEST(FieldMove, AMoveAwayFromTheEnemyOrToTheWalledFrontJumps) {
  struct Case {
    const char* name;
    Side side;
    int place;
    double durable;
    double from, to;
    bool jumps;
  };
  // "Back" is towards larger x for defenders and smaller x for attackers. The limit is exclusive:
  // 250 to 301 is 51 and jumps, 250 to 300 is exactly 50 and walks. Place 1 of a walled city jumps
  // even when the defender comes forward.
  const std::vector<Case> cases = {
      {"defender to place 1 of a walled city", Side::Defence, 1, 100, 350, 100, true},
      {"defender to place 1 without a wall walks", Side::Defence, 1, 0, 250, 100, false},
      {"defender moving back more than 50", Side::Defence, 2, 0, 250, 301, true},
      {"defender moving back 50 walks", Side::Defence, 2, 0, 250, 300, false},
      {"attacker moving back more than 50", Side::Attack, 2, 100, -100, -151, true},
      {"attacker forward walks", Side::Attack, 1, 100, -250, 50, false},
  };
  for (const Case& c : cases) {
    const FieldStep step = stepOf(battle({1}, {9}, c.durable));
    EXPECT_EQ(movesByJump(c.side, c.place, step, c.from, c.to), c.jumps) << c.name;
  }
}

TEST(FieldWall, ReadingsOfTheWall) {
  struct Case {
    double d, full, percent;
  };
  // The percentage is rounded up, so 1 of 3 gives 34 and a wall with a little left does not read
  // as 0. A full value of 0 or below, or NaN on either side, gives 0 instead of a division result.
  for (const Case& c : std::vector<Case>{{50, 100, 50},
                                         {1, 3, 34},
                                         {0, 100, 0},
                                         {100, 100, 100},
                                         {10, 0, 0},
                                         {10, -5, 0},
                                         {std::nan(""), 100, 0},
                                         {10, std::nan(""), 0}}) {
    const double p = wallPercent(c.d, c.full);
    EXPECT_FALSE(std::isnan(p));
    EXPECT_EQ(p, c.percent) << c.d << " of " << c.full;
  }
  // Half counts as broken: 50 of 100 is, 51 is not.
  EXPECT_TRUE(wallBroken(50, 100));
  EXPECT_FALSE(wallBroken(51, 100));
  EXPECT_EQ(wallIdle(true), "wallpo_idle");
  EXPECT_EQ(wallIdle(false), "wall_idle");
  // The first flag picks the broken or whole wall's animations, the second the 02 or 01 variant of
  // the hit.
  EXPECT_EQ(wallHit(true, true), "wallpo_damage02");
  EXPECT_EQ(wallHit(true, false), "wallpo_damage01");
  EXPECT_EQ(wallHit(false, true), "wall_damage02");
  EXPECT_EQ(wallHit(false, false), "wall_damage01");
}

TEST(FieldGround, TilesCoverTheScreen) {
  struct Case {
    const char* name;
    double left, right;
    bool wall;
    // First and last tile, both included, so a last below the first, such as {0, -1} or {1, 0},
    // means no tiles. The ranges fit tiles 1024 wide centred on their holder: outside tile 0 spans
    // -1024 to 0, and a view from -2000 to -900 needs tiles -1 and 0.
    TileRange outside, inside;
  };
  // The outside holder at -512, the inside one at 512: the wall stands at 0.
  const std::vector<Case> cases = {
      {"walled, both grounds in view", -600, 536, true, {0, 0}, {0, 0}},
      {"walled, outside only", -2000, -900, true, {-1, 0}, {0, -1}},
      {"walled, inside only", 100, 1236, true, {1, 0}, {0, 1}},
      {"no wall: outside tiles across the view", -600, 1600, false, {0, 2}, {0, -1}},
  };
  for (const Case& c : cases) {
    const Ground g = groundTiles(c.left, c.right, -512, 512, c.wall);
    EXPECT_EQ(g.outside, c.outside) << c.name;
    EXPECT_EQ(g.inside, c.inside) << c.name;
  }
}

TEST(FieldDropsTest, DropsShowAtTheirResultOrOnLateArrival) {
  // One object runs through the whole test and each check depends on the calls before it, so the
  // lines cannot be reordered.
  FieldDrops drops;
  const FieldDrops::Entry early{{{1, 1, 10}}, 2};
  EXPECT_EQ(drops.arrive(1, early), std::nullopt) << "before its fight's result it waits";
  // The result hands back both sides so that the caller can try to take drops for each. Here
  // attacker 1 has an entry waiting and defender 9 does not.
  const auto both = drops.result(1, 9);
  EXPECT_EQ(both[0], 1);
  EXPECT_EQ(both[1], 9);
  const auto taken = drops.take(1);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->keepWin, 2);
  EXPECT_FALSE(drops.take(1)) << "shown once";
  EXPECT_FALSE(drops.take(9)) << "nothing came for the defender yet";
  // The result for 9 has already passed, so the arrival returns the id to show at once. That uses
  // up the memory of this side, and the next arrival waits again.
  EXPECT_EQ(drops.arrive(9, {{{1, 1, 5}}, 0}), std::optional<double>(9)) << "a late arrival shows at once";
  EXPECT_TRUE(drops.take(9));
  EXPECT_EQ(drops.arrive(9, {{{1, 1, 5}}, 0}), std::nullopt) << "only the first late arrival";
  // The fight's sides stay remembered until a drop arrives after the result.
  EXPECT_EQ(drops.arrive(1, {{{1, 1, 5}}, 3}), std::optional<double>(1));
  // The entry with keepWin 3 was announced but never taken, so this one overwrites it, and the
  // next result delivers 4 with its own drops.
  EXPECT_EQ(drops.arrive(1, {{{1, 1, 6}}, 4}), std::nullopt) << "kept for the next fight's result";
  drops.result(1, 8);
  const auto next = drops.take(1);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->keepWin, 4) << "the later arrival replaced the earlier";
  EXPECT_EQ(next->drops, (std::vector<drop::Drop>{{1, 1, 6}}));
}

}  // namespace
}  // namespace citybattle
