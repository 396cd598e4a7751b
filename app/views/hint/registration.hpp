#pragma once
// The tooltip views of items, currencies, action points, heroes, skills
// and soldiers ("hint.hintcost", "hint.hintsoldier", ...), registered in
// one call.

namespace hint {

void registerHintViews();

}  // namespace hint
