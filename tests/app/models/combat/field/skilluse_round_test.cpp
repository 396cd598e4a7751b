// The skill-use round played headless from its seed to its end and
// compared with its stored log; again, on two threads at once, and drawn
// through a recording scene.
#include "tests/app/models/combat/field/skilluse_round.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "app/models/combat/battlelog.hpp"
#include "tests/app/models/combat/field/recording_scene.hpp"
#include "tests/app/models/combat/field/stored_log.hpp"

namespace combat::roundtest {
namespace {

using fieldtest::expectSameLog;

int countContaining(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const auto& l : lines) n += l.find(text) != std::string::npos;
  return n;
}

// Lines from one site.
int countSite(const std::vector<std::string>& lines, LogSite site) {
  const std::string prefix = "[" + std::string(defaultSiteText(site)) + "]";
  int n = 0;
  for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
  return n;
}

TEST(SkillUseRound, PlaysToItsEndAsItsStoredLogSays) {
  const std::vector<std::string> lines = playRoundHeadless();
  // GAME_KEEP_SKILLUSE_LOG=<file> keeps this run's log for review.
  fieldtest::keepLogWhenAsked("GAME_KEEP_SKILLUSE_LOG", lines);
  const std::vector<std::string> stored = fieldtest::readStoredLog(fixturePath("round.log"));
  ASSERT_GT(stored.size(), 1000u);
  expectSameLog(lines, stored);

  // What the round shows: walks, plain attacks with streaks and pursuits,
  // skills, casts and weapon fire.
  EXPECT_GT(countSite(lines, LogSite::SoldierMoveSet), 0);
  EXPECT_GT(countSite(lines, LogSite::SkillUseStreak), 0);
  EXPECT_GT(countContaining(lines, "streak:2.0, curstreak:2.0"), 0);
  EXPECT_GT(countSite(lines, LogSite::WeaponUseStreak), 0);
  EXPECT_GT(countContaining(lines, "skill 9118 hit!"), 0);
  EXPECT_GT(countContaining(lines, "skill 9121 hit!"), 0);
  EXPECT_GT(countContaining(lines, "skill 9131 hit!"), 0);
  EXPECT_GT(countContaining(lines, "skill 9190 hit!"), 0);
  EXPECT_GT(countSite(lines, LogSite::SkillProjectileHit), 0);
}

TEST(SkillUseRound, LogsTheSameInASecondRunAndOnTwoThreadsAtOnce) {
  const std::vector<std::string> first = playRoundHeadless();
  ASSERT_GT(first.size(), 1000u);
  EXPECT_EQ(playRoundHeadless(), first);
  std::vector<std::string> left, right;
  std::thread one([&] { left = playRoundHeadless(); });
  std::thread two([&] { right = playRoundHeadless(); });
  one.join();
  two.join();
  EXPECT_EQ(left, first);
  EXPECT_EQ(right, first);
}

TEST(SkillUseRound, DrawnThroughARecordingSceneItLogsTheSame) {
  std::vector<std::string> drawnLog, calls;
  {
    RecordingScene scene;
    SkillUseRound round(true);
    round.field.AttachWithView(&scene);
    round.field.PrepareCombat();
    // The battle view gives each placed stack its sprite.
    for (const bool isDefend : {false, true})
      for (const auto& stack : round.field.GetTeam(isDefend)->m_tSoldiers)
        stack->AttachWithView(scene.CreateSoldierSprite(*stack, isDefend));
    round.field.StartCombat(false);
    for (int frame = 0; frame < 30 * 60 && !round.field.m_bCombatEnd; ++frame) round.scheduler.frame(1.0 / 30);
    ASSERT_TRUE(round.field.m_bCombatEnd);
    drawnLog = round.field.log().lines();
    calls = scene.calls;
    for (const bool isDefend : {false, true})
      for (const auto& stack : round.field.GetTeam(isDefend)->m_tSoldiers) stack->DetachView();
    round.field.AttachWithView(nullptr);
  }
  expectSameLog(drawnLog, playRoundHeadless(), "headless run");
  // The use steps were drawn: strike animations at the use's pace, the
  // streak text, casts on the HUD slot, weapon fire over its slot.
  EXPECT_GT(countContaining(calls, "animation attack x"), 0);
  EXPECT_GT(countContaining(calls, "text 连击"), 0);
  EXPECT_GT(countContaining(calls, "text 追击"), 0);
  EXPECT_GT(countContaining(calls, "hero cast 0 slot 1 atk"), 0);
  EXPECT_GT(countContaining(calls, "weapon effect 5 fire slot 1 atk"), 0);
  EXPECT_GT(countContaining(calls, "field anima 3 plague"), 0);
  EXPECT_GT(countContaining(calls, "field effect 7/0"), 0);
}

}  // namespace
}  // namespace combat::roundtest
