#pragma once
// The war map's ground files by map id: the decoration file
// "campaignmap/map" + id + ".json" (obsArea, obsTmpl) and the road file
// "campaignmap/map" + id + "_road.json" (area, road). Each decoder checks
// every member it reads and gives the decoded object, or the error naming
// the file and the member.

#include <string>
#include <string_view>

#include "core/data_error.hpp"
#include "core/value.hpp"

namespace campaignmap {

std::string decorationFile(double mapId);
std::string roadFile(double mapId);

core::Decoded<core::Value> decodeDecorations(std::string_view text, const std::string& file);
core::Decoded<core::Value> decodeRoads(std::string_view text, const std::string& file);

}  // namespace campaignmap
