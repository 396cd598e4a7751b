// The fixed-step loop: clocks from step counts, the opening phases, the
// display pause, both drivers and their failure mark.
#include <gtest/gtest.h>

#include <cmath>

#include "core/error.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace combat::fieldtest {
namespace {

TEST(FieldClock, StepCountsGiveTheServersMilliseconds) {
  // Steps last a thirtieth of a second and the result is cut, not rounded: step 2 is 66.67 ms and
  // gives 66. Steps 111, 207 and 222 would be exactly 3700, 6900 and 7400 ms, yet one less is
  // expected. Exact integer arithmetic would therefore fail those three rows while still passing
  // 3, 30 and 2700.
  const struct {
    double step, ms;
  } cases[] = {{1, 33}, {2, 66}, {3, 100}, {30, 1000}, {111, 3699}, {207, 6899}, {222, 7399}, {2700, 90000}};
  for (const auto& c : cases) EXPECT_EQ(stepClock(c.step), c.ms) << c.step;
}

// One stack a side that never finds a move target: the round runs to its
// time limit.
struct IdleBattle : Battle {
  // The inner braces in teamInfo({{}}) are one default StackSpec, which gives each side a single
  // stack. The time limit is set before PrepareCombat, so it is in place when a test starts the
  // round.
  explicit IdleBattle(bool animate = false, double maxTime = 90) : Battle(animate) {
    field.m_fMaxTime = maxTime;
    armies({teamInfo({{}})}, {teamInfo({{}})});
    field.PrepareCombat();
  }
};

TEST(FieldLoop, HeadlessRoundEndsAtTheTimeLimitStepAfterTheOpening) {
  IdleBattle b;
  b.field.StartCombat(false);
  EXPECT_TRUE(b.field.m_bCombatEnd);
  // Opening step, enter-skill step, then logic frames 1..2700.
  EXPECT_EQ(b.field.m_nCurFrame, 2702);
  // Ninety seconds at thirty steps a second make 2700 logic frames; the two steps before the fight
  // count only in m_nCurFrame.
  EXPECT_EQ(b.field.m_nLogicFrame, 2700);
  // The comparison is exact, so the logic clock may not carry the rounding error of 2700 small
  // additions.
  EXPECT_EQ(b.field.m_fCombatLogicTime, 90.0);
  EXPECT_EQ(b.field.m_nFieldStatus, COMBATEND);
}

TEST(FieldLoop, OpeningLinesNameTheSeedTheStacksAndEveryTile) {
  IdleBattle b;
  // The seed must be set before the start, since the first line of the log reports it.
  b.field.SetRandomSeed(77);
  b.field.StartCombat(false);
  const auto& lines = b.field.log().lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "[combat/field/combatfield:StartCombat:seed]rand seed:77 init seed 77 restart count 1");
  const auto has = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
  // Attackers are numbered upwards from 1 and defenders downwards from -1. The spec leaves initpos
  // at 0, yet the line names place 1 and a tile, so a position has been assigned by the time the
  // line is written.
  EXPECT_TRUE(has("[combat/field/combatfield:StartCombat:soldier]atkteam soldier 1 tmpl 101 initpos 1 (0/4)"));
  EXPECT_TRUE(has("[combat/field/combatfield:StartCombat:soldier]defteam soldier -1 tmpl 101 initpos 1 (6/4)"));
  EXPECT_TRUE(has("[combat/field/combatfield:StartCombat:mapstack]map pos 0/4 have soldier 1"));
  EXPECT_TRUE(has("[combat/field/combatfield:StartCombat:mapempty]map pos 0/0 no soldier"));
  // The frame number is logged with a decimal, so the text has to be 1.0 and not 1. The last
  // frame, 2702, is the same total as in the headless test above.
  EXPECT_TRUE(has("[combat/field/combatfield:Update:frame]frame 1.0 start"));
  EXPECT_TRUE(has("[combat/field/combatfield:Update:frame]frame 2702.0 start"));
}

TEST(FieldLoop, PausedUpdateChangesNothing) {
  IdleBattle b(true);
  b.field.StartCombat(false);
  b.field.Update(FIELD_CONFIG::UPDATE_DT);
  b.field.Pause();
  // After the opening step the display pause would hold the frame counter anyway, so the use time
  // and the carried remainder are compared too.
  const double frame = b.field.m_nCurFrame, used = b.field.m_fCombatUseTime, elapsed = b.field.m_fTimeElapsed;
  b.field.Update(1.0);
  EXPECT_EQ(b.field.m_nCurFrame, frame);
  EXPECT_EQ(b.field.m_fCombatUseTime, used);
  EXPECT_EQ(b.field.m_fTimeElapsed, elapsed);
  b.field.Resume();
  // A call with no time to pass takes no step even when the field is running.
  b.field.Update(0);
  EXPECT_EQ(b.field.m_nCurFrame, frame);
}

TEST(FieldLoop, DisplayPauseEndingMidCallPassesOnlyTheRest) {
  IdleBattle b(true);
  b.field.StartCombat(false);
  b.field.Update(FIELD_CONFIG::UPDATE_DT);  // the opening step
  ASSERT_EQ(b.field.m_nCurFrame, 1);
  // The pause lasts two seconds, so 1.95 s falls just short of it.
  b.field.Update(1.95);
  EXPECT_EQ(b.field.m_nCurFrame, 1);
  // Of the 0.1 s, the first 0.05 finishes the pause and the other 0.05 is enough for one step.
  // Passing on the full 0.1 would allow about three.
  b.field.Update(0.1);  // 0.05 beyond the pause's end
  EXPECT_EQ(b.field.m_nCurFrame, 2);
  // One step of a thirtieth leaves about 0.0167 s for the next call; the tolerance covers rounding
  // in the sums.
  EXPECT_NEAR(b.field.m_fTimeElapsed, 0.05 - FIELD_CONFIG::UPDATE_DT, 1e-12);
}

TEST(FieldLoop, HeadlessPauseSwallowsSixtyCalls) {
  IdleBattle b(true);
  b.field.StartCombat(false);
  EXPECT_EQ(b.field.m_eFrameStatus, FrameStatus::Opening);
  b.field.Update(FIELD_CONFIG::UPDATE_DT);
  // Sixty calls of a thirtieth add up to the two seconds, and the frame counter stays at 1
  // throughout.
  for (int i = 0; i < 60; ++i) b.field.Update(FIELD_CONFIG::UPDATE_DT);
  EXPECT_EQ(b.field.m_nCurFrame, 1);
  EXPECT_EQ(b.field.m_eFrameStatus, FrameStatus::EnterSkillCheck);
  // No stack or hero here has a skill, so the enter-skill step goes straight on to the fight.
  b.field.Update(FIELD_CONFIG::UPDATE_DT);
  EXPECT_EQ(b.field.m_nCurFrame, 2);
  EXPECT_EQ(b.field.m_eFrameStatus, FrameStatus::Fighting);
}

TEST(FieldLoop, ScaleFourWithSixtiethFramesTakesTwoStepsACall) {
  IdleBattle b(true);
  b.field.StartCombat(false);
  b.field.SetTimeScale(4);
  while (b.field.m_eFrameStatus != FrameStatus::Fighting) b.scheduler.frame(1.0 / 60);
  // The call after the enter-skill step also takes what that step left.
  b.scheduler.frame(1.0 / 60);
  // A sixtieth of a second at scale 4 is 4/60 s, which is two steps of 1/30. Repeating it twenty
  // times shows that rounding in the carried remainder doesn't add or drop a step.
  for (int call = 0; call < 20; ++call) {
    const double before = b.field.m_nCurFrame;
    b.scheduler.frame(1.0 / 60);
    EXPECT_EQ(b.field.m_nCurFrame - before, 2) << call;
  }
}

TEST(FieldLoop, SecondStartRewritesTheOpeningAndKeepsOneEntry) {
  IdleBattle b(true);
  b.field.StartCombat(false);
  // A hundred frames last 3.33 s; the pause takes two of them, which leaves about forty steps and
  // so more than thirty frames.
  for (int i = 0; i < 100; ++i) b.scheduler.frame(1.0 / 30);
  ASSERT_GT(b.field.m_nCurFrame, 30);
  // Starting again without a Reset reports an error but still opens a new round.
  b.field.StartCombat(false);
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"Please Reset Field Before Start Combat!"});
  // A second entry would step the field twice in each display frame.
  EXPECT_EQ(b.scheduler.entries.size(), 1u);
  const auto& lines = b.field.log().lines();
  // The prefix is enough, as the seed was not fixed here.
  EXPECT_EQ(lines.front().rfind("[combat/field/combatfield:StartCombat:seed]rand seed:", 0), 0u);
  // Tile 7/5 closes the opening lines, so nothing from the first round's frames may follow it.
  EXPECT_EQ(lines.back(), "[combat/field/combatfield:StartCombat:mapempty]map pos 7/5 no soldier");
  EXPECT_EQ(b.field.m_nFieldStatus, COMBAT);
}

TEST(FieldLoop, AnimatedRoundEndRemovesItsEntry) {
  IdleBattle b(true, 1);
  b.field.StartCombat(false);
  EXPECT_EQ(b.scheduler.entries.size(), 1u);
  // The round needs about 92 frames: the opening, sixty of pause, the enter-skill step and thirty
  // of fight. The bound of 200 makes a round that never ends fail instead of hang.
  for (int i = 0; i < 200 && !b.field.m_bCombatEnd; ++i) b.scheduler.frame(1.0 / 30);
  EXPECT_TRUE(b.field.m_bCombatEnd);
  EXPECT_TRUE(b.scheduler.entries.empty());
}

TEST(FieldLoop, SkipCombatActsOnlyInAnUnpausedRound) {
  IdleBattle b(true, 2);
  b.field.SkipCombat();  // no round yet
  EXPECT_EQ(b.field.m_nCurFrame, 0);
  b.field.StartCombat(false);
  b.field.Pause();
  b.field.SkipCombat();
  EXPECT_FALSE(b.field.m_bCombatEnd);
  b.field.Resume();
  // The rest of the round runs inside this one call.
  b.field.SkipCombat();
  EXPECT_TRUE(b.field.m_bCombatEnd);
}

TEST(FieldHeadless, RaisesWhereARoundCouldNeverEnd) {
  {
    IdleBattle b;
    // The mark is an optional, so 0.0 counts as set: what matters is that it holds a value. A
    // headless start must finish the round within the call, and a marked field would take no
    // steps.
    b.field.m_fErrorTime = 0.0;
    EXPECT_THROW(b.field.StartCombat(false), core::ScriptError);
  }
  {
    // The idle stacks never decide the fight, so without a finite limit nothing would end it.
    IdleBattle b(false, INFINITY);
    EXPECT_THROW(b.field.StartCombat(false), core::ScriptError);
  }
  {
    IdleBattle b;
    // A paused field ignores Update, so the headless loop would make no progress.
    b.field.m_bPause = true;
    EXPECT_THROW(b.field.StartCombat(false), core::ScriptError);
  }
}

TEST(FieldHeadless, AnEntrySkillThatNeverEndsIsRaisedAfterSixtySeconds) {
  Battle b;
  auto entry = b.templates->addSkill(500, "{id = 500, type = 5, useprob = 10000, anilength = 100000000}");
  b.armies({teamInfo({{.skills = {skillEntry(entry, 1)}}})}, {teamInfo({{}})});
  b.field.PrepareCombat();
  // Caught by hand because EXPECT_THROW would not let the message be compared.
  try {
    b.field.StartCombat(false);
    FAIL() << "no error";
  } catch (const core::ScriptError& e) {
    EXPECT_STREQ(e.what(), "battle field: entry skills outlast 60 s");
  }
  // The field stays in the phase where it failed and keeps its mark, which a later PrepareCombat
  // clears.
  EXPECT_EQ(b.field.m_eFrameStatus, FrameStatus::EnterSkills);
  EXPECT_TRUE(b.field.m_fErrorTime.has_value());
}

TEST(FieldSkip, AnEntrySkillThatNeverEndsRaisesInsteadOfHanging) {
  Battle b(true);
  auto entry = b.templates->addSkill(500, "{id = 500, type = 5, useprob = 10000, anilength = 100000000}");
  b.armies({teamInfo({{.skills = {skillEntry(entry, 1)}}})}, {teamInfo({{}})});
  b.field.PrepareCombat();
  b.field.StartCombat(false);
  EXPECT_THROW(b.field.SkipCombat(), core::ScriptError);
  const double frame = b.field.m_nCurFrame;
  // Neither a second skip nor the scheduler's callback may step a marked field, so the frame count
  // is the same after both.
  b.field.SkipCombat();  // marked: no further step
  b.scheduler.frame(1.0 / 30);
  EXPECT_EQ(b.field.m_nCurFrame, frame);
  b.field.PrepareCombat();
  EXPECT_FALSE(b.field.m_fErrorTime.has_value());
}

TEST(FieldSetUp, RefusedWhileARoundRuns) {
  IdleBattle b(true);
  b.field.StartCombat(false);
  auto map = b.field.m_tMap;
  // The refused null must leave the earlier map in place, which is compared below.
  b.field.SetMap(nullptr);
  b.field.SetTemplates(b.templates);
  // The two messages differ by an exclamation mark, and they are expected in the order of the
  // calls.
  EXPECT_EQ(testsupport::takeErrors(), (std::vector<std::string>{"Still in combat!", "Still in combat"}));
  EXPECT_EQ(b.field.m_tMap, map);
  EXPECT_EQ(b.field.GetTeam(true), b.field.m_tDefTeam.get());
  EXPECT_EQ(b.field.GetTeam(false), b.field.m_tAtkTeam.get());
}

TEST(FieldOverlay, AnOpenOverlayEchoesTheLinesOfEachDisplayFrameOnce) {
  auto templates = std::make_shared<FakeTemplates>();
  FakeScheduler scheduler;
  CombatField field(true, true, {.debugOverlayOpen = [] { return true; }});
  field.SetTemplates(templates);
  field.SetMap(map1001());
  field.SetScheduler(&scheduler);
  field.SetAtkArmy(std::make_shared<CombatArmy>(std::vector{CombatTeam::create(teamInfo({{}}), field.GetLogFunc())}));
  field.SetDefArmy(std::make_shared<CombatArmy>(std::vector{CombatTeam::create(teamInfo({{}}), field.GetLogFunc())}));
  field.PrepareCombat();
  field.StartCombat(false);
  // With this many opening lines, lines()[opening] is the first line written by the first step.
  const std::size_t opening = field.log().lines().size();
  testsupport::clearLog();
  scheduler.frame(1.0 / 30);  // echoes the opening lines, then steps
  // Echoed numbers count from 1 while lines() counts from 0, so the line at index opening would
  // carry the number opening + 1.
  EXPECT_TRUE(testsupport::loggedInfo("RGB:0000ffcombat log 1 : " + field.log().lines()[0]));
  EXPECT_FALSE(testsupport::loggedInfo("RGB:0000ffcombat log " + std::to_string(opening + 1) + " : " +
                                       field.log().lines()[opening]));
  // Clearing the capture leaves only what the second frame echoes.
  testsupport::clearLog();
  scheduler.frame(1.0 / 30);  // the step's lines were counted already
  EXPECT_FALSE(testsupport::loggedInfo("RGB:0000ffcombat log " + std::to_string(opening + 1) + " : " +
                                       field.log().lines()[opening]));
  field.SetScheduler(nullptr);
  field.Reset();
}

TEST(FieldSetUp, BuffRecordsComeFromTheSourceOrTheGivenGetter) {
  CombatField bare(false, false);
  // With neither a template source nor a getter, a lookup raises instead of returning an empty
  // record.
  EXPECT_THROW(bare.m_BuffGetter.GetEffectTmpl(1), core::ScriptError);
  Battle b;
  b.templates->effect(5, "{ tmplid = 5, type = 22, params = {} }");
  EXPECT_EQ(records::number(b.field.m_BuffGetter.GetEffectTmpl(5), "tmplid"), 5);
  // Both functions are required; a getter with an empty one is refused.
  EXPECT_THROW(b.field.SetBuffTmplGetter({nullptr, [](double) { return core::Value(); }}), core::ScriptError);
  // The answers 7 and 8 differ from each other and from the record's 5, so each check shows which
  // function replied.
  b.field.SetBuffTmplGetter({[](double) { return core::Value(7); }, [](double) { return core::Value(8); }});
  EXPECT_EQ(b.field.m_BuffGetter.GetEffectTmpl(5).asNumber(), 7);
  b.field.SetTemplates(b.templates);  // keeps the getter given
  EXPECT_EQ(b.field.m_BuffGetter.GetTriggerTmpl(5).asNumber(), 8);
}

TEST(FieldShape, CounterWrapsAfterTwentyFourBits) {
  CombatField field(false, false);
  // The counter may reach 0x1000000 once, and the next change then restarts it at 1, not 0.
  field.m_nShapeCount = 0xffffff;
  field.ShapeChange();
  EXPECT_EQ(field.m_nShapeCount, 0x1000000);
  field.ShapeChange();
  EXPECT_EQ(field.m_nShapeCount, 1);
}

TEST(FieldStart, WithoutMapOrArmiesDoesNothing) {
  CombatField field(true, false);
  field.StartCombat(false);
  // Not even the seed line is written, so the start gives up before it touches the log.
  EXPECT_TRUE(field.log().lines().empty());
  EXPECT_EQ(field.m_nFieldStatus, IDLE);
}

}  // namespace
}  // namespace combat::fieldtest
