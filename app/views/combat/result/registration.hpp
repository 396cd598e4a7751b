#pragma once

namespace combatresult {

// The result screen and its cells, the comparison, the advice and the
// monster sweep.
void registerCombatResultViews();

}  // namespace combatresult
