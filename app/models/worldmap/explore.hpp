#pragma once
// The rules of the exploration map: which of a map's chests are taken
// (the "mapOpen" record's signed 32-bit "bonus", -1 once the big chest is
// taken), when the big chest is on offer and may be taken, what a revealed
// monster's marker shows, which exploration picture a map has, and the
// maps the exploration map lists.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"

namespace app {
class MyApp;
}

namespace worldmap {

// Rows 1 to 31 have a chest bit (bit row - 1); -1 is reserved for the big chest.
inline constexpr int kChestRows = 31;
inline constexpr std::int32_t kBigChestTaken = -1;

// The bit of small chest row, none past kChestRows (the sign bit is no chest).
std::optional<std::int32_t> chestBit(int row);
// A record's bonus as the signed 32-bit set; a value that is no whole number
// in that range counts as nothing taken.
std::int32_t bonusOf(const core::Value& bonus);
// Taken: the bonus is -1, or the row's bit is set.
bool chestTaken(std::int32_t bonus, int row);
// Every row held and its chest taken (-1 takes them all); held lists the rows in table order.
bool allSmallChestsTaken(std::int32_t bonus, const std::vector<bool>& held);
// The big chest is on offer while the view was not opened for an explored
// row, every row is explored and it is not taken.
bool bigChestOnOffer(bool haveOpen, std::size_t explored, std::size_t total, std::int32_t bonus);

// A map's exploration picture number: LogicGlobalDef::Exploremap_bgResId, else 1.
int exploreMapPicture(int mapId);

// What a monster marker of the exploration map shows.
enum class MarkerLabel { None, CanKill, Reviving };
struct MarkerState {
  bool firstBlood = false;
  MarkerLabel label = MarkerLabel::None;
};
// From the monster's building template (nil: nothing shows), the player's
// "mapMonster" record of it, its kill-limit template and the player's count
// of that template (nil when absent), the revive end time and the server
// time. With param 0 it can always be fought; with a limit, while kills are
// left today; a missing limit template leaves none.
MarkerState markerState(const core::Value& tmpl, const core::Value& killRecord, const core::Value& limitTmpl,
                        const core::Value& limitRecord, double reviveEnd, double now);
// The same over the player's records and the building manager's templates.
MarkerState markerStateOf(app::MyApp& app, double buildId, double reviveEnd, double now);

// One map the exploration map lists, as taken when it opens.
struct ExploreMap {
  int mapId = 0;
  std::string name;
  core::Ref<core::HostObject> mapOpen;
  core::Value list;                   // the exploration rows
  std::vector<core::Value> explored;  // rows whose building is held, in table order
  int total = 0;
};
// The transfer table's maps, in its order, that have a "mapOpen" record and
// an exploration table.
std::vector<ExploreMap> exploreMaps(app::MyApp& app);
// The position (from 0) of the current map in the list, else 0.
std::size_t firstExploreMap(const std::vector<ExploreMap>& maps, int currentMapId);
// Whether openBuildId names the building of one of the map's explored rows.
bool opensForExploredRow(const ExploreMap& map, std::optional<double> openBuildId);

}  // namespace worldmap
