#pragma once
// The field's own values beside the battle enums: unit statuses (the
// shared ones plus the move status, which the enums lack), results and win
// rules. Ours, to agree with the server.

#include "app/models/combat/buff/triggerhandle.hpp"
#include "app/models/combat/combatenum.hpp"

namespace combat {

inline constexpr double COMBAT_CALC_UNIT = CombatEnum::COMBAT_CALC_UNIT;

enum UNIT_STATUS_VALUES : int {
  UNIT_STATUS_NONE = -1,
  UNIT_STATUS_WAIT = static_cast<int>(CombatEnum::UNIT_STATUS::WAIT),
  UNIT_STATUS_USESKILL = static_cast<int>(CombatEnum::UNIT_STATUS::USESKILL),
  UNIT_STATUS_USEENTERSKILL = static_cast<int>(CombatEnum::UNIT_STATUS::USEENTERSKILL),
  UNIT_STATUS_DYING = static_cast<int>(CombatEnum::UNIT_STATUS::DYING),
  UNIT_STATUS_DEAD = static_cast<int>(CombatEnum::UNIT_STATUS::DEAD),
  UNIT_STATUS_MOVE = 6,
};

enum RESULT_VALUES : int { RESULT_WIN = 1, RESULT_LOSE = 2, RESULT_GIVEUP = 3 };
// Any rule other than best of three plays elimination.
enum RULES_VALUES : int { RULES_BO3 = 1, RULES_ELIMINATION = 2 };

}  // namespace combat
