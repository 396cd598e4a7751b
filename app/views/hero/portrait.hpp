#pragma once
// A hero's portrait on a node: the animated head skeleton looping "idle"
// when the hero has one, else the still head image loaded at once.
// Nothing clears both. RemoveThenCall ends the full-screen hero views.

#include <optional>
#include <string>

#include "core/value.hpp"
#include "engine/node.hpp"

namespace heroview {

void SetHeroPortrait(engine::Node& node, const std::optional<std::string>& icon);

// Removes the node from its parent, then calls the callback once (taken
// out of its slot first, so a second close calls nothing).
void RemoveThenCall(engine::Node& node, core::Value& callback);

}  // namespace heroview
