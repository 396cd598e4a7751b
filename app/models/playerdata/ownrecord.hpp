#pragma once
// The player's own record of a table that holds every player's rows: the
// one whose player-id field names the player.

#include <string_view>

#include "core/host.hpp"

namespace playerdata {

class PlayerDataMirror;

// The record of tag whose idField holds the player's id; null for none.
core::Ref<core::HostObject> ownRecord(const PlayerDataMirror& data, std::string_view tag, std::string_view idField);

}  // namespace playerdata
