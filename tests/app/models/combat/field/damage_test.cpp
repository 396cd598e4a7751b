// A stack's hit points: losses and gains applied once per pass, dying,
// death and revival, and a round held open by a dying defender.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/models/combat/field/field_fixture.hpp"

namespace combat::fieldtest {
namespace {

struct Stack : Battle {
  Stack() {
    armies({teamInfo({{}})}, {teamInfo({{}})});
    field.PrepareCombat();
  }
  CombatSoldier& s() { return stack(false, 0); }
  int changeLines() {
    int n = 0;
    for (const std::string& l : field.GetLogFunc()->lines()) n += l.find("change count from") != std::string::npos;
    return n;
  }
  // The amounts of one pass, applied as the timer applies them.
  void pass(std::initializer_list<double> amounts) {
    for (double a : amounts) s().Damage(a);
    s().ApplyDamage();
  }
};

TEST(StackDamage, LossesAndGainsOfOnePass) {
  struct Case {
    double count, hp, initCount, amount, wantCount, wantHp;
  };
  const Case cases[] = {
      // The front soldier keeps the loss itself when it has more hp.
      {10, 100, 10, -30, 10, 30},
      {10, 100, 10, -100, 9, 100},
      {10, 100, 10, -250, 8, 50},
      {10, 100, 10, -1000, 0, 100},
      {5, 50, 10, 30, 5, 80},
      {5, 50, 10, 150, 6, 0},
      {5, 50, 10, 175, 6, 25},
      {5, 50, 10, 2000, 10, 100},
      // A revival's gain on the stack it stood up (1 soldier, hp 0).
      {1, 0, 10, 100, 1, 100},
      {1, 0, 10, 200, 2, 0},
  };
  for (const Case& c : cases) {
    Stack t;
    t.s().count = c.count;
    t.s().hp = c.hp;
    t.s().initCount = c.initCount;
    t.pass({c.amount});
    EXPECT_EQ(t.s().count, c.wantCount) << c.amount;
    EXPECT_EQ(t.s().hp, c.wantHp) << c.amount;
    EXPECT_EQ(t.changeLines(), 1);
    EXPECT_EQ(t.s().m_eCurStatus == UNIT_STATUS_DYING, c.wantCount == 0) << c.amount;
  }
}

TEST(StackDamage, ALossAndAnEqualGainWriteNoLine) {
  Stack t;
  t.pass({-40, 40});
  EXPECT_EQ(t.changeLines(), 0);
  EXPECT_EQ(t.s().count, 10);
}

TEST(StackDamage, NoMaximumHpTakesAllOnALossAndGivesNothing) {
  for (double maximum : {0.0, -5.0}) {
    Stack t;
    records::setAttr(t.s().attributes, CombatEnum::ATTR_TYPE::HP, maximum);
    t.pass({25});
    EXPECT_EQ(t.s().count, 10);
    EXPECT_FALSE(std::isnan(t.s().hp));
    t.pass({-1});
    EXPECT_EQ(t.s().count, 0);
    EXPECT_FALSE(std::isnan(t.s().hp));
  }
}

TEST(StackDamage, CanBeKillCountsTheFrontSoldierTwice) {
  Stack t;
  t.s().count = 3;
  t.s().hp = 40;
  EXPECT_FALSE(t.s().CanBeKill(339));
  EXPECT_TRUE(t.s().CanBeKill(340));
}

// The last defender starts dying at 10 s of frame time; its 2000 ms of
// dying hold the round open, and then the attacker wins.
TEST(StackDamage, ARoundEndsTwoSecondsAfterTheLastDefenderStartsDying) {
  Battle b;
  b.field.m_fMaxTime = 60;
  b.armies({teamInfo({{}})}, {teamInfo({{}})});
  b.field.PrepareCombat();
  double dyingAt = -1;
  b.field.AddTimer(10000, [&] {
    b.stack(true, 0).Damage(-1e9);
    dyingAt = b.field.m_nCombatTime;
  });
  b.field.StartCombat(false);
  ASSERT_EQ(dyingAt, 10000);
  EXPECT_EQ(b.stack(true, 0).m_eCurStatus, UNIT_STATUS_DEAD);
  EXPECT_TRUE(b.def->m_lastTeam->isOut);
  EXPECT_FALSE(b.atk->m_lastTeam->isOut);
  EXPECT_EQ(b.field.m_nResult, RESULT_WIN);
  EXPECT_GE(b.field.m_nCombatTime, dyingAt + 2000);
  EXPECT_LT(b.field.m_nCombatTime, dyingAt + 2000 + 2 * 1000.0 / 30);
}

// A change asked for after the round's last timer pass keeps its mark
// through the reset that empties the queues: the stack takes no hp change
// again (kept as the server plays it).
TEST(StackDamage, AMarkPendingAtTheRoundsEndBlocksLaterChanges) {
  Battle b;
  b.field.m_fMaxTime = 1;
  b.armies({teamInfo({{}})}, {teamInfo({{}})});
  b.field.PrepareCombat();
  CombatSoldier& s = b.stack(false, 0);
  s.Damage(-30);
  b.field.PrepareCombat();
  ASSERT_TRUE(s.damageTimer);
  b.field.AddTimer(500, [&] { s.Damage(-250); });
  b.field.StartCombat(false);
  EXPECT_EQ(s.count, 10);
  EXPECT_EQ(s.hp, 100);
}

}  // namespace
}  // namespace combat::fieldtest
