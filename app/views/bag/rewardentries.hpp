#pragma once
// The reward entries the list popups share: each reward record, in any of
// its three forms ({type, param, amount}, {droptype, dropparam, dropamount},
// {type, param, value}), is copied into the entry's "drop" and drawn from
// that copy; at most 24 entries, placed in one row or in rows of six. The
// fly-in of closing popups reads the copies.

#include <cstddef>
#include <functional>
#include <vector>

#include "app/models/drop/droplist.hpp"
#include "core/callable.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "engine/node.hpp"
#include "packages/mvc/viewbase.hpp"

namespace bag {

inline constexpr std::size_t kMaxEntries = 24;
inline constexpr const char* kEntryLayout = "ui/bag/bag_get_node";

// Where n entries go at spacing s, and the container's scale (none:
// unchanged).
struct Placement {
  std::vector<engine::Vec2> positions;
  std::optional<float> scale;
};
Placement placeEntries(std::size_t n, float spacing);

// The record as {droptype, dropparam, dropamount}, first present field
// winning; a record that is no table or record gives zeros.
core::Value normaliseDrop(const core::Value& record);
drop::Drop dropOf(const core::Value& normalised);

struct EntryOptions {
  bool quality = true;            // imgBg takes the quality colour
  bool skipAmount = false;        // amounts always written (the floating popup)
  core::Ref<core::Callable> tap;  // called with lyBg on its tap
  const char* layout = kEntryLayout;
  // The entry's stars; the equipment star row on lyStar when empty.
  std::function<void(engine::Node& entry, const drop::Drop& drop)> stars;
};

// Builds and places the entries of rewards (a list or a keyed table, in
// the order it yields) under container, spacing from the layout's markers.
std::vector<core::Ref<app::ViewBase>> buildEntries(engine::Node& container, float spacing, const core::Value& rewards,
                                                   const EntryOptions& options);

// The spacing x(marker) - x(container) of a layout's two nodes (0 when
// either is missing).
float markerSpacing(engine::Node* container, engine::Node* marker);

// The star row of an equipment template on target's lyStar, star 1..3 and
// starGray 1..3: lit up to star, grey up to maxstar, none beyond; the row
// hidden when maxstar is not above 0 (or there is no template).
void showStars(engine::Node& target, const core::Value& tmpl);

// The node a creation argument holds (null for anything else).
engine::Node* nodeArg(const core::Value& v);
// The layout's lbTitle shows title when one is given.
void setTitle(app::ViewBase& view, const core::Value& title);
// The touch panel over the whole screen, centred on the popup.
void coverScreen(engine::Node* touch);

// The flight of one entry's reward to the HUD as the popup closes; tests
// put a recorder in (none: the reward flights by type).
using RewardFlight = std::function<void(const core::Value& drop, engine::Node& from)>;
void setRewardFlight(RewardFlight flight);
void flyRewards(const std::vector<core::Ref<app::ViewBase>>& entries);

}  // namespace bag
