#include "app/models/playerdata/ownrecord.hpp"

#include "app/models/playerdata/playerdatamirror.hpp"

namespace playerdata {

core::Ref<core::HostObject> ownRecord(const PlayerDataMirror& data, std::string_view tag, std::string_view idField) {
  // Asked every second by the war map's cities: a kept filter.
  return data.GetPlayerDataOne(tag, fieldFilter(idField, data.m_nPlayerID));
}

}  // namespace playerdata
