#pragma once
// The reward fly-in of one drop entry, for models and views alike: the
// icons of a currency, player experience, an item or team hero experience
// spring out of origin and fly to the HUD (app::AnimationUtil); other drop
// kinds show nothing.

#include <optional>

#include "core/value.hpp"
#include "engine/node.hpp"

namespace drop {

struct DropFlight {
  double droptype = 0, dropparam = 0, dropamount = 0;
};

// origin: the node the icons start from (its centre), or a whole scene
// (the screen centre); nothing flies without one. creditFlag reaches the
// currency pieces only.
void AnimaDrop(const DropFlight& entry, engine::Node* origin, std::optional<core::Value> creditFlag = std::nullopt);

}  // namespace drop
