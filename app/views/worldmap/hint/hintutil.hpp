#pragma once
// What the building hints share: layout texts, button titles, the guard
// record of a building and the player's record of it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/controls/common/recordfields.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"
#include "packages/mvc/myapp.hpp"

namespace app {
class HintBase;
}

namespace worldmap::hint {

inline constexpr const char* kOccupyText = "占领";

// The label's layout text is the pattern; args fill {1}, {2}, ...
void localText(engine::Node* label, std::initializer_list<core::Value> args);
// The button's title through the text lookup.
void titleButton(engine::Node* button, std::string_view key);

inline core::Value fieldOf(const core::Value& row, std::string_view f) { return app::recordField(row, f); }

// The guards of a building: the guard record's level and how many of its
// team1..team3 are set. Nothing when the building is unguarded; a guarded
// building whose record is missing is reported and has no guards shown.
struct Guards {
  double level = 0;
  int teams = 0;
};
bool hasGuards(const core::Value& buildingTmpl);
std::optional<Guards> guardsOf(app::MyApp& app, const core::Value& buildingTmpl);

// The player's "building" record of the template, or null; held when its status says occupied.
core::Ref<core::HostObject> buildingRecord(app::MyApp& app, double buildId);
bool held(const core::Ref<core::HostObject>& record);

// The building template, or nil after "can't find building template %d".
core::Value buildingTemplate(app::MyApp& app, double buildId);

// Asks the building manager to occupy; the reply closes the hint once
// (nothing after the hint is gone). A request refused here closes it at once.
void occupyFrom(app::HintBase& hint, double buildId);
// The go button closes the hint, then runs the go action.
void goOn(app::HintBase& hint, engine::Node* button, const core::Value& go);

}  // namespace worldmap::hint
