#pragma once
// The numbered info lines of a city building at a level, shared by the
// upgrade window and the building hint. The wording is the language file's:
// "buildingZeroInfo", "buildingInfo" and "buildingMaxInfo" are functions of
// (building type, function id, line index); these fill their named
// placeholders from the city's level tables and the neighbouring features'
// managers (reached by key; an absent feature leaves its placeholders).

#include <string>

#include "core/value.hpp"

namespace city {

class UIHallBuilding {
 public:
  static constexpr const char* kZeroKey = "buildingZeroInfo";
  static constexpr const char* kUpgradeKey = "buildingInfo";
  static constexpr const char* kMaxKey = "buildingMaxInfo";

  // A building not built yet: the values of level 1, "{buildLv}" = level.
  static std::string GetZeroInfo(const core::Value& building, int level, int line);
  // A building that can still rise: the values at level and, for the
  // "next" placeholders, at level + 1.
  static std::string GetUpgradeInfo(const core::Value& building, int level, int line);
  // A building at its highest level: the values at level.
  static std::string GetMaxInfo(const core::Value& building, int level, int line);
};

}  // namespace city
