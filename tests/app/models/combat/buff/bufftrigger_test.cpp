#include "app/models/combat/buff/bufftrigger.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/models/combat/buff/triggerhandle.hpp"
#include "tests/app/models/combat/buff/battle_fakes.hpp"
#include "tests/support/errors.hpp"

namespace combat {
namespace {

using fakes::FakeField;
using fakes::FakeUnit;
using TriggerHandle::BEFORE_HIT;

// Trigger records of one test, each built from the keys it changes; effect
// 1 (kind 22) notes the logic time, level and source of each firing.
class TriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    field.handlers.Register(BUFFDEFINES::SP_PARAMS, [this](BuffEffect& e, TRIG_TYPE kind) {
      if (kind == TRIG_TYPE::EFFECT)
        fired.push_back(core::strprintf("t%g L%g S%g", field.logicTime, e.m_nLevel, e.m_tSource->id));
      if (onFire) onFire();
      return true;
    });
    // No life and no stacking: every firing runs the handler afresh.
    field.effect(1, "{ tmplid = 1, type = 22, params = {} }");
  }
  std::shared_ptr<BuffTrigger> make(const std::string& keys, int timing = BEFORE_HIT, double level = 1) {
    ++lastId;
    // Condition 0 unless the keys name one.
    const std::string condition = keys.find("type =") == std::string::npos ? "type = 0, " : "";
    field.trigger(lastId, "{ tmplid = " + std::to_string(lastId) + ", timing = " + std::to_string(timing) +
                              ", effectlist = {1}, " + condition + keys + " }");
    return unit.CreateBuffTrigger(&source, lastId, level);
  }
  // Raises the timing n times in one logic frame each.
  void raise(int n) {
    for (int i = 0; i < n; ++i) {
      field.step();
      unit.CheckTrigger(BEFORE_HIT);
    }
  }
  bool registered(const BuffTrigger& t) const {
    const auto it = unit.m_tTriggers.find(t.Timing());
    return it != unit.m_tTriggers.end() && it->second.count(t.m_nId) && it->second.at(t.m_nId).get() == &t;
  }

  FakeField field;
  FakeUnit unit{field, CombatEnum::SOLDIER, 1};
  FakeUnit source{field, CombatEnum::SOLDIER, 2};
  std::vector<std::string> fired;
  std::function<void()> onFire;
  int lastId = 100;
};

constexpr const char* kAlways = "trigprobfunc = \"function(level) return 10000 end\", ";

TEST_F(TriggerTest, FiringCountsAndDraws) {
  struct Case {
    const char* name;
    std::string keys;
    double groupTime;
    int firings;  // in 4 raises
    int draws;
    bool stays;
  };
  const std::vector<Case> cases = {
      {"endless", std::string(kAlways) + "maxtimes = -1", 0, 4, 4, true},
      {"once, its interval never applied", std::string(kAlways) + "maxtimes = 1, inverval = 100000", 0, 1, 1, false},
      {"twice", std::string(kAlways) + "maxtimes = 2", 0, 2, 2, false},
      {"none", std::string(kAlways) + "maxtimes = 0", 0, 0, 0, true},
      {"below -1 counts as endless", std::string(kAlways) + "maxtimes = 2, group = 9", -5, 4, 4, true},
      {"group time adds firings", std::string(kAlways) + "maxtimes = 1, group = 9", 2, 3, 3, false},
      {"chance 0", "trigprobfunc = \"function(level) return 0 end\", maxtimes = -1", 0, 0, 4, true},
      {"no chance formula", "maxtimes = -1", 0, 0, 4, true},
      {"chance above the unit", "trigprobfunc = \"function(level) return 20000 end\", maxtimes = -1", 0, 4, 4, true},
      {"failing condition", std::string(kAlways) + "maxtimes = -1, type = 1, params = {grouplist = {3}, buffnum = 1}",
       0, 0, 0, true},
      {"condition kind without a test", std::string(kAlways) + "maxtimes = -1, type = 8", 0, 0, 0, true},
      {"cooling", std::string(kAlways) + "maxtimes = -1, delay = 100000", 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unit.ResetBuff();
    unit.m_tSPCondition.params["BUFF_GROUP_TIME9"] = c.groupTime;
    fired.clear();
    const int drawsBefore = field.draws();
    const auto t = make(c.keys);
    raise(4);
    EXPECT_EQ(static_cast<int>(fired.size()), c.firings);
    EXPECT_EQ(field.draws() - drawsBefore, c.draws);
    EXPECT_EQ(registered(*t), c.stays);
  }
}

TEST_F(TriggerTest, DelayOf3000FirstFiresAt3033) {
  make(std::string(kAlways) + "maxtimes = -1, delay = 3000", TriggerHandle::UPDATE);
  field.runTo(3100);
  ASSERT_FALSE(fired.empty());
  EXPECT_EQ(fired.front(), "t3033 L1 S2");
}

TEST_F(TriggerTest, ImmediateTriggerFiresAtCreationUnlessDelayed) {
  make(std::string(kAlways) + "maxtimes = 1", TriggerHandle::IMMEDIATE);
  EXPECT_EQ(fired, std::vector<std::string>{"t0 L1 S2"});
  // Removed by that firing, still returned.
  EXPECT_TRUE(unit.m_tTriggers[TriggerHandle::IMMEDIATE].empty());
  fired.clear();
  make(std::string(kAlways) + "maxtimes = 1, delay = 1", TriggerHandle::IMMEDIATE);
  field.runTo(1000);
  EXPECT_TRUE(fired.empty());
}

TEST_F(TriggerTest, UpdateTriggerIsCheckedEvery33MsOfLogicTime) {
  const auto t = make(std::string(kAlways) + "maxtimes = -1", TriggerHandle::UPDATE);
  field.passLogic();  // its first call is due at creation
  field.runTo(100);   // frames at 33, 66, 100: calls due at 33, 66, 99
  const std::vector<std::string> expected = {"t0 L1 S2", "t33 L1 S2", "t66 L1 S2", "t100 L1 S2"};
  EXPECT_EQ(fired, expected);
  // Calls piled up in one pass run one check each, at that pass's time.
  field.log.ResetLogFunc(true);
  field.logicTime = 233;
  field.passLogic();
  EXPECT_EQ(field.count("check trigger:" + std::to_string(lastId) + ", timing:1"), 4);
  unit.RemoveTrigger(*t);
  EXPECT_FALSE(t->updateTimer);
  EXPECT_TRUE(field.logicQueue.empty());
}

TEST_F(TriggerTest, RemovedUpdateTriggerIsCheckedNoMoreInThePassUnderWay) {
  // Held elsewhere (as a controlling effect holds its triggers), the
  // trigger outlives its removal; its piled-up calls must not check it.
  const auto t = make(std::string(kAlways) + "maxtimes = 2", TriggerHandle::UPDATE);
  field.log.ResetLogFunc(true);
  field.logicTime = 100;  // calls due at 0, 33, 66, 99
  field.passLogic();
  EXPECT_EQ(field.count("check trigger " + std::to_string(lastId) + " create buff index 1"), 2);
  EXPECT_EQ(field.count("check trigger:" + std::to_string(lastId) + ", timing:1"), 2);
  EXPECT_FALSE(registered(*t));
}

TEST_F(TriggerTest, IntervalFreesTheTriggerStrictlyAfterFireTimePlusInterval) {
  make(std::string(kAlways) + "maxtimes = -1, inverval = 100");
  // Raised on every frame from 33 ms: fires at 33, then at the first frame
  // after 133, which is 166.
  raise(6);
  EXPECT_EQ(fired, (std::vector<std::string>{"t33 L1 S2", "t166 L1 S2"}));
  // Cooling checks draw nothing.
  EXPECT_EQ(field.draws(), 2);
}

TEST_F(TriggerTest, LifeTimerRemovesTheTriggerWhateverItsState) {
  const auto t = make(std::string(kAlways) +
                          "maxtimes = 3, delay = 100000, lasttimefunc = \"function(level) return "
                          "level * 100 end\"",
                      BEFORE_HIT, 2);
  ASSERT_TRUE(t->m_timer);
  EXPECT_EQ(t->m_timer->m_nextTime, 200);
  field.runTo(166);
  EXPECT_TRUE(registered(*t));
  field.runTo(234);
  EXPECT_FALSE(registered(*t));
  EXPECT_EQ(field.count("remove trigger:" + std::to_string(lastId)), 1);
}

TEST_F(TriggerTest, ALifeThatIsNotANumberIsAScriptError) {
  EXPECT_EQ(testsupport::errorOf([&] {
              make(std::string(kAlways) + "maxtimes = -1, lasttimefunc = \"function(level) return 0 / 0 end\"");
            }),
            "buff trigger 101: life is not a number");
  EXPECT_TRUE(field.logicQueue.empty());
}

TEST_F(TriggerTest, LevelReachesChanceAndEffectsAndTheSourceIsTheEffectsSource) {
  make("maxtimes = -1, trigprobfunc = \"function(level) return level * 5000 end\"", BEFORE_HIT, 2);
  raise(1);
  EXPECT_EQ(fired, std::vector<std::string>{"t33 L2 S2"});
}

TEST_F(TriggerTest, OneFiringLeftFiresTwiceUnderReentry) {
  // The effect raises the trigger's timing again while the first firing is
  // still creating it: the nested check sees the old count. Kept as the
  // server plays it.
  bool nested = false;
  onFire = [&] {
    if (nested) return;
    nested = true;
    unit.CheckTrigger(BEFORE_HIT);
  };
  const auto t = make(std::string(kAlways) + "maxtimes = 1");
  unit.CheckTrigger(BEFORE_HIT);
  EXPECT_EQ(fired.size(), 2u);
  EXPECT_FALSE(registered(*t));
  EXPECT_EQ(field.count("remove trigger:" + std::to_string(lastId)), 2);
}

TEST_F(TriggerTest, LogLinesOfCreationAndFiring) {
  make(std::string(kAlways) + "maxtimes = -1", BEFORE_HIT, 3);
  unit.CheckTrigger(BEFORE_HIT);
  const std::vector<std::string> lines = field.lines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "create buff trigger owner 1.0, source 2.0, tmplid 101.0, level 3.0");
  EXPECT_EQ(lines[1], "owner:1, check trigger timing:5");
  EXPECT_EQ(lines[2], "check trigger:101, timing:5");
  // lines[3] is the draw.
  EXPECT_EQ(lines[4], "check trigger 101 create buff index 1");
}

TEST_F(TriggerTest, MissingRecordGivesNothing) {
  EXPECT_EQ(unit.CreateBuffTrigger(&source, 999, 1), nullptr);
  EXPECT_EQ(field.count("buff trigger tmpl 999 not exist"), 1);
  EXPECT_TRUE(unit.m_tTriggers.empty());
  EXPECT_EQ(unit.m_triggerIdSeq, 0);
}

}  // namespace
}  // namespace combat
