/*
 * Checks which enemy a moving stack walks towards, either the nearest one or a ranged one by
 * preference. The fixture puts the seeker at the origin and builds the enemy team from short
 * descriptions, and the tests compare the returned unit with the expected one. A null result means
 * there is nowhere to walk, because the chosen unit is already within reach or because there is no
 * candidate.
 */
#include "app/models/combat/skill/movetargetselect.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/app/models/combat/skill/skill_fakes.hpp"

namespace combat {
namespace {

using fakes::FakeField;
using fakes::FakeStack;
using namespace MoveTargetSelect;

// Type 2 counts as ranged in the long-range search, while 1 and 3 are plain.
struct Enemy {
  double distance;
  double type = 1;
  bool marked = false;
};

class MoveTargetTest : public ::testing::Test {
 protected:
  // The seeker at the origin (ground, base range 1); enemies in team order
  // at their distances, equal distances on different hexes.
  std::vector<FakeStack*> enemies(const std::vector<Enemy>& list) {
    std::vector<FakeStack*> out;
    std::map<double, double> used;
    for (const Enemy& e : list) {
      const double n = static_cast<double>(units.size());
      // Each repeat of a distance lowers the second coordinate by one. Two enemies at distance 3
      // stand on (3, 0) and (3, -1), both three steps from the origin.
      units.push_back(std::make_unique<FakeStack>(field, -n, true, Hex(e.distance, -used[e.distance]++), e.type));
      if (e.marked) units.back()->marks[1] = 99;
      field.defSoldiers.push_back(units.back().get());
      out.push_back(units.back().get());
    }
    return out;
  }

  FakeField field;
  FakeStack seeker{field, 1, false, Hex(0, 0)};
  std::vector<std::unique_ptr<FakeStack>> units;
};

TEST_F(MoveTargetTest, SearchesByKind) {
  // The seeker's reach is 1 in all rows. For NearestEnemy a marked enemy ends the scan where it is
  // met, so one at 5 wins over a later one at 1, while an unmarked enemy within reach gives none
  // even if another stands at 4.
  struct Case {
    const char* name;
    BuffOwner* (*search)(BuffOwner&);
    std::vector<Enemy> list;
    int expected;  // -1: none
  } cases[] = {
      {"an enemy within reach ends the search", NearestEnemy, {{4}, {1}}, -1},
      {"the nearer, ties keeping the earlier", NearestEnemy, {{5}, {3}, {3}, {4}}, 1},
      {"a marked one met first", NearestEnemy, {{5, 1, true}, {1}}, 0},
      {"a marked one after a nearer", NearestEnemy, {{2}, {6, 1, true}, {3}}, 1},
      {"a marked one within reach", NearestEnemy, {{1, 1, true}}, -1},
      {"no enemy", NearestEnemy, {}, -1},
      {"ranged before a plain one within reach", LongRangeEnemy, {{1, 1}, {6, 2}}, 1},
      {"the nearer ranged", LongRangeEnemy, {{5, 2}, {3, 2}, {2, 1}}, 1},
      {"the chosen ranged within reach", LongRangeEnemy, {{4, 1}, {1, 2}}, -1},
      {"plain stacks by distance", LongRangeEnemy, {{4, 1}, {3, 3}}, 1},
      {"a marked one whatever its distance", LongRangeEnemy, {{3, 2}, {1, 1, true}, {2, 2}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both lists are emptied together, since the field's team only points at the stacks that units
    // owns.
    units.clear();
    field.defSoldiers.clear();
    const std::vector<FakeStack*> list = enemies(c.list);
    EXPECT_EQ(c.search(seeker), c.expected < 0 ? nullptr : list[c.expected]);
  }
  EXPECT_EQ(field.draws(), 0);
}

TEST_F(MoveTargetTest, ReachIsBaseRangePlusSkillRangeWithoutThePlagueOverride) {
  const std::vector<FakeStack*> list = enemies({{3}});
  EXPECT_EQ(NearestEnemy(seeker), list[0]);
  seeker.m_tSPCondition.AddCount(CombatEnum::SP_CONDITION::PLAGUE_DIFFUSE, 21011);
  EXPECT_EQ(NearestEnemy(seeker), list[0]);
  // Reach becomes 1 + 2 = 3, which includes an enemy at exactly 3. The plague entry before it left
  // the result unchanged, so it does not count as reach.
  seeker.m_tSPCondition.params[std::string(CombatEnum::SP_PARAMS::SKILL_RANGE)] = 2;
  EXPECT_EQ(NearestEnemy(seeker), nullptr);
  EXPECT_EQ(LongRangeEnemy(seeker), nullptr);
}

TEST_F(MoveTargetTest, AConfusedStackFindsItselfWithinReachAndStays) {
  enemies({{3}});
  FakeStack friendly(field, 2, false, Hex(6, 0));
  field.atkSoldiers = {&seeker, &friendly};
  // A confused seeker searches its own team, where it meets itself at distance 0. That is within
  // reach, so the search ends although friendly stands six hexes away.
  seeker.m_tSPCondition.AddCount(CombatEnum::SP_CONDITION::CONFUSED, 1);
  EXPECT_EQ(NearestEnemy(seeker), nullptr);
  // Seen from its friend, the enemy is the seeker's team.
  friendly.m_tSPCondition.AddCount(CombatEnum::SP_CONDITION::CONFUSED, 1);
  // A fallen stack is no candidate, which leaves friendly only itself to find.
  seeker.count = 0;
  EXPECT_EQ(NearestEnemy(friendly), nullptr);  // itself
  seeker.count = 10;
  // A count of -1 takes the confusion off, and friendly searches the enemy team again.
  friendly.m_tSPCondition.AddCount(CombatEnum::SP_CONDITION::CONFUSED, -1);
  EXPECT_EQ(NearestEnemy(friendly), units[0].get());
}

TEST_F(MoveTargetTest, ASeekerOffTheGridOrFallenFindsNothing) {
  enemies({{3}});
  seeker.coord.reset();
  EXPECT_EQ(NearestEnemy(seeker), nullptr);
  EXPECT_EQ(LongRangeEnemy(seeker), nullptr);
  seeker.coord = Hex(0, 0);
  seeker.count = 0;
  EXPECT_EQ(NearestEnemy(seeker), nullptr);
  // A failed search must not change the seeker's statuses.
  EXPECT_TRUE(seeker.statuses.empty());
}

}  // namespace
}  // namespace combat
