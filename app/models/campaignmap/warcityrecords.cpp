/*
 * Looks up single war records in the mirror by one field. Both city lookups go through recordWhere
 * with the field cityId and differ in the table they name; callers must test the result for null.
 */
#include "app/models/campaignmap/warcityrecords.hpp"

#include "app/models/playerdata/playerdatamirror.hpp"
#include "core/table.hpp"

namespace campaignmap {

core::Ref<core::HostObject> recordWhere(const playerdata::PlayerDataMirror& data, std::string_view tag,
                                        std::string_view field, const core::Value& value) {
  // Asked every second by the map's cities: a kept filter.
  return data.GetPlayerDataOne(tag, playerdata::fieldFilter(field, value));
}

core::Ref<core::HostObject> warCityRecord(const playerdata::PlayerDataMirror& data, double cityId) {
  return recordWhere(data, "warcity", "cityId", core::Value(cityId));
}

core::Ref<core::HostObject> guildHoldRecord(const playerdata::PlayerDataMirror& data, double cityId) {
  return recordWhere(data, "warmap", "cityId", core::Value(cityId));
}

}  // namespace campaignmap
