/*
 * Keeps one table for the whole process, filled with the built-in kinds on first use.
 */
#include "app/models/combat/field/movetargets.hpp"

#include <utility>

#include "app/models/combat/field/movetargetkinds.hpp"

namespace combat {
namespace {

MoveTargetTable& table() {
  static MoveTargetTable t = builtInMoveTargets();
  return t;
}

}  // namespace

// Registering a kind that is already present replaces its choice.
void registerMoveTarget(int kind, MoveTargetFn fn) { table()[kind] = std::move(fn); }
const MoveTargetTable& defaultMoveTargets() { return table(); }

}  // namespace combat
