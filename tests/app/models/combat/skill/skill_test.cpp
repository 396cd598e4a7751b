/*
 * Drives CombatSkill against a fake field: each test builds a skill from a SkillSpec, picks enemy
 * stacks through target kind 1, then calls Hit or StartUse and compares what was recorded. Effects
 * reach a handler that writes a note for each application, so the order of notes shows the order
 * of buffs. Timers and missiles advance only when a test moves the field's clock with runTo, and
 * log lines show which trigger timings were raised. Notes, launches and stacked effects last for
 * the whole test, so tests clear the notes or count from the earlier total.
 */
#include "app/models/combat/skill/skill.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/models/combat/buff/triggerhandle.hpp"
#include "tests/app/models/combat/skill/skill_fakes.hpp"

namespace combat {
namespace {

using fakes::FakeField;
using fakes::FakeKinds;
using fakes::FakeUnit;
using fakes::SkillSpec;

// A stack that hits three enemy stacks; kind 22 effects note the owner, the
// hitter's DMGTIMES and its current skill when they take hold or stack.
class SkillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kinds.picked = {&a, &b, &c};
    // The EXIT call is dropped, so an effect ending adds no note. DMGTIMES and m_curSkill are read
    // from the source while the effect is being applied, which is how the tests see values that
    // are gone again once Hit returns.
    field.handlers.Register(BUFFDEFINES::SP_PARAMS, [this](BuffEffect& e, TRIG_TYPE kind) {
      if (kind == TRIG_TYPE::EXIT) return true;
      const auto times = e.m_tSource->GetAttribute(CombatEnum::ATTR_TYPE::DMGTIMES);
      notes.push_back(core::strprintf("%g on %g x%s%s", e.TmplId(), e.m_tOwner.id,
                                      times ? core::formatNumber(*times).c_str() : "none",
                                      e.m_tSource->m_curSkill ? " in use" : ""));
      return true;
    });
    for (int id = 1; id <= 4; ++id)
      field.effect(id, "{ tmplid = " + std::to_string(id) + ", type = 22, params = { lifebase = -1, stack = 3 } }");
    // The distances from the user set the missile flight times: a is 150 away, b is 300, and c
    // stands on the user's own point.
    user.position = Point{0, 0};
    a.position = Point{150, 0};
    b.position = Point{0, 300};
    c.position = Point{0, 0};
  }
  std::shared_ptr<CombatSkill> make(const SkillSpec& spec, BuffOwner& owner) {
    return CombatSkill::Create(spec.make(), &owner, 2, &field.log);
  }

  // Declared first because the kinds and the units are built on it; members die in reverse order,
  // so it also outlives them.
  FakeField field;
  FakeKinds kinds{field};
  FakeUnit user{field, CombatEnum::SOLDIER, 1};
  FakeUnit a{field, CombatEnum::SOLDIER, -1, true};
  FakeUnit b{field, CombatEnum::SOLDIER, -2, true};
  FakeUnit c{field, CombatEnum::SOLDIER, -3, true};
  std::vector<std::string> notes;
};

// A higher priority comes first and the lower id breaks a tie: 22021 and 22025 share priority 10,
// and 30000 with priority 1 goes last although it was first in the input.
TEST_F(SkillTest, SkillsSortByPriorityThenId) {
  std::vector<std::shared_ptr<CombatSkill>> skills = {make(SkillSpec(30000, 1), user), make(SkillSpec(22025, 10), user),
                                                      make(SkillSpec(22021, 10), user)};
  std::stable_sort(skills.begin(), skills.end(),
                   [](const auto& x, const auto& y) { return CombatSkill::Compare(*x, *y); });
  std::vector<int> ids;
  for (const auto& s : skills) ids.push_back(s->m_tTmpl->id);
  EXPECT_EQ(ids, (std::vector<int>{22021, 22025, 30000}));
}

TEST_F(SkillTest, CooldownAndAvailability) {
  const auto skill = make(SkillSpec(1), user);
  field.frameTime = 1000;
  struct Case {
    double cold;
    double beta;
    double after;
  };
  // The cooldown is added to the later of the old value and the frame time: 200 lies in the past,
  // so 1000 + 10000 = 11000, while 4000 is still ahead and gives 14000.
  for (const Case& k : {Case{200, 10000, 11000}, Case{4000, 10000, 14000}, Case{1000, 0, 1000}}) {
    skill->m_nCold = k.cold;
    skill->AddColdTimer(k.beta);
    EXPECT_EQ(skill->m_nCold, k.after);
  }
  // The bound is inclusive: a cooldown equal to the frame time no longer blocks, one millisecond
  // more does.
  skill->m_nCold = 1000;
  EXPECT_TRUE(skill->IsAvailable());
  skill->m_nCold = 1001;
  EXPECT_FALSE(skill->IsAvailable());
  // With the cooldown out of the way, the refusal below can only come from the running m_timer.
  skill->m_nCold = 0;
  skill->m_timer = field.AddTimer(
      5000, [] {}, 1, 1);
  EXPECT_FALSE(skill->IsAvailable());
}

TEST_F(SkillTest, PassiveTemplatesPutTheirBuffsOnTheOwnerAndMakeNoSkill) {
  for (int type : {1, 2, 3}) {
    SCOPED_TRACE(type);
    // The same user serves all three types, so notes of the previous pass must go before the exact
    // comparison.
    notes.clear();
    SkillSpec passive(33101);
    passive.fields.type = type;
    passive.fields.bufflist = {1, 2};
    EXPECT_EQ(make(passive, user), nullptr);
    EXPECT_EQ(notes, (std::vector<std::string>{"1 on 1 xnone", "2 on 1 xnone"}));
  }
  // An active one puts only its spebufflist on the owner.
  notes.clear();
  SkillSpec active(21015);
  active.fields.bufflist = {1};
  active.fields.spebufflist = {3};
  const auto skill = make(active, user);
  ASSERT_NE(skill, nullptr);
  EXPECT_TRUE(skill->isNormal);
  EXPECT_EQ(notes, std::vector<std::string>{"3 on 1 xnone"});
  // A null template or a null owner yields a null skill.
  EXPECT_EQ(CombatSkill::Create(nullptr, &user, 1, &field.log), nullptr);
  EXPECT_EQ(CombatSkill::Create(active.make(), nullptr, 1, &field.log), nullptr);
}

TEST_F(SkillTest, HitMultipliersByTargetPosition) {
  SkillSpec spec(21011);
  spec.fields.bufflist = {1};
  spec.fields.userbufflist = {2};
  const auto skill = make(spec, user);
  user.SetAttribute(CombatEnum::ATTR_TYPE::DMGTIMES, 10000);
  // Three targets meet two entries: a takes 15000, b takes 12000, and c falls back to the last
  // entry, 12000.
  skill->Hit(std::vector<double>{15000, 12000});
  const std::vector<std::string> expected = {
      "2 on 1 x15000 in use", "1 on -1 x15000 in use",  // user buffs once per target hit
      "2 on 1 x12000 in use", "1 on -2 x12000 in use",  // the last entry holds past the list
      "2 on 1 x12000 in use", "1 on -3 x12000 in use",
  };
  EXPECT_EQ(notes, expected);
  EXPECT_EQ(user.GetAttribute(CombatEnum::ATTR_TYPE::DMGTIMES), 10000);
  EXPECT_EQ(user.m_curSkill, nullptr);

  // An empty list leaves no multiplier for the hit; no list leaves it alone.
  notes.clear();
  kinds.picked = {&a};
  skill->Hit(std::vector<double>{});
  // An odd value that no skill sets, so x7 in the notes proves that Hit without a list read the
  // attribute as it stood.
  user.SetAttribute(CombatEnum::ATTR_TYPE::DMGTIMES, 7);
  skill->Hit();
  EXPECT_EQ(notes, (std::vector<std::string>{"2 on 1 xnone in use", "1 on -1 xnone in use", "2 on 1 x7 in use",
                                             "1 on -1 x7 in use"}));
  // Hit leaves the fixed value 10000 behind instead of restoring the 7 from before.
  EXPECT_EQ(user.GetAttribute(CombatEnum::ATTR_TYPE::DMGTIMES), 10000);
}

TEST_F(SkillTest, OneTargetsHitRaisesTimingsAroundTheBuffs) {
  SkillSpec spec(21011);
  spec.fields.bufflist = {1};
  spec.fields.userbufflist = {2};
  kinds.picked = {&a};
  const auto skill = make(spec, user);
  field.log.ResetLogFunc(true);
  skill->Hit();
  std::vector<std::string> lines;
  // Keeps lines that start with "owner:" or "skill"; rfind with position 0 can match at the start
  // only. Lines with other beginnings don't take part in the order check.
  for (const std::string& l : field.lines())
    if (l.rfind("owner:", 0) == 0 || l.rfind("skill", 0) == 0) lines.push_back(l);
  // The hitter's timing 5 and the target's 10 come before both buffs, and 6 and 11 follow them, so
  // a trigger on 5 or 10 acts before the hit's effects apply.
  const std::vector<std::string> expected = {
      "skill 21011 hit! targetType:1",     "skill get target amount1",          "owner:1, check trigger timing:5",
      "owner:-1, check trigger timing:10", "skill create user buff index 1",    "skill real hit create buff index 1",
      "owner:1, check trigger timing:6",   "owner:-1, check trigger timing:11",
  };
  EXPECT_EQ(lines, expected);
}

// Three ways to have no target, told apart by the log: an unregistered kind stops after the first
// line, nullopt logs that there is no target, and an empty list logs an amount of 0. User buffs
// are given per target, so none appear here either.
TEST_F(SkillTest, HitsWithoutTargets) {
  struct Case {
    const char* name;
    std::optional<int> targetKind;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"kind without a selection", 9, {"skill 21011 hit! targetType:9"}},
      {"no list", 2, {"skill 21011 hit! targetType:2", "skill get no target amount"}},
      {"empty list", 1, {"skill 21011 hit! targetType:1", "skill get target amount0"}},
  };
  kinds.picked.clear();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SkillSpec spec(21011);
    spec.fields.target = skill::SkillRule{*k.targetKind, {}};
    spec.fields.bufflist = {1};
    spec.fields.userbufflist = {2};
    const auto skill = make(spec, user);
    field.log.ResetLogFunc(true);
    skill->Hit();
    EXPECT_EQ(field.lines(), k.lines);
    EXPECT_TRUE(notes.empty());
  }
}

TEST_F(SkillTest, MissilesHitOnArrivalWhateverHappenedMeanwhile) {
  SkillSpec spec(21012);
  spec.fields.bufflist = {1};
  spec.fields.projectile = skill::ProjectileTmpl{5, 50, {}};
  kinds.picked = {&a, &b};
  const auto skill = make(spec, user);
  // Hit only launches here, one missile per target; buffs wait for the landing, and the multiplier
  // has to travel with the missile.
  skill->Hit(std::vector<double>{15000});
  ASSERT_EQ(field.launches.size(), 2u);
  EXPECT_FALSE(field.launches[0].fixDuration);
  EXPECT_TRUE(notes.empty());
  // The skill is stopped and its owner gone from the fight: the missiles
  // still land, at 150 px -> 100 ms and 300 px -> 200 ms.
  skill->StopUse();
  user.count = 0;
  field.runTo(100);
  EXPECT_EQ(notes, std::vector<std::string>{"1 on -1 x15000 in use"});
  field.runTo(200);
  EXPECT_EQ(notes, (std::vector<std::string>{"1 on -1 x15000 in use", "1 on -2 x15000 in use"}));
  EXPECT_EQ(field.count("projectile real hit!"), 2);

  // A hero's missile flies 0.4 s from its slot.
  FakeUnit hero{field, CombatEnum::HERO, 0, true};
  const auto spell = make(spec, hero);
  spell->Hit();
  // The launches add up over the test: two from the stack, then two from the hero, whose first is
  // at index 2.
  ASSERT_EQ(field.launches.size(), 4u);
  EXPECT_EQ(field.launches[2].fixDuration, 0.4);
  EXPECT_TRUE(field.launches[2].flip);
}

TEST_F(SkillTest, UseRaisesBeforeSkillUseThenRunsTheUsageAndCompletes) {
  const auto skill = make(SkillSpec(21011), user);
  int completed = 0;
  field.log.ResetLogFunc(true);
  skill->StartUse([&] { ++completed; });
  EXPECT_EQ(field.lines().back(), "owner:1, check trigger timing:17");
  EXPECT_EQ(kinds.usageCalls, std::vector<bool>{false});
  // A pending hit is cancelled by the completion.
  bool hit = false;
  // Due at 500, after the completion at 300, so it fires within runTo(600) unless the completion
  // removes it.
  skill->m_tOtherTimer.push_back(field.AddTimer(
      500, [&] { hit = true; }, 1, 1));
  skill->m_timer = field.AddTimer(
      300, [skill] { skill->Complete(); }, 1, 1);
  EXPECT_FALSE(skill->IsAvailable());
  field.runTo(600);
  EXPECT_FALSE(hit);
  EXPECT_EQ(completed, 1);
  // The usage operation runs a second time on completion, now with the break flag set, so every
  // operation must tell the two calls apart.
  EXPECT_EQ(kinds.usageCalls, (std::vector<bool>{false, true}));
  EXPECT_TRUE(skill->m_tOtherTimer.empty());
  EXPECT_TRUE(skill->IsAvailable());
  EXPECT_TRUE(field.frameQueue.empty());
}

TEST_F(SkillTest, FieldEffectsOfUseAndHit) {
  field.scene = true;
  struct Case {
    const char* name;
    int type;
    std::vector<std::string> plays;
  };
  // timing << 4 | placement << 2 | layer
  const Case cases[] = {
      {"use, main target", 0x01, {"77@150,0/1"}},
      {"use, each target", 0x04, {"77@150,0/0", "77@0,300/0"}},
      {"hit, main target", 0x10, {"77@150,0/0"}},
      {"hit, each target", 0x16, {"77@150,0/2", "77@0,300/2"}},
  };
  kinds.picked = {&a, &b};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    field.fieldEffects.clear();
    SkillSpec spec(21011);
    spec.fields.fieldeffect = 77;
    spec.fields.fieldefftype = k.type;
    // Hit alone plays the effects of both timings. For example 0x16 is 1 << 4 | 1 << 2 | 2: on
    // hit, at each target, layer 2.
    make(spec, user)->Hit();
    EXPECT_EQ(field.fieldEffects, k.plays);
  }
  // Without a scene the same template plays nothing.
  field.scene = false;
  field.fieldEffects.clear();
  SkillSpec spec(21011);
  spec.fields.fieldeffect = 77;
  make(spec, user)->Hit();
  EXPECT_TRUE(field.fieldEffects.empty());
}

}  // namespace
}  // namespace combat
