#pragma once
// Paging through a list of records with a left and a right button (the
// view's bound "btSwapLeft" and "btSwapRight") and a sliding change: the
// old content slides out and fades, the new one slides in from the other
// side. The view keeps "curDataIdx" (from 1) and "dataAry" as fields.

#include <functional>
#include <vector>

#include "core/value.hpp"
#include "engine/node.hpp"

namespace app::ViewUtil {

constexpr float kSwapDistance = 434;
constexpr float kSwapTime = 0.133f;

using SwapUpdateFn = std::function<void(const core::Value& record, int idx)>;

// Shows the record at first at once. With fewer than two records both
// buttons are hidden; without noWrap the buttons wrap around the ends.
void SetSwapDataAction(engine::Node& view, std::vector<core::Value> dataAry, int first, SwapUpdateFn update,
                       bool noWrap = false, engine::Node* moving = nullptr);

// The view's current position (0 before SetSwapDataAction).
int SwapDataIdx(engine::Node& view);

// Makes the component registry's "viewUtil" carry SetSwapDataAction(view,
// dataAry, first, update, noWrap, moving).
void registerSwapDataAction();

}  // namespace app::ViewUtil
