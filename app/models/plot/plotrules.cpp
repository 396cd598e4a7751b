/*
 * Turns the walked scene names and the plot queue into an ordered list of plots to try, and
 * refuses a record that has nothing to say. The hint lookup hands back a pointer into the caller's
 * vector, so the screen must outlive its use. No state is kept here.
 */
#include "app/models/plot/plotrules.hpp"

#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"

namespace plot {

// The first hint of a type wins when the server sent several.
const TempHint* hintOfType(const std::vector<TempHint>& hints, double type) {
  for (const TempHint& h : hints)
    if (h.type == type) return &h;
  return nullptr;
}

std::vector<PlotCandidate> plotCandidates(const PlotQueue& queue, const PlotScreen& screen) {
  std::vector<PlotCandidate> out;
  const TempHint* raid = hintOfType(screen.hints, kHintRaid);
  for (const std::string& name : screen.children) {
    if (name == kCityScene || name == kWorldMapScene) {
      // A queued id beats the raid hint: with cityPlotId 0 and a raid hint of param 12, the city
      // gives plot 12.
      const double own = name == kCityScene ? queue.cityPlotId : queue.mapPlotId;
      if (own > 0)
        out.push_back({own});
      else if (raid)
        out.push_back({raid->param});
    } else if (name == kWarMapScene) {
      const TempHint* holy = hintOfType(screen.hints, kHintHolyCity);
      if (queue.worldPlotId > 0)
        out.push_back({queue.worldPlotId});
      else if (screen.holyCity && screen.playerLevel >= kHolyCityLevel && holy)
        out.push_back({screen.miniMap ? holy->value : holy->param});
      else if (raid)
        out.push_back({raid->value, true});
    } else if (name == kCombatScene) {
      // An unread combatStatus is an empty optional, which compares unequal to kCombatDeploy, so
      // the queued plot waits.
      if (queue.combatPlotId > 0 && screen.combatStatus == kCombatDeploy) out.push_back({queue.combatPlotId});
    }
  }
  return out;
}

void checkPlotRecord(double id, const core::Value& record) {
  const std::string which = core::formatNumber(id);
  const core::Value speakers = record.isTable() ? record.asTable().get("plot") : core::Value();
  if (!speakers.isTable() || speakers.asTable().length() == 0) core::raise("plot " + which + " has no speaker");
  const std::size_t n = speakers.asTable().length();
  for (std::size_t i = 1; i <= n; ++i) {
    const core::Value speaker = speakers.asTable().get(static_cast<double>(i));
    if (!speaker.isTable() || speaker.asTable().length() == 0)
      core::raise("plot " + which + " speaker " + std::to_string(i) + " has no line");
  }
}

}  // namespace plot
