#pragma once
// AutoViewUtil: three more binding initialisers, for rows that a view fills
// from records and for a popup's close button. It has no operations of its
// own; loading it (the component registry's "autoViewUtil", right after
// viewUtil) registers the tags:
//   "dropListH"     puts autoUpdate (list of drop records) on the node: a
//                   centred row of reward cells ("ui/base/base_drop"), 98
//                   wide with gaps of 20, cell i of n at x (i - (n + 1) / 2)
//                   x 118;
//   "costListH"     puts autoUpdate (list of cost records) on the node: a row
//                   of costs, red where the player cannot pay, centred in the
//                   node's width;
//   "btCloseSecond" a click on the button closes, as a popup, the binding
//                   target the button was reached with.
// The rows keep their cells in autoData and reuse them at every fill; cells
// beyond the current list are hidden, never removed. The drop and cost
// managers are fetched at the first fill.
//
//   Node* row = ViewUtil::BoundNode(*view, "ndReward");   // "#ndReward@dropListH"
//   ViewUtil::BoundField(*row, "autoUpdate").asCallable().invoke(records);

#include <string>

#include "core/value.hpp"
#include "engine/node.hpp"

namespace app::AutoViewUtil {

inline constexpr const char* kDropCellLayout = "ui/base/base_drop";
inline constexpr float kDropCellWidth = 98;
inline constexpr float kDropCellGap = 20;

// The initialisers, as registered.
core::Value DropListH(engine::Node& target, engine::Node& node, const std::string& tag);
core::Value CostListH(engine::Node& target, engine::Node& node, const std::string& tag);
core::Value BtCloseSecond(engine::Node& target, engine::Node& node, const std::string& tag);

// The x of cell i (from 1) in a reward row of n cells.
float DropCellX(int i, int n);

// Registers the three tags.
void RegisterInits();
// Start-up: provides "component"/"autoViewUtil", whose loading registers them.
void registerAutoViewUtil();

}  // namespace app::AutoViewUtil
