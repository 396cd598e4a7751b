/*
 * Sorts a city's battle teams into an attack and a defence queue in one pass, growing each queue
 * to the furthest place met and leaving nil in the gaps.
 */
#include "app/models/citybattle/watch.hpp"

#include <limits>

#include "app/controls/common/recordfields.hpp"
#include "core/whole.hpp"

namespace citybattle {

WatchQueues watchQueues(const std::vector<core::Value>& teams) {
  WatchQueues out;
  std::vector<double> ids[2];
  for (const core::Value& team : teams) {
    const std::optional<int> place = core::wholeIn<int>(app::recordField(team, "battlePos"), {1, kWatchPlaces});
    if (!place) continue;
    const bool defence = app::numberField(team, "isDefence") == 1;
    std::vector<core::Value>& queue = defence ? out.defence : out.attack;
    std::vector<double>& held = ids[defence ? 1 : 0];
    const auto at = static_cast<std::size_t>(*place - 1);
    if (queue.size() <= at) {
      queue.resize(at + 1);
      // Infinity marks a place without an id yet, so a real id is lower.
      held.resize(at + 1, std::numeric_limits<double>::infinity());
    }
    const double id = app::numberField(team, "dataId", std::numeric_limits<double>::infinity());
    // The nil test lets a team without a readable id take a free place; on a taken one an equal id
    // does not displace the first.
    if (!queue[at].isNil() && !(id < held[at])) continue;
    queue[at] = team;
    held[at] = id;
  }
  return out;
}

}  // namespace citybattle
