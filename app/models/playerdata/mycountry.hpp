#pragma once
// The player's country as the war records tell it: the player's own
// "dsplayerinfo" record (the one whose infoPlayerId is the player's id),
// its countryId, and that country's "warcountry" record.

#include "core/host.hpp"
#include "core/value.hpp"

namespace playerdata {

class PlayerDataMirror;

struct MyCountry {
  core::Ref<core::HostObject> info;    // null until the server sends it
  double id = 0;                       // 0 without a country
  core::Ref<core::HostObject> record;  // null without a country or its record

  bool has() const { return id > 0; }
};

MyCountry myCountry(const PlayerDataMirror& data);

// The "warcountry" record of a country id; null for none.
core::Ref<core::HostObject> countryRecord(const PlayerDataMirror& data, const core::Value& countryId);

}  // namespace playerdata
