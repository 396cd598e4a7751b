#pragma once
// The team model's tests and the troops screens share these: the war,
// raid and gathering records a team's state is read from, and the world
// map's resource points.

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "engine/file_utils.hpp"
#include "tests/support/log_capture.hpp"

namespace teamtest {

inline const std::string kTeamWarRows = R"(
  "wararmy": {"fields": [{"name": "teamId", "type": "number"}, {"name": "armyPlayerId", "type": "number"},
                         {"name": "status", "type": "number"}, {"name": "deadTime", "type": "number"},
                         {"name": "moveEndTime", "type": "number"}, {"name": "movePath", "type": "string"}]},
  "respoint": {"fields": [{"name": "buildId", "type": "number"}, {"name": "teamId", "type": "number"},
                          {"name": "startTime", "type": "number"}]},
  "raid": {"fields": [{"name": "defenceArmyId", "type": "number"}]},
  "raidarmy": {"fields": [{"name": "raidPlayerId", "type": "number"}, {"name": "raidPlayerType", "type": "number"},
                          {"name": "dsArmyId", "type": "number"}, {"name": "endTime", "type": "number"}]},
  "warpathbreakarmy": {"fields": [{"name": "teamId", "type": "number"}, {"name": "moveEndTime", "type": "number"}]},
  "dsArmy": {"fields": [{"name": "armyPlayerId", "type": "number"}]},
  "dsArmyteam": {"fields": [{"name": "armyId", "type": "number"}, {"name": "teamId", "type": "number"},
                            {"name": "pos", "type": "number"}, {"name": "heroTmplId", "type": "number"},
                            {"name": "heroLevel", "type": "number"}, {"name": "heroStar", "type": "number"},
                            {"name": "soldiers", "type": "number"}]})";

// The world map's resource points as its real managers read them, from
// files written to a fresh folder searched before the source tree:
// building 900 is a resource point gathered for 600 s, building 901 a camp.
inline void resourcePoints() {
  const std::string dir = testsupport::tempDir();
  const std::pair<const char*, const char*> files[] = {
      {"config/worldmap/building/900", R"({id = 900, buildingtype = "respoint", param = 7})"},
      {"config/worldmap/building/901", R"({id = 901, buildingtype = "camp", param = 7})"},
      {"config/worldmap/respoint/7", "{id = 7, gatherTime = 600}"},
  };
  for (const auto& [name, text] : files) {
    const std::filesystem::path path = std::filesystem::path(dir) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  engine::FileUtils::instance().addSearchPath(dir, true);
  engine::FileUtils::instance().purgeCachedEntries();
  worldmap::registerBuildingManager();
  worldmap::registerResPoint();
}

}  // namespace teamtest
