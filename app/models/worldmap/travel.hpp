#pragma once
// The rules of travel and story on the world map: which transfer points the
// transfer list holds (every point of a reached map with an exploration
// table, and the first unreached map with one as an undiscovered cell),
// whether the map-1 portal first asks to finish map 1's exploration, and
// who joins at a story building (the kind in the low 8 bits of a drop
// type, the level above the root type).

#include <optional>
#include <vector>

#include "core/value.hpp"

namespace app {
class MyApp;
}

namespace worldmap {

struct TransferCell {
  core::Value transfer;             // the transfer record
  std::vector<core::Value> occAry;  // the held exploration rows of its map
  int total = 0;                    // the rows of its map
  bool isFind = false;              // false for the one undiscovered map
};
std::vector<TransferCell> transferCells(app::MyApp& app);

// The portal of map 1, which asks before it takes the player away while
// map 1's exploration is incomplete.
inline constexpr double kMapOnePortal = 1040000;
// Whether going through this portal asks first; without an exploration
// table for map 1 it never does.
bool portalAsksFirst(app::MyApp& app, double portalId);

// A joiner of a story building's drop entry.
struct Joiner {
  double tmplId = 0;
  double level = 1;
  double amount = 0;
};
// The kind of a drop type (its low 8 bits) and the joiner's level (the
// bits above the root type, at least 1).
int joinKind(double type);
double joinLevel(double type);
struct Joiners {
  std::optional<Joiner> hero;    // the last hero entry
  std::vector<Joiner> soldiers;  // soldier and team soldier entries, in order
};
Joiners joinersOf(const core::Value& dropList);

}  // namespace worldmap
