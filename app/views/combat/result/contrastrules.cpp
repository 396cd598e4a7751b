/*
 * Pure arithmetic for comparing two teams: scores become shares of the larger one, and shares
 * become whole points.
 */
#include "app/views/combat/result/contrastrules.hpp"

#include <algorithm>
#include <cmath>

namespace combatresult {

Shares CompareShares(double own, double enemy) {
  if (own > enemy) return {1, enemy / own};
  if (own < enemy) return {own / enemy, 1};
  // Two zero scores give empty bars, while any other tie gives two full ones.
  if (own == 0) return {0, 0};
  return {1, 1};
}

int ShareValue(double share) { return static_cast<int>(std::floor(share * 100)); }

Lead CompareLead(int own, int enemy) {
  if (own > enemy) return Lead::Own;
  if (own < enemy) return Lead::Enemy;
  return Lead::Level;
}

std::optional<int> HeadOf(bool ownSide, int teamIndex) {
  if (teamIndex < 1 || teamIndex > 3) return std::nullopt;
  // Own teams 1, 2, 3 use heads 3, 2, 1 and enemy teams use heads 4, 5, 6, so both first teams
  // meet in the middle.
  return ownSide ? 4 - teamIndex : 3 + teamIndex;
}

double BarProgress(double progress, double dt) { return std::min(1.0, progress + dt / kBarSeconds); }

}  // namespace combatresult
