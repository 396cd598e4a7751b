#pragma once
// The hero and tavern tunables: skill refund share, tavern prices, the
// recruit coupon and the talent reroll price.

#include <optional>

#include "core/whole.hpp"

namespace hero::LogicGlobalDef {

// Per mille of a given-up skill's spent costs that comes back.
inline constexpr double HeroSaleSkill = 500;

inline constexpr double TavernNormalPay = 100;
inline constexpr double TavernVIPPay = 50;
inline constexpr double TavernVVIPPay = 200;
inline constexpr double TavernVVIPCrazyPay = 1800;
// Item template id of the recruit coupon.
inline constexpr double TavernVIPCoupon = 3001;

// Seconds one hero training lasts.
inline constexpr double HeroTrainTime = 28800;

// Premium currency one talent reroll costs, by hero quality; a quality
// without a price cannot reroll.
inline std::optional<double> HeroTalendRandCost(double quality) {
  constexpr double kByQuality[] = {0, 10, 20, 50, 100, 200, 400};
  const std::optional<int> q = core::wholeIn<int>(quality, {1, 6});
  if (!q) return std::nullopt;
  return kByQuality[*q];
}

}  // namespace hero::LogicGlobalDef
