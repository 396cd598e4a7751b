#pragma once
// What the city battle views before the inner battle share: a record
// filter from field pairs, a city's record of a table, and a label's
// layout text filled with values, a team's hero head.

#include <initializer_list>
#include <utility>

#include "core/table.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"

namespace app {
class MyApp;
}

namespace war {

core::Ref<core::Table> recordFilter(std::initializer_list<std::pair<const char*, core::Value>> fields);
// The one record of tag whose cityId is the city; nil without one.
core::Value cityRecordOf(app::MyApp& app, const char* tag, double cityId);
// The text's layout string as the format ("{1}", "{2}") of the values;
// anything but a text is left alone.
void fillText(engine::Node* label, std::initializer_list<core::Value> values);
// Of the marks ndCityBuff (1..n) only the template's buffType shows, of
// ndCityStatus only the city's status (citybattle::cityMarkShown); every
// battle scene draws its marks here.
void showCityMarks(engine::Node& view, const core::Value& warMapTmpl, const core::Value& city);
// The hero head of the player's team record on the node, clipped round;
// a team whose hero record is missing raises the script error.
void showTeamHead(app::MyApp& app, engine::Node* head, const core::Value& team);

// Creates the hint view with the arguments and shows it at the area's
// left edge, half-way up, in world coordinates.
void openHintAtLeftEdge(app::MyApp& app, const char* hintView, core::Args args, engine::Node& area);

}  // namespace war
