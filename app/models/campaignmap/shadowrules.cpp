/*
 * Decides whether a phantom may be placed, which position it takes and what strength it shows.
 * placeRefusal stops at the first failing test, so reordering its tests changes the text shown;
 * placeButtonNormal asks it too, so button and refusal agree.
 */
#include "app/models/campaignmap/shadowrules.hpp"

#include <cmath>

namespace campaignmap::shadow {

std::optional<Refusal> placeRefusal(const Place& p) {
  if (!p.standsInCity) return Refusal{"部队需在本城才可施放幻影"};
  if (!p.ownCountry) return Refusal{"该城不属于你的国家"};
  if (p.total >= p.shadowAmount) return Refusal{"你可以施放的幻影数量已满"};
  if (p.heroTotal >= p.heroShadowAmount) return Refusal{"1支部队在最多释放{1}个幻影！", true};
  if (p.heroInCity) return Refusal{"1支部队在1个封地只能释放1个幻影"};
  if (p.inCity >= p.cityLimit) return Refusal{"你在该城无法再施放更多幻影了"};
  if (p.attacked) return Refusal{"本城正在战斗中，无法施放幻影"};
  return std::nullopt;
}

bool placeButtonNormal(const Place& p) { return !placeRefusal(p); }

double placePosition(double teamPos, const std::set<double>& taken) {
  return taken.count(teamPos) ? teamPos + 3 : teamPos;
}

std::optional<double> strengthPercent(double total, double alive) {
  if (!(total > 0) || alive >= total) return std::nullopt;
  // Rounds down, so 1 alive of 300 shows 0.
  return std::floor(100 * alive / total);
}

}  // namespace campaignmap::shadow
