// The shipped world-map sample as the client reads it: what its records
// name is there, so entering the map with the sample player neither raises
// (a raised error reports and disconnects) nor hides a building.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/controls/common/serialize.hpp"
#include "core/format.hpp"
#include "core/table.hpp"

namespace {

std::string source(const std::string& path) {
  std::ifstream in(std::string(GAME_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool shipped(const std::string& path) { return std::filesystem::exists(std::string(GAME_SOURCE_DIR) + "/" + path); }

TEST(WorldMapSample, EveryCampTrainsASoldierThatExists) {
  int camps = 0;
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(GAME_SOURCE_DIR) + "/config/worldmap/bootcamp")) {
    const core::Value camp =
        app::Serialize::unserialize(source("config/worldmap/bootcamp/" + e.path().filename().string()));
    ASSERT_TRUE(camp.isTable()) << e.path();
    const double soldier = camp.asTable().get("soldierTmplId").numberOr(0);
    EXPECT_TRUE(shipped("config/soldiers/" + core::formatNumber(soldier))) << e.path() << " trains " << soldier;
    ++camps;
  }
  EXPECT_GT(camps, 0);
}

TEST(WorldMapSample, TheSamplePlayersOpenedBuildingsHaveOpenedLooks) {
  // An opened building without opened looks shows nothing at all.
  const auto scenario = nlohmann::json::parse(source("tools/localserver/scenarios/worldmap.json"));
  const auto map = nlohmann::json::parse(source("res/worldmap/tiledmap/1.json"));
  for (const auto& row : scenario["playerdata"]["rows"]["building"]) {
    const std::string id = std::to_string(row["tmplId"].get<long long>());
    ASSERT_TRUE(map["build"].contains(id)) << id;
    if ((row["status"].get<int>() & 0x2) == 0) continue;
    bool looks = false;
    for (const auto& image : map["build"][id]["image"]) looks = looks || image.contains("alterimage");
    EXPECT_TRUE(looks) << "building " << id << " is opened but has nothing to show opened";
  }
}

}  // namespace
