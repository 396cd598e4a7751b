#pragma once
// The hero and tavern tunables: skill refund share, tavern prices and the
// recruit coupon.

namespace hero::LogicGlobalDef {

// Per mille of a given-up skill's spent costs that comes back.
inline constexpr double HeroSaleSkill = 500;

inline constexpr double TavernNormalPay = 100;
inline constexpr double TavernVIPPay = 50;
inline constexpr double TavernVVIPPay = 200;
inline constexpr double TavernVVIPCrazyPay = 1800;
// Item template id of the recruit coupon.
inline constexpr double TavernVIPCoupon = 3001;

}  // namespace hero::LogicGlobalDef
