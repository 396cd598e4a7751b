#pragma once
// Which units a skill's hit or use step concerns, by the template's target
// kind: a list in hit order and a main target. Stacks are visited in team
// order; random kinds draw once per pick from the battle's generator, so
// every selection counts for the battle's determinism.

#include <optional>

#include "app/models/combat/skill/skillkinds.hpp"

namespace combat {

class CombatSkill;

namespace TargetSelect {

enum TARGET_TYPE : int {
  SELF = 0,
  NEAREST_ENEMY = 1,
  ADJACENT_ENEMY = 2,
  RANDOM_ENEMY = 3,
  RANDOM_FRIEND = 4,
  LONGRANGE_ENEMY = 5,
  FARTHEST_ENEMY = 6,
  DEADMAX_FRIEND = 7,
  RANDOM_SELFANDFRIENDS = 8,
  SUMMON_ENEMY = 9,
};

// Each gives nothing when a soldier owner is off the grid (it goes DEAD)
// or not alive (it goes DYING), and an empty list to an owner type the
// kind does not serve.
std::optional<TargetPick> Self(CombatSkill& skill);
std::optional<TargetPick> NearestEnemy(CombatSkill& skill);
std::optional<TargetPick> AdjacentEnemy(CombatSkill& skill);
std::optional<TargetPick> RandomEnemy(CombatSkill& skill);
std::optional<TargetPick> RandomFriend(CombatSkill& skill);
std::optional<TargetPick> LongRangeEnemy(CombatSkill& skill);
std::optional<TargetPick> FarthestEnemy(CombatSkill& skill);
std::optional<TargetPick> DeadMaxFriend(CombatSkill& skill);
std::optional<TargetPick> RandomSelfandFriends(CombatSkill& skill);
std::optional<TargetPick> SummonEnemy(CombatSkill& skill);

// The reach of a soldier owner's skill: its range plus SKILL_RANGE, or
// plus 15 for the skill its plague condition names.
double Reach(const CombatSkill& skill);

// Puts the ten kinds into tables.targets.
void RegisterTargetKinds(SkillKindTables& tables);

}  // namespace TargetSelect
}  // namespace combat
