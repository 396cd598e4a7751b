// The built-in move-target kinds of the field's table.
#include "app/models/combat/field/movetargetkinds.hpp"

#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/skill/movetargetselect.hpp"

namespace combat {
namespace {

// Adapts a search over buff owners to the table's signature. The dynamic_cast turns a result that
// is null or no soldier stack into null, which the table defines as no target.
MoveTargetFn asStackSearch(BuffOwner* (*search)(BuffOwner&)) {
  return [search](CombatSoldier& seeker) { return dynamic_cast<CombatSoldier*>(search(seeker)); };
}

}  // namespace

MoveTargetTable builtInMoveTargets() {
  MoveTargetTable table;
  table[MOVE_TARGET_NEAREST_ENEMY] = asStackSearch(MoveTargetSelect::NearestEnemy);
  table[MOVE_TARGET_LONGRANGE_ENEMY] = asStackSearch(MoveTargetSelect::LongRangeEnemy);
  return table;
}

}  // namespace combat
