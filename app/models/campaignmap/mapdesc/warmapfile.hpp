#pragma once
// The season map description ("config/war/map" + map id + ".json"): one JSON
// object whose members are all required (width, height, cities, cityFarms,
// paths, area, cloud, barrier). decodeWarMap checks every member and gives
// the decoded object as the readers see it, or the error naming the file
// and the member.

#include <string>
#include <string_view>

#include "core/data_error.hpp"
#include "core/value.hpp"

namespace campaignmap {

std::string warMapFile(double mapId);

core::Decoded<core::Value> decodeWarMap(std::string_view text, const std::string& file);

}  // namespace campaignmap
