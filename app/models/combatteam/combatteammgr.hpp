#pragma once
// The battle team manager ("combatteam.combatteammgr"): enemy team records
// "config/combatteam/<id>" (hero and soldier templates attached) and
// world-map monster templates "config/worldmap/monster/<id>", each read
// once and kept by the id asked for; and the builders of TeamInfo records
// (teaminfo.hpp) from the player's teams, enemy team records, the editor's
// teams in memory and army snapshots.
//
// Heroes, soldiers and equipment come from their models (each left out
// when the build has none), skill templates from the skill model, the
// player's records from the player-data manager. Player-data maps have no order: every walk over them goes by
// ascending record id, so a hero's skill order (the order of its random
// draws in battle) and the order of the stacks repeat from run to run.
//
// A missing or empty file gives nothing and nothing is kept; the next call
// reads it again. In the editor build nothing is kept at all.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace combatteam {

// The player's battle team as the older preparation panel reads it.
struct TeamData {
  struct Stack {
    double tmplId = 0;
    double amount = 0;
  };
  double teamId = 0;                               // the team record's id
  std::vector<Stack> soldier;                      // by the stacks' position
  std::map<double, core::Value> soldierTemplates;  // by soldier template id; a missing one absent
};

class CombatTeamMgr : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "combatteam.combatteammgr";

  struct Options {
    app::FileReader reader;  // the game's files when empty
    bool editor = false;     // the editor build: no cache
  };

  CombatTeamMgr(app::MyApp& app, std::string key);
  CombatTeamMgr(app::MyApp& app, std::string key, Options options);

  void init() override;

  // The enemy team record with hero.template and each stack's template
  // attached (shared: never change it), or nothing.
  core::Value GetTeamTemplate(double id);
  // The world-map monster template (shared), or nothing.
  core::Value GetMonsterTemplate(double id);

  // The TeamInfo of a "team" record of the player, or nothing: no such
  // team, no stack with soldiers, or a hero whose template is missing.
  // Virtual, as GetTeamInfoByTmpl: a test's fake gives its own teams.
  virtual core::Value GetTeamInfoByData(double teamId);
  // The TeamInfo of an enemy team (an id, or a record in memory), isTmpl
  // set; nothing without a record, a hero template or a stack.
  virtual core::Value GetTeamInfoByTmpl(const core::Value& idOrRecord);
  // The editor simulator's team in memory: templates are attached to the
  // record itself; "soliders is nil" and nothing without a stack.
  core::Value CreateTestTeam(const core::Value& record);
  // Display records (no battle): an army snapshot's teams in their order,
  // and a war city lord's teams in their order; empty without the record.
  std::vector<core::Value> GetTeamInfoListByDsarmy(double armyId);
  std::vector<core::Value> GetTeamInfoListByWarcastellan(double cityId);
  // The player's team of the lowest pos (the lower record id on a tie),
  // or nothing without a team.
  std::optional<TeamData> GetTeamData();

  std::string_view typeName() const override { return "CombatTeamMgr"; }
  CORE_BOUND_MEMBERS(CombatTeamMgr, ManagerBase)

 private:
  // The team record with its templates attached.
  core::Value attachTemplates(core::Value record);

  app::RecordFamily teams_, monsters_;
};

void registerCombatTeamMgr();

}  // namespace combatteam
