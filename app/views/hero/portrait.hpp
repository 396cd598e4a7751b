#pragma once
// A hero's portrait on a node: the animated head skeleton looping "idle"
// when the hero has one, else the still head image loaded at once.
// Nothing clears both.

#include <optional>
#include <string>

#include "engine/node.hpp"

namespace heroview {

void SetHeroPortrait(engine::Node& node, const std::optional<std::string>& icon);

}  // namespace heroview
