#pragma once
// The table of move-target choices by kind (a soldier template's
// moveTarget). A field copies the process-wide table when it is made, so a
// battle never sees a registration made while it runs; kinds register
// their choice at start-up, tests on the field itself.

#include <functional>
#include <map>

namespace combat {

class CombatSoldier;

enum MOVE_TARGET_TYPE { MOVE_TARGET_NEAREST_ENEMY = 1, MOVE_TARGET_LONGRANGE_ENEMY = 2 };

// The enemy stack to walk towards, or null.
using MoveTargetFn = std::function<CombatSoldier*(CombatSoldier&)>;
using MoveTargetTable = std::map<int, MoveTargetFn>;

// Start-up registration (main thread, before any battle).
void registerMoveTarget(int kind, MoveTargetFn fn);
const MoveTargetTable& defaultMoveTargets();

}  // namespace combat
