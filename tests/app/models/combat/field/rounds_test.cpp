// Round ends and their scores, both win rules, restart, reset, summons.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "tests/app/models/combat/field/field_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace combat::fieldtest {
namespace {

// A team whose only stack has no soldiers: beaten at the first fighting step.
core::Value beaten() { return teamInfo({{.count = 0}}); }
// One stack with the default fields. Two such teams do not beat each other within the one second
// that Rounds allows, so their round ends by time.
core::Value standing() { return teamInfo({{}}); }

// The short default limit keeps undecided rounds brief; a test that needs a round still running
// passes a longer one.
struct Rounds : Battle {
  Rounds(int rules, std::vector<core::Value> a, std::vector<core::Value> d, double maxTime = 1) {
    field.m_rules = rules;
    field.m_fMaxTime = maxTime;
    armies(a, d);
  }
  // Without animation the whole round has been played when StartCombat returns, so tests read the
  // results right after this call. Calling it again plays the next round.
  void play() {
    field.PrepareCombat();
    field.StartCombat(false);
  }
};

// The timed sections of a step are counted always, and timed only on a
// clock the field was given: without one the clock is never read.
TEST(Rounds, TimedSectionsReadOnlyAGivenClock) {
  for (const bool clocked : {true, false}) {
    int reads = 0;
    FieldSettings settings;
    // Each read one second later: a section takes a second and more for
    // the sections it holds.
    if (clocked) settings.cpuClock = [&reads] { return static_cast<double>(++reads); };
    Battle b(true, std::move(settings));
    b.field.m_fMaxTime = 1;
    b.armies({standing()}, {standing()});
    // Drops earlier lines, so the sums below cover this field alone.
    testsupport::clearLog();
    b.field.PrepareCombat();
    b.field.StartCombat(false);
    // The bound turns a round that does not end into a failed assertion instead of an endless
    // loop.
    for (int i = 0; i < 200 && !b.field.m_bCombatEnd; ++i) b.field.Update(FIELD_CONFIG::UPDATE_DT);
    ASSERT_TRUE(b.field.m_bCombatEnd);
    int counted = 0;
    // Guards against an empty pass: if no line matched, counted and reads would both be 0 and the
    // last check would hold for nothing.
    bool midUpdate = false;
    for (const std::string& line : testsupport::infoLines()) {
      char tag[64];
      double time = -1;
      int count = 0;
      // All three fields must be read for a line to count. The width 63 leaves room in tag for the
      // closing null.
      if (std::sscanf(line.c_str(), "combat debug %63s time %lf count %d", tag, &time, &count) != 3) continue;
      counted += count;
      midUpdate = midUpdate || std::string(tag) == "teamMidUpdate";
      // Start and end of a section are at least one read apart, so the summed time is no less than
      // the count. A section around another reads 1 and 4, the inner one 2 and 3: times 3 and 1.
      if (clocked)
        EXPECT_GE(time, count) << line;
      else
        EXPECT_EQ(time, 0) << line;
    }
    EXPECT_TRUE(midUpdate) << clocked;
    // Each counted section reads the clock twice, at its start and its end.
    EXPECT_EQ(reads, clocked ? 2 * counted : 0);
  }
}

TEST(Rounds, TimeLimitPutsBothOutWithoutAWin) {
  Rounds r(RULES_ELIMINATION, {standing()}, {standing()});
  r.play();
  EXPECT_TRUE(r.field.m_bAllTimeOut);
  EXPECT_TRUE(r.atk->m_lastTeam->isOut);
  EXPECT_TRUE(r.def->m_lastTeam->isOut);
  EXPECT_EQ(r.atk->GetWinTimes() + r.def->GetWinTimes(), 0);
  EXPECT_TRUE(r.field.m_bBattleEnd);
  EXPECT_EQ(r.field.m_nResult, RESULT_LOSE);  // both ran out: the attacker loses
  // The round number has already moved on, although the battle is over after one round.
  EXPECT_EQ(r.field.m_nCurRound, 2);
}

// In the first two blocks the side that loses the opening round still wins the battle, since it
// has two more teams and the other side has none. In the third, a timed-out round gives no win, so
// the attacker ends with a single win from two rounds, which is not enough.
TEST(Rounds, BestOfThreeExamples) {
  {
    Rounds r(RULES_BO3, {beaten(), standing(), standing()}, {standing()});
    r.play();
    EXPECT_TRUE(r.field.m_bBattleEnd);
    EXPECT_EQ(r.field.m_nResult, RESULT_WIN);
  }
  {
    Rounds r(RULES_BO3, {standing()}, {beaten(), standing(), standing()});
    r.play();
    EXPECT_TRUE(r.field.m_bBattleEnd);
    EXPECT_EQ(r.field.m_nResult, RESULT_LOSE);
  }
  {
    Rounds r(RULES_BO3, {standing(), standing()}, {standing(), beaten()});
    r.play();
    EXPECT_FALSE(r.field.m_bBattleEnd);
    EXPECT_TRUE(r.field.m_bAllTimeOut);
    r.play();
    EXPECT_TRUE(r.field.m_bBattleEnd);
    EXPECT_EQ(r.atk->GetWinTimes(), 1);
    EXPECT_EQ(r.field.m_nResult, RESULT_LOSE);
  }
}

TEST(Rounds, EliminationSurvivorGoesToTheBack) {
  Rounds r(RULES_ELIMINATION, {standing(), standing()}, {beaten()});
  // Noted before the round, because the fight reorders the queue and the same team must be
  // recognised at its back.
  const auto a = r.atk->m_tTeamList[0];
  r.play();
  EXPECT_TRUE(r.field.m_bBattleEnd);
  EXPECT_EQ(r.field.m_nResult, RESULT_WIN);
  EXPECT_EQ(r.atk->m_tCombatQueue.back(), a);
  EXPECT_EQ(a->winTimes, 1);
  EXPECT_FALSE(r.field.m_bAllTimeOut);
}

TEST(Rounds, AnimatedRoundEndTellsTheScene) {
  Rounds r(RULES_ELIMINATION, {standing(), standing()}, {standing(), standing()});
  FakeScene scene;
  r.field.m_bAnimate = true;
  r.field.AttachWithView(&scene);
  r.field.PrepareCombat();
  r.field.StartCombat(false);
  // Ends the animated round without running frames. Both sides have a second team, so the round
  // closes but the battle goes on.
  r.field.SkipCombat();
  EXPECT_FALSE(r.field.m_bBattleEnd);
  EXPECT_EQ(scene.calls.back(), "roundend");
  // The scene is declared after the field's owner and is destroyed first, so the field must let go
  // of it here.
  r.field.AttachWithView(nullptr);
}

// ReStart(false) derives a new seed from the one set and stores it as both the initial and the
// current seed. ReStart(true) keeps the initial seed, yet the attempt is counted all the same.
TEST(Rounds, RestartSeedsAndCounts) {
  Rounds r(RULES_ELIMINATION, {standing()}, {standing()});
  r.field.SetRandomSeed(1);
  r.field.ReStart(false);
  EXPECT_EQ(r.field.m_nInitSeed, 0x68070001);
  EXPECT_EQ(r.field.m_random.m_nLastSeed, 0x68070001);
  EXPECT_EQ(r.field.m_nRestartCount, 2);
  r.field.ReStart(true);
  EXPECT_EQ(r.field.m_nInitSeed, 0x68070001);
  EXPECT_EQ(r.field.m_nRestartCount, 3);
}

TEST(Rounds, ResetScoresARunningRoundAndReseeds) {
  // The 90 seconds and the animation keep the round undecided when Reset comes.
  Rounds r(RULES_ELIMINATION, {standing()}, {standing()}, 90);
  r.field.m_bAnimate = true;
  r.field.SetRandomSeed(5);
  r.field.PrepareCombat();
  r.field.StartCombat(false);
  // Moves the generator off its seed, so finding 5 again proves that Reset put it back.
  r.field.m_random.RandomNum(10);
  r.field.Reset();
  // A round cut off by Reset gives both sides a win, unlike one that runs out of time, which gives
  // neither.
  EXPECT_EQ(r.atk->m_lastTeam->winTimes, 1);
  EXPECT_EQ(r.def->m_lastTeam->winTimes, 1);
  EXPECT_EQ(r.field.m_random.m_nLastSeed, 5);
  EXPECT_EQ(r.field.m_nFieldStatus, IDLE);
  EXPECT_EQ(r.field.m_nCurRound, 1);
  EXPECT_TRUE(r.scheduler.entries.empty());
}

TEST(Rounds, DefendersSummonBesideFiveStacksIsMinusSix) {
  Rounds r(RULES_ELIMINATION, {standing()},
           {teamInfo({{.sort = 1}, {.sort = 2}, {.sort = 3}, {.sort = 4}, {.sort = 5}})});
  // The records must exist before the summon, which looks up template 201 in them.
  r.templates->soldiers[201] = parse("{tmplid = 201, type = 1}");
  r.templates->attrs[201] = parse("{hp = 50, attack = 1, defence = 1, speed = 2}");
  r.field.PrepareCombat();
  HexTile* free = r.field.m_tMap->tileAt(3, 3);
  auto summoned = r.field.CreateSummonCreature(201, 1, 1, true, 7, free);
  // Five stacks stand already, so the newcomer is number 6, and the defending side makes it
  // negative.
  EXPECT_EQ(summoned->id, -6);
  EXPECT_TRUE(summoned->isSummon);
  EXPECT_EQ(summoned->count, 7);
  EXPECT_EQ(summoned->tile, free);
  EXPECT_EQ(r.field.m_tDefTeam->m_tSoldiers.size(), 6u);
  // Taken tile: reported, kept in the team without a tile.
  auto second = r.field.CreateSummonCreature(201, 1, 1, true, 7, free);
  EXPECT_EQ(second->tile, nullptr);
  auto errors = testsupport::takeErrors();
  EXPECT_EQ(errors.back(), "create summon creature on occupied tile");
  // The next round's reset drops both.
  r.field.PrepareCombat();
  EXPECT_EQ(r.field.m_tDefTeam->m_tSoldiers.size(), 5u);
}

}  // namespace
}  // namespace combat::fieldtest

namespace combat::fieldtest {
namespace {

// Strips the log location from each line first, so that the prefix is matched against the start of
// the message itself and the result does not depend on where the line was written.
std::vector<std::string> withoutSites(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : lines) {
    const std::string text(withoutLocation(l));
    if (text.rfind(prefix, 0) == 0) out.push_back(text);
  }
  return out;
}

// One update gives one sweep: hero 0, then the stacks in sort order, for the attacker and then the
// defender. The defending stack without soldiers is swept too, and its id shows as 2, without the
// minus sign that the living one carries.
TEST(Rounds, TriggerSweepsGoHeroThenStacksAttackerFirst) {
  Units u;
  u.armies({teamInfo({{.sort = 1}, {.sort = 2}})}, {teamInfo({{.sort = 1}, {.count = 0, .sort = 2}})});
  u.field.PrepareCombat();
  u.field.StartCombat(false);
  u.field.Update(FIELD_CONFIG::UPDATE_DT);
  EXPECT_EQ(withoutSites(u.field.log().lines(), "owner:"),
            (std::vector<std::string>{"owner:0, check trigger timing:3", "owner:1, check trigger timing:3",
                                      "owner:2, check trigger timing:3", "owner:0, check trigger timing:3",
                                      "owner:-1, check trigger timing:3", "owner:2, check trigger timing:3"}));
}

TEST(Rounds, ANewAttemptLogsItsSeedAndCount) {
  Rounds r(RULES_ELIMINATION, {standing()}, {standing()});
  r.field.SetRandomSeed(1);
  r.field.ReStart(false);
  r.play();
  // The first number is the seed cut to its low 28 bits, 0x8070001 here; the second is the full
  // initial seed.
  EXPECT_EQ(withoutLocation(r.field.log().lines()[0]), "rand seed:" + core::formatNumber(0x68070001 & 0xfffffff) +
                                                           " init seed " + core::formatNumber(0x68070001) +
                                                           " restart count 2");
}

// The fight is not started, so all of this is already settled by PrepareCombat: dead status, no
// status timer, no tile and no skills.
TEST(Rounds, AStackWithoutSoldiersIsDeadWithoutAPollOrALine) {
  Battle b;
  b.armies({teamInfo({{.count = 0}})}, {teamInfo({{}})});
  b.field.PrepareCombat();
  CombatSoldier& stack = b.stack(false, 0);
  EXPECT_EQ(stack.m_eCurStatus, UNIT_STATUS_DEAD);
  EXPECT_FALSE(stack.m_statusTimer);
  EXPECT_EQ(stack.tile, nullptr);
  EXPECT_TRUE(stack.skills.empty());
}

}  // namespace
}  // namespace combat::fieldtest
