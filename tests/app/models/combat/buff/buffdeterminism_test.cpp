/*
 * Plays one scripted fight on a fake field and compares its complete battle log with that of a
 * second run and of two runs on separate threads. Each run builds its own field, units and
 * records, so a difference would point to state carried between runs or shared across threads.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/models/combat/buff/triggerhandle.hpp"
#include "tests/app/models/combat/buff/battle_fakes.hpp"

namespace combat {
namespace {

using fakes::FakeField;
using fakes::FakeUnit;

// Two units trading raises for three seconds of logic time with chance
// triggers, stacking effects, immunity draws and re-entrant handlers; the
// battle log is the result.
std::vector<std::string> playScene() {
  FakeField field;
  FakeUnit a(field, CombatEnum::SOLDIER, 1);
  FakeUnit b(field, CombatEnum::SOLDIER, -1, true);
  field.handlers.Register(BUFFDEFINES::SP_PARAMS, [&](BuffEffect& e, TRIG_TYPE kind) {
    // Stacking raises the other unit's hit timing: re-entry across owners.
    if (kind == TRIG_TYPE::STACK) (&e.m_tOwner == &a ? b : a).CheckTrigger(TriggerHandle::AFTER_HIT_DEF);
    return true;
  });
  field.effect(1, "{ tmplid = 1, type = 22, group = 5, params = { stack = 1, lifebase = 200, lifegrowth = 50 } }");
  field.effect(2, "{ tmplid = 2, type = 22, group = 6, params = { stack = 2, lifebase = 500 } }");
  field.trigger(10,
                "{ tmplid = 10, timing = 1, type = 0, params = {}, delay = 300, inverval = 100, maxtimes = -1,"
                " trigprobfunc = \"function(level) return 5000 end\", effectlist = {1, 2} }");
  // The chance grows with the trigger's level: 3000 for the level 2 copy on a, 1500 for the level
  // 1 copy on b.
  field.trigger(11,
                "{ tmplid = 11, timing = 5, type = 0, params = {}, delay = 0, inverval = 0, maxtimes = 20,"
                " trigprobfunc = \"function(level) return level * 1500 end\", effectlist = {1} }");
  field.trigger(12,
                "{ tmplid = 12, timing = 11, type = 1, params = { grouplist = {5}, buffnum = 1 }, delay = 0,"
                " maxtimes = -1, trigprobfunc = \"function(level) return 4000 end\", effectlist = {2},"
                " lasttimefunc = \"function(level) return 2000 end\" }");
  a.CreateBuffTrigger(&b, 10, 1);
  a.CreateBuffTrigger(&a, 11, 2);
  b.CreateBuffTrigger(&b, 11, 1);
  b.CreateBuffTrigger(&a, 12, 1);
  // Effect 2 is of group 6, so b may refuse it, while effect 1 of group 5 always gets past this
  // check.
  b.m_tSPCondition.immune = BuffImmuneState{{{6, 1}}, 2500};
  for (int frame = 0; frame < 90; ++frame) {
    field.step();
    a.CheckTrigger(TriggerHandle::BEFORE_HIT);
    b.CheckTrigger(TriggerHandle::BEFORE_HIT);
  }
  return field.log.lines();
}

TEST(BuffDeterminism, ASceneLogsTheSameInASecondRunAndInTwoThreadsAtOnce) {
  const std::vector<std::string> first = playScene();
  // Two nearly empty logs would also be equal, so the scene must first prove that it did real
  // work.
  ASSERT_GT(first.size(), 1000u);
  EXPECT_EQ(playScene(), first);
  std::vector<std::string> left, right;
  std::thread one([&] { left = playScene(); });
  std::thread two([&] { right = playScene(); });
  // Both threads must be joined before left and right are read, since each writes its own vector.
  one.join();
  two.join();
  EXPECT_EQ(left, first);
  EXPECT_EQ(right, first);
}

}  // namespace
}  // namespace combat
