#pragma once
// A file of the source tree as text ("res/ui/worldmap/map_Mine.json"): what
// tests copy from the game's own files into their fixture folders.

#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

inline std::string sourceText(const std::string& name) {
  std::ifstream in(std::string(GAME_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testsupport
