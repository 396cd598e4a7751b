#pragma once
// What the real soldier model needs to start in a world-map view test: its
// race lists and carry rows, the base skill 100 every soldier template
// names, and the skill model's academy tables as shipped. A test adds the
// soldier templates it asks for.

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/models/skill/academytables.hpp"

namespace worldmaptest {

inline std::map<std::string, std::string> soldierStartFiles() {
  std::map<std::string, std::string> files = {
      {"config/soldier/barracklv", "{{7}}"},
      {"config/soldier/soldiercarry", "{{level = 1, carry = 5}}"},
      {"config/skills/100", "{id = 100, type = 0, name = \"base\", quality = 1, bufflist = {}}"}};
  for (const char* shipped : {skill::kHeroToSkillExpFile, skill::kHeroToSkillResearchFile}) {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/" + shipped, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    files[shipped] = text.str();
  }
  return files;
}

// Soldier template 7 with its base skill and the fields of rest (written in
// the table-file language).
inline std::string soldierSeven(const std::string& rest) {
  return "{tmplid = 7, race = 1, type = 1, attrId = 1, skills = {[-1] = {skId = 100}}, " + rest + "}";
}

}  // namespace worldmaptest
