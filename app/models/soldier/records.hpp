#pragma once
// The player's records of one table in a fixed order (record id upward),
// so answers built from them repeat from run to run.

#include <string_view>
#include <vector>

#include "core/host.hpp"
#include "core/value.hpp"

namespace playerdata {
class PlayerDataMgr;
}

namespace soldier {

// Records of tag whose field equals value (every record without a field).
std::vector<core::Ref<core::HostObject>> sortedRecords(const playerdata::PlayerDataMgr& data, std::string_view tag,
                                                       const char* field = nullptr, double value = 0);

// A number field of any record; 0 when absent.
double num(const core::Value& record, std::string_view name);

}  // namespace soldier
