#pragma once
// The player's war records the war-city marker and popup read: one record
// of a table by one field and the records of a city. The player's own
// record of a table is playerdata::ownRecord.

#include <string_view>

#include "app/models/playerdata/ownrecord.hpp"
#include "core/host.hpp"
#include "core/value.hpp"

namespace playerdata {
class PlayerDataMirror;
}

namespace campaignmap {

// The first record of the table whose field equals value; null for none.
core::Ref<core::HostObject> recordWhere(const playerdata::PlayerDataMirror& data, std::string_view tag,
                                        std::string_view field, const core::Value& value);
// The "warcity" record of a city; null for none.
core::Ref<core::HostObject> warCityRecord(const playerdata::PlayerDataMirror& data, double cityId);
// The "warmap" record of a city (the guild holding it); null for none.
core::Ref<core::HostObject> guildHoldRecord(const playerdata::PlayerDataMirror& data, double cityId);

}  // namespace campaignmap
