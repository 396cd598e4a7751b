#pragma once
// The reward fly-in of one drop entry, for models and views alike: the
// icons of a currency, player experience, an item or team hero experience
// spring out of origin and fly to the HUD (AnimationUtil); other drop kinds
// show nothing.

#include <optional>

#include "core/value.hpp"
#include "engine/node.hpp"

namespace app {

struct DropFlight {
  double droptype = 0, dropparam = 0, dropamount = 0;
};

namespace AnimationUtil {

// The root kinds that fly (bits 0 to 15 of a drop type, as the drop
// models number them).
inline constexpr int kDropCurrency = 1;
inline constexpr int kDropItem = 4;
inline constexpr int kDropPlayerXP = 13;
inline constexpr int kDropTeamHeroXP = 20;

// origin: the node the icons start from (its centre), or a whole scene
// (the screen centre); nothing flies without one. creditFlag reaches the
// currency pieces only.
void AnimaDrop(const DropFlight& entry, engine::Node* origin, std::optional<core::Value> creditFlag = std::nullopt);

}  // namespace AnimationUtil
}  // namespace app
