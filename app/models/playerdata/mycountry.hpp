#pragma once
// The player's country, as two records tell it: the player's own
// "dsplayerinfo" record (infoPlayerId the player's id) through myCountry,
// and the player's own "warjoiner" record (warPlayerId the player's id)
// through warCountry. The two can disagree; each screen asks the one it
// decides by.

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

struct WarCountry {
  core::Ref<core::HostObject> joiner;  // null while the player has joined no war
  double id = 0;                       // 0 without the record or a country

  bool has() const { return id > 0; }
  // Whether the player's war side is this country: without the record the
  // player is on no side, not even country 0's.
  bool is(double country) const { return joiner && id == country; }
};

// The country the player fights for: the "warjoiner" record's countryId.
// The war screens (the siege, the battle views, the war map's city
// operations, dispatch) decide the player's own side by it.
WarCountry warCountry(const PlayerDataMirror& data);

// The "warcountry" record of a country id; null for none.
core::Ref<core::HostObject> countryRecord(const PlayerDataMirror& data, const core::Value& countryId);

}  // namespace playerdata
