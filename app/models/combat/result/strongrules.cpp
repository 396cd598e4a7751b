/*
 * Filters and orders advice entries by comparing the player's values with the enemy's, and picks a
 * defeat text from two totals.
 */
#include "app/models/combat/result/strongrules.hpp"

#include <algorithm>

namespace combatresult {

std::vector<ShownAdvice> AdviceList(const std::vector<AdviceEntry>& entries, int type, double playerLevel,
                                    const ItemValues& own, const ItemValues& enemy) {
  std::vector<ShownAdvice> out;
  for (const AdviceEntry& e : entries) {
    const bool listed = (type == 1 && e.isSoldier) || (type == 2 && e.isHero);
    if (!listed || e.hidden || e.level > playerLevel) continue;
    bool behind = false;
    // The range test guards the array index; a value missing on either side leaves the entry
    // unrecommended.
    if (e.valueType && *e.valueType >= 1 && *e.valueType <= 6) {
      const auto& a = own[static_cast<std::size_t>(*e.valueType)];
      const auto& b = enemy[static_cast<std::size_t>(*e.valueType)];
      behind = a && b && *a < *b;
    }
    out.push_back({e.index, behind});
  }
  std::stable_sort(out.begin(), out.end(), [](const ShownAdvice& a, const ShownAdvice& b) {
    if (a.recommended != b.recommended) return a.recommended;
    return a.index < b.index;
  });
  return out;
}

// Own 80 against 100 gives exactly 0.8 and text 1; own 79 gives text 2.
int AfterDefeatText(double ownTotal, double enemyTotal) {
  if (enemyTotal <= 0) return ownTotal > 0 ? 1 : 2;
  return ownTotal / enemyTotal >= 0.8 ? 1 : 2;
}

}  // namespace combatresult
