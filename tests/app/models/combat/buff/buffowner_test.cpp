#include "app/models/combat/buff/buffowner.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/models/combat/buff/triggerhandle.hpp"
#include "core/error.hpp"
#include "tests/app/models/combat/buff/battle_fakes.hpp"

namespace combat {
namespace {

using fakes::FakeField;
using fakes::FakeUnit;
using TriggerHandle::BEFORE_HIT;

// Triggers of timing 5 (BEFORE_HIT) that fire every time and create the
// effect their id names: trigger 1N creates effect N; kind 22 effects note
// which effect ran and may run a test action when taking hold or stacking.
class OwnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    field.handlers.Register(BUFFDEFINES::SP_PARAMS, [this](BuffEffect& e, TRIG_TYPE kind) {
      ran.push_back(core::strprintf("%g:%d", e.TmplId(), static_cast<int>(kind)));
      if (kind != TRIG_TYPE::EXIT)
        if (const auto it = actions.find(e.TmplId()); it != actions.end()) it->second();
      return true;
    });
    for (int n = 1; n <= 9; ++n) {
      field.effect(n, "{ tmplid = " + std::to_string(n) + ", type = 22, group = 3, params = { lifebase = -1 } }");
      addTriggerRecord(10 + n, "effectlist = {" + std::to_string(n) + "}");
    }
  }
  void addTriggerRecord(int id, const std::string& rest, int timing = BEFORE_HIT) {
    field.trigger(id, "{ tmplid = " + std::to_string(id) + ", timing = " + std::to_string(timing) +
                          ", type = 0, params = {}, delay = 0, maxtimes = -1, group = 3,"
                          " trigprobfunc = \"function(level) return 10000 end\", " +
                          rest + " }");
  }
  std::shared_ptr<BuffTrigger> place(int id) { return unit.CreateBuffTrigger(&unit, id, 1); }
  // The trigger template ids checked, in order.
  std::vector<int> checked() const {
    std::vector<int> out;
    for (const std::string& l : field.lines()) {
      int id = 0, timing = 0;
      if (std::sscanf(l.c_str(), "check trigger:%d, timing:%d", &id, &timing) == 2) out.push_back(id);
    }
    return out;
  }

  FakeField field;
  FakeUnit unit{field, CombatEnum::SOLDIER, 1};
  std::vector<std::string> ran;
  std::map<double, std::function<void()>> actions;
};

TEST_F(OwnerTest, RaiseWithoutTriggersWritesOneLine) {
  unit.CheckTrigger(BEFORE_HIT);
  EXPECT_EQ(field.lines(), std::vector<std::string>{"owner:1, check trigger timing:5"});
  EXPECT_EQ(field.draws(), 0);
}

TEST_F(OwnerTest, TriggerAddedDuringTheWalkIsCheckedInTheSameWalk) {
  place(11);
  place(12);
  actions[1] = [this] { place(13); };
  field.log.ResetLogFunc(true);
  unit.CheckTrigger(BEFORE_HIT);
  EXPECT_EQ(checked(), (std::vector<int>{11, 12, 13}));
}

TEST_F(OwnerTest, TriggerRemovedDuringTheWalkIsDropped) {
  place(11);
  const auto b = place(12);
  place(13);
  actions[1] = [&] { unit.RemoveTrigger(*b); };
  field.log.ResetLogFunc(true);
  unit.CheckTrigger(BEFORE_HIT);
  EXPECT_EQ(checked(), (std::vector<int>{11, 13}));
  EXPECT_EQ(unit.m_tTriggerCheckList[BEFORE_HIT], (std::vector<int>{1, 3}));
}

TEST_F(OwnerTest, NestedRaiseDroppingADeadIdMakesTheOuterWalkPassOverOneTrigger) {
  // List P, A, B, C. While A fires, P is removed and the timing raised
  // again: the nested walk drops P in front of the outer walk, which then
  // goes on at C, and B is checked only by the nested walk.
  const auto p = place(11);
  place(12);
  place(13);
  place(14);
  bool nested = false;
  actions[2] = [&] {
    if (nested) return;
    nested = true;
    unit.RemoveTrigger(*p);
    unit.CheckTrigger(BEFORE_HIT);
  };
  field.log.ResetLogFunc(true);
  unit.CheckTrigger(BEFORE_HIT);
  // Outer: P, A; nested: A, B, C; outer again: C.
  EXPECT_EQ(checked(), (std::vector<int>{11, 12, 12, 13, 14, 14}));
}

TEST_F(OwnerTest, ClearBuffsEndsEffectsInAscendingIdThenResets) {
  for (double id : {5, 2, 9, 1}) unit.CreateBuff(&unit, id, 1);
  place(11);
  unit.m_tSPCondition.params["SKILL_PROB"] = 300;
  ran.clear();
  unit.ClearBuffs();
  EXPECT_EQ(ran, (std::vector<std::string>{"1:2", "2:2", "5:2", "9:2"}));
  EXPECT_TRUE(unit.m_tBuffs.empty());
  EXPECT_TRUE(unit.m_tTriggers.empty());
  EXPECT_EQ(unit.GetSPParam("SKILL_PROB"), 0);
}

TEST_F(OwnerTest, ResetBuffRestartsIdsDropsConditionsAndEndsNothing) {
  unit.CreateBuff(&unit, 1, 1);
  EXPECT_EQ(place(11)->m_nId, 1);
  EXPECT_EQ(place(12)->m_nId, 2);
  unit.m_tSPCondition.params["SKILL_PROB"] = 300;
  unit.m_tSPCondition.refs["NO_SKILL"] = 1;
  ran.clear();
  const int changes = unit.buffChanges;
  unit.ResetBuff();
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(unit.buffChanges, changes);
  EXPECT_EQ(unit.GetSPParam("SKILL_PROB"), 0);
  EXPECT_FALSE(unit.IsSPParamRef("NO_SKILL"));
  EXPECT_EQ(place(13)->m_nId, 1);
}

TEST_F(OwnerTest, SpecialParametersAndFlagsReadZeroWhenAbsent) {
  unit.m_tSPCondition.params["SKILL_PROB"] = 250;
  unit.m_tSPCondition.refs["NO_SKILL"] = 1;
  unit.m_tSPCondition.refs["NO_HEAL"] = 0;
  EXPECT_EQ(unit.GetSPParam(core::Value("SKILL_PROB")), 250);
  EXPECT_EQ(unit.GetSPParam(core::Value()), 0);
  EXPECT_EQ(unit.GetSPParam("SKILL_PROB_SCHOOL16"), 0);
  EXPECT_TRUE(unit.IsSPParamRef(core::Value("NO_SKILL")));
  EXPECT_FALSE(unit.IsSPParamRef(core::Value("NO_HEAL")));
  EXPECT_FALSE(unit.IsSPParamRef(core::Value()));
  EXPECT_FALSE(unit.IsSPParamRef("NO_PURSUIT"));
}

TEST_F(OwnerTest, RemovingATriggerWithRmeffectEndsItsListsEffectsWhoeverMadeThem) {
  addTriggerRecord(30, "effectlist = {4, 5, 6}, rmeffect = true", TriggerHandle::AFTER_HIT);
  FakeUnit other{field, CombatEnum::SOLDIER, 2};
  const auto t = place(30);
  unit.CreateBuff(&other, 4, 1);
  unit.CreateBuff(&unit, 6, 1);
  unit.CreateBuff(&unit, 7, 1);
  ran.clear();
  unit.RemoveTrigger(*t);
  EXPECT_EQ(ran, (std::vector<std::string>{"4:2", "6:2"}));
  EXPECT_EQ(unit.m_tBuffs.size(), 1u);
  EXPECT_NE(unit.GetBuff(7), nullptr);
  // Unregistered now: a second removal only logs.
  field.log.ResetLogFunc(true);
  unit.RemoveTrigger(*t);
  EXPECT_EQ(field.lines(), std::vector<std::string>{"remove trigger:30"});
}

TEST_F(OwnerTest, RemoveBuffLeavesTheEffectsOwnStateButItsTimer) {
  field.effect(40, "{ tmplid = 40, type = 22, params = { lifebase = 500 } }");
  unit.CreateBuff(&unit, 40, 1);
  const auto effect = unit.m_tBuffs.at(40);
  unit.m_tSPCondition.params["SKILL_PROB"] = 10;
  ran.clear();
  unit.RemoveBuff(40);
  unit.RemoveBuff(40);
  EXPECT_TRUE(ran.empty());
  EXPECT_FALSE(effect->m_timer);
  EXPECT_TRUE(field.logicQueue.empty());
  EXPECT_EQ(unit.GetSPParam("SKILL_PROB"), 10);
}

TEST_F(OwnerTest, MalformedRecordsNeitherCrashNorFire) {
  struct Case {
    const char* name;
    std::string trigger;  // the record's keys after tmplid and timing 5
  };
  const char* always = " trigprobfunc = \"function(level) return 10000 end\",";
  const std::vector<Case> cases = {
      {"effect list a number", std::string(always) + " type = 0, maxtimes = -1, effectlist = 5"},
      {"effect ids of the wrong kind", std::string(always) + " type = 0, maxtimes = -1, effectlist = {\"1\", {}, 99}"},
      {"condition a text", std::string(always) + " type = \"0\", maxtimes = -1, effectlist = {1}"},
      {"params a text", std::string(always) + " type = 1, params = \"x\", maxtimes = -1, effectlist = {1}"},
      {"grouplist a number",
       std::string(always) + " type = 1, params = {grouplist = 3, buffnum = 1}, effectlist = {1}"},
      {"count a text",
       std::string(always) + " type = 4, params = {buffnum = \"1\"}, maxtimes = \"2\", effectlist = {1}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unit.ResetBuff();
    ran.clear();
    field.trigger(50, "{ tmplid = 50, timing = 5," + c.trigger + " }");
    ASSERT_NE(place(50), nullptr);
    EXPECT_NO_THROW(unit.CheckTrigger(BEFORE_HIT));
    EXPECT_TRUE(ran.empty());
  }
  // An effect record whose params are not a table still lives and ends.
  field.effect(60, "{ tmplid = 60, type = 22, group = \"g\", params = 7 }");
  EXPECT_NO_THROW(unit.CreateBuff(&unit, 60, 1));
  EXPECT_EQ(ran, std::vector<std::string>{"60:1"});
  field.passLogic();
  EXPECT_EQ(unit.GetBuff(60), nullptr);
}

TEST_F(OwnerTest, RecordLoopsStopWithAScriptError) {
  // An IMMEDIATE trigger whose effect places it again.
  addTriggerRecord(40, "effectlist = {2}", TriggerHandle::IMMEDIATE);
  // Replacing itself, effect 8 runs its handler at every firing.
  field.effect(8, "{ tmplid = 8, type = 22, params = { lifebase = -1, stack = 3 } }");
  struct Case {
    const char* name;
    std::function<void()> loop;  // effect 1's action
    std::function<void()> start;
  };
  const Case cases[] = {
      {"each firing raises the timing again", [this] { unit.CheckTrigger(BEFORE_HIT); },
       [this] {
         place(11);
         unit.CheckTrigger(BEFORE_HIT);
       }},
      {"each firing places the trigger again", [this] { place(40); }, [this] { place(40); }},
      {"the effect makes itself again", [this] { unit.CreateBuff(&unit, 1, 1); },
       [this] { unit.CreateBuff(&unit, 1, 1); }},
      // Shallow but branching: two triggers at every level.
      {"two triggers whose firings raise the timing again", [this] { unit.CheckTrigger(BEFORE_HIT); },
       [this] {
         place(18);
         place(18);
         unit.CheckTrigger(BEFORE_HIT);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unit.ResetBuff();
    actions.clear();
    actions[1] = c.loop;
    actions[2] = c.loop;
    actions[8] = c.loop;
    EXPECT_THROW(c.start(), core::ScriptError);
    // The depth is back to 0 afterwards: a plain raise works.
    actions.clear();
    unit.ResetBuff();
    place(11);
    EXPECT_NO_THROW(unit.CheckTrigger(BEFORE_HIT));
  }
}

TEST_F(OwnerTest, BranchingRaisesStopWithinOneRaisesBudget) {
  // Timings 3 to 22, two triggers each; a firing at one timing raises the
  // next. Twenty levels deep only, but 2^20 firings: the work of one raise
  // is bounded, not only its depth.
  for (int level = 0; level < 20; ++level) {
    const int effect = 300 + level;
    field.effect(effect,
                 "{ tmplid = " + std::to_string(effect) + ", type = 22, params = { lifebase = -1, stack = 3 } }");
    addTriggerRecord(200 + level, "effectlist = {" + std::to_string(effect) + "}", 3 + level);
    if (level < 19) actions[effect] = [this, level] { unit.CheckTrigger(4 + level); };
    place(200 + level);
    place(200 + level);
  }
  field.log.ResetLogFunc(false);
  EXPECT_THROW(unit.CheckTrigger(3), core::ScriptError);
}

TEST_F(OwnerTest, AWalkThatNeverEndsStopsWithAScriptError) {
  // Each firing adds another trigger of the timing behind the walk; the
  // effect replaces itself, so its handler runs at every firing.
  field.effect(8, "{ tmplid = 8, type = 22, params = { lifebase = -1, stack = 3 } }");
  actions[8] = [this] { place(18); };
  place(18);
  field.log.ResetLogFunc(false);
  EXPECT_THROW(unit.CheckTrigger(BEFORE_HIT), core::ScriptError);
}

}  // namespace
}  // namespace combat
