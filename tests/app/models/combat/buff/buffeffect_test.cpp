/*
 * Follows buff effects on fake units from creation or refusal through stacking to their end. Tests
 * mostly write a record, apply it with CreateBuff and let logic time pass, then compare what the
 * handlers noted with the field's log, its timer queue and its count of random draws. Some tests
 * register kind 22 again, which replaces the fixture's noting handler with their own.
 */
#include "app/models/combat/buff/buffeffect.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/combat/buff/buffhandle.hpp"
#include "core/error.hpp"
#include "tests/app/models/combat/buff/battle_fakes.hpp"
#include "tests/support/errors.hpp"

namespace combat {
namespace {

using fakes::FakeField;
using fakes::FakeUnit;

// A field whose kind 22 handler notes every call with the effect's level
// and source, and whose kind 2 handler fails.
class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    field.handlers.Register(BUFFDEFINES::SP_PARAMS, [this](BuffEffect& e, TRIG_TYPE kind) {
      // Level and source are noted as the handler sees them, so "3 L4 S2" is a stacking call made
      // after the level rose to 4 and the source became unit 2.
      calls.push_back(core::strprintf("%d L%g S%g", static_cast<int>(kind), e.m_nLevel, e.m_tSource->id));
      return true;
    });
    field.handlers.Register(BUFFDEFINES::TRIGGER, [](BuffEffect&, TRIG_TYPE) { return false; });
  }
  // A kind 22 record with the given params text.
  void record(double id, const std::string& params, const std::string& extra = "") {
    // The extra text lands between type and params, so it must end with its own comma when it
    // isn't empty.
    field.effect(id, "{ tmplid = " + core::formatNumber(id) + ", type = 22, " + extra + " params = {" + params + "} }");
  }
  // The field is declared before the units because they are built on it and members are
  // initialised in declaration order.
  FakeField field;
  FakeUnit unit{field, CombatEnum::SOLDIER, 1};
  FakeUnit other{field, CombatEnum::SOLDIER, 2};
  std::vector<std::string> calls;
};

TEST_F(EffectTest, StackingModes) {
  struct Case {
    const char* name;
    const char* stack;  // params text
    double second;      // level of the second application
    double level;       // level after it
    double source;      // source after it
    std::vector<std::string> calls;
  };
  // Unit 1 applies level 3 first, then unit 2 applies the second level. ADD gives 3 + 1 = 4, and
  // MAX needs a strictly higher level to take over both level and source. An unknown mode changes
  // neither but still calls the handler, while an absent mode doesn't call it.
  const Case cases[] = {
      {"absent", "", 1, 3, 1, {"1 L3 S1"}},
      {"ADD", "stack = 1,", 1, 4, 2, {"1 L3 S1", "3 L4 S2"}},
      {"MAX lower", "stack = 2,", 2, 3, 1, {"1 L3 S1"}},
      {"MAX equal", "stack = 2,", 3, 3, 1, {"1 L3 S1"}},
      {"MAX higher", "stack = 2,", 5, 5, 2, {"1 L3 S1", "3 L5 S2"}},
      {"REPLACE", "stack = 3,", 1, 1, 2, {"1 L3 S1", "3 L1 S2"}},
      {"unknown mode", "stack = 9,", 1, 3, 1, {"1 L3 S1", "3 L3 S1"}},
  };
  double id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    // The effects are permanent and stay on the unit, so each case needs a fresh id or it would
    // stack on the one before.
    record(++id, std::string(c.stack) + " lifebase = -1");
    unit.CreateBuff(&unit, id, 3);
    unit.CreateBuff(&other, id, c.second);
    BuffEffect* held = unit.GetBuff(id);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->m_nLevel, c.level);
    EXPECT_EQ(held->m_nOldLevel, 3);
    EXPECT_EQ(held->m_tSource->id, c.source);
    EXPECT_EQ(calls, c.calls);
  }
  // One line for each of the seven cases: the stacking is logged even where it changes nothing.
  EXPECT_EQ(field.count("stack effect"), 7);
}

TEST_F(EffectTest, LifeIsOnlyLengthened) {
  // Life = lifebase + level * lifegrowth, from the level of this call.
  record(7, "stack = 1, lifebase = 1000, lifegrowth = 100");
  unit.CreateBuff(&unit, 7, 3);
  BuffEffect* effect = unit.GetBuff(7);
  ASSERT_TRUE(effect->m_timer);
  EXPECT_EQ(effect->m_timer->m_nextTime, 1300);
  unit.CreateBuff(&unit, 7, 1);  // 1100 ends earlier: kept
  EXPECT_EQ(effect->m_timer->m_nextTime, 1300);
  // The level still adds up, 3 + 1 = 4, although the life was left alone. The new life was
  // reckoned from this call's level 1, not from the sum of 4.
  EXPECT_EQ(effect->m_nLevel, 4);
  field.runTo(400);
  unit.CreateBuff(&unit, 7, 1);  // logic time + 1100 ends later: moved
  EXPECT_EQ(effect->m_timer->m_nextTime, field.logicTime + 1100);
  // Moving the end must not leave the old entry queued, or the effect could still end at 1300.
  EXPECT_EQ(field.logicQueue.size(), 1u);
}

// A second application at about 300 would end near 800 if it counted. Without a stacking mode the
// end stays at 500.
TEST_F(EffectTest, AbsentStackKeepsLifeAsItWas) {
  record(8, "lifebase = 500");
  unit.CreateBuff(&unit, 8, 1);
  field.runTo(300);
  unit.CreateBuff(&unit, 8, 1);
  EXPECT_EQ(unit.GetBuff(8)->m_timer->m_nextTime, 500);
}

TEST_F(EffectTest, LifeZeroEndsAtTheNextLogicPassWithExitBeforeRemoval) {
  // With no lifebase the life reads as 0, which still goes through the logic queue: the effect is
  // held after CreateBuff returns and ends only in the next pass.
  record(9, "");
  // Starts false, so the test also fails if the EXIT call never comes.
  bool heldAtExit = false;
  field.handlers.Register(BUFFDEFINES::SP_PARAMS, [&](BuffEffect& e, TRIG_TYPE kind) {
    if (kind == TRIG_TYPE::EXIT) heldAtExit = e.m_tOwner.GetBuff(9) == &e;
    calls.push_back(std::to_string(static_cast<int>(kind)));
    return true;
  });
  unit.CreateBuff(&unit, 9, 1);
  ASSERT_NE(unit.GetBuff(9), nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{"1"});
  field.passLogic();
  EXPECT_EQ(unit.GetBuff(9), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(heldAtExit);
  EXPECT_TRUE(field.logicQueue.empty());
}

TEST_F(EffectTest, EffectHandlerRunsBeforeTheOwnerHoldsIt) {
  record(10, "lifebase = -1");
  // Starts true, so a handler that is never called fails the test too.
  bool heldDuringEffect = true;
  field.handlers.Register(BUFFDEFINES::SP_PARAMS, [&](BuffEffect& e, TRIG_TYPE) {
    heldDuringEffect = e.m_tOwner.GetBuff(10) != nullptr;
    return true;
  });
  unit.CreateBuff(&unit, 10, 1);
  EXPECT_FALSE(heldDuringEffect);
  EXPECT_NE(unit.GetBuff(10), nullptr);
  EXPECT_FALSE(unit.GetBuff(10)->m_timer);  // permanent
  EXPECT_EQ(unit.buffChanges, 1);
}

TEST_F(EffectTest, GroupTimeLengthensLifeAndCanTimeAPermanentEffect) {
  record(11, "stack = 1, lifebase = -100", "group = 204,");
  unit.CreateBuff(&unit, 11, 1);
  EXPECT_FALSE(unit.GetBuff(11)->m_timer);
  // The parameter's name ends in the record's group number. Its 400 is added to the life, -100 +
  // 400 = 300, which turns a negative, permanent life into a timed one.
  unit.m_tSPCondition.params["BUFF_GROUP_TIME204"] = 400;
  unit.CreateBuff(&unit, 11, 1);
  ASSERT_TRUE(unit.GetBuff(11)->m_timer);
  EXPECT_EQ(unit.GetBuff(11)->m_timer->m_nextTime, 300);
}

TEST_F(EffectTest, TwoFilesOfOneTmplidAreOneEffectStackingByTheFirstsRecord) {
  field.effect(70, "{ tmplid = 70, type = 22, params = { stack = 1, lifebase = 100 } }");
  field.effect(71, "{ tmplid = 70, type = 22, params = { lifebase = 5000 } }");
  unit.CreateBuff(&unit, 70, 2);
  // Record 71 names tmplid 70, so this finds the effect already held. By its own record, which has
  // no stack mode, the level would stay 2; the held record's mode 1 adds it up to 5.
  unit.CreateBuff(&other, 71, 3);
  ASSERT_EQ(unit.m_tBuffs.size(), 1u);
  EXPECT_EQ(unit.GetBuff(70)->m_nLevel, 5);
  // The life comes from the held effect's own record.
  EXPECT_EQ(unit.GetBuff(70)->m_timer->m_nextTime, 100);
  EXPECT_EQ(calls, (std::vector<std::string>{"1 L2 S1", "3 L5 S2"}));
}

TEST_F(EffectTest, ALifeThatIsNotANumberIsAScriptError) {
  record(12, "lifebase = 100, lifegrowth = 10");
  // A NaN level makes the whole life NaN. The error has to come before a timer is queued, because
  // NaN compares false with every time and can't be put in order.
  EXPECT_EQ(testsupport::errorOf([&] { unit.CreateBuff(&unit, 12, std::nan("")); }), "buff 12: life is not a number");
  EXPECT_TRUE(field.logicQueue.empty());
}

TEST_F(EffectTest, RefusalsLogTheirLineAndCreateNothing) {
  record(20, "ownertype = 6,");  // heroes and map cells only
  unit.CreateBuff(&unit, 20, 1);
  unit.CreateBuff(&unit, 21, 1);  // no record
  EXPECT_TRUE(unit.m_tBuffs.empty());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(field.count("not commom owner type can't create buffeffect tOwner.m_nType:1 param nOwnerType:6"), 1);
  EXPECT_EQ(field.count("buff tmpl 21 not exist"), 1);
  // The same record takes hold on a hero, so the refusal above came from the owner's type and not
  // from the record.
  FakeUnit hero{field, CombatEnum::HERO, 0};
  hero.CreateBuff(&hero, 20, 1);
  EXPECT_NE(hero.GetBuff(20), nullptr);
}

TEST_F(EffectTest, ImmunityDrawsForEveryApplicationOnceAChanceExists) {
  record(30, "lifebase = -1", "group = 7,");
  record(31, "lifebase = -1", "group = 8,");
  record(32, "lifebase = -1");
  // Only group 7 is immune, and a chance of 10000 makes every draw succeed.
  unit.m_tSPCondition.immune = BuffImmuneState{{{7, 1}}, 10000};
  for (double id : {30, 31, 32}) unit.CreateBuff(&unit, id, 1);
  // Effects of another group or of none draw as well. Skipping those draws would change how many
  // random numbers an application uses up, and with it the results of later chances.
  EXPECT_EQ(field.draws(), 3);
  EXPECT_EQ(unit.GetBuff(30), nullptr);
  EXPECT_NE(unit.GetBuff(31), nullptr);
  EXPECT_NE(unit.GetBuff(32), nullptr);
  EXPECT_EQ(field.count("buff 30 immune"), 1);
  // Without a chance no draw is made.
  FakeUnit plain{field, CombatEnum::SOLDIER, 3};
  plain.CreateBuff(&plain, 30, 1);
  EXPECT_EQ(field.draws(), 3);
}

TEST_F(EffectTest, LogLinesOfANewEffectInOrder) {
  record(40, "lifebase = -1, loopanima = 55");
  unit.CreateBuff(&other, 40, 2);
  const std::vector<std::string> expected = {
      "create buff owner:1 source:2 tmpl:40 level:2",
      "create new effect",
      "Trig buff 40 type:1",
      "Trig buff 40 type:1 succeed! loopanimation id 55",
  };
  // This compares the whole log, so a line added, lost or moved anywhere in the creation path
  // fails here.
  EXPECT_EQ(field.lines(), expected);
}

TEST_F(EffectTest, AnimationsFollowTheHandlersResultOnSoldiersOnly) {
  const std::string anim = "lifebase = 0, triganima = 11, triganchor = 2, loopanima = 12, exitanima = 13";
  record(50, anim);
  field.effect(51, "{ tmplid = 51, type = 2, params = {" + anim + "} }");  // failing handler
  // Both effects have life 0, so the single pass below ends both. Only the trigger anchor is
  // given, which is why the loop and exit animations play at anchor 1.
  unit.CreateBuff(&unit, 50, 1);
  unit.CreateBuff(&unit, 51, 1);
  field.passLogic();
  const std::vector<std::string> expected = {
      "play 11@2",      "loop 12@1 for 50",  // 50 takes hold
      "play 13@1",      "stop 12 for 50",    // 50 ends
      "stop 12 for 51",                      // 51 failed: only its loop is stopped
  };
  EXPECT_EQ(unit.shown, expected);
  FakeUnit hero{field, CombatEnum::HERO, 0};
  hero.CreateBuff(&hero, 50, 1);
  field.passLogic();
  EXPECT_TRUE(hero.shown.empty());
}

TEST_F(EffectTest, AKindWithoutHandlerLivesItsLifeWithoutBehaviour) {
  // These are a number past the last kind, a negative, a fraction, a text, no type at all, and a
  // number for which the fixture registers no handler.
  for (const char* type : {"type = 46,", "type = -1,", "type = 2.5,", "type = \"x\",", "", "type = 5,"}) {
    SCOPED_TRACE(type);
    unit.shown.clear();
    field.effect(60,
                 std::string("{ tmplid = 60, ") + type + " params = { lifebase = 0, triganima = 3, loopanima = 4 } }");
    unit.CreateBuff(&unit, 60, 1);
    EXPECT_NE(unit.GetBuff(60), nullptr);
    field.passLogic();
    EXPECT_EQ(unit.GetBuff(60), nullptr);
    // The stop is sent although no loop was started, because without a handler neither the trigger
    // nor the loop animation plays.
    EXPECT_EQ(unit.shown, std::vector<std::string>{"stop 4 for 60"});
  }
}

// The params read once when an effect is made read as the by-key reads
// did: animation ids only when positive and whole, anchors 1 unless whole,
// a stacking mode only from a number (its whole value, 0 for a fraction).
TEST_F(EffectTest, CommonParamsReadAsTheirKeysDid) {
  struct Case {
    const char* params;
    // The braces below fill this in member order: life base and growth, then the loop, trigger and
    // exit animations, their anchors in the same order, and last the stacking mode.
    BuffEffect::CommonParams want;
  };
  // Texts aren't converted, so lifebase "3" reads 0. A stack of 1.5 is a number and gives mode 0,
  // while the text "1" gives no mode. An animation id of 1e300 is whole but far beyond an int, and
  // reads 0.
  const Case cases[] = {
      {"", {}},
      {"lifebase = 2.5, lifegrowth = -1, triganima = 7, triganchor = 3, loopanima = 8, loopanchor = 0, exitanima = 9, "
       "exitanchor = -2, stack = 2",
       {2.5, -1, 8, 7, 9, 0, 3, -2, 2}},
      {"lifebase = \"3\", triganima = 0, loopanima = -4, exitanima = 2.5, triganchor = 1.5, loopanchor = \"2\", "
       "stack = 1.5",
       {0, 0, 0, 0, 0, 1, 1, 1, 0}},
      {"stack = \"1\", lifegrowth = 1e300, triganima = 1e300", {0, 1e300, 0, 0, 0, 1, 1, 1, std::nullopt}},
  };
  double id = 300;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    record(id, c.params);
    const std::shared_ptr<BuffEffect> e = BuffEffect::Create(unit, &unit, id, 1, nullptr);
    ASSERT_NE(e, nullptr);
    const BuffEffect::CommonParams& got = e->Common();
    EXPECT_EQ(got.lifeBase, c.want.lifeBase);
    EXPECT_EQ(got.lifeGrowth, c.want.lifeGrowth);
    EXPECT_EQ(
        std::vector<int>({got.loopAnima, got.trigAnima, got.exitAnima, got.loopAnchor, got.trigAnchor, got.exitAnchor}),
        std::vector<int>({c.want.loopAnima, c.want.trigAnima, c.want.exitAnima, c.want.loopAnchor, c.want.trigAnchor,
                          c.want.exitAnchor}));
    EXPECT_EQ(got.stack, c.want.stack);
    id += 1;
  }
}

// A kind's typed params are made at its first call and kept: the record is
// not read again, and a set asked for under another type leaves the first
// one alive for whoever holds it.
struct Made {
  explicit Made(const BuffEffect& e) : value(e.Param("value").numberOr(-1)) { ++count; }
  double value;
  // The count is shared by all Made objects and outlives a test, so a test must reset it before
  // counting.
  static inline int count = 0;
};
struct Other {
  // Looks for type among the params, not at the record's top level where 22 stands, so record 400
  // yields -1.
  explicit Other(const BuffEffect& e) : type(e.Param("type").numberOr(-1)) {}
  double type;
};

TEST_F(EffectTest, KindParamsAreMadeOnceAndKept) {
  record(400, "value = 5, lifebase = -1");
  const std::shared_ptr<BuffEffect> e = BuffEffect::Create(unit, &unit, 400, 1, nullptr);
  ASSERT_NE(e, nullptr);
  Made::count = 0;
  const Made& first = e->KindParams<Made>();
  EXPECT_EQ(first.value, 5);
  // Changing the stored value after the first call exposes a second read, which would return 6
  // instead of 5.
  e->m_params.asTable().set("value", core::Value(6));
  EXPECT_EQ(&e->KindParams<Made>(), &first);
  EXPECT_EQ(e->KindParams<Made>().value, 5);
  EXPECT_EQ(Made::count, 1);
  // Asking for a second type must not destroy the first set, since the reference taken above is
  // still in use.
  EXPECT_EQ(e->KindParams<Other>().type, -1);
  EXPECT_EQ(first.value, 5);  // still alive
}

TEST(BuffHandleTableTest, LookupOfKinds) {
  BuffHandleTable table;
  int runs = 0;
  const BuffHandler overTime = [&](BuffEffect&, TRIG_TYPE) { return ++runs > 0; };
  table.Register(BUFFDEFINES::DOT, overTime);
  table.Register(BUFFDEFINES::HOT, overTime);
  table.Register(BUFFDEFINES::SOLDIERCOUNT, overTime);
  // Looked up by the plain numbers a record would hold, which ties the three enum members to 12,
  // 13 and 45.
  EXPECT_NE(table.Find(core::Value(12)), nullptr);
  EXPECT_NE(table.Find(core::Value(13)), nullptr);
  EXPECT_NE(table.Find(core::Value(45)), nullptr);
  // Kind 12 is registered, yet 12.5 isn't cut down to it and the text "12" isn't converted.
  // Numbers outside the table give null here instead of an error.
  for (const core::Value& type :
       {core::Value(0), core::Value(46), core::Value(-1), core::Value(12.5), core::Value("12"), core::Value()})
    EXPECT_EQ(table.Find(type), nullptr) << core::toDisplayText(type);
  // Registering is stricter than looking up: 45 was accepted above, while 46 and -1 throw.
  EXPECT_THROW(table.Register(static_cast<BUFFDEFINES>(46), overTime), core::ScriptError);
  EXPECT_THROW(table.Register(static_cast<BUFFDEFINES>(-1), overTime), core::ScriptError);
}

}  // namespace
}  // namespace combat
