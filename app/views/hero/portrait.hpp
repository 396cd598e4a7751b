#pragma once
// RemoveThenCall ends the full-screen hero views.

#include <optional>
#include <string>

#include "core/value.hpp"
#include "engine/node.hpp"

namespace heroview {

// Removes the node from its parent, then calls the callback once (taken
// out of its slot first, so a second close calls nothing).
void RemoveThenCall(engine::Node& node, core::Value& callback);

}  // namespace heroview
