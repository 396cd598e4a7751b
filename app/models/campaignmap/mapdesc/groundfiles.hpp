#pragma once
// The war map's ground files by map id: the decoration file
// "campaignmap/map" + id + ".json" (obsArea, obsTmpl) and the road file
// "campaignmap/map" + id + "_road.json" (area, road). Each decoder checks
// every member it reads and gives the decoded object, or the error naming
// the file and the member.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/data_error.hpp"
#include "core/value.hpp"

namespace campaignmap {

std::string decorationFile(double mapId);
std::string roadFile(double mapId);

// Every reference of obsArea must lead, through at most 64 references, to
// an obstacle.
core::Decoded<core::Value> decodeDecorations(std::string_view text, const std::string& file);
// The obstacle that position index (from 1) of the area's list stands for,
// following references; nothing when the chain breaks or runs too long.
core::Value resolveObstacle(const core::Value& obsArea, std::string_view area, std::int64_t index);
core::Decoded<core::Value> decodeRoads(std::string_view text, const std::string& file);

}  // namespace campaignmap
