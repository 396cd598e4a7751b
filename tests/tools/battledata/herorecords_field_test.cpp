// Shipped hero-skill effect records on a field in memory: the two files that
// hold another record's tmplid share one place on a unit, and the records
// that no chain reaches act as their rows say when made directly. The
// TRIGGER entry effects and the payload kinds' handlers are the battle's;
// here the triggers are attached directly and only the effects' levels,
// lives and places are read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/models/combat/buff/buffeffect.hpp"
#include "app/models/combat/buff/triggerhandle.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"
#include "tests/support/trigger_records.hpp"

namespace combat::fieldtest {
namespace {

std::string shipped(const char* folder, double id) {
  return testsupport::readWholeFile(std::string(GAME_SOURCE_DIR) + "/config/buff/" + folder + "/" +
                                    core::formatNumber(id))
      .value_or("");
}

// A round in its fighting phase, one stack a side, the shipped records given.
struct Shipped : Units {
  Shipped(std::vector<double> effects, std::vector<double> triggers) {
    for (double id : effects) templates->effect(id, shipped("effects", id));
    for (double id : triggers) templates->trigger(id, shipped("triggers", id));
    field.m_fMaxTime = 10;
    armies({teamInfo({{}})}, {teamInfo({{}})});
    start();
    field.Update(FIELD_CONFIG::UPDATE_DT);
  }
  CombatHero& hero() { return *field.GetTeam(false)->m_tHero; }
  void stepTo(double logicMs) {
    while (field.m_nCombatLogicTime < logicMs && !field.m_bCombatEnd) field.Update(FIELD_CONFIG::UPDATE_DT);
  }
  // The lines logged from `from` on that begin with `head`.
  std::vector<std::string> lines(std::size_t from, const std::string& head) {
    std::vector<std::string> out;
    const auto& all = field.log().lines();
    for (std::size_t i = from; i < all.size(); ++i)
      if (all[i].find(head) != std::string::npos) out.push_back(all[i]);
    return out;
  }
};

TEST(HeroRecordsOnField, TheTwoBattleStartCorrectionsShareOnePlace) {
  for (const bool guardFirst : {true, false}) {
    Shipped b({625012, 626012}, {625011, 626011});
    CombatSoldier& stack = b.stack(false, 0);
    const std::size_t before = b.field.log().lines().size();
    const std::vector<double> order =
        guardFirst ? std::vector<double>{625011, 626011} : std::vector<double>{626011, 625011};
    for (double t : order) ASSERT_NE(stack.CreateBuffTrigger(&stack, t, 2), nullptr) << t;
    stack.CheckTrigger(TriggerHandle::COMBAT_START);
    BuffEffect* held = stack.GetBuff(625012);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(stack.GetBuff(626012), nullptr);
    // The first creation decides: the guard's multiply, or the skill-damage add.
    EXPECT_EQ(held->Param("optype").textOr(""), guardFirst ? "multiply" : "add");
    EXPECT_EQ(held->m_nLevel, 2);
    const std::vector<std::string> created = b.lines(before, "create buff owner");
    ASSERT_EQ(created.size(), 2u);
    EXPECT_NE(created[guardFirst ? 1 : 0].find("tmpl:626012"), std::string::npos) << created[0];
    EXPECT_NE(created[guardFirst ? 0 : 1].find("tmpl:625012"), std::string::npos) << created[1];
    EXPECT_EQ(b.lines(before, "stack effect").size(), 1u);
  }
}

TEST(HeroRecordsOnField, TheEnemyUseChanceLossFindsTheOwnGainHeld) {
  // 903064 onto a hero holding 903042: the held record stacks, levels add
  // and its end moves to 1000 ms after the second creation.
  {
    Shipped b({903042, 903064}, {});
    CombatHero& hero = b.hero();
    hero.CreateBuff(&hero, 903042, 1);
    BuffEffect* held = hero.GetBuff(903042);
    ASSERT_NE(held, nullptr);
    const double firstEnd = held->m_timer->m_nextTime;
    b.stepTo(b.field.m_nCombatLogicTime + 500);
    const double now = b.field.m_nCombatLogicTime;
    hero.CreateBuff(&hero, 903064, 2);
    EXPECT_EQ(hero.GetBuff(903064), nullptr);
    ASSERT_EQ(hero.GetBuff(903042), held);
    EXPECT_EQ(held->m_nLevel, 3);
    EXPECT_EQ(held->Param("value").isCallable(), true);
    EXPECT_EQ(held->m_timer->m_nextTime, now + 1000);
    EXPECT_GT(held->m_timer->m_nextTime, firstEnd);
    b.stepTo(now + 1000 + FIELD_CONFIG::UPDATE_DT);
    EXPECT_EQ(hero.GetBuff(903042), nullptr);
  }
  // 903064 first: it keeps its place for the battle and 903042 changes nothing.
  {
    Shipped b({903042, 903064}, {});
    CombatHero& hero = b.hero();
    hero.CreateBuff(&hero, 903064, 2);
    BuffEffect* held = hero.GetBuff(903042);
    ASSERT_NE(held, nullptr);
    hero.CreateBuff(&hero, 903042, 5);
    EXPECT_EQ(hero.GetBuff(903042), held);
    EXPECT_EQ(held->m_nLevel, 2);
    EXPECT_EQ(held->Param("stack").isNil(), true);
    EXPECT_EQ(held->Param("lifebase").numberOr(0), -1);
    b.stepTo(3000);
    EXPECT_EQ(hero.GetBuff(903042), held);
  }
}

TEST(HeroRecordsOnField, RecordsNoChainReachesActAsTheirRows) {
  Shipped b({532033, 1409, 1410}, {1408});
  CombatSoldier& stack = b.stack(false, 0);
  // 532033: a permanent magic-damage correction, not stacking.
  stack.CreateBuff(&stack, 532033, 1);
  stack.CreateBuff(&stack, 532033, 4);
  ASSERT_NE(stack.GetBuff(532033), nullptr);
  EXPECT_EQ(stack.GetBuff(532033)->m_nLevel, 1);
  EXPECT_EQ(stack.GetBuff(532033)->Param("dmgtype").numberOr(0), 31);
  // 1408 fires both of its stacking effects at once when attached.
  ASSERT_NE(stack.CreateBuffTrigger(&stack, 1408, 2), nullptr);
  ASSERT_NE(stack.GetBuff(1409), nullptr);
  ASSERT_NE(stack.GetBuff(1410), nullptr);
  EXPECT_EQ(stack.GetBuff(1409)->m_nLevel, 2);
  ASSERT_NE(stack.CreateBuffTrigger(&stack, 1408, 3), nullptr);
  EXPECT_EQ(stack.GetBuff(1409)->m_nLevel, 5);
  EXPECT_EQ(stack.GetBuff(1410)->m_nLevel, 5);
  b.stepTo(5000);
  EXPECT_NE(stack.GetBuff(532033), nullptr);
  EXPECT_NE(stack.GetBuff(1409), nullptr);
}

}  // namespace
}  // namespace combat::fieldtest
