#pragma once
// Small helpers shared by the skeleton tests.

#include <fstream>
#include <sstream>
#include <string>

#include "engine/skeleton/skeleton_data.hpp"

namespace engine::skeleton::testing {

inline std::string fixture(const std::string& name) { return std::string(GAME_FIXTURES_DIR) + "/skeleton/" + name; }

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The chain fixture: root (10, 0) turned 90 degrees, arm 20 along it, hand
// 10 along the arm; "swing" moves root by (10, 20) and turns arm by 90 over
// one second, with a "sound" event at 0.5 and a "hit" event at 0.75.
inline std::shared_ptr<SkeletonData> chainData() {
  auto parsed = parseSkeleton(readText(fixture("chain/skeleton.json")), "chain.json",
                              readText(fixture("chain/skeleton.atlas")), "chain.atlas", 1);
  if (!parsed) throw std::runtime_error(parsed.errorText());
  return *parsed;
}

}  // namespace engine::skeleton::testing
