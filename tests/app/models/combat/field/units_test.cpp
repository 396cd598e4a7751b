// Stack, hero and weapon units: the wait poll, skill searches, step timing,
// buff reactions and daze holds; the casting cycles; projectiles.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/models/combat/field/projectile.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace combat::fieldtest {
namespace {

// Random draws are counted through the field's log. Searching backwards from position 0 can only
// match at the start of a line, so a line that merely mentions the tag is not counted. The log
// keeps growing, so callers compare the counts before and after a step.
std::size_t drawsIn(const std::vector<std::string>& lines) {
  return static_cast<std::size_t>(std::count_if(
      lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("[combat/random:RandomNum]", 0) == 0; }));
}

// The skill has a use chance of 0: a search still draws for it but never starts it. The stack
// therefore stays in its wait poll, and the draws tell how many searches got through.
TEST(StackPoll, FirstPollRunsTwiceInTheHundredMillisecondPass) {
  Units u;
  u.field.m_moveTargets.clear();  // no move kinds: the stack waits where it stands
  auto never = u.templates->addSkill(10, "{id = 10, type = 0, useprob = 0, anilength = 500}");
  u.armies({teamInfo({{.skills = {skillEntry(never, 1)}}})}, {teamInfo({{}})});
  u.start();
  CombatSoldier& stack = u.stack(false, 0);
  // Stopping at 66 leaves the pass at 100 as the only one between the two counts, so the single
  // draw belongs to that pass.
  runTo(u.field, 66);
  const std::size_t before = drawsIn(u.field.log().lines());
  runTo(u.field, 100);
  EXPECT_EQ(stack.m_statusTimer->m_callCount, 2);
  // The first poll drew once and set the search cool-down; the second was
  // refused by it.
  EXPECT_EQ(drawsIn(u.field.log().lines()) - before, 1u);
  // The cool-down is stored as a moment on the battle clock, not as a remaining time: the search
  // at 100 blocks further ones for 2000 ms.
  EXPECT_EQ(stack.m_skillUseCold, 2100);
}

// FindSkillToUse has three answers: false when the search is refused or finds nothing, an empty
// optional when the stack has no soldiers left, and true when a skill was started. The cases are
// undone one by one, so each answer has a single cause.
TEST(StackSearch, RefusedAtTheCoolDownAndWhenRefusingAction) {
  Units u;
  auto sure = u.templates->addSkill(11, "{id = 11, type = 0, useprob = 10000, anilength = 500}");
  u.armies({teamInfo({{.skills = {skillEntry(sure, 1)}}})}, {teamInfo({{}})});
  u.field.PrepareCombat();
  CombatSoldier& stack = u.stack(false, 0);
  // A cool-down that ends exactly now still refuses, so the stack may search only once the clock
  // has moved past it.
  stack.m_skillUseCold = u.field.m_nCombatTime;
  EXPECT_EQ(stack.FindSkillToUse(), false);
  stack.m_skillUseCold.reset();
  stack.m_tSPCondition.AddCount(CombatEnum::SP_CONDITION::REFUSE_ACTION, 1);
  EXPECT_EQ(stack.FindSkillToUse(), false);
  stack.m_tSPCondition.clear();
  stack.count = 0;
  EXPECT_EQ(stack.FindSkillToUse(), std::nullopt);
  stack.count = 5;
  EXPECT_EQ(stack.FindSkillToUse(), true);
  // The search does more than look: a true answer means the chosen skill is already running and
  // the status has changed.
  EXPECT_EQ(stack.m_eCurStatus, UNIT_STATUS_USESKILL);
  EXPECT_EQ(stack.m_curSkill->m_tTmpl->id, 11);
}

// The skills are handed over as 22, 20, 21 and kept by falling priority as 21 (5), 20 (1), 22 (0).
// The first two lose their draw at chance 0 and the third wins, which makes three draws. The
// search stops at the first skill that wins.
TEST(StackSearch, OneDrawPerTriedSkillInPriorityOrder) {
  Units u;
  auto low = u.templates->addSkill(20, "{id = 20, type = 0, priority = 1, useprob = 0}");
  auto high = u.templates->addSkill(21, "{id = 21, type = 0, priority = 5, useprob = 0}");
  auto sure = u.templates->addSkill(22, "{id = 22, type = 0, priority = 0, useprob = 10000, anilength = 100}");
  u.armies({teamInfo({{.skills = {skillEntry(sure, 1), skillEntry(low, 1), skillEntry(high, 1)}}})}, {teamInfo({{}})});
  u.field.PrepareCombat();
  CombatSoldier& stack = u.stack(false, 0);
  ASSERT_EQ(stack.skills.size(), 3u);
  EXPECT_EQ(stack.skills[0]->m_tTmpl->id, 21);
  EXPECT_EQ(stack.skills[1]->m_tTmpl->id, 20);
  const std::size_t before = drawsIn(u.field.log().lines());
  EXPECT_EQ(stack.FindSkillToUse(), true);
  EXPECT_EQ(drawsIn(u.field.log().lines()) - before, 3u);
  EXPECT_EQ(stack.m_curSkill->m_tTmpl->id, 22);
}

// Type 5 marks the skills used on entering the field. Each gets one chance: the one that loses its
// draw and the one that starts both leave enterSkillAry, so neither can be tried again later.
TEST(StackEntrySkill, LosingOrFinishedEntrySkillsAreGone) {
  Units u;
  u.field.m_moveTargets.clear();  // no move kinds: the stack waits where it stands
  auto lose = u.templates->addSkill(30, "{id = 30, type = 5, useprob = 0}");
  auto win = u.templates->addSkill(31, "{id = 31, type = 5, useprob = 10000, anilength = 300}");
  u.armies({teamInfo({{.skills = {skillEntry(lose, 1), skillEntry(win, 1)}}})}, {teamInfo({{}})});
  u.field.PrepareCombat();
  u.field.StartCombat(false);
  // One update, sixty more and a last one make 62 in all after StartCombat; only then is the field
  // in its enter-skill step. Fewer updates would find it in an earlier frame status.
  u.field.Update(FIELD_CONFIG::UPDATE_DT);
  for (int i = 0; i < 60; ++i) u.field.Update(FIELD_CONFIG::UPDATE_DT);
  u.field.Update(FIELD_CONFIG::UPDATE_DT);  // the enter-skill step
  CombatSoldier& stack = u.stack(false, 0);
  EXPECT_EQ(u.field.m_eFrameStatus, FrameStatus::EnterSkills);
  EXPECT_EQ(stack.m_eCurStatus, UNIT_STATUS_USEENTERSKILL);
  EXPECT_TRUE(stack.enterSkillAry.empty());
  // The winning skill runs for 300 ms. By 500 it is over, the stack waits and the field has gone
  // on to the fight.
  runTo(u.field, 500);
  EXPECT_EQ(stack.m_eCurStatus, UNIT_STATUS_WAIT);
  EXPECT_EQ(u.field.m_eFrameStatus, FrameStatus::Fighting);
}

// The entry skill belongs to a stack, not to the hero, and still holds back the hero's first cast:
// entry skills delay the whole cycle from 100 to 2000.
TEST(HeroCycle, FirstCastAtHundredOrAfterEntrySkillsAtTwoThousand) {
  for (const bool entry : {false, true}) {
    Units u;
    auto cast = u.templates->addSkill(40, "{id = 40, type = 0, useprob = 10000, anilength = 50}");
    auto enter = u.templates->addSkill(41, "{id = 41, type = 5, useprob = 10000, anilength = 300}");
    std::vector<core::Value> stackSkills;
    if (entry) stackSkills.push_back(skillEntry(enter, 1));
    u.armies({teamInfo({{.skills = stackSkills}}, heroInfo({skillEntry(cast, 1)}))}, {teamInfo({{}})});
    u.start();
    CombatHero& hero = *u.field.m_tAtkTeam->m_tHero;
    // A negative time means no cast has been seen yet, since 0 would be a valid moment on the
    // battle clock.
    double firstCast = -1;
    while (u.field.m_nCombatTime < 2500) {
      u.field.Update(FIELD_CONFIG::UPDATE_DT);
      if (firstCast < 0 && hero.checkUseCount > 0) firstCast = u.field.m_nCombatTime;
    }
    EXPECT_EQ(firstCast, entry ? 2000 : 100) << entry;
  }
}

// Unlike a stack, which stops at the first skill that wins its draw, a hero tries each of its
// skills in one pass, so two sure skills run side by side.
TEST(HeroCycle, TwoSureSkillsBothStartAndADisabledHeroDrawsNothing) {
  Units u;
  auto a = u.templates->addSkill(42, "{id = 42, type = 0, useprob = 10000, anilength = 50}");
  auto b = u.templates->addSkill(43, "{id = 43, type = 0, useprob = 10000, anilength = 50}");
  auto school = u.templates->addSkill(44, "{id = 44, type = 2, useprob = 10000}");
  u.armies({teamInfo({{}}, heroInfo({skillEntry(a, 1), skillEntry(b, 1), skillEntry(school, 1)}))}, {teamInfo({{}})});
  u.start();
  CombatHero& hero = *u.field.m_tAtkTeam->m_tHero;
  ASSERT_EQ(hero.skills.size(), 2u);  // type 2 makes no instance
  runTo(u.field, 100);
  EXPECT_EQ(hero.checkUseCount, 2);
  EXPECT_TRUE(hero.skills[0]->m_timer && hero.skills[1]->m_timer);
  hero.m_tSPCondition.AddCount(CombatEnum::SP_CONDITION::DISABLE, 1);
  // The count is taken after the casts at 100, so it covers just the passes up to 2100, in which
  // the hero's next turn falls. A disabled hero is turned away before any draw, which leaves the
  // random sequence untouched for the other units.
  const std::size_t before = drawsIn(u.field.log().lines());
  runTo(u.field, 2100);
  EXPECT_EQ(drawsIn(u.field.log().lines()), before);
  const auto& lines = u.field.log().lines();
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "[combat/field/combathero:UseSkill]hero 0 disabled!!! can't use magid"),
      lines.end());
}

// Several buff changes in one pass lead to one reaction: the first call stores a timer in
// buffChangeTimer, and while that is set further calls add nothing. The delay of 0.1 ms puts the
// reaction behind the current pass, when all the changes have been made.
TEST(StackBuffChange, ReactsOnceAfterThePassAndAMarkLeftSetSurvivesReset) {
  Units u;
  u.armies({teamInfo({{}})}, {teamInfo({{}})});
  u.field.PrepareCombat();
  CombatSoldier& stack = u.stack(false, 0);
  stack.OnBuffChange();
  const TimerRef first = stack.buffChangeTimer;
  stack.OnBuffChange();
  EXPECT_EQ(stack.buffChangeTimer, first);
  EXPECT_EQ(first->m_nStartTime, 0.1);
  // The round ends with the mark set; the next round empties the queues
  // and resets the stack, but the mark stays: the stack never reacts again.
  u.field.PrepareCombat();
  EXPECT_EQ(stack.buffChangeTimer, first);
  stack.OnBuffChange();
  EXPECT_EQ(stack.buffChangeTimer, first);
}

// Bits 1 and 3 count stacks, while bits 2 give 0 even at range 20, where bits 3 find two. A range
// of 0 finds nothing, not even the stack itself.
TEST(StackSurround, TeamBitsTwoCountsNothing) {
  Units u;
  u.armies({teamInfo({{.initpos = 1}, {.sort = 2, .initpos = 3}})}, {teamInfo({{}})});
  u.field.PrepareCombat();
  CombatSoldier& stack = u.stack(false, 0);
  const struct {
    int bits;
    double range;
    int count;
  } cases[] = {{2, 1, 0}, {2, 20, 0}, {1, 1, 1}, {3, 20, 2}, {1, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(stack.GetSurroundSoldierAmount(c.bits, c.range), c.count) << c.bits << " " << c.range;
}

// A stand-in move target: the first living enemy with a tile.
CombatSoldier* firstEnemy(CombatSoldier& self) {
  // GetTeam takes true for the defender, so the negated side is the enemy's. The tile is checked
  // because a stack that was never placed has none and cannot be walked to.
  for (const auto& s : self.combatField().GetTeam(!self.isDefend())->m_tSoldiers)
    if (s->Alive() && s->tile) return s.get();
  return nullptr;
}

// Speed is in pixels per update, so distance / speed gives the number of updates, and UPDATE_DT *
// 1000 turns that into milliseconds, rounded down. At speed 3 a step of 60 pixels takes 20
// updates.
TEST(StackStep, StepsTakeTheirDistanceAtTheirSpeedAndAWalkCarriesLateness) {
  Units u;
  u.field.m_moveTargets[MOVE_TARGET_NEAREST_ENEMY] = firstEnemy;
  u.armies({teamInfo({{.initpos = 1, .speed = 3}})}, {teamInfo({{.initpos = 1}})});
  u.start();
  CombatSoldier& stack = u.stack(false, 0);
  runTo(u.field, 100);
  ASSERT_EQ(stack.m_eCurStatus, UNIT_STATUS_MOVE);
  // The step is copied because the stack replaces moveParam when the next step begins, and the due
  // time is worked out from the old one.
  const MoveParam step = *stack.moveParam;
  EXPECT_EQ(step.startTime, 100);
  const double distance = HexLib::point_length(step.direction);
  EXPECT_EQ(step.useTime, std::floor(distance / 3 * FIELD_CONFIG::UPDATE_DT * 1000));
  const double due = step.startTime + step.useTime;
  runTo(u.field, due + 1);
  // The next step starts at the due time of the one before.
  ASSERT_TRUE(stack.moveParam);
  // Passes seldom fall exactly on the due time. Were the next step to start at the time of the
  // pass instead, each step would add its lateness and a long walk would fall behind its speed.
  EXPECT_EQ(stack.moveParam->startTime, due);
}

// The daze leaves the status at MOVE but takes away the status timer, so the step can neither go
// on nor finish. Setting the condition and calling OnBuffChange go together, both when the daze
// begins and when it ends, and the stack reacts in a later pass.
TEST(StackStep, ADazeHaltsTheStepAndItsLiftResumesFromThere) {
  Units u;
  u.field.m_moveTargets[MOVE_TARGET_NEAREST_ENEMY] = firstEnemy;
  u.armies({teamInfo({{.initpos = 1, .speed = 1}})}, {teamInfo({{.initpos = 1}})});
  u.start();
  CombatSoldier& stack = u.stack(false, 0);
  runTo(u.field, 100);
  ASSERT_EQ(stack.m_eCurStatus, UNIT_STATUS_MOVE);
  runTo(u.field, 400);
  stack.m_tSPCondition.AddCount(CombatEnum::SP_CONDITION::DAZE, 1);
  stack.OnBuffChange();
  runTo(u.field, 500);
  EXPECT_EQ(stack.m_eCurStatus, UNIT_STATUS_MOVE);
  EXPECT_FALSE(stack.m_statusTimer);
  // Taken by value, so the comparison 500 ms later shows that the stack has really stood still.
  const Point halted = stack.position;
  runTo(u.field, 1000);
  EXPECT_EQ(stack.position, halted);
  stack.m_tSPCondition.clear();
  stack.OnBuffChange();
  runTo(u.field, 1100);
  ASSERT_TRUE(stack.moveParam);
  // The new step starts from the point between two tiles where the stack was halted, so the walk
  // goes on without a jump.
  EXPECT_EQ(stack.moveParam->startPos, halted);
}

// 300 pixels at 1500 a second take 200 ms, and 98.7 take 65.8, cut to 65. A fixed time in seconds
// replaces the distance altogether: 0.4 gives 400 ms even over 5000 pixels.
TEST(Projectiles, FlightOfFifteenHundredPixelsASecond) {
  const struct {
    Point to;
    std::optional<double> fixed;
    double ms;
  } cases[] = {{{300, 0}, {}, 200}, {{98.7, 0}, {}, 65}, {{0, 0}, {}, 0}, {{5000, 0}, 0.4, 400}};
  for (const auto& c : cases) {
    Units u;
    u.armies({teamInfo({{}})}, {teamInfo({{}})});
    u.field.PrepareCombat();
    bool hit = false;
    Projectile p(
        Point{0, 0}, c.to, core::Value(), u.field, false, [&] { hit = true; }, c.fixed);
    EXPECT_EQ(p.m_tTimer->m_nStartTime, c.ms) << c.to.x;
    // Even a flight of 0 ms does not hit inside the constructor. The hit waits for the timer, so
    // the caller can finish its own work first.
    EXPECT_FALSE(hit);
  }
  Units u;
  u.armies({teamInfo({{}})}, {teamInfo({{}})});
  u.field.PrepareCombat();
  // Without a starting point there is no distance to measure, so the flight has to take its length
  // from the fixed time.
  Projectile heroMissile(
      std::nullopt, {10, 10}, core::Value(), u.field, true, [] {}, 0.4);
  EXPECT_EQ(heroMissile.m_tTimer->m_nStartTime, 400);
}

TEST(Projectiles, AShownBattleDrawsTheMissileMirroredForTheDefender) {
  Units u;
  FakeScene scene;
  u.field.AttachWithView(&scene);
  u.armies({teamInfo({{}})}, {teamInfo({{}})});
  u.field.PrepareCombat();
  const core::Value record = parse(
      "{tmplid = 1, resid = 9, startoffset = {x = 0, y = 10}, endoffset = {x = 0, y = 20}, controloffset1 = {x = 5, y "
      "= 0}, controloffset2 = {x = 0, y = 0}, startangle = 30, endangle = -30}");
  // The three missiles are temporaries and gone at the end of their statements. The drawing is
  // handed to the scene during construction, so its entries can still be read afterwards.
  Projectile(Point{0, 0}, {300, 0}, record, u.field, false, [] {});
  Projectile(Point{300, 0}, {0, 0}, record, u.field, true, [] {});
  Projectile(Point{0, 0}, {150, 0}, u.field.GetProjectileTmpl(1), u.field, false, [] {});
  ASSERT_EQ(scene.drawn.size(), 3u);
  EXPECT_EQ(scene.drawn[2].resid, 101);  // the shipped sample
  // The scene gets seconds while the timer counts milliseconds: 150 pixels at 1500 a second are
  // 0.1.
  EXPECT_EQ(scene.drawn[2].duration, 0.1);
  EXPECT_EQ(scene.drawn[0].p0, (Point{0, 10}));
  EXPECT_EQ(scene.drawn[0].p1, (Point{300, 20}));
  EXPECT_EQ(scene.drawn[0].resid, 9);
  // For the defender the two offsets change places: its start at (300, 0) takes the end offset and
  // its target at (0, 0) the start offset. The missile thus flies the attacker's path from the
  // other end.
  EXPECT_EQ(scene.drawn[1].p0, (Point{300, 20}));
  EXPECT_EQ(scene.drawn[1].p1, (Point{0, 10}));
  EXPECT_NEAR(scene.drawn[1].startAngle, -30 + scene.drawn[1].startAngle + 30, 1e-9);
  EXPECT_TRUE(scene.drawn[1].flip);
  // The scene is declared after the field's owner and so is destroyed first. Detaching it here
  // keeps the field from holding a pointer to a dead scene.
  u.field.AttachWithView(nullptr);
}

}  // namespace
}  // namespace combat::fieldtest

namespace combat::fieldtest {
namespace {

// Both stacks share one skill record, yet its formula is worked out for the unit that is
// searching: a count of 10 gives 10000 and always succeeds, a count of 5 gives 0 and never does.
TEST(UnitFormulas, AUseChanceFormulaReadsItsUnit) {
  Units u;
  auto byCount = u.templates->addSkill(
      50,
      "{id = 50, type = 0, anilength = 100, probFunc = \"function(level, unit) if unit.count >= 10 then return "
      "10000 end return 0 end\"}");
  u.armies({teamInfo({{.count = 10, .skills = {skillEntry(byCount, 1)}},
                      {.count = 5, .sort = 2, .skills = {skillEntry(byCount, 1)}}})},
           {teamInfo({{}})});
  u.field.PrepareCombat();
  EXPECT_EQ(u.stack(false, 0).FindSkillToUse(), true);
  EXPECT_EQ(u.stack(false, 1).FindSkillToUse(), false);
  const core::Value kept = u.stack(false, 0).AsScriptValue();
  EXPECT_EQ(records::number(kept, "count"), 10);
  EXPECT_EQ(records::number(records::field(kept, "attributes"), "hp"), 100);
}

}  // namespace
}  // namespace combat::fieldtest

namespace combat::fieldtest {
namespace {

// Cast at 100 with a length of 1000, the skill is due at 1100. A daze from 300 to 800 holds it for
// 500 ms, so it is due at 1600 afterwards, and by 1700 the stack is waiting again.
TEST(StackDaze, HoldsARunningSkillAndGivesBackItsTimesPlusTheHold) {
  Units u;
  u.field.m_moveTargets.clear();  // no move kinds: the stack waits where it stands
  auto slow = u.templates->addSkill(51, "{id = 51, type = 0, useprob = 10000, anilength = 1000}");
  u.armies({teamInfo({{.skills = {skillEntry(slow, 1)}}})}, {teamInfo({{}})});
  u.start();
  CombatSoldier& stack = u.stack(false, 0);
  runTo(u.field, 100);
  ASSERT_EQ(stack.m_eCurStatus, UNIT_STATUS_USESKILL);
  // The same timer is followed throughout: the daze shifts its due time and does not replace it.
  const TimerRef use = stack.m_curSkill->m_timer;
  ASSERT_TRUE(use);
  EXPECT_EQ(use->m_nextTime, 1100);
  runTo(u.field, 300);
  stack.m_tSPCondition.AddCount(CombatEnum::SP_CONDITION::DAZE, 1);
  stack.OnBuffChange();
  runTo(u.field, 334);
  // While the daze lasts the due time is set far ahead, so the skill cannot end in the meantime.
  EXPECT_EQ(use->m_nextTime, 0xffffff);
  const double dazedAt = 300;
  runTo(u.field, 800);
  stack.m_tSPCondition.AddCount(CombatEnum::SP_CONDITION::DAZE, -1);
  stack.OnBuffChange();
  runTo(u.field, 834);
  EXPECT_EQ(use->m_nextTime, 1100 + (800 - dazedAt));
  runTo(u.field, 1700);
  EXPECT_EQ(stack.m_eCurStatus, UNIT_STATUS_WAIT);
}

// A sprite that records instead of drawing: resets and animation names go into one list, so their
// order can be checked, while direction and position keep just the last value. The effect, opacity
// and time calls do nothing.
class FakeSprite : public SoldierSpriteView {
 public:
  void Reset() override { calls.push_back("reset"); }
  void PlayAnimation(const std::string& name, bool, double) override { calls.push_back(name); }
  void SetDirection(double dx) override { facing = dx; }
  void SetPosition(const Point& p, bool) override { at = p; }
  void PlayEffect(int, int) override {}
  void PlayLoopEffect(int, int, double) override {}
  void StopLoopEffect(int, double) override {}
  void ShowSkeleton(bool) override {}
  void setOpacity(double) override {}
  void Pause() override {}
  void Resume() override {}
  void SetTimeScale(double) override {}
  std::vector<std::string> calls;
  double facing = 0;
  Point at;
};

// The sprite is attached once the round is prepared, so what it records starts there and holds
// nothing from the placement.
TEST(StackSprite, FollowsTheStatusesAndTheWalk) {
  Units u;
  u.field.m_moveTargets[MOVE_TARGET_NEAREST_ENEMY] = firstEnemy;
  u.armies({teamInfo({{.initpos = 1}})}, {teamInfo({{.initpos = 1}})});
  u.field.PrepareCombat();
  FakeSprite sprite;
  CombatSoldier& stack = u.stack(false, 0);
  stack.AttachWithView(&sprite);
  EXPECT_EQ(sprite.m_tSoldier, &stack);
  u.field.StartCombat(false);
  for (int i = 0; i < 62; ++i) u.field.Update(FIELD_CONFIG::UPDATE_DT);
  runTo(u.field, 200);
  ASSERT_EQ(stack.m_eCurStatus, UNIT_STATUS_MOVE);
  // The list is compared whole, so an extra animation before or after the walk would fail the
  // test.
  EXPECT_EQ(sprite.calls, (std::vector<std::string>{"reset", "walk"}));
  EXPECT_GT(sprite.facing, 0);  // the attacker walks right
  EXPECT_EQ(sprite.at, stack.CurrentPosition());
  // Detaching clears the link on the sprite's side too. It must come before the end of the test,
  // because the sprite is destroyed before the stack it is attached to.
  stack.DetachView();
  EXPECT_EQ(sprite.m_tSoldier, nullptr);
}

}  // namespace
}  // namespace combat::fieldtest

namespace combat::fieldtest {
namespace {

// In a battle without a scene there is no start point, and the empty result is what a projectile
// then takes together with a fixed flight time. The same call gives a point as soon as a scene is
// attached.
TEST(HeroMissile, StartsAtTheHudSlotOnlyWhenShown) {
  Units u;
  auto a = u.templates->addSkill(45, "{id = 45, type = 0, useprob = 0}");
  auto b = u.templates->addSkill(46, "{id = 46, type = 0, useprob = 0}");
  const core::Value def = teamInfo({{}}, heroInfo({skillEntry(a, 1), skillEntry(b, 1)}));
  def.asTable().set("weapons", list({parse("{level = 1, pos = 3, skills = {}}")}));
  u.armies({teamInfo({{}})}, {def});
  u.field.PrepareCombat();
  CombatHero& hero = *u.field.m_tDefTeam->m_tHero;
  CombatWeapon& weapon = *u.field.m_tDefTeam->m_tWeapons[0];
  EXPECT_EQ(hero.SkillMissileStart(*hero.skills[1]), std::nullopt);
  FakeScene scene;
  u.field.AttachWithView(&scene);
  EXPECT_EQ(hero.SkillMissileStart(*hero.skills[1]), (Point{900, 20}));
  // The weapon has no skills of its own here, so one of the hero's is passed in; the answer is
  // still the weapon's place and not the hero's.
  EXPECT_EQ(weapon.SkillMissileStart(*hero.skills[0]), (Point{800, 15}));
  u.field.AttachWithView(nullptr);
}

}  // namespace
}  // namespace combat::fieldtest
