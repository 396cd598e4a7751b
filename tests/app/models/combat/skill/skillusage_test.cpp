/*
 * Checks the built-in usage kinds: how a use rolls its streak strikes and pursuits, turns them
 * into timers for use steps and hits, and completes. RollStreak and RollPursuits are tested
 * directly with a draw counter, and whole uses run on a Stage, where StartUse queues the timers
 * and runTo steps the frames. Timers fire on the first frame that reaches their due time, and
 * frames are a thirtieth of a second apart, so a step due at 250 is noted at 266. The streak and
 * pursuit records are shared tables which trigger effects may change in the middle of a roll;
 * several tests rely on that.
 */
#include "app/models/combat/skill/skillusage.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/controls/common/serialize.hpp"
#include "app/models/combat/buff/triggerhandle.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "tests/app/models/combat/skill/skill_fakes.hpp"

namespace combat {
namespace {

using CombatEnum::COMBAT_CALC_UNIT;
using CombatEnum::SP_CONDITION;
using fakes::FakeField;
using fakes::FakeUnit;
using fakes::SkillSpec;

// A unit that notes its drawn use steps and gives a pursuit skill.
class UsingUnit : public FakeUnit, public SkillUseUnit {
 public:
  using FakeUnit::FakeUnit;
  // Notes the request before answering, so a unit without a pursuit skill still shows that it was
  // asked. The returned pointer is borrowed; `pursuit` keeps the skill alive.
  CombatSkill* PursuitSkill(int tmplId) override {
    asked.push_back(tmplId);
    return pursuit.get();
  }
  // A missing index prints as #0, while the indexes of streak steps start at 1. The suffix tells
  // whether the step was handed a target selection.
  void DrawUseStep(CombatSkill& skill, double speed, std::optional<int> index, const TargetPick* pick) override {
    steps.push_back(core::strprintf("use %d@%g x%g #%d%s", skill.m_tTmpl->id, field->CombatTime(), speed,
                                    index.value_or(0), pick ? " picked" : ""));
  }
  std::shared_ptr<CombatSkill> pursuit;
  std::vector<int> asked;
  std::vector<std::string> steps;
};

// A prob of 10000 wins every draw and 0 wins none; times is the DMGTIMES value for the strike that
// is won, with 10000 as 1x.
core::Value streakEntry(double prob, double times) {
  return core::Value(
      core::Table::map({{core::Value("prob"), core::Value(prob)}, {core::Value("times"), core::Value(times)}}));
}

// Replaces the whole record, including the "streak" counter that a roll keeps in the same table.
// Keys are doubles so that tests can pass fractional, negative and huge ones.
void setStreaks(BuffOwner& unit, std::vector<std::pair<double, core::Value>> entries) {
  auto table = core::Table::make();
  for (auto& [key, entry] : entries) table->set(core::Value(key), entry);
  unit.m_tSPCondition.records[SP_CONDITION::STREAK] = core::Value(table);
}

void setPursuit(BuffOwner& unit, double prob, double skillid) {
  unit.m_tSPCondition.records[SP_CONDITION::PURSUIT] = core::Value(
      core::Table::map({{core::Value("prob"), core::Value(prob)}, {core::Value("skillid"), core::Value(skillid)}}));
}

void setRef(BuffOwner& unit, std::string_view key) { unit.m_tSPCondition.refs[std::string(key)] = 1; }

// A stack and a hero of the attacking side against three stacks; the
// built-in usage kinds; target kind 1 picks the three stacks, and each hit
// (effect 1, kind 22) notes the hitter's DMGTIMES.
struct Stage {
  // The lambdas below capture this and the field keeps a pointer to kinds, so a Stage must stay
  // where it was built.
  Stage() {
    kinds.usages = SkillUsageKinds();
    kinds.targets[1] = [this](CombatSkill&) -> std::optional<TargetPick> {
      return TargetPick{picked, picked.empty() ? nullptr : picked.front()};
    };
    field.kinds = &kinds;
    // Use steps are drawn only with a scene.
    field.scene = true;
    field.handlers.Register(BUFFDEFINES::SP_PARAMS, [this](BuffEffect& e, TRIG_TYPE kind) {
      if (kind == TRIG_TYPE::EXIT) return true;
      // The hook runs before the note is written, so a test can alter records in the middle of a
      // roll. Every kind 22 effect passes here, so effects put on by triggers also land in `hits`.
      if (const auto it = onEffect.find(e.TmplId()); it != onEffect.end()) it->second(e);
      const auto times = e.m_tSource->GetAttribute(CombatEnum::ATTR_TYPE::DMGTIMES);
      hits.push_back(core::strprintf(
          "hit %g@%g x%s%s", e.m_tOwner.id, field.CombatTime(), times ? core::formatNumber(*times).c_str() : "none",
          e.m_tSource->m_curSkill ? core::strprintf(" by %d", e.m_tSource->m_curSkill->m_tTmpl->id).c_str() : ""));
      return true;
    });
    field.effect(1, "{ tmplid = 1, type = 22, params = { lifebase = 0, stack = 1 } }");
    for (FakeUnit* u : {&a, &b, &c}) field.defSoldiers.push_back(u);
    // Selection reads the list afresh on each call, so tests widen it by assigning `picked` before
    // the use starts.
    picked = {&a};
  }

  // Takes the spec by value because it overwrites bufflist: each hit applies effect 1, whatever
  // the caller had set.
  std::shared_ptr<CombatSkill> make(SkillSpec spec, BuffOwner& owner) {
    spec.fields.bufflist = {1};
    return CombatSkill::Create(spec.make(), &owner, 1, &field.log);
  }
  static SkillSpec spec(int id, int usage, int anilength, int hitdelay) {
    SkillSpec s(id);
    s.fields.usage = skill::SkillRule{usage, {}};
    s.fields.anilength = anilength;
    s.fields.hitdelay = hitdelay;
    return s;
  }
  void start(CombatSkill& skill) {
    skill.StartUse([this] { completions.push_back(field.CombatTime()); });
  }
  // Steps whole frames and stops at the first one at or past ms, so runTo(1100) also covers a
  // completion at 1000.
  void runTo(double ms) {
    while (field.frameTime < ms) field.step();
  }
  // Counts for `user` only; tests with a hero or a weapon match the log line themselves.
  int raises(int timing) const {
    return field.count(
        core::strprintf("owner:%s, check trigger timing:%d", core::formatNumber(user.id).c_str(), timing));
  }
  // The plan of one timer as queued, compared exactly, so a fraction lost from a start time makes
  // the test fail.
  struct TimerShape {
    double start, calls, interval;
    friend bool operator==(const TimerShape&, const TimerShape&) = default;
  };
  // Keeps the order of queueing: the timer of the use steps comes before the timer of the hits.
  static std::vector<TimerShape> shapes(const CombatSkill& skill) {
    std::vector<TimerShape> out;
    for (const TimerRef& t : skill.m_tOtherTimer) out.push_back({t->m_nStartTime, t->m_nCallAmt, t->m_nInterval});
    return out;
  }

  // Must stay ahead of the units, which are built on it and have to be destroyed before it.
  FakeField field;
  SkillKindTables kinds;
  UsingUnit user{field, CombatEnum::SOLDIER, 1};
  UsingUnit hero{field, CombatEnum::HERO, 0};
  UsingUnit weapon{field, CombatEnum::WEAPON, 4};
  FakeUnit a{field, CombatEnum::SOLDIER, -1, true};
  FakeUnit b{field, CombatEnum::SOLDIER, -2, true};
  FakeUnit c{field, CombatEnum::SOLDIER, -3, true};
  std::vector<BuffOwner*> picked;
  std::map<double, std::function<void(BuffEffect&)>> onEffect;
  std::vector<std::string> hits;
  std::vector<double> completions;
};

// Stage is kept apart from the fixture so that table tests can build a new one for each case.
class UsageTest : public Stage, public ::testing::Test {};

// The number of draws at a key is the strike count on reaching it, and a win at draw i inserts its
// times at position i + 1. With keys 2 and 1 always won, key 2 draws once: 2 strikes, [10000,
// 20000]. Key 1 then draws twice: 4 strikes, [10000, 12000, 12000, 20000], after 3 draws in all.
TEST_F(UsageTest, StreakRollsKeysFromTheHighestDownWithABoundFixedPerKey) {
  struct Case {
    const char* name;
    std::function<void(BuffOwner&)> setup;
    int strikes;
    StrikeTimes times;
    int draws;
    int raises;
  };
  const Case cases[] = {
      {"no streak", [](BuffOwner&) {}, 1, {10000}, 0, 0},
      {"one entry won",
       [](BuffOwner& u) {
         setStreaks(u, {{1, streakEntry(10000, 15000)}});
       },
       2,
       {10000, 15000},
       1,
       1},
      {"keys 1 and 2 always won",
       [](BuffOwner& u) {
         setStreaks(u, {{1, streakEntry(10000, 12000)}, {2, streakEntry(10000, 20000)}});
       },
       4,
       {10000, 12000, 12000, 20000},
       3,
       3},
      {"a key without an entry is passed over",
       [](BuffOwner& u) {
         // The entry at 1.5 would win if it were drawn; one draw and no times of 1 show that a key
         // which isn't a whole number is skipped.
         setStreaks(u, {{3, streakEntry(10000, 30000)}, {1.5, streakEntry(10000, 1)}});
       },
       2,
       {10000, 30000},
       1,
       1},
      {"chance 0 still draws",
       [](BuffOwner& u) {
         setStreaks(u, {{1, streakEntry(0, 15000)}});
       },
       1,
       {10000},
       1,
       0},
      {"shackles above the chance draw and never win",
       [](BuffOwner& u) {
         setStreaks(u, {{1, streakEntry(1500, 15000)}});
         u.m_tSPCondition.AddCount(SP_CONDITION::SHACKLES, 2000);
       },
       1,
       {10000},
       1,
       0},
  };
  // Each case gets its own field, so the draw count and the log start from nothing.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FakeField f;
    FakeUnit unit(f, CombatEnum::SOLDIER, 1);
    k.setup(unit);
    const StreakRoll roll = RollStreak(unit);
    EXPECT_EQ(roll.strikes, k.strikes);
    EXPECT_EQ(roll.times, k.times);
    EXPECT_EQ(f.draws(), k.draws);
    EXPECT_EQ(f.count("owner:1, check trigger timing:16"), k.raises);
  }
}

TEST_F(UsageTest, AStreakBuffRaisingTheCounterLeavesPositionsWithoutAValue) {
  // Each STREAK raise adds two strikes to the shared counter; the next
  // insert then lands past the end of the list.
  field.trigger(10,
                "{ tmplid = 10, timing = 16, type = 0, params = {}, maxtimes = 1,"
                " trigprobfunc = \"function(level) return 10000 end\", effectlist = {2} }");
  field.effect(2, "{ tmplid = 2, type = 22, params = { lifebase = 0, stack = 1 } }");
  // With maxtimes = 1 this acts on key 2's win alone. The strike count becomes 4, key 1 therefore
  // draws four times, and 4 + 4 gives the 8 below.
  onEffect[2] = [](BuffEffect& e) {
    core::Table& streaks = e.m_tOwner.m_tSPCondition.records[SP_CONDITION::STREAK].asTable();
    streaks.set("streak", core::Value(streaks.get("streak").asNumber() + 2));
  };
  setStreaks(user, {{1, streakEntry(10000, 15000)}, {2, streakEntry(10000, 20000)}});
  user.CreateBuffTrigger(&user, 10, 1);
  const StreakRoll roll = RollStreak(user);
  // Key 2: one win (counter 1 + 1 + 2 = 4) at position 2. Key 1: four wins
  // at positions 2 to 5 of a list that grows by one each time.
  EXPECT_EQ(roll.strikes, 8);
  EXPECT_EQ(roll.times, (StrikeTimes{10000, 15000, 15000, 15000, 15000, 20000}));
  // Positions count from 1. Strike 7 lies beyond the six entries and gets an empty list, which Hit
  // takes as no multiplier, not as 1x.
  EXPECT_EQ(TimesAt(roll.times, 7), std::vector<double>{});
  EXPECT_EQ(TimesAt(roll.times, 2), std::vector<double>{15000});

  // In a hole of the list the hit carries no multiplier at all.
  const StrikeTimes holed{10000, std::nullopt, 15000};
  EXPECT_EQ(TimesAt(holed, 2), std::vector<double>{});
}

TEST_F(UsageTest, MalformedStreakRecordsNeitherHangNorGrowWithoutBound) {
  // A huge key costs one entry's draws; a counter raised past any sense
  // raises instead of drawing for ever at the next key.
  setStreaks(user, {{1e12, streakEntry(0, 15000)}, {-3, streakEntry(10000, 1)}, {0.5, streakEntry(10000, 1)}});
  // The entries at -3 and 0.5 would win if drawn, so a count of 1 shows that keys below 1 are
  // passed over. The single draw belongs to 1e12, with no walk through the whole numbers beneath
  // it.
  EXPECT_EQ(RollStreak(user).strikes, 1);
  EXPECT_EQ(field.draws(), 1);

  field.trigger(12,
                "{ tmplid = 12, timing = 16, type = 0, params = {}, maxtimes = 1,"
                " trigprobfunc = \"function(level) return 10000 end\", effectlist = {4} }");
  field.effect(4, "{ tmplid = 4, type = 22, params = { lifebase = 0, stack = 1 } }");
  // Key 2's win sets the counter to 1e9, which would be the number of draws at key 1.
  onEffect[4] = [](BuffEffect& e) {
    e.m_tOwner.m_tSPCondition.records[SP_CONDITION::STREAK].asTable().set("streak", core::Value(1e9));
  };
  setStreaks(user, {{2, streakEntry(10000, 20000)}, {1, streakEntry(10000, 15000)}});
  user.CreateBuffTrigger(&user, 12, 1);
  EXPECT_THROW(RollStreak(user), core::ScriptError);
}

TEST_F(UsageTest, APlainAttackOfFourStrikesStepsAndHitsOnItsSchedule) {
  // Key 3 wins once: [1x, 30000]; key 2 then twice: [1x, 20000, 20000, 30000].
  setStreaks(user, {{2, streakEntry(10000, 20000)}, {3, streakEntry(10000, 30000)}});
  const auto skill = make(spec(21010, SkillUsage::NORMAL, 1000, 500), user);
  start(*skill);
  ASSERT_TRUE(skill->m_timer);
  EXPECT_EQ(skill->m_timer->m_nStartTime, 1001);
  // Four strikes share the length: 1000 / 4 = 250 between steps, and the hit delay shrinks alike,
  // 500 / 4 = 125. The hits are due at 125, 375, 625 and 875 and land on the frames at 133, 400,
  // 633 and 900.
  EXPECT_EQ(shapes(*skill), (std::vector<TimerShape>{{0, 4, 250}, {125, 4, 250}}));
  runTo(1100);
  EXPECT_EQ(user.steps, (std::vector<std::string>{"use 21010@33 x4 #1 picked", "use 21010@266 x4 #2 picked",
                                                  "use 21010@500 x4 #3 picked", "use 21010@766 x4 #4 picked"}));
  // A hit's multiplier follows the use steps run when it fires.
  EXPECT_EQ(hits, (std::vector<std::string>{"hit -1@133 xnone by 21010", "hit -1@400 x20000 by 21010",
                                            "hit -1@633 x20000 by 21010", "hit -1@900 x30000 by 21010"}));
  EXPECT_EQ(completions, std::vector<double>{1000});
  EXPECT_EQ(field.count("soldier:1use skill streak:4.0, curstreak:2.0"), 1);
  EXPECT_TRUE(skill->m_tOtherTimer.empty());
}

TEST_F(UsageTest, ThreeStrikesOverAThousandMillisecondsKeepTheFractionsOfTheirStarts) {
  // Key 2 wins once; key 1 wins its first draw, after which a STREAK
  // trigger drops its chance: 3 strikes, [1x, 15000, 20000].
  field.trigger(10,
                "{ tmplid = 10, timing = 16, type = 0, params = {}, maxtimes = -1,"
                " trigprobfunc = \"function(level) return 10000 end\", effectlist = {2} }");
  field.effect(2, "{ tmplid = 2, type = 22, params = { lifebase = 0, stack = 1 } }");
  int raised = 0;
  // The second raise is key 1's first win. Its chance drops to 0 before its second draw, so the
  // chance is read anew at each draw although the number of draws is already fixed.
  onEffect[2] = [&](BuffEffect& e) {
    if (++raised == 2)
      e.m_tOwner.m_tSPCondition.records[SP_CONDITION::STREAK].asTable().get(1.0).asTable().set("prob", core::Value(0));
  };
  setStreaks(user, {{2, streakEntry(10000, 20000)}, {1, streakEntry(10000, 15000)}});
  user.CreateBuffTrigger(&user, 10, 1);
  const auto skill = make(spec(21010, SkillUsage::NORMAL, 1000, 500), user);
  start(*skill);
  EXPECT_EQ(skill->m_timer->m_nStartTime, 1001);
  // The interval is cut to whole milliseconds, 333, but the hit start stays 500 / 3. Rounded up to
  // 167 it would miss the frame at 166.67, and the first hit would slip to 200.
  EXPECT_EQ(shapes(*skill), (std::vector<TimerShape>{{0, 3, 333}, {500.0 / 3, 3, 333}}));
  // Drops the notes that effect 2 left during the roll in StartUse.
  hits.clear();
  runTo(1100);
  // Uses due at 0, 333, 666; hits at 166.67, 499.67, 832.67.
  EXPECT_EQ(user.steps, (std::vector<std::string>{"use 21010@33 x3 #1 picked", "use 21010@333 x3 #2 picked",
                                                  "use 21010@666 x3 #3 picked"}));
  EXPECT_EQ(hits, (std::vector<std::string>{"hit -1@166 xnone by 21010", "hit -1@500 x15000 by 21010",
                                            "hit -1@833 x20000 by 21010"}));
  EXPECT_EQ(completions, std::vector<double>{1000});
}

TEST_F(UsageTest, APursuitSplitsTheUseIntoSegmentsAndHitsWithThePursuitSkill) {
  // Two strikes; the first strike's pursuit drops the chance for the second.
  setStreaks(user, {{1, streakEntry(10000, 15000)}});
  setPursuit(user, 10000, 24089);
  field.trigger(11,
                "{ tmplid = 11, timing = 23, type = 0, params = {}, maxtimes = -1,"
                " trigprobfunc = \"function(level) return 10000 end\", effectlist = {3} }");
  field.effect(3, "{ tmplid = 3, type = 22, params = { lifebase = 0, stack = 1 } }");
  // Runs on the first pursuit win and takes the chance away, so the second strike draws in vain.
  onEffect[3] = [](BuffEffect& e) {
    e.m_tOwner.m_tSPCondition.records[SP_CONDITION::PURSUIT].asTable().set("prob", core::Value(0));
  };
  user.CreateBuffTrigger(&user, 11, 1);
  user.pursuit = make(spec(24089, SkillUsage::SKILL, 0, 0), user);
  const auto skill = make(spec(21010, SkillUsage::NORMAL, 900, 300), user);

  // Rolled on a unit without the trigger, so both strikes are pursued: each strike is followed by
  // a segment marked true that has no times, which makes 2 + 2 = 4 hits.
  const StreakRoll streak{2, {10000, 15000}};
  FakeField dry;
  FakeUnit probe(dry, CombatEnum::SOLDIER, 1);
  setPursuit(probe, 10000, 24089);
  const PursuitRoll both = RollPursuits(probe, streak, false);
  EXPECT_EQ(both.segments, (std::vector<UseSegment>{{false, 1, std::vector<double>{10000}},
                                                    {true, 1, std::nullopt},
                                                    {false, 1, std::vector<double>{15000}},
                                                    {true, 1, std::nullopt}}));
  EXPECT_EQ(both.totalHits, 4);

  hits.clear();
  start(*skill);
  // The roll put effect 3 on the user; its note must go before the hits are compared.
  hits.clear();
  EXPECT_EQ(user.asked, std::vector<int>{24089});
  // Two strikes and one pursuit make three parts of 900 / 3 = 300, with the hit delay cut to 300 /
  // 3 = 100. Each segment queues its own pair of timers, offset by the parts before it.
  EXPECT_EQ(shapes(*skill),
            (std::vector<TimerShape>{
                {0, 1, 300}, {100, 1, 300}, {300, 1, 300}, {400, 1, 300}, {600, 1, 300}, {700, 1, 300}}));
  runTo(1000);
  EXPECT_EQ(user.steps, (std::vector<std::string>{"use 21010@33 x3 #1 picked", "use 24089@300 x3 #2 picked",
                                                  "use 21010@600 x3 #3 picked"}));
  // The hit at 400 has the pursuit skill as the current skill. It passes no list, so it sees the
  // 10000 that the first hit left in DMGTIMES.
  EXPECT_EQ(hits, (std::vector<std::string>{"hit -1@100 x10000 by 21010", "hit -1@400 x10000 by 24089",
                                            "hit -1@700 xnone by 21010"}));
  EXPECT_EQ(completions, std::vector<double>{900});
}

// Both strikes win their draw and raise the timing, yet the unit is asked for the skill just once.
// After the null answer the use is planned as two plain strikes: 1000 / 2 = 500 apart, hits 500 /
// 2 = 250 in.
TEST_F(UsageTest, APursuitWithoutASkillRaisesItsTimingAndKeepsThePlainSchedule) {
  setStreaks(user, {{1, streakEntry(10000, 15000)}});
  setPursuit(user, 10000, 24089);  // the stack gives no skill for it
  const auto skill = make(spec(21010, SkillUsage::NORMAL, 1000, 500), user);
  start(*skill);
  EXPECT_EQ(user.asked, std::vector<int>{24089});
  EXPECT_EQ(raises(TriggerHandle::PURSUIT), 2);
  EXPECT_EQ(shapes(*skill), (std::vector<TimerShape>{{0, 2, 500}, {250, 2, 500}}));
}

TEST_F(UsageTest, PursuitDrawsHeedTheReferenceFlagsOfTheirKind) {
  struct Case {
    const char* name;
    std::string_view flag;
    bool isWeapon;
    int draws;
  };
  const Case cases[] = {
      {"a stack draws per strike", "", false, 2},
      {"NO_PURSUIT stops a stack", CombatEnum::SP_PARAMS_REF::NO_PURSUIT, false, 0},
      {"NO_SKILL stops a stack", CombatEnum::SP_PARAMS_REF::NO_SKILL, false, 0},
      {"a weapon under NO_PURSUIT still draws", CombatEnum::SP_PARAMS_REF::NO_PURSUIT, true, 2},
      {"NO_SKILL stops a weapon", CombatEnum::SP_PARAMS_REF::NO_SKILL, true, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FakeField f;
    FakeUnit unit(f, k.isWeapon ? CombatEnum::WEAPON : CombatEnum::SOLDIER, 1);
    // A chance of 0 never wins but still draws, so the draw count alone tells whether a flag
    // stopped the roll.
    setPursuit(unit, 0, 0);
    if (!k.flag.empty()) setRef(unit, k.flag);
    const PursuitRoll roll = RollPursuits(unit, StreakRoll{2, {10000, 15000}}, k.isWeapon);
    EXPECT_EQ(f.draws(), k.draws);
    EXPECT_FALSE(roll.pursued);
    EXPECT_EQ(roll.totalHits, 2);
  }
}

core::Value params(const std::string& text) { return app::Serialize::unserialize(text); }

// The multiplier is reset to 10000 after each target. A hit without a list therefore notes none
// for the first target, as the attribute was never set, and x10000 for the others. A hit due at
// the full length is cancelled by the completion.
TEST(UsageKinds, SingleHitKindsHitOnceAtTheirDelayUnlessTheCompletionComesFirst) {
  struct Case {
    const char* name;
    int usage;
    int hitdelay;
    std::string params;
    std::vector<std::string> hits;
  };
  const Case cases[] = {
      {"SKILL hits at its delay",
       SkillUsage::SKILL,
       400,
       "",
       {"hit -1@400 xnone by 22011", "hit -2@400 x10000 by 22011", "hit -3@400 x10000 by 22011"}},
      {"SKILL whose delay equals its length never hits", SkillUsage::SKILL, 1000, "", {}},
      {"MUL_TIMES gives each target its entry, the last one holding",
       SkillUsage::MUL_TIMES,
       400,
       "{ dmgtimes = {15000, 12000} }",
       {"hit -1@400 x15000 by 22011", "hit -2@400 x12000 by 22011", "hit -3@400 x12000 by 22011"}},
      {"MUL_TIMES with an empty list hits with no multiplier",
       SkillUsage::MUL_TIMES,
       400,
       "{ dmgtimes = {} }",
       {"hit -1@400 xnone by 22011", "hit -2@400 xnone by 22011", "hit -3@400 xnone by 22011"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Stage st;
    st.picked = {&st.a, &st.b, &st.c};
    SkillSpec sp = Stage::spec(22011, k.usage, 1000, k.hitdelay);
    if (!k.params.empty()) sp.fields.usage->params = params(k.params);
    const auto skill = st.make(sp, st.user);
    st.start(*skill);
    // The use step ran at once, with its own selection.
    EXPECT_EQ(st.user.steps, std::vector<std::string>{"use 22011@0 x1 #0 picked"});
    st.runTo(1100);
    EXPECT_EQ(st.hits, k.hits);
    EXPECT_EQ(st.completions, std::vector<double>{1000});
    // A use that never hit leaves the attribute unset, while any hit leaves it at 1x.
    EXPECT_EQ(st.user.GetAttribute(CombatEnum::ATTR_TYPE::DMGTIMES),
              k.hits.empty() ? std::nullopt : std::optional<double>(COMBAT_CALC_UNIT));
  }
}

TEST(UsageKinds, AHeroCastSetsItsCurrentSkillForTheHitOnly) {
  Stage st;
  const auto skill = st.make(Stage::spec(31001, SkillUsage::MAGIC, 800, 200), st.hero);
  st.start(*skill);
  // The hero's step is drawn without a target selection, unlike the stack's SKILL step.
  EXPECT_EQ(st.hero.steps, std::vector<std::string>{"use 31001@0 x1 #0"});
  st.runTo(1000);
  EXPECT_EQ(st.hits, std::vector<std::string>{"hit -1@200 xnone by 31001"});
  EXPECT_EQ(st.hero.m_curSkill, nullptr);
  EXPECT_EQ(st.completions, std::vector<double>{800});
}

TEST(UsageKinds, AWeaponStreaksWithoutPursuitSkillAndLogsItsOwnLine) {
  Stage st;
  setStreaks(st.weapon, {{1, streakEntry(10000, 15000)}});
  setPursuit(st.weapon, 10000, 24089);
  // The weapon does have a pursuit skill to give, so the empty `asked` list below means that the
  // use never requests one, though both strikes raise timing 23.
  st.weapon.pursuit = st.make(Stage::spec(24089, SkillUsage::SKILL, 0, 0), st.weapon);
  const auto skill = st.make(Stage::spec(41001, SkillUsage::WEAPON, 600, 300), st.weapon);
  st.start(*skill);
  EXPECT_TRUE(st.weapon.asked.empty());
  EXPECT_EQ(st.field.count("owner:4, check trigger timing:23"), 2);
  EXPECT_EQ(skill->m_timer->m_nStartTime, 601);
  st.runTo(700);
  // The parts are 600 / 2 = 300 long and no expected hit delay is left whole: 300 / 2 = 150 falls
  // on the frame at 166, and 450 on 466.
  EXPECT_EQ(st.weapon.steps, (std::vector<std::string>{"use 41001@33 x2 #1", "use 41001@300 x2 #2"}));
  EXPECT_EQ(st.hits, (std::vector<std::string>{"hit -1@166 xnone by 41001", "hit -1@466 x15000 by 41001"}));
  EXPECT_EQ(st.field.count("soldier:4use skill streak:2.0, curstreak:2.0"), 1);
  EXPECT_EQ(st.field.count("weapon use skill streak:2.0, curstreak:2.0"), 1);
}

TEST(UsageKinds, KindsWithoutAnOperationOrOnTheWrongOwnerOnlyRaiseTheUseTiming) {
  struct Case {
    const char* name;
    int usage;
    int ownerType;
  };
  const Case cases[] = {
      {"CHARGE", SkillUsage::CHARGE, CombatEnum::SOLDIER},
      {"an unknown kind", 77, CombatEnum::SOLDIER},
      {"NORMAL on a hero", SkillUsage::NORMAL, CombatEnum::HERO},
      {"MAGIC on a stack", SkillUsage::MAGIC, CombatEnum::SOLDIER},
      {"WEAPON on a stack", SkillUsage::WEAPON, CombatEnum::SOLDIER},
      {"SKILL on a weapon", SkillUsage::SKILL, CombatEnum::WEAPON},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Stage st;
    UsingUnit& owner = k.ownerType == CombatEnum::SOLDIER ? st.user
                       : k.ownerType == CombatEnum::HERO  ? st.hero
                                                          : st.weapon;
    // A certain streak is set so that any roll would show up as a draw; 0 draws prove that the
    // operation returned before rolling.
    setStreaks(owner, {{1, streakEntry(10000, 15000)}});
    const auto skill = st.make(Stage::spec(20001, k.usage, 500, 100), owner);
    st.start(*skill);
    EXPECT_EQ(
        st.field.count(core::strprintf("owner:%s, check trigger timing:17", core::formatNumber(owner.id).c_str())), 1);
    EXPECT_EQ(st.field.draws(), 0);
    EXPECT_FALSE(skill->m_timer);
    EXPECT_TRUE(skill->m_tOtherTimer.empty());
    st.runTo(1000);
    EXPECT_TRUE(st.hits.empty());
    // No completion: a stack that chose it stays in its skill status.
    EXPECT_TRUE(st.completions.empty());
    EXPECT_TRUE(skill->IsAvailable());
  }
}

// 2 / 4 is cut to an interval of 0, which must still give four calls and not an endless series.
TEST_F(UsageTest, StrikesCloserThanAMillisecondAllRunInOnePass) {
  // anilength 2 over 4 strikes: interval 0, every due call in one pass.
  setStreaks(user, {{2, streakEntry(10000, 20000)}, {3, streakEntry(10000, 30000)}});
  const auto skill = make(spec(21010, SkillUsage::NORMAL, 2, 0), user);
  start(*skill);
  EXPECT_EQ(shapes(*skill), (std::vector<TimerShape>{{0, 4, 0}, {0, 4, 0}}));
  runTo(100);
  EXPECT_EQ(user.steps.size(), 4u);
  EXPECT_EQ(hits.size(), 4u);
  // The completion falls on the same frame as the steps and hits. They have to run ahead of it,
  // since a completion cancels the timers still pending.
  EXPECT_EQ(completions, std::vector<double>{33});
}

// With two strikes the first hit is due at 250 and the second step at 500, so a stop at 100 leaves
// one step and no hit. The completion callback isn't called either.
TEST_F(UsageTest, StoppingAUseCancelsItsStepsAndABreakCallDoesNothing) {
  setStreaks(user, {{1, streakEntry(10000, 15000)}});
  const auto skill = make(spec(21010, SkillUsage::NORMAL, 1000, 500), user);
  start(*skill);
  const int drawsAtStart = field.draws();
  runTo(100);
  skill->StopUse();
  runTo(1100);
  EXPECT_EQ(user.steps.size(), 1u);
  EXPECT_TRUE(hits.empty());
  EXPECT_TRUE(completions.empty());
  // An unchanged count shows that stopping doesn't roll the streak again.
  EXPECT_EQ(field.draws(), drawsAtStart);
  EXPECT_TRUE(skill->IsAvailable());
}

// Resetting the test's pointer frees the skill while the field still has its timers queued; they
// must neither keep it alive nor reach into it.
TEST_F(UsageTest, ASkillFreedWithItsTimersQueuedCallsNothing) {
  auto skill = make(spec(22011, SkillUsage::SKILL, 1000, 400), user);
  start(*skill);
  skill.reset();
  runTo(1100);
  EXPECT_TRUE(hits.empty());
  EXPECT_TRUE(completions.empty());
}

// Without a scene the use step is left out, but the hit still lands, so fight results don't depend
// on drawing.
TEST(UsageKinds, HeadlessUsesDrawNothing) {
  Stage st;
  st.field.scene = false;
  const auto skill = st.make(Stage::spec(22011, SkillUsage::SKILL, 1000, 400), st.user);
  st.start(*skill);
  st.runTo(1100);
  EXPECT_TRUE(st.user.steps.empty());
  EXPECT_EQ(st.hits.size(), 1u);
}

// CHARGE has no entry, and such a use never completes. Registering a further kind means extending
// this list.
TEST(UsageKinds, TheBuiltInTableHoldsTheFiveKinds) {
  const SkillKindTables& kinds = DefaultSkillKinds();
  for (const int kind :
       {SkillUsage::NORMAL, SkillUsage::SKILL, SkillUsage::MAGIC, SkillUsage::MUL_TIMES, SkillUsage::WEAPON})
    EXPECT_NE(kinds.FindUsage(kind), nullptr) << kind;
  EXPECT_EQ(kinds.FindUsage(SkillUsage::CHARGE), nullptr);
}

}  // namespace
}  // namespace combat
