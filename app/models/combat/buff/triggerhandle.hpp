#pragma once
// The timings at which units test their triggers, the conditions a trigger
// can require, and one test per condition kind.

#include <optional>

#include "core/value.hpp"

namespace combat {

class BuffOwner;
class BuffTrigger;

namespace TriggerHandle {

enum TRIG_TIMING : int {
  UPDATE = 1,
  IMMEDIATE = 2,
  COMBAT_START = 3,
  COMBAT_END = 4,
  BEFORE_HIT = 5,
  AFTER_HIT = 6,
  AFTER_ACCURACY = 7,
  AFTER_DAMAGE = 8,
  AFTER_CRITICAL = 9,
  BEFORE_HIT_DEF = 10,
  AFTER_HIT_DEF = 11,
  AFTER_ACCURACY_DEF = 12,
  AFTER_DAMAGE_DEF = 13,
  AFTER_CRITICAL_DEF = 14,
  DEAD = 15,
  STREAK = 16,
  BEFORE_SKILL_USE = 17,
  DODGE = 18,
  BEFORE_ACCURACY = 19,
  BEFORE_ACCURACY_DEF = 20,
  UNIT_DYING = 21,
  DYING = 22,
  PURSUIT = 23,
  COMBAT_ACTION = 24,
};

enum TRIG_DEFINES : int {
  DEFAULT = 0,
  OWNER_BUFF = 1,
  OWNER_SKILL = 2,
  ENEMY_SKILL = 3,
  ENEMY_BUFF = 4,
  HERO_FUNC = 5,
  ENERMAY_HERO_HASMAGIC = 6,
  TEAM_HAS_SOLDIER = 7,
};

// Skill kinds of a condition's "skilltype".
enum SKILL_TYPE : int { NORMAL = 1, SKILL = 2, MAGIC = 3, COUNTER = 4 };

using ConditionFn = bool (*)(BuffTrigger& trigger, int timing);

// The test of a condition kind; nothing for a kind without one.
ConditionFn Find(const std::optional<double>& type);

// Effects and triggers of unit whose record group is in groups.
int GetOwnerBuffAmount(const BuffOwner& unit, const core::Value& groups);
bool IsUsingSkill(const BuffOwner* unit, const core::Value& skillType, const core::Value& subType);

}  // namespace TriggerHandle

}  // namespace combat
