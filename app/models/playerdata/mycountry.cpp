/*
 * Finds the player's own record first and takes the country id from it, through dsplayerinfo or
 * warjoiner.
 */
#include "app/models/playerdata/mycountry.hpp"

#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamirror.hpp"
#include "core/table.hpp"

namespace playerdata {

core::Ref<core::HostObject> countryRecord(const PlayerDataMirror& data, const core::Value& countryId) {
  // Written as a negation so that NaN is turned away too; an id that is not a number reads as 0.
  if (!(countryId.numberOr(0) > 0)) return {};
  return data.GetPlayerDataOne("warcountry", fieldFilter("countryId", countryId));
}

MyCountry myCountry(const PlayerDataMirror& data) {
  MyCountry c;
  c.info = ownRecord(data, "dsplayerinfo", "infoPlayerId");
  if (!c.info) return c;
  const core::Value id = c.info->member("countryId");
  // The id is kept even if its warcountry record is not held, so has() can be true while record is
  // null.
  c.id = id.numberOr(0);
  c.record = countryRecord(data, id);
  return c;
}

WarCountry warCountry(const PlayerDataMirror& data) {
  WarCountry c;
  c.joiner = ownRecord(data, "warjoiner", "warPlayerId");
  if (c.joiner) c.id = c.joiner->member("countryId").numberOr(0);
  return c;
}

}  // namespace playerdata
