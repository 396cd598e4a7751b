/*
 * Checks which conditions let a buff trigger fire, by raising one timing on fake stacks and heroes
 * and watching for the effect it creates. Each check registers a new trigger template with the
 * condition and its parameters, attaches it to an owner, raises the timing and removes everything
 * again. The tests prepare what conditions look at, such as the current skill, the opponent,
 * races, attributes and buffs. That state stays on the fixture's units between checks, so the
 * order of lines within a test matters.
 */
#include "app/models/combat/buff/triggerhandle.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/models/combat/skill/skill_fakes.hpp"

namespace combat {
namespace {

using fakes::FakeField;
using fakes::FakeUnit;
using fakes::SkillSpec;
using namespace TriggerHandle;

// An attacking stack and hero against a defending stack and hero; triggers
// of timing AFTER_ACCURACY with the condition under test create effect 1.
class ConditionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    field.atkHero = &atkHero;
    field.defHero = &defHero;
    field.atkSoldiers = {&stack, &friendStack};
    field.defSoldiers = {&enemyStack};
    // Counts only the EFFECT calls, so the handler's other kinds of call do not look like a
    // firing. This relies on the effects' type 22 being the type registered here.
    field.handlers.Register(BUFFDEFINES::SP_PARAMS, [this](BuffEffect&, TRIG_TYPE kind) {
      fired += kind == TRIG_TYPE::EFFECT;
      return true;
    });
    field.effect(1, "{ tmplid = 1, type = 22, params = {} }");
    // The buff counts are made from this effect and trigger 3. Trigger 3 has timing 24, so the
    // raise in fires does not set it off.
    field.effect(2, "{ tmplid = 2, type = 22, group = 210, params = { lifebase = -1 } }");
    field.trigger(3, "{ tmplid = 3, timing = 24, type = 0, params = {}, maxtimes = -1, group = 210 }");
  }
  // Whether a trigger of the condition fires on owner at one raise.
  bool fires(BuffOwner& owner, int condition, const std::string& params) {
    // Takes a fresh id for each call, so a template registered earlier is never reused with other
    // parameters.
    ++lastId;
    field.trigger(lastId, "{ tmplid = " + std::to_string(lastId) + ", timing = 7, type = " + std::to_string(condition) +
                              ", params = {" + params +
                              "}, maxtimes = -1, effectlist = {1},"
                              " trigprobfunc = \"function(level) return 10000 end\" }");
    // The trigger has no group, so it does not add itself to the group counts that the buff
    // conditions check. Its probability function gives 10000, leaving the condition to decide.
    const auto t = owner.CreateBuffTrigger(&owner, lastId, 1);
    // Reset after the trigger is created and just before the raise, so only what the raise causes
    // is counted.
    fired = 0;
    owner.CheckTrigger(AFTER_ACCURACY);
    owner.RemoveTrigger(*t);
    // Takes away the effect created by a firing; left in place, it would still be on the owner at
    // the next check.
    owner.RemoveBuff(1);
    return fired > 0;
  }

  // Declared before the units, which take it in their constructors and so need it to be built
  // first and destroyed last.
  FakeField field;
  FakeUnit stack{field, CombatEnum::SOLDIER, 1};
  FakeUnit friendStack{field, CombatEnum::SOLDIER, 2};
  FakeUnit enemyStack{field, CombatEnum::SOLDIER, -1, true};
  FakeUnit atkHero{field, CombatEnum::HERO, 0};
  FakeUnit defHero{field, CombatEnum::HERO, 0, true};
  int fired = 0;
  int lastId = 100;
};

TEST_F(ConditionTest, SkillKindsOfTheOwner) {
  SkillSpec normal(21010), special(21011), heroSkill(30011);
  heroSkill.fields.school = 16;
  // The usage rule is what sets this skill apart from the normal attack and makes it match
  // skilltype 2 instead of 1.
  special.fields.usage = skill::SkillRule{3, {}};
  const auto normalSkill = CombatSkill::Create(normal.make(), &stack, 1, &field.log);
  const auto specialSkill = CombatSkill::Create(special.make(), &stack, 1, &field.log);
  const auto spell = CombatSkill::Create(heroSkill.make(), &atkHero, 1, &field.log);
  struct Case {
    const char* name;
    BuffOwner* owner;
    CombatSkill* current;
    const char* params;
    bool fires;
  };
  // skilltype 4 matches a stack with no current skill, but not a hero without one. skilltype 3
  // needs a hero with a current skill, and subtype, when given, must equal the skill's school.
  const Case cases[] = {
      {"normal attack, skilltype 1", &stack, normalSkill.get(), "skilltype = 1", true},
      {"special skill, skilltype 1", &stack, specialSkill.get(), "skilltype = 1", false},
      {"special skill, skilltype 2", &stack, specialSkill.get(), "skilltype = 2", true},
      {"normal attack, skilltype 2", &stack, normalSkill.get(), "skilltype = 2", false},
      {"counter-attack, skilltype 4", &stack, nullptr, "skilltype = 4", true},
      {"normal attack, skilltype 4", &stack, normalSkill.get(), "skilltype = 4", false},
      {"hero, skilltype 3 without subtype", &atkHero, spell.get(), "skilltype = 3", true},
      {"hero, skilltype 3 of its school", &atkHero, spell.get(), "skilltype = 3, subtype = 16", true},
      {"hero, skilltype 3 of another school", &atkHero, spell.get(), "skilltype = 3, subtype = 8", false},
      {"hero without a skill, skilltype 3", &atkHero, nullptr, "skilltype = 3", false},
      {"stack, skilltype 3", &stack, specialSkill.get(), "skilltype = 3", false},
      {"hero, skilltype 4", &atkHero, nullptr, "skilltype = 4", false},
      {"unknown skilltype", &stack, normalSkill.get(), "skilltype = 5", false},
      {"no skilltype", &stack, normalSkill.get(), "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set as a plain pointer to a skill this test owns, so it is cleared again after each check.
    c.owner->m_curSkill = c.current;
    EXPECT_EQ(fires(*c.owner, OWNER_SKILL, c.params), c.fires);
    c.owner->m_curSkill = nullptr;
    // The same test on the owner's opponent.
    enemyStack.enemy = c.owner;
    c.owner->m_curSkill = c.current;
    EXPECT_EQ(fires(enemyStack, ENEMY_SKILL, c.params), c.fires);
    c.owner->m_curSkill = nullptr;
    enemyStack.enemy = nullptr;
  }
  // A missing opponent must not pass for one without a skill, which skilltype 4 would accept.
  EXPECT_FALSE(fires(enemyStack, ENEMY_SKILL, "skilltype = 4"));  // no opponent
}

TEST_F(ConditionTest, BuffCountsOfOwnerAndOpponent) {
  // One effect and one trigger of group 210 make two.
  enemyStack.CreateBuff(&enemyStack, 2, 1);
  EXPECT_FALSE(fires(enemyStack, OWNER_BUFF, "grouplist = {210}, buffnum = 2"));
  enemyStack.CreateBuffTrigger(&enemyStack, 3, 1);
  EXPECT_TRUE(fires(enemyStack, OWNER_BUFF, "grouplist = {210}, buffnum = 2"));
  EXPECT_FALSE(fires(enemyStack, OWNER_BUFF, "grouplist = {204}, buffnum = 1"));
  // Without buffnum the condition fails, although the stack has two buffs of the group.
  EXPECT_FALSE(fires(enemyStack, OWNER_BUFF, "grouplist = {210}"));
  // buffnum is a minimum and not an exact count: two buffs satisfy 0.
  EXPECT_TRUE(fires(enemyStack, OWNER_BUFF, "grouplist = {204, 210}, buffnum = 0"));
  // The attacker's trigger counts the defender's.
  EXPECT_FALSE(fires(stack, ENEMY_BUFF, "grouplist = {210}, buffnum = 1"));
  stack.enemy = &enemyStack;
  EXPECT_TRUE(fires(stack, ENEMY_BUFF, "grouplist = {210}, buffnum = 2"));
  // The buffs belong to the opponent, so the owner's own count is still 0.
  EXPECT_FALSE(fires(stack, OWNER_BUFF, "grouplist = {210}, buffnum = 1"));
  // A missing group list counts as 0 instead of matching all buffs.
  EXPECT_EQ(GetOwnerBuffAmount(enemyStack, core::Value()), 0);
}

TEST_F(ConditionTest, TeamsAndHeroes) {
  stack.race = 1;
  friendStack.race = 3;
  enemyStack.race = 4;
  // Race 3 belongs only to friendStack, so the whole team is searched and not just the owner. Race
  // 4 stands on the other side and must not be found from here.
  EXPECT_TRUE(fires(stack, TEAM_HAS_SOLDIER, "racelist = {3}"));
  EXPECT_FALSE(fires(stack, TEAM_HAS_SOLDIER, "racelist = {4}"));
  // One race from the list is enough; nobody has race 5.
  EXPECT_TRUE(fires(enemyStack, TEAM_HAS_SOLDIER, "racelist = {4, 5}"));
  EXPECT_FALSE(fires(stack, TEAM_HAS_SOLDIER, ""));

  // The other team's hero needs magic 1 or more.
  EXPECT_FALSE(fires(stack, ENERMAY_HERO_HASMAGIC, ""));
  defHero.attributes["magic"] = 0.5;
  EXPECT_FALSE(fires(stack, ENERMAY_HERO_HASMAGIC, ""));
  defHero.attributes["magic"] = 1;
  EXPECT_TRUE(fires(stack, ENERMAY_HERO_HASMAGIC, ""));
  // Seen from the defending side the other hero is atkHero, who has no magic, so defHero's value
  // must not be used.
  EXPECT_FALSE(fires(enemyStack, ENERMAY_HERO_HASMAGIC, ""));

  EXPECT_TRUE(fires(stack, DEFAULT, ""));
  // A condition number that is not handled keeps the trigger from firing, unlike DEFAULT, which
  // needs no parameters.
  EXPECT_FALSE(fires(stack, 8, ""));
}

// Heroes as formulas see them: their level only.
class LevelHero : public FakeUnit {
 public:
  LevelHero(FakeField& f, bool defending, double level) : FakeUnit(f, CombatEnum::HERO, 0, defending) {
    // The table is built once and handed out on each AsScriptValue call, so a formula reads
    // a.level straight from it.
    view_ = core::Table::make();
    view_->set("level", level);
  }
  core::Value AsScriptValue() override { return view_; }

 private:
  core::Ref<core::Table> view_;
};

TEST_F(ConditionTest, HeroFormulaGetsOwnHeroThenTheOther) {
  // Levels 5 and 3 make the comparison one-sided, so swapping the arguments would flip both
  // results. For enemyStack the first argument is the hero of level 3.
  LevelHero mine(field, false, 5), theirs(field, true, 3);
  field.atkHero = &mine;
  field.defHero = &theirs;
  const std::string higher = "compareFunc = \"function(a, b) return a.level > b.level end\"";
  EXPECT_TRUE(fires(stack, HERO_FUNC, higher));
  EXPECT_FALSE(fires(enemyStack, HERO_FUNC, higher));
  // Without a compareFunc there is nothing to ask, and the condition counts as not met.
  EXPECT_FALSE(fires(stack, HERO_FUNC, ""));
}

}  // namespace
}  // namespace combat
