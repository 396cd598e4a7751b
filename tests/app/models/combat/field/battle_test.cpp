// A stored two-round battle on map 1001, played headless from its seed and
// compared with its log line by line; again, and in two threads at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "app/models/combat/battlelog.hpp"
#include "app/models/combat/hexlib.hpp"
#include "core/log.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"
#include "tests/app/models/combat/field/stored_log.hpp"
#include "tests/support/log_capture.hpp"

namespace combat::fieldtest {
namespace {

// The nearest living enemy on a tile, nothing once one is within reach
// (baseRange + SKILL_RANGE); the first met wins ties.
CombatSoldier* nearestEnemy(CombatSoldier& self) {
  // A stack without a tile has no place to measure from, so it gets no target.
  if (!self.tile) return nullptr;
  const bool enemySide = self.IsConfused() ? self.isDefend() : !self.isDefend();
  const double reach = self.baseRange() + self.GetSPParam(CombatEnum::SP_PARAMS::SKILL_RANGE);
  CombatSoldier* best = nullptr;
  double bestDistance = 0;
  for (const auto& enemy : self.combatField().GetTeam(enemySide)->m_tSoldiers) {
    if (!enemy->Alive() || !enemy->tile) continue;
    const double d = HexLib::hex_distance(self.tile->m_tCoord, enemy->tile->m_tCoord);
    // One enemy in reach ends the search with nothing, even when a farther one was already picked
    // as best.
    if (d <= reach) return nullptr;
    if (!best || d < bestDistance) {
      best = enemy.get();
      bestDistance = d;
    }
  }
  return best;
}

// Must run before side(), which takes the skills back out by id. The bufflist ids 900 and 901
// point at the two effects added first.
void addRecords(FakeTemplates& t) {
  t.effect(900, "{ tmplid = 900, type = 22, params = { lifebase = 3000 } }");
  t.effect(901, "{ tmplid = 901, type = 22, params = { lifebase = 1500 } }");
  t.addSkill(300, "{id = 300, type = 0, useprob = 5000, anilength = 800, hitdelay = 300, target = {type = 1}}");
  t.addSkill(301, "{id = 301, type = 1, icon = 1, bufflist = {900}}");
  t.addSkill(
      310, "{id = 310, type = 0, useprob = 6000, anilength = 1000, hitdelay = 400, atkcold = 1500, bufflist = {901}}");
  t.addSkill(311, "{id = 311, type = 0, priority = 2, useprob = 2000, anilength = 700}");
  t.addSkill(312, "{id = 312, type = 5, useprob = 7000, anilength = 600}");
}

// Builds a team of 20 walkers and 12 flyers with one hero. The flyers stand one slot on and are
// one faster: a speed of 3 and a first slot of 1 give walkers of speed 3 in slot 1 and flyers of
// speed 4 in slot 2.
core::Value side(FakeTemplates& t, double speed, double firstSlot) {
  const auto s = [&](int id) { return skillEntry(t.skills.at(id), 1); };
  const std::string walker = "{tmplid = 101, type = 1, baseRange = 1, isfly = false, atkcold = 1200}";
  const std::string flyer = "{tmplid = 102, type = 3, baseRange = 1, isfly = true}";
  core::Value team = teamInfo(
      {{.count = 20, .sort = 1, .initpos = firstSlot, .tmpl = walker, .skills = {s(310), s(311)}, .speed = speed},
       {.count = 12,
        .sort = 2,
        .initpos = firstSlot + 1,
        .tmpl = flyer,
        .skills = {s(312), s(310)},
        .speed = speed + 1}},
      heroInfo({s(300), s(301)}));
  team.asTable().set("soldierBuffs", parse("{{tmplId = 901, level = 2}}"));
  return team;
}

// Both rounds' gathered lines.
std::vector<std::string> playStoredBattle() {
  // Each call builds its own battle, so a run shares no field with the one before it or with one
  // in another thread.
  Battle b;
  addRecords(*b.templates);
  b.field.m_moveTargets[MOVE_TARGET_NEAREST_ENEMY] = nearestEnemy;
  b.field.m_rules = RULES_BO3;
  b.field.m_fMaxTime = 6;
  // The stored log belongs to this seed together with the records and armies set up here; a change
  // to them can shift the draws and make the comparison fail.
  b.field.SetRandomSeed(0x2a5f17);
  b.armies({side(*b.templates, 3, 1), side(*b.templates, 4, 4)}, {side(*b.templates, 2, 2), side(*b.templates, 5, 1)});
  std::vector<std::string> lines;
  // Each side brings two teams, and two rounds must decide the battle, which the check after the
  // loop confirms.
  for (int round = 0; round < 2; ++round) {
    b.field.PrepareCombat();
    b.field.StartCombat(false);
    // Copied out after each round, before the next PrepareCombat, so the lines stand in playing
    // order.
    lines.insert(lines.end(), b.field.log().lines().begin(), b.field.log().lines().end());
  }
  EXPECT_TRUE(b.field.m_bBattleEnd);
  return lines;
}

std::vector<std::string> storedLog() {
  return readStoredLog(std::string(GAME_FIXTURES_DIR) + "/combat/field/two_rounds.log");
}

TEST(StoredBattle, TwoRoundsMatchTheStoredLogLineForLine) {
  const std::vector<std::string> lines = playStoredBattle();
  // Runs before the checks, so a log that no longer matches can still be kept.
  keepLogWhenAsked("GAME_KEEP_BATTLEFIELD_LOG", lines);
  const std::vector<std::string> stored = storedLog();
  // An empty or badly cut-off stored log stops the test here instead of being compared.
  ASSERT_GT(stored.size(), 500u);
  expectSameLog(lines, stored);
}

TEST(StoredBattle, SameInASecondRunAndInTwoThreadsAtOnce) {
  const std::vector<std::string> first = playStoredBattle();
  expectSameLog(playStoredBattle(), first);
  // The test log's capture is not shared between threads: the battle's
  // info lines (not its battle log) stay quiet while both run.
  struct Quiet {
    // The levels reach beyond this thread, so they are set before the two threads start; the
    // destructor runs after both joins, when the test leaves its scope.
    Quiet() { core::setLogLevels(parse("{battle = \"error\"}")); }
    ~Quiet() { core::setLogLevels(core::Value()); }
  } quiet;
  std::vector<std::string> a, b;
  std::thread ta([&] { a = playStoredBattle(); });
  std::thread tb([&] { b = playStoredBattle(); });
  // Each vector is written by one thread and read only after both joins, so neither needs a lock.
  ta.join();
  tb.join();
  expectSameLog(a, first);
  expectSameLog(b, first);
}

}  // namespace
}  // namespace combat::fieldtest
