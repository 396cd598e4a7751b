#pragma once
// Drag a large node with one finger and zoom it with two, the screen always
// covered. Touches come through one listener at fixed priority 1 (after the
// widgets, which may swallow them first) that claims every touch without
// swallowing it; moves only compute the pending position and zoom, which a
// per-frame entry applies at most once a frame.

#include <functional>
#include <optional>

#include "engine/geometry.hpp"
#include "engine/node.hpp"

namespace app::ViewUtil {

constexpr int kScaledViewPriority = 1;

// maxScale defaults to 1, minScale to the zoom at which the content just
// covers the screen; both are put on the node as "maxScale" and
// "minScale". update: called with the number of touches down. The node is
// marked as panned by dragging (engine/node_marks.hpp).
void SetScaledView(engine::Node* node, engine::Size contentSize, std::optional<float> maxScale = std::nullopt,
                   std::optional<float> minScale = std::nullopt, std::function<void(int touches)> update = nullptr);

// Makes the component registry's "viewUtil" carry SetScaledView(node,
// contentSize {width, height}, maxScale, minScale, update).
void registerScaledView();

}  // namespace app::ViewUtil
