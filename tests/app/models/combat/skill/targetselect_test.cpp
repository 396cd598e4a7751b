/*
 * Checks which stacks a skill picks for each target kind, within what reach and in what order. The
 * fixture places stacks on a fake field, builds a skill from a kind, a range and a params text,
 * and compares the returned pick with the expected stacks. A pick may be absent, when the owner
 * cannot choose at all, or present with an empty list, when nobody qualifies; the tests keep the
 * two apart. Random draws are read back from the field's log, which runs on through a whole test,
 * so counts of draws add up from one selection to the next.
 */
#include "app/models/combat/skill/targetselect.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/controls/common/serialize.hpp"
#include "tests/app/models/combat/skill/skill_fakes.hpp"

namespace combat {
namespace {

using fakes::FakeField;
using fakes::FakeStack;
using fakes::FakeUnit;
using fakes::SkillSpec;
using namespace TargetSelect;

// The id select gives a skill unless told otherwise. The plague test relies on it: it stores this
// id on the owner and then uses the next id for a skill that must not be affected.
constexpr int kSkillId = 21011;

// Hexes at distance d from the origin, k = 0 .. d apart from each other.
Hex ring(double d, double k = 0) { return Hex(d, -k); }

class TargetSelectTest : public ::testing::Test {
 protected:
  // Adds a stack to the end of its side and numbers it by place: attackers 1, 2, 3 and defenders
  // -1, -2, -3. Each stack is allocated on its own, so references stay valid while units grows.
  FakeStack& stack(bool defending, std::optional<Hex> at, double type = 1) {
    auto& side = defending ? field.defSoldiers : field.atkSoldiers;
    const double n = static_cast<double>(side.size()) + 1;
    units.push_back(std::make_unique<FakeStack>(field, defending ? -n : n, defending, at, type));
    side.push_back(units.back().get());
    return *units.back();
  }
  // Enemies at these distances from the owner (of these soldier types), in
  // team order, equal distances on different hexes; fresh drops the
  // enemies made before.
  std::vector<FakeStack*> enemiesAt(const std::vector<double>& distances, const std::vector<double>& types = {},
                                    bool fresh = false) {
    if (fresh) {
      // Keeps just units[0], the owner. Other attackers would be destroyed while atkSoldiers still
      // points to them, so fresh is for tests whose only attacker is the owner.
      units.resize(1);
      field.defSoldiers.clear();
    }
    std::vector<FakeStack*> out;
    // Counts how often a distance was used, to step along the ring: {3, 2, 2} gives Hex(3, 0),
    // Hex(2, 0) and Hex(2, -1). A distance d has room for d + 1 stacks before the step itself
    // would carry them farther out.
    std::map<double, double> used;
    for (std::size_t i = 0; i < distances.size(); ++i)
      out.push_back(&stack(true, ring(distances[i], used[distances[i]]++), i < types.size() ? types[i] : 1));
    return out;
  }
  // Runs a real selection for one kind. An empty params text becomes a nil value and not an empty
  // table, which is how the tests reach the defaults and the missing keys.
  std::optional<TargetPick> select(BuffOwner& by, int kind, int range, const std::string& params = "",
                                   int id = kSkillId) {
    SkillSpec spec(id);
    spec.fields.range = range;
    spec.fields.target = skill::SkillRule{kind, params.empty() ? core::Value() : app::Serialize::unserialize(params)};
    // The fixture holds on to the skill, so it lives on after this call returns. It logs to the
    // field, where drawBounds finds its draws.
    skills.push_back(std::make_shared<CombatSkill>(spec.make(), by, 1, &field.log));
    return skills.back()->SelectTargets();
  }
  std::vector<BuffOwner*> listOf(BuffOwner& by, int kind, int range, const std::string& params = "") {
    const std::optional<TargetPick> pick = select(by, kind, range, params);
    // An absent pick fails the test here, so an empty list from this helper stands for a selection
    // that ran and found nobody.
    EXPECT_TRUE(pick.has_value());
    return pick ? pick->targets : std::vector<BuffOwner*>{};
  }
  // The bound of every draw made so far.
  std::vector<std::string> drawBounds() const {
    std::vector<std::string> out;
    for (const std::string& line : field.lines()) {
      const auto at = line.find(" num:");
      if (line.rfind("random number", 0) != 0 || at == std::string::npos) continue;
      // Cuts out the text between " num:", five characters long, and the next space. With no space
      // after it the length is huge, and substr then stops at the end of the line.
      out.push_back(line.substr(at + 5, line.find(' ', at + 5) - at - 5));
    }
    return out;
  }

  FakeField field;
  std::vector<std::unique_ptr<FakeStack>> units;
  std::vector<std::shared_ptr<CombatSkill>> skills;
  // Declared last because its initialiser calls stack(), which already needs field and units. That
  // also makes the owner units[0] and attacker number 1.
  FakeStack& owner = stack(false, Hex(0, 0));
};

TEST_F(TargetSelectTest, DistanceKindsChooseWithinReachTiesKeepingTheEarlier) {
  struct Case {
    int kind;
    std::vector<double> distances;
    int range;
    int expected;  // index into the enemies, -1 for an empty list
  } cases[] = {
      {NEAREST_ENEMY, {3, 2, 2}, 2, 1},     {NEAREST_ENEMY, {3, 4}, 2, -1},    {NEAREST_ENEMY, {2, 1, 1}, 2, 1},
      {FARTHEST_ENEMY, {1, 3, 3, 2}, 3, 1}, {FARTHEST_ENEMY, {4, 1, 2}, 3, 2}, {FARTHEST_ENEMY, {5}, 3, -1},
  };
  // In the first case, 3 is beyond range 2 and the two stacks at 2 tie, so index 1 wins. For the
  // farthest kind with {4, 1, 2} and range 3, the stack at 4 drops out and the one at 2 is the
  // farthest left. Fresh enemies each round keep the indexes in step with the table.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " case " << &c - cases);
    const std::vector<FakeStack*> enemies = enemiesAt(c.distances, {}, true);
    const std::optional<TargetPick> pick = select(owner, c.kind, c.range);
    ASSERT_TRUE(pick);
    if (c.expected < 0) {
      EXPECT_TRUE(pick->targets.empty());
      EXPECT_EQ(pick->main, nullptr);
    } else {
      EXPECT_EQ(pick->targets, std::vector<BuffOwner*>{enemies[c.expected]});
      EXPECT_EQ(pick->main, enemies[c.expected]);
    }
  }
  // Ties are settled by team order, so no case has used a draw.
  EXPECT_TRUE(drawBounds().empty());
}

TEST_F(TargetSelectTest, TheFirstMarkedStackDecidesWhateverWasChosen) {
  struct Case {
    int kind;
    std::vector<double> distances;
    int marked;
    int expected;
  } cases[] = {
      {NEAREST_ENEMY, {1, 3}, 1, -1},       // marked out of reach after one in reach
      {NEAREST_ENEMY, {1, 2, 2}, 1, 1},     // marked in reach beats the nearer
      {FARTHEST_ENEMY, {2, 1}, 1, 1},       //
      {LONGRANGE_ENEMY, {1, 2}, 1, 1},      //
      {LONGRANGE_ENEMY, {1, 5, 2}, 1, -1},  //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    const std::vector<FakeStack*> enemies = enemiesAt(c.distances, {}, true);
    // Marks taunt by the seeker's soldier type (the owner's is 1).
    enemies[c.marked]->marks[1] = 10;
    const std::vector<BuffOwner*> got = listOf(owner, c.kind, 2);
    EXPECT_EQ(got, c.expected < 0 ? std::vector<BuffOwner*>{} : std::vector<BuffOwner*>{enemies[c.expected]});
  }
  // A mark for another soldier type, or of a shorter range, taunts nobody.
  const std::vector<FakeStack*> enemies = enemiesAt({1, 2}, {}, true);
  enemies[1]->marks[2] = 10;
  EXPECT_EQ(listOf(owner, NEAREST_ENEMY, 2), std::vector<BuffOwner*>{enemies[0]});
  // The value is how far the mark carries: 1 does not span the distance of 2, so the nearer stack
  // is chosen as usual.
  enemies[1]->marks[1] = 1;
  EXPECT_EQ(listOf(owner, NEAREST_ENEMY, 2), std::vector<BuffOwner*>{enemies[0]});
}

TEST_F(TargetSelectTest, AConfusedSoldierTakesItsOwnTeamForTheEnemyItselfIncluded) {
  FakeStack& friendly = stack(false, ring(1));
  const std::vector<FakeStack*> enemies = enemiesAt({1});
  // From here the enemy kinds search the attackers. The owner stands at distance 0 from itself and
  // so beats the friend at 1.
  owner.m_tSPCondition.AddCount(CombatEnum::SP_CONDITION::CONFUSED, 1);
  EXPECT_EQ(listOf(owner, NEAREST_ENEMY, 2), std::vector<BuffOwner*>{&owner});
  // A marked stack of its own team decides instead.
  friendly.marks[1] = 5;
  EXPECT_EQ(listOf(owner, NEAREST_ENEMY, 2), std::vector<BuffOwner*>{&friendly});
  // Its own side stays its own: a friend is still a friend.
  EXPECT_EQ(listOf(owner, DEADMAX_FRIEND, 2).size(), 1u);
  EXPECT_NE(listOf(owner, DEADMAX_FRIEND, 2).front(), enemies[0]);
  // Brings the count back to 0, after which the real enemy is found again.
  owner.m_tSPCondition.AddCount(CombatEnum::SP_CONDITION::CONFUSED, -1);
  EXPECT_EQ(listOf(owner, NEAREST_ENEMY, 2), std::vector<BuffOwner*>{enemies[0]});
}

TEST_F(TargetSelectTest, ReachIsRangePlusSkillRangeOrTheWholeFieldForThePlagueSkill) {
  const std::vector<FakeStack*> enemies = enemiesAt({16, 17});
  owner.m_tSPCondition.params[std::string(CombatEnum::SP_PARAMS::SKILL_RANGE)] = 5;
  EXPECT_TRUE(listOf(owner, NEAREST_ENEMY, 1).empty());  // reach 6
  // This counter holds a skill id and not a tally. For the skill with that id the reach becomes 16
  // flat: the bonus of 5 is not added, so the stack at 17 stays out and even the farthest kind
  // returns the one at 16.
  owner.m_tSPCondition.AddCount(CombatEnum::SP_CONDITION::PLAGUE_DIFFUSE, kSkillId);
  EXPECT_EQ(listOf(owner, NEAREST_ENEMY, 1), std::vector<BuffOwner*>{enemies[0]});  // 16, not 21
  EXPECT_EQ(listOf(owner, FARTHEST_ENEMY, 1), std::vector<BuffOwner*>{enemies[0]});
  // Another skill of the same owner keeps its own reach.
  const std::optional<TargetPick> other = select(owner, NEAREST_ENEMY, 1, "", kSkillId + 1);
  ASSERT_TRUE(other);
  EXPECT_TRUE(other->targets.empty());
}

// Type 2 is the ranged one; 1 and 3, ground and flying, rank alike. A ranged stack beyond reach
// still blocks the plain ones: with a plain stack at 1, a ranged one at 6 and range 1 the list is
// empty. A ranged stack at 2 beats a plain one at 1.
TEST_F(TargetSelectTest, LongRangeTakesRangedStacksFirstAndNoPlainOneWhileARangedIsOutOfReach) {
  struct Case {
    std::vector<double> distances, types;
    int range;
    int expected;
  } cases[] = {
      {{1, 6}, {1, 2}, 1, -1},       // plain in reach, ranged out of it
      {{1, 6}, {1, 2}, 6, 1},        //
      {{1, 3, 2}, {1, 2, 2}, 3, 2},  // among ranged the nearer
      {{2, 1}, {2, 1}, 3, 0},        // a plain stack never beats a ranged one
      {{2, 1}, {3, 1}, 3, 1},        // a flyer and a ground stack: the nearer
      {{1, 6}, {1, 3}, 1, 0},        // a flyer out of reach is no ranged stack
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    const std::vector<FakeStack*> enemies = enemiesAt(c.distances, c.types, true);
    EXPECT_EQ(listOf(owner, LONGRANGE_ENEMY, c.range),
              c.expected < 0 ? std::vector<BuffOwner*>{} : std::vector<BuffOwner*>{enemies[c.expected]});
  }
}

TEST_F(TargetSelectTest, AdjacentTakesTheStackWithMostLaterNeighbours) {
  // A-B-C in a row: A-B and B-C at 1, A-C at 2.
  FakeStack& a = stack(true, Hex(1, 0));
  FakeStack& b = stack(true, Hex(2, 0));
  FakeStack& c = stack(true, Hex(3, 0));
  // Neighbours are counted only among stacks later in team order: a has b, b has c, c has none.
  // The tie goes to a, so the result is a and b, although b touches two stacks. enemynum caps the
  // list, centre included.
  EXPECT_EQ(listOf(owner, ADJACENT_ENEMY, 3, "{enemynum = 3, range = 1}"), (std::vector<BuffOwner*>{&a, &b}));
  EXPECT_EQ(listOf(owner, ADJACENT_ENEMY, 3, "{enemynum = 1, range = 1}"), std::vector<BuffOwner*>{&a});
  EXPECT_EQ(listOf(owner, ADJACENT_ENEMY, 3, "{enemynum = 3, range = 2}"), (std::vector<BuffOwner*>{&a, &b, &c}));
  // Out of reach stacks are no candidates.
  EXPECT_EQ(listOf(owner, ADJACENT_ENEMY, 2, "{enemynum = 3, range = 1}"), (std::vector<BuffOwner*>{&a, &b}));
  // Both keys are needed.
  EXPECT_TRUE(listOf(owner, ADJACENT_ENEMY, 3).empty());
  EXPECT_TRUE(listOf(owner, ADJACENT_ENEMY, 3, "{enemynum = 3}").empty());
  EXPECT_TRUE(listOf(owner, ADJACENT_ENEMY, 3, "{range = 1}").empty());
  // A hero reaches every enemy stack.
  FakeUnit hero(field, CombatEnum::HERO, 0);
  // Moving c far off leaves a and b as the only close pair. The hero finds them with a skill range
  // of 0, so its range plays no part.
  c.coord = Hex(9, 0);
  EXPECT_EQ(listOf(hero, ADJACENT_ENEMY, 0, "{enemynum = 3, range = 1}"), (std::vector<BuffOwner*>{&a, &b}));
  EXPECT_TRUE(drawBounds().empty());
}

TEST_F(TargetSelectTest, AdjacentAroundAMarkedStackHitsItTwiceWhenRoomIsLeft) {
  FakeStack& a = stack(true, Hex(1, 0));
  FakeStack& b = stack(true, Hex(2, 0));
  // Two steps from b, so it is no neighbour at range 1 and must not show up in the lists below.
  stack(true, Hex(4, 0));
  b.marks[1] = 5;
  const std::optional<TargetPick> two = select(owner, ADJACENT_ENEMY, 3, "{enemynum = 2, range = 1}");
  ASSERT_TRUE(two);
  EXPECT_EQ(two->targets, (std::vector<BuffOwner*>{&b, &a}));
  EXPECT_EQ(two->main, &b);
  // The marked b leads, followed by the stacks within 1 of it in team order: a, and then b itself.
  // With enemynum = 2 the list was full before b came round again.
  EXPECT_EQ(listOf(owner, ADJACENT_ENEMY, 3, "{enemynum = 3, range = 1}"), (std::vector<BuffOwner*>{&b, &a, &b}));
  // Beyond the bare skill range (SKILL_RANGE not counted) the mark leaves nothing.
  owner.m_tSPCondition.params[std::string(CombatEnum::SP_PARAMS::SKILL_RANGE)] = 3;
  EXPECT_TRUE(listOf(owner, ADJACENT_ENEMY, 1, "{enemynum = 2, range = 1}").empty());
}

TEST_F(TargetSelectTest, RandomKindsDrawOncePerPickFromTheCandidatesLeft) {
  const std::vector<FakeStack*> enemies = enemiesAt({1, 1, 2, 9});
  const std::vector<BuffOwner*> got = listOf(owner, RANDOM_ENEMY, 2, "{enemynum = 10}");
  // Three of the four enemies are within 2, and each pick leaves the pool: bounds 3, 2 and 1.
  // Selection then stops, though enemynum asks for 10.
  EXPECT_EQ(drawBounds(), (std::vector<std::string>{"3", "2", "1"}));
  ASSERT_EQ(got.size(), 3u);
  for (FakeStack* e : {enemies[0], enemies[1], enemies[2]})
    EXPECT_EQ(std::count(got.begin(), got.end(), e), 1) << e->id;
  // enemynum defaults to 1; no candidate, no draw.
  EXPECT_EQ(listOf(owner, RANDOM_ENEMY, 2).size(), 1u);
  // Three draws from the first selection plus one from this one, as the log is not emptied in
  // between.
  EXPECT_EQ(drawBounds().size(), 4u);
  EXPECT_TRUE(listOf(owner, RANDOM_ENEMY, 0).empty());
  EXPECT_EQ(drawBounds().size(), 4u);
}

TEST_F(TargetSelectTest, RandomKindsFilterTheirCandidates) {
  FakeStack& ranged = stack(false, ring(3), 2);
  stack(false, ring(4), 1);
  FakeStack& summoned = stack(true, ring(1));
  summoned.summon = true;
  FakeStack& enemy = stack(true, ring(2, 1));
  // Friends are not held to the reach: the ranged one stands at 3 while the range is 1.
  // soldierType narrows the pool before the draw and drops the owner and the ground stack.
  EXPECT_EQ(listOf(owner, RANDOM_FRIEND, 1, "{enemynum = 5, soldierType = {2, 3}}"), std::vector<BuffOwner*>{&ranged});
  EXPECT_EQ(listOf(owner, RANDOM_FRIEND, 1, "{enemynum = 5}").size(), 3u);  // the owner too
  // This kind leaves summoned stacks out, so one enemy remains; the plain random kind below takes
  // both.
  EXPECT_EQ(listOf(owner, SUMMON_ENEMY, 5, "{enemynum = 5}"), std::vector<BuffOwner*>{&enemy});
  EXPECT_EQ(listOf(owner, RANDOM_ENEMY, 5, "{enemynum = 5}").size(), 2u);
}

// The owner takes the first of the two places without a draw. The fallen stack is no candidate, so
// the single draw is made among one.
TEST_F(TargetSelectTest, SelfAndFriendsStartsWithTheOwner) {
  FakeStack& other = stack(false, std::nullopt);  // no tile needed
  FakeStack& fallen = stack(false, ring(2));
  fallen.count = 0;
  const std::optional<TargetPick> pick = select(owner, RANDOM_SELFANDFRIENDS, 1, "{enemynum = 2}");
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->targets, (std::vector<BuffOwner*>{&owner, &other}));
  EXPECT_EQ(pick->main, &owner);
  EXPECT_EQ(drawBounds(), std::vector<std::string>{"1"});
}

// A strictly larger loss is needed to replace an earlier one, so of two losses of 5 the first
// wins, index 3. When nobody has lost anything the last stack in team order is returned, not an
// empty list.
TEST_F(TargetSelectTest, DeadMaxTakesTheFirstLargestLossOrTheLastStack) {
  struct Case {
    std::vector<double> losses;
    int expected;
  } cases[] = {{{0, 3, 0, 5, 5}, 3}, {{0, 0, 0}, 2}, {{4}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    // This destroys the fixture's owner as well, so the reference to it must not be used from here
    // on; the first friend of each case does the selecting.
    units.clear();
    field.atkSoldiers.clear();
    std::vector<FakeStack*> friends;
    for (const double loss : c.losses) {
      friends.push_back(&stack(false, ring(static_cast<double>(friends.size()))));
      friends.back()->count -= loss;
    }
    EXPECT_EQ(listOf(*friends[0], DEADMAX_FRIEND, 1), std::vector<BuffOwner*>{friends[c.expected]});
  }
}

TEST_F(TargetSelectTest, OwnerChecksComeFirst) {
  const std::vector<FakeStack*> enemies = enemiesAt({1});
  FakeUnit hero(field, CombatEnum::HERO, 0);
  FakeUnit grid(field, CombatEnum::GRID, 0);
  EXPECT_EQ(listOf(hero, SELF, 1), std::vector<BuffOwner*>{&hero});
  // For a hero these kinds return an empty list and not an absent pick, even with range 9 and an
  // enemy on the field.
  for (const int kind : {NEAREST_ENEMY, LONGRANGE_ENEMY, FARTHEST_ENEMY}) EXPECT_TRUE(listOf(hero, kind, 9).empty());
  EXPECT_EQ(listOf(hero, RANDOM_ENEMY, 0), std::vector<BuffOwner*>{enemies[0]});
  EXPECT_EQ(listOf(grid, RANDOM_ENEMY, 0), std::vector<BuffOwner*>{});
  // A soldier owner off the grid goes DEAD, a fallen one DYING; neither
  // selects anything, SELF excepted.
  owner.coord.reset();
  EXPECT_FALSE(select(owner, NEAREST_ENEMY, 1));
  EXPECT_FALSE(select(owner, RANDOM_FRIEND, 1));
  owner.coord = Hex(0, 0);
  owner.count = 0;
  EXPECT_FALSE(select(owner, RANDOM_ENEMY, 1));
  EXPECT_EQ(listOf(owner, SELF, 1), std::vector<BuffOwner*>{&owner});
  const int dead = static_cast<int>(CombatEnum::UNIT_STATUS::DEAD);
  const int dying = static_cast<int>(CombatEnum::UNIT_STATUS::DYING);
  // One status per refused selection: two off the grid, one fallen. The SELF call in between added
  // none, so it skips the check of the owner's state.
  EXPECT_EQ(owner.statuses, (std::vector<int>{dead, dead, dying}));
  // An unknown kind selects nothing.
  EXPECT_FALSE(select(owner, 10, 1));
}

// Both stacks left out are nearer than the one chosen, so ignoring either condition would change
// the result. With enemynum = 3 the one valid stack is still listed once.
TEST_F(TargetSelectTest, FallenAndOffGridStacksAreNoCandidates) {
  const std::vector<FakeStack*> enemies = enemiesAt({1, 1, 2});
  enemies[0]->count = 0;
  enemies[1]->coord.reset();
  EXPECT_EQ(listOf(owner, NEAREST_ENEMY, 2), std::vector<BuffOwner*>{enemies[2]});
  EXPECT_EQ(listOf(owner, RANDOM_ENEMY, 2, "{enemynum = 3}"), std::vector<BuffOwner*>{enemies[2]});
}

}  // namespace
}  // namespace combat
