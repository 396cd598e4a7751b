#pragma once
// The move-target kinds every field starts with: nearest enemy and long
// range enemy. A soldier whose moveTarget names no kind searches with the
// nearest enemy.

#include "app/models/combat/field/movetargets.hpp"

namespace combat {

MoveTargetTable builtInMoveTargets();

}  // namespace combat
