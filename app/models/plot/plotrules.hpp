#pragma once
// Which queued story plot the screen calls for: the running scene's
// children from the top down, each scene root asking its own slot of the
// "plot" record or a temporary hint of the server. Pure: the manager
// gathers the screen and opens the first candidate that has a record.

#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"

namespace plot {

inline constexpr const char* kCityScene = "city.uicity";
inline constexpr const char* kWorldMapScene = "worldmap.mapscene";
inline constexpr const char* kWarMapScene = "campaignmap.mapscene";
inline constexpr const char* kCombatScene = "combat.combatscene";
inline constexpr const char* kWarMiniMap = "war.uiwarminimap";
// The battle scene's state while teams are placed.
inline constexpr double kCombatDeploy = 1;
// The holy-city plot waits for this lord level.
inline constexpr double kHolyCityLevel = 6;
// Kinds of "lsTempData" hints the plots read.
inline constexpr double kHintHolyCity = 3;
inline constexpr double kHintRaid = 4;

struct TempHint {
  double dataId = 0;
  double type = 0;
  double param = 0;
  double value = 0;
};

// The "plot" record: 0 or less is no plot.
struct PlotQueue {
  double cityPlotId = 0;
  double mapPlotId = 0;
  double worldPlotId = 0;
  double combatPlotId = 0;
};

struct PlotScreen {
  std::vector<std::string> children;   // view names, topmost first
  std::optional<double> combatStatus;  // the battle scene's, when it reads
  bool miniMap = false;                // the war mini-map is somewhere on screen
  bool holyCity = false;               // a "holycity" record exists
  double playerLevel = 0;
  std::vector<TempHint> hints;
};

struct PlotCandidate {
  double id = 0;
  bool raidNotice = false;  // the server is told before it opens
};

// One candidate per child whose case gives a plot, in walk order.
std::vector<PlotCandidate> plotCandidates(const PlotQueue& queue, const PlotScreen& screen);

// The hint of that type, when any.
const TempHint* hintOfType(const std::vector<TempHint>& hints, double type);

// Refuses a plot record that cannot show a line: no speaker, or a speaker
// without lines. Raises a script error naming the plot.
void checkPlotRecord(double id, const core::Value& record);

}  // namespace plot
