#pragma once
// What the real hero and soldier models need to start in a world-map view
// test: the hero growth tables as shipped; the soldiers' race lists and
// carry rows, the base skill 100 every soldier template names, and the
// skill model's academy tables as shipped. A test adds the hero and soldier
// templates it asks for.

#include <map>
#include <string>

#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/hero/growthtables.hpp"
#include "app/models/skill/academytables.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "tests/support/source_files.hpp"
#include "tests/support/stand_ins.hpp"

namespace worldmaptest {

// The file of the source tree ("config/hero/skillposopen").
inline std::string sourceFile(const std::string& name) { return testsupport::sourceText(name); }

inline std::map<std::string, std::string> heroStartFiles() {
  std::map<std::string, std::string> files;
  for (const char* t : {hero::kSkillPosOpenFile, hero::kStarUpgradeFile, hero::kExpFile, hero::kSkillUpgradeFile,
                        hero::kExSkillUpgradeFile, hero::kAddExpFile})
    files[t] = sourceFile(t);
  return files;
}

inline std::map<std::string, std::string> soldierStartFiles() {
  std::map<std::string, std::string> files = {{"config/soldier/barracklv", "{{7}}"},
                                              {"config/soldier/soldiercarry", "{{level = 1, carry = 5}}"},
                                              {"config/skills/100",
                                               "{id = 100, type = 0, name = \"base\", range = 1, usage = {type = 1, "
                                               "params = {}}, quality = 1, bufflist = {}}"}};
  for (const char* shipped : {skill::kHeroToSkillExpFile, skill::kHeroToSkillResearchFile})
    files[shipped] = sourceFile(shipped);
  return files;
}

// Soldier template 7 with its base skill and the fields of rest (written in
// the table-file language).
inline std::string soldierSeven(const std::string& rest) {
  return "{tmplid = 7, race = 1, type = 1, attrId = 1, skills = {[-1] = {skId = 100}}, " + rest + "}";
}

// The battle team and soldier models reading their records afresh at every
// call, so a case may write them again.
inline void freshReadingModels(testsupport::StandIns& standIns) {
  standIns
      .manager(combatteam::CombatTeamMgr::kKey,
               [](app::MyApp& a, const std::string& key) {
                 return core::Ref<app::ManagerBase>(new combatteam::CombatTeamMgr(a, key, {{}, true}));
               })
      .manager(soldier::SoldierManager::kKey, [](app::MyApp& a, const std::string& key) {
        soldier::SoldierManager::Options o;
        o.editor = true;
        return core::Ref<app::ManagerBase>(new soldier::SoldierManager(a, key, std::move(o)));
      });
}

}  // namespace worldmaptest
