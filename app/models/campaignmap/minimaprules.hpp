#pragma once
// The minimap's rules: the order in which a city's attackers take turns on
// its attack sign, and where the war map's camera may stand.

#include <vector>

namespace campaignmap {

// The attacking countries of an attack mask (bit i: country i + 1; only the
// low 16 bits count), ascending, and the positions scanned to find them.
// The sign's index starts at `scanned` and each switch moves it to
// (index mod n) + 1, so the first shown is entry (scanned mod n) + 1.
struct AttackCycle {
  std::vector<int> countries;
  int scanned = 0;
};
AttackCycle attackCycle(double mask);
// The next index of the cycle (from 1); 0 for no attacker.
int nextAttacker(const AttackCycle& cycle, int index);

// A camera centre clamped so that a view of viewW x viewH map units stays
// on a map of mapW x mapH: raised to the lower bound first, then lowered to
// the upper, so on a map narrower than the view the upper bound decides.
struct MapPoint {
  double x = 0, y = 0;
};
MapPoint clampCamera(MapPoint p, double viewW, double viewH, double mapW, double mapH);

}  // namespace campaignmap
