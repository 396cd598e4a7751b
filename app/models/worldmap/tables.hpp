#pragma once
// What the world-map managers share: reading a table file, the player-data
// mirror, record filters and the neighbours reached by key.

#include <string>
#include <string_view>

#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/table.hpp"
#include "core/value.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

inline constexpr const char* kMapSceneName = "worldmap.mapscene";

// The table file at path from the game's files, or nil when it is missing,
// empty, no table or unreadable (reported).
core::Value readTableFile(const std::string& path);

// {field = value}
core::Ref<core::Table> filterOf(std::string_view field, double value);
// The first record of tag whose field equals value, or null.
core::Ref<core::HostObject> recordWhere(app::MyApp& app, std::string_view tag, std::string_view field, double value);
double numberField(const core::Value& row, std::string_view field, double fallback = 0);
double numberField(const core::Ref<core::HostObject>& record, std::string_view field, double fallback = 0);
// The server clock in whole seconds.
double serverNow();

}  // namespace worldmap
