#pragma once
// The handlers of the effect kinds that answer hits (27, 28, 43), strike
// by soldier count (44, 45), summon and revive (30, 36), move stacks (32,
// 35), move buff lives and set reference flags (31, 33, 34), and the spare
// handlers that no kind selects.

#include "app/models/combat/buff/buffhandle.hpp"

namespace combat {

// Fills the slots of kinds 27, 28, 30 to 36, 43, 44 and 45.
void RegisterOtherKinds(BuffHandleTable& table);

// The number a DefenceShield line writes for the SHIELD condition: the
// server's, kept whatever order the conditions are declared in.
inline constexpr double kShieldConditionNumber = 14;

namespace BuffHandle {
// Handlers no kind selects; no dispatch entry names them.
bool KnockBack(BuffEffect& effect, TRIG_TYPE kind);
bool Shield(BuffEffect& effect, TRIG_TYPE kind);
// These rely on services the battle does not offer: they fail and change
// nothing.
bool Aura(BuffEffect& effect, TRIG_TYPE kind);
bool ModifyAttrByHP(BuffEffect& effect, TRIG_TYPE kind);
bool Break(BuffEffect& effect, TRIG_TYPE kind);
bool DamageByHP(BuffEffect& effect, TRIG_TYPE kind);
bool Trap(BuffEffect& effect, TRIG_TYPE kind);
}  // namespace BuffHandle

}  // namespace combat
