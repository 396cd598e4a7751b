// Shipped hero and equipment records acting on a round through their kinds'
// handlers (entry triggers, corrections, skill chances, summons): the two
// files that borrow another record's tmplid, records named by nothing
// (created or attached directly), and a summon whose count is 0.
#include <gtest/gtest.h>

#include "app/models/combat/buff/buffeffect.hpp"
#include "app/models/combat/buff/corrections.hpp"
#include "tests/app/models/combat/field/records_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace combat::fieldtest {
namespace {

using Key = CombatEnum::SP_CONDITION;

// Record id -> value of the owner's corrections under key and role.
std::map<double, double> corrections(BuffOwner& owner, Key key, int role) {
  std::map<double, double> out;
  const core::Value m = corrections::RoleMap(owner, key, role, false);
  if (m.isTable())
    m.asTable().forEach(
        [&](const core::Value& id, const core::Value& c) { out[id.numberOr(-1)] = records::number(c, "value", -1e9); });
  return out;
}

// 62501 and 62601 each place a battle-start trigger on the hero's stacks;
// 626012 holds tmplid 625012, so its creation stacks onto the guard effect
// (no stacking mode: nothing changes) and the stack keeps one effect.
TEST(ShippedHeroRecords, TheBorrowedTmplidLeavesOneEffectAfterTheBattleStart) {
  ShippedRound r;
  const core::Value hero = heroInfo({r.records->skill(62501, 1), r.records->skill(62601, 1)});
  r.start({teamInfo({{.initpos = 1}, {.sort = 2, .initpos = 3}}, hero)}, {teamInfo({{}})});
  for (std::size_t i = 0; i < 2; ++i) {
    CombatSoldier& s = r.stack(false, i);
    ASSERT_NE(s.GetBuff(625012), nullptr) << i;
    EXPECT_EQ(s.GetBuff(626012), nullptr) << i;
    EXPECT_EQ(corrections(s, Key::DMG_MUL, 2), (std::map<double, double>{{625012, -200}})) << i;
    EXPECT_TRUE(corrections(s, Key::DMG_ADD, 1).empty()) << i;
  }
  EXPECT_EQ(r.count("tmpl:626012"), 2);
  EXPECT_EQ(r.count("tmpl:625012"), 2);
  EXPECT_EQ(r.stack(true, 0).GetBuff(625012), nullptr);
}

// 903064 holds tmplid 903042: onto a hero holding 903042 it stacks (levels
// add, the life's end moves on); created first it stays with its own
// value, and 903042 then stacks onto it without a stacking mode.
TEST(ShippedHeroRecords, TheBorrowedSkillChanceStacksOrKeepsItsOwnValue) {
  {
    ShippedRound r;
    r.start({teamInfo({{}})}, {teamInfo({{}})});
    CombatHero& hero = r.hero(false);
    hero.CreateBuff(&hero, 903042, 1);
    const double first = r.field.m_nCombatLogicTime;
    ASSERT_NE(hero.GetBuff(903042), nullptr);
    EXPECT_EQ(hero.GetBuff(903042)->m_timer->m_nextTime, first + 1000);
    EXPECT_EQ(hero.GetSPParam("SKILL_PROB"), 1000);
    r.steps(10);
    const double later = r.field.m_nCombatLogicTime;
    ASSERT_GT(later, first);
    hero.CreateBuff(&hero, 903064, 2);
    BuffEffect* e = hero.GetBuff(903042);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_nLevel, 3);
    EXPECT_EQ(e->m_timer->m_nextTime, later + 1000);
    // The stacking call adds the value at the summed level (1000 + 3000).
    EXPECT_EQ(hero.GetSPParam("SKILL_PROB"), 4000);
    EXPECT_EQ(hero.GetBuff(903064), nullptr);
  }
  {
    ShippedRound r;
    r.start({teamInfo({{}})}, {teamInfo({{}})});
    CombatHero& hero = r.hero(false);
    hero.CreateBuff(&hero, 903064, 2);
    BuffEffect* e = hero.GetBuff(903042);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(hero.GetSPParam("SKILL_PROB"), -200);
    EXPECT_EQ(e->m_timer, nullptr);  // permanent
    hero.CreateBuff(&hero, 903042, 3);
    EXPECT_EQ(e->m_nLevel, 2);
    EXPECT_EQ(hero.GetSPParam("SKILL_PROB"), -200);
    EXPECT_EQ(e->m_timer, nullptr);
  }
}

// Named by no skill, trigger or effect, yet whole: 532033 made directly
// lays its receiving correction; trigger 1408 attached directly fires 1409
// and 1410 at once.
TEST(ShippedHeroRecords, RecordsNamedByNothingActAsTheirRowsSay) {
  ShippedRound r;
  r.start({teamInfo({{}})}, {teamInfo({{}})});
  CombatSoldier& s = r.stack(false, 0);
  s.CreateBuff(&s, 532033, 2);
  ASSERT_NE(s.GetBuff(532033), nullptr);
  EXPECT_EQ(corrections(s, Key::DMG_MUL, 2), (std::map<double, double>{{532033, -440}}));

  CombatSoldier& t = r.stack(true, 0);
  const double hp = t.GetAttribute("hp").value_or(-1);
  ASSERT_NE(t.CreateBuffTrigger(&t, 1408, 2), nullptr);
  ASSERT_NE(t.GetBuff(1409), nullptr);
  ASSERT_NE(t.GetBuff(1410), nullptr);
  EXPECT_EQ(corrections(t, Key::DMG_ADD, 1), (std::map<double, double>{{1409, 200}}));
  EXPECT_EQ(t.GetAttribute("hp").value_or(-1), hp * 1.02);
}

// The magic summon 631010 made by the hero (magic 100, level 1) on its
// stack: floor(0.18 x 2 x 100 x 1 / (0.1 x hp)) soldiers of the stack's own
// template (the magic numbers are 0 in battle); none at hp 0, logged.
TEST(ShippedHeroRecords, TheMagicSummonCountsByTheOwnersHitPoints) {
  const struct {
    double hp;
    double summoned;
  } cases[] = {{100, 3}, {36, 10}, {0, 0}};
  for (const auto& c : cases) {
    ShippedRound r;
    r.records->soldiers[101] = parse(StackSpec{}.tmpl);
    r.records->attrs[101] = parse("{hp = 100, attack = 20, defence = 4, speed = 3}");
    core::Value atk = teamInfo({{}});
    records::field(records::field(atk, "heroInfo"), "attributes").asTable().set("magic", 100);
    r.start({atk}, {teamInfo({{}})});
    CombatSoldier& owner = r.stack(false, 0);
    owner.SetAttribute("hp", c.hp);
    owner.CreateBuff(&r.hero(false), 631010, 1);
    const auto& stacks = r.field.GetTeam(false)->m_tSoldiers;
    ASSERT_EQ(stacks.size(), c.summoned > 0 ? 2u : 1u) << c.hp;
    if (c.summoned > 0) {
      EXPECT_EQ(stacks.back()->count, c.summoned) << c.hp;
    } else {
      EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"summon count <= 0, effect template id:631010"});
    }
  }
}

}  // namespace
}  // namespace combat::fieldtest
