// Buff lives moved across the teams, per-group time parameters, reference
// flags and the spare handlers, on the fake field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/models/combat/buff/otherkinds.hpp"
#include "app/models/combat/buff/recordutil.hpp"
#include "tests/app/models/combat/buff/battle_fakes.hpp"

namespace combat {
namespace {

using fakes::FakeField;
using fakes::FakeUnit;

// Two stacks a side and a hero each; effects 1 (group 5) and 2 (group 6)
// live 5000 ms, trigger 50 (group 5) lives 5000 ms.
class TimeKindsTest : public ::testing::Test {
 protected:
  // The handlers are registered before any effect is defined, and the stacks and heroes are handed
  // to the field by pointer, so both sides exist before a test creates its first buff.
  void SetUp() override {
    RegisterOtherKinds(field.handlers);
    field.atkSoldiers = {&a1, &a2};
    field.defSoldiers = {&d1, &d2};
    field.atkHero = &atkHero;
    field.defHero = &defHero;
    field.effect(1, "{ tmplid = 1, type = 99, group = 5, params = { lifebase = 5000 } }");
    field.effect(2, "{ tmplid = 2, type = 99, group = 6, params = { lifebase = 5000 } }");
    // Effect 3 ends at 1500 ms, early enough for a shift of -2000 to push its end below zero.
    field.effect(3, "{ tmplid = 3, type = 99, group = 5, params = { lifebase = 1500 } }");
    field.trigger(50,
                  "{ tmplid = 50, timing = 5, type = 0, group = 5, effectlist = {}, maxtimes = -1,"
                  " lasttimefunc = \"function(level) return 5000 end\" }");
  }
  // Builds an effect template as text. The third argument is pasted straight after "type = ", so
  // callers pass the type number there: kind(9, "team = 3", "33") gives { tmplid = 9, type = 33,
  // params = {team = 3} }.
  void kind(double id, const std::string& params, const std::string& extra = "") {
    field.effect(id, "{ tmplid = " + core::formatNumber(id) + ", type = " + extra + ", params = {" + params + "} }");
  }
  // The field must stay declared ahead of the units: members are built in declaration order, and
  // each unit's constructor takes the field.
  FakeField field;
  FakeUnit a1{field, CombatEnum::SOLDIER, 1}, a2{field, CombatEnum::SOLDIER, 2};
  FakeUnit d1{field, CombatEnum::SOLDIER, -1, true}, d2{field, CombatEnum::SOLDIER, -2, true};
  FakeUnit atkHero{field, CombatEnum::HERO, 0}, defHero{field, CombatEnum::HERO, 0, true};
};

// The team parameter is read relative to the caster, a: 1 is its own side, 2 the other, 3 both and
// 0 neither. Confusion swaps the sides, so team 1 then moves the defender's buff instead. A moved
// end goes from 5000 to 5000 - 2000 = 3000.
TEST_F(TimeKindsTest, ModifyBuffTimeMovesListedGroupsOnTheChosenSides) {
  struct Case {
    const char* name;
    double team;
    bool confused;
    // Whether the attacking and the defending stacks' group-5 ends move.
    bool atkMoved, defMoved;
  };
  const Case cases[] = {
      {"both sides", 3, false, true, true},
      {"own side", 1, false, true, false},
      {"other side", 2, false, false, true},
      {"nobody", 0, false, false, false},
      {"confused own side is the other", 1, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a field and units of its own, since a shift left by one case would change the
    // ends the next one starts from.
    FakeField f;
    RegisterOtherKinds(f.handlers);
    FakeUnit a{f, CombatEnum::SOLDIER, 1}, d{f, CombatEnum::SOLDIER, -1, true};
    FakeUnit hero{f, CombatEnum::HERO, 0};
    f.atkSoldiers = {&a};
    f.defSoldiers = {&d};
    f.atkHero = &hero;
    f.effect(1, "{ tmplid = 1, type = 99, group = 5, params = { lifebase = 5000 } }");
    f.effect(2, "{ tmplid = 2, type = 99, group = 6, params = { lifebase = 5000 } }");
    f.effect(9, "{ tmplid = 9, type = 33, params = { team = " + core::formatNumber(c.team) +
                    ", grouplist = {5, 7}, time = -2000 } }");
    // Effect 9 moves buffs that already run, so effects 1 and 2 have to be in place on all three
    // units first.
    for (FakeUnit* u : {&a, &d, &hero}) {
      u->CreateBuff(u, 1, 1);
      u->CreateBuff(u, 2, 1);
    }
    // The condition must be counted before effect 9 is created, because the sides are chosen and
    // the ends moved during that creation.
    if (c.confused) a.m_tSPCondition.AddCount(CombatEnum::SP_CONDITION::CONFUSED, 1);
    a.CreateBuff(&a, 9, 1);
    EXPECT_EQ(a.GetBuff(1)->m_timer->m_nextTime, c.atkMoved ? 3000 : 5000);
    EXPECT_EQ(d.GetBuff(1)->m_timer->m_nextTime, c.defMoved ? 3000 : 5000);
    // m_nStartTime is expected to hold the same number as m_nextTime, and a shift has to move both
    // together.
    EXPECT_EQ(a.GetBuff(1)->m_timer->m_nStartTime, c.atkMoved ? 3000 : 5000);
    // Unlisted groups and heroes keep their ends.
    EXPECT_EQ(a.GetBuff(2)->m_timer->m_nextTime, 5000);
    EXPECT_EQ(hero.GetBuff(1)->m_timer->m_nextTime, 5000);
  }
}

TEST_F(TimeKindsTest, ModifyBuffTimeShortensTimersAndPastEndsFireAtTheNextPass) {
  kind(9, "team = 3, grouplist = {5}, time = \"function(level) return -1000 * level end\"", "33");
  for (FakeUnit* u : {&a1, &a2, &d1, &d2}) {
    u->CreateBuff(u, 1, 1);
    u->CreateBuff(u, 3, 1);
    u->CreateBuffTrigger(u, 50, 1);
  }
  field.runTo(1000);
  // Level 2 makes the time function return -2000. The shift applies to the stored end and not to
  // the time elapsed, so at clock 1000 an end of 5000 still becomes 3000. One creation by d1
  // reaches all four stacks, as team is 3.
  d1.CreateBuff(&d1, 9, 2);
  for (FakeUnit* u : {&a1, &a2, &d1, &d2}) {
    EXPECT_EQ(u->GetBuff(1)->m_timer->m_nextTime, 3000);
    EXPECT_EQ(u->m_tTriggers.at(5).begin()->second->m_timer->m_nextTime, 3000);
    ASSERT_NE(u->GetBuff(3), nullptr);  // its end, -500, is already past
  }
  // Moving an end into the past does not remove the buff by itself. Removal waits for this pass,
  // so code that runs between the two can still find the effect.
  field.passLogic();
  for (FakeUnit* u : {&a1, &a2, &d1, &d2}) EXPECT_EQ(u->GetBuff(3), nullptr);
  field.runTo(3000);
  for (FakeUnit* u : {&a1, &a2, &d1, &d2}) {
    EXPECT_EQ(u->GetBuff(1), nullptr);
    // Indexing with [] accepts both outcomes, an emptied group or one erased from the map, where
    // at() would throw on the latter.
    EXPECT_TRUE(u->m_tTriggers[5].empty());
  }
}

TEST_F(TimeKindsTest, ModifyBuffTimeActsOnlyOnCreation) {
  field.effect(9, "{ tmplid = 9, type = 33, stack = 1, params = { team = 3, grouplist = {5}, time = -2000 } }");
  a1.CreateBuff(&a1, 1, 1);
  BuffEffect* effect = nullptr;
  a1.CreateBuff(&a1, 9, 1);
  effect = a1.GetBuff(9);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(a1.GetBuff(1)->m_timer->m_nextTime, 3000);
  // Neither a stack nor an exit touches the timers again: a second shift would leave 1000 here,
  // and an undo on exit would bring back 5000.
  EXPECT_FALSE(effect->Trig(TRIG_TYPE::STACK));
  EXPECT_FALSE(effect->Trig(TRIG_TYPE::EXIT));
  EXPECT_EQ(a1.GetBuff(1)->m_timer->m_nextTime, 3000);
}

// Follows one stored parameter per group, which lengthens what is created afterwards in that
// group. "absolute" adds the time as it stands, while "percent" counts in ten-thousandths, so 5000
// means half of the current value.
TEST_F(TimeKindsTest, BuffGroupTimeAbsoluteAndPercent) {
  const std::string key = record::groupTimeKey(205);
  kind(20, "grouplist = {205}, operate = \"absolute\", time = 3000", "34");
  kind(21, "grouplist = {205}, operate = \"percent\", time = 5000", "34");
  kind(22, "grouplist = {206}, operate = \"percent\", time = 5000", "34");
  field.effect(30, "{ tmplid = 30, type = 99, group = 205, params = { lifebase = 1000 } }");
  field.trigger(51, "{ tmplid = 51, timing = 5, type = 0, group = 205, effectlist = {}, maxtimes = 2 }");

  // A percent change of a parameter still 0 leaves it at 0.
  a1.CreateBuff(&a1, 22, 1);
  EXPECT_EQ(a1.GetSPParam(record::groupTimeKey(206)), 0);

  a1.CreateBuff(&a1, 20, 1);
  EXPECT_EQ(a1.GetSPParam(key), 3000);
  a1.CreateBuff(&a1, 30, 1);
  // The effect's own life of 1000 plus the stored 3000 gives the end at 4000.
  EXPECT_EQ(a1.GetBuff(30)->m_timer->m_nextTime, 4000);
  // For trigger 51, which has a maxtimes of 2 and no lasttimefunc, the same parameter goes into
  // the remaining count: 2 + 3000 = 3002.
  EXPECT_EQ(a1.CreateBuffTrigger(&a1, 51, 1)->m_nRemainTimes, 3002);

  // v -> 1.5 v on EFFECT, then 0.75 v on EXIT: the fall takes a share of
  // the value it finds (kept as the server plays it).
  a1.CreateBuff(&a1, 21, 1);
  EXPECT_EQ(a1.GetSPParam(key), 4500);
  a1.GetBuff(21)->Trig(TRIG_TYPE::EXIT);
  EXPECT_EQ(a1.GetSPParam(key), 2250);
  a1.GetBuff(20)->Trig(TRIG_TYPE::EXIT);
  // The absolute exit takes back its full 3000 from the 2250 left over, so the parameter ends
  // below zero and is not clamped. The order of the exits matters: ending 20 first would give
  // (4500 - 3000) / 2 = 750.
  EXPECT_EQ(a1.GetSPParam(key), -750);
}

// Two effects hold the same key, so the flag works as a count: the end of 41 at 3000 releases one
// reference and the end of 42 at 6000 the last.
TEST_F(TimeKindsTest, ReferenceFlagLastsTillEveryEffectEnded) {
  field.effect(41, "{ tmplid = 41, type = 31, params = { refKey = \"NO_SKILL\", lifebase = 3000 } }");
  field.effect(42, "{ tmplid = 42, type = 31, params = { refKey = \"NO_SKILL\", lifebase = 6000 } }");
  a1.CreateBuff(&a1, 41, 1);
  a1.CreateBuff(&a1, 42, 1);
  EXPECT_TRUE(a1.IsSPParamRef("NO_SKILL"));
  field.runTo(3000);
  EXPECT_EQ(a1.GetBuff(41), nullptr);
  EXPECT_TRUE(a1.IsSPParamRef("NO_SKILL"));
  field.runTo(6000);
  EXPECT_FALSE(a1.IsSPParamRef("NO_SKILL"));
  // The entry itself has to go with the last reference; a count of zero left in refs would fail
  // here.
  EXPECT_EQ(a1.m_tSPCondition.refs.count("NO_SKILL"), 0u);

  // Only stacks hold flags, and only with a key.
  field.effect(43, "{ tmplid = 43, type = 31, params = {} }");
  a2.CreateBuff(&a2, 43, 1);
  EXPECT_FALSE(a2.GetBuff(43)->Trig(TRIG_TYPE::EFFECT));
  atkHero.CreateBuff(&atkHero, 41, 1);
  EXPECT_FALSE(atkHero.IsSPParamRef("NO_SKILL"));
}

TEST_F(TimeKindsTest, SpareHandlers) {
  // Shield keeps its records in order; only the same side may put one.
  field.effect(60, "{ tmplid = 60, type = 99, params = { type = 1, subtype = 2, limit = 3 } }");
  field.effect(61, "{ tmplid = 61, type = 99, params = { type = 1, subtype = 0, limit = -1 } }");
  a1.CreateBuff(&a2, 60, 1);
  a1.CreateBuff(&a2, 61, 1);
  BuffEffect& first = *a1.GetBuff(60);
  BuffEffect& second = *a1.GetBuff(61);
  ASSERT_TRUE(BuffHandle::Shield(first, TRIG_TYPE::EFFECT));
  ASSERT_TRUE(BuffHandle::Shield(second, TRIG_TYPE::EFFECT));
  // Reads the template ids out of the owner's shield records in stored order, so the checks below
  // see position as well as presence.
  auto shields = [&] {
    std::vector<double> ids;
    for (const core::Value& s : a1.m_tSPCondition.records[CombatEnum::SP_CONDITION::SHIELD].asTable().arrayPart())
      ids.push_back(s.asTable().get("m_nTmplID").asNumber());
    return ids;
  };
  EXPECT_EQ(shields(), (std::vector<double>{60, 61}));
  EXPECT_TRUE(BuffHandle::Shield(first, TRIG_TYPE::STACK));
  // A stack moves the effect's record to the back: 60 leaves the front and lands behind 61.
  EXPECT_EQ(shields(), (std::vector<double>{61, 60}));
  EXPECT_TRUE(BuffHandle::Shield(second, TRIG_TYPE::EXIT));
  EXPECT_EQ(shields(), (std::vector<double>{60}));
  // Here the caster a1 and the owner d1 stand on opposite sides, so the handler refuses.
  d1.CreateBuff(&a1, 60, 1);
  EXPECT_FALSE(BuffHandle::Shield(*d1.GetBuff(60), TRIG_TYPE::EFFECT));

  // The others fail and leave the owner as it was.
  const auto before = a1.m_tSPCondition.records.size();
  for (auto handler : {BuffHandle::KnockBack, BuffHandle::Aura, BuffHandle::ModifyAttrByHP, BuffHandle::Break,
                       BuffHandle::DamageByHP, BuffHandle::Trap})
    for (TRIG_TYPE kind : {TRIG_TYPE::EFFECT, TRIG_TYPE::STACK, TRIG_TYPE::EXIT}) EXPECT_FALSE(handler(first, kind));
  EXPECT_EQ(a1.m_tSPCondition.records.size(), before);
  EXPECT_EQ(kShieldConditionNumber, 14);
}

}  // namespace
}  // namespace combat
