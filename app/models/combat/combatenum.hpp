#pragma once
// The battle's enums. BUFF_OWNER bits, COMBAT_CALC_UNIT, the attribute
// names, the special parameter names and the reference flags are what the
// table files write, so they must not change; every other value is ours and
// only has to stay the same on client and server builds of one version.

#include <string>
#include <string_view>

namespace combat::CombatEnum {

// One bit per kind of unit; effect records test masks of them.
enum BUFF_OWNER : int {
  SOLDIER = 1,
  HERO = 2,
  GRID = 4,  // a map cell: tested against, never made
  WEAPON = 8,
};

// Per ten thousand: chances, rates, corrections, percentage changes.
inline constexpr int COMBAT_CALC_UNIT = 10000;

// Bit 0 of a damage correction's dmgtype.
enum class DAMAGE_TYPE : int { PHYSIC = 0, MAGIC = 1 };

// A damage correction's role: 1 counts when dealing, 2 when receiving.
enum class ROLE : int { ATK = 1, DEF = 2 };

// Attribute keys, as records write them under attrtype.
namespace ATTR_TYPE {
inline constexpr std::string_view HP = "hp";
inline constexpr std::string_view ATK = "attack";
inline constexpr std::string_view DEF = "defence";
inline constexpr std::string_view MAG = "magic";
inline constexpr std::string_view HEAL_AMP = "healamplify";
inline constexpr std::string_view ACCURACY = "accuracy";
inline constexpr std::string_view DRAIN = "drain";
inline constexpr std::string_view DODGE = "dodge";
inline constexpr std::string_view SPEED = "speed";
inline constexpr std::string_view DMG_MIN = "dmgMin";
inline constexpr std::string_view DMG_MAX = "dmgMax";
// The attacker's damage multiplier of the hit in progress.
inline constexpr std::string_view DMGTIMES = "dmgtimes";
// Resistances to counter-attacks and criticals, and the share of a hit
// taken that a stack regains.
inline constexpr std::string_view COUNTER_RISIST = "counterrisist";
inline constexpr std::string_view CRITICAL_RISIST = "criticalrisist";
inline constexpr std::string_view REGEN = "regen";
}  // namespace ATTR_TYPE

// Special parameter names, as records write them under name.
namespace SP_PARAMS {
inline constexpr std::string_view SKILL_PROB = "SKILL_PROB";
inline constexpr std::string_view BASE_SKILL_CRITICALPROB = "BASE_SKILL_CRITICALPROB";
inline constexpr std::string_view SKILL_CRITICALPROB = "SKILL_CRITICALPROB";
inline constexpr std::string_view SKILL_RANGE = "SKILL_RANGE";
inline constexpr std::string_view SKILL_COLDTIME = "SKILL_COLDTIME";
inline constexpr std::string_view BASE_SKILL_COLDTIME = "BASE_SKILL_COLDTIME";
// Prefixes: a school number or a buff group number follows in decimal.
inline constexpr std::string_view SKILL_PROB_SCHOOL_PREFIX = "SKILL_PROB_SCHOOL";
inline constexpr std::string_view BUFF_GROUP_TIME = "BUFF_GROUP_TIME";

// "SKILL_PROB_SCHOOL" followed by the school number.
inline std::string SKILL_PROB_SCHOOL(int school) {
  return std::string(SKILL_PROB_SCHOOL_PREFIX) + std::to_string(school);
}
// "BUFF_GROUP_TIME" followed by the group number.
inline std::string BuffGroupTime(int group) { return std::string(BUFF_GROUP_TIME) + std::to_string(group); }
}  // namespace SP_PARAMS

// Reference flags, each its own name as text.
namespace SP_PARAMS_REF {
inline constexpr std::string_view NO_SKILL = "NO_SKILL";
inline constexpr std::string_view NO_PURSUIT = "NO_PURSUIT";
inline constexpr std::string_view NO_BASE_SKILL = "NO_BASE_SKILL";
inline constexpr std::string_view NO_HEAL = "NO_HEAL";
}  // namespace SP_PARAMS_REF

// Keys of a unit's special conditions. New members go at the end.
enum class SP_CONDITION : int {
  SP_PARAMS = 1,
  SP_PARAMS_REF,
  BUFF_IMMUNE,
  STREAK,
  CRITICAL,
  SHACKLES,
  PURSUIT,
  PLAGUE_DIFFUSE,
  MARKED,
  CONFUSED,
  DECAY,
  REFUSE_ACTION,
  DISABLE,
  SHIELD,
  DAZE,
  STOP,
  COUNTER,
  MAX_DMG,
  MIN_DMG,
  // Damage corrections by role and record id.
  DMG_ADD,
  DMG_MUL,
  DOT_ADD,
  HEAL_ADD,
};

enum class UNIT_STATUS : int { WAIT = 1, USESKILL, USEENTERSKILL, DYING, DEAD };

// fieldefftype >> 4 and (fieldefftype & 15) >> 2.
enum class FIELD_EFF_TIMING : int { USE = 0, HIT = 1 };
enum class FIELD_EFF_TARGET : int { SINGLE = 0, EACH = 1 };

enum class SHIELD_TYPE : int { BREAK = 1 };

enum class TEAM_TYPE : int { ATTACK = 1, DEFEND = 2 };

}  // namespace combat::CombatEnum
