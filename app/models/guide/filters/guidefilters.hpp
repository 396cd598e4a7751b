#pragma once
// The tests the guide files share, reached by data as
// require("app.models.guide.guidefilters"): the quest tests, the capital
// of the player's country, the war map's markers with the camera moves
// that find them, the capital's producing private building, the roadblock
// on the capital's first road, the hero screen's equipment slot, the
// training window's hero pick and the second team's state.
//
// Every test answers no (false or nil) when a record, row or member it
// reads is missing: a filter that raised inside a trigger pass would be a
// script error and close the connection. The war-map questions go to the
// war-map model; the map's view and the hero and training windows come in
// from the guide files, which hand them over.

#include <optional>
#include <string_view>

#include "core/value.hpp"

namespace app {
class MyApp;
}

namespace guide::filters {

inline constexpr const char* kModulePath = "app.models.guide.guidefilters";

enum class Quest { Current, Absent, Unfinished, Finished, UnderWay };
std::optional<Quest> questKind(std::string_view name);
bool questTest(app::MyApp& app, Quest kind, double tmplId);

// "warjoiner" of the player -> "warcountry" -> homeCity.
std::optional<double> capital(app::MyApp& app);
// The player's countryId (1 to 6) -> 101, 103, ..., 111.
std::optional<double> listedCapital(app::MyApp& app);
// The war map's marker of a city; the camera moves first when animate is
// set (true: scrolled, false: a jump).
core::Value cityMarker(const core::Value& scene, std::optional<double> city, std::optional<bool> animate);
// The first private building of the capital whose level row produces
// cyType; the camera jumps to its site. A record without level counts as
// defaultLevel when one is given, else the building is passed over.
bool privateBuilding(app::MyApp& app, const core::Value& scene, double cyType, std::optional<double> defaultLevel);
// The roadblock marker of the capital's first road; the camera jumps there.
core::Value roadblock(app::MyApp& app, const core::Value& scene);
// The first slot (by equipment type) of the hero screen for which an
// unworn piece exists.
core::Value equipSlot(app::MyApp& app, const core::Value& heroView);
// The training window: no training selected and the second hero not picked.
bool heroPick(const core::Value& trainView);
// The "team" row at pos 2: "none" (no row), "empty" (no soldiers) or
// "manned" (some "teamsoldier" row).
bool secondTeam(app::MyApp& app, std::string_view state);
// No "warguide" record, or its time is 0.
bool tutorialBattleIdle(app::MyApp& app);

void defineGuideFilterModule();

}  // namespace guide::filters
