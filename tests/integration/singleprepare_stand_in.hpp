#pragma once
// "combat.uisingleprepare" until it is built, doing what its combat button
// does: the first of the player's teams that is idle and has soldiers is
// chosen, the enter function called, the manager's callback set to the exit
// function, the team uploaded and both sides cached; on acceptance the
// battle scene is entered through enterScene (the door transition in the
// game, the test's hand here).

#include <functional>
#include <string>
#include <vector>

#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "core/callable.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"

namespace battlescenetest {

struct SinglePrepareStandIn final : app::ViewBase {
  static inline std::function<void()> enterScene;
  static inline std::vector<double> chosen;
  static inline int entered = 0;
  SinglePrepareStandIn(app::MyApp& a, std::string name, core::Args args) : ViewBase(a, std::move(name), args) {
    const std::vector<core::Value> enemies = combat::records::listOf(core::arg(args, 0));
    auto& data = *a.manager<playerdata::PlayerDataMgr>();
    auto& teams = *a.manager<combatteam::CombatTeamMgr>();
    auto& manager = *a.manager<combat::CombatManager>();
    core::Value team;
    for (const auto& record : soldier::sortedRecords(data, "team")) {
      if (record->member("status").numberOr(0) != 0) continue;
      const double id = record->member("dataId").numberOr(0);
      core::Value info = teams.GetTeamInfoByData(id);
      if (!info.isTable()) continue;
      chosen.push_back(id);
      team = info;
      break;
    }
    if (!team.isTable()) return;
    if (const core::Value& enter = core::arg(args, 2); enter.isCallable()) enter.asCallable().invoke();
    manager.callback = core::arg(args, 3);
    manager.CombatSetAtkArmy({team}, [](bool ok) {
      if (!ok) return;
      ++entered;
      if (enterScene) enterScene();
    });
    manager.CacheBattleTeam({team}, enemies);
  }
  std::string_view typeName() const override { return "SinglePrepareStandIn"; }
  static void reset() {
    enterScene = nullptr;
    chosen.clear();
    entered = 0;
  }
};

}  // namespace battlescenetest
