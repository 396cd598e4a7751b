/*
 * Helpers the building hints use to write texts, look up templates and records, and leave the
 * hint. The lookups report a missing template in the log and hand back nil or nothing, so callers
 * test the result instead of handling an error. The two leaving helpers, occupyFrom and goOn, hold
 * a reference to the hint while they run, because hiding it may drop the last other one.
 */
#include "app/views/worldmap/hint/hintutil.hpp"
#include "app/controls/component/nodebits.hpp"

#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/buildingstatus.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap::hint {

using app::nodebits::onClick;

void localText(engine::Node* label, std::initializer_list<core::Value> args) {
  if (!label) return;
  std::vector<core::Value> a(args);
  app::ViewUtil::SetLocalString(label, core::Args(a.data(), a.size()));
}
void titleButton(engine::Node* button, std::string_view key) {
  if (auto* b = dynamic_cast<engine::ui::Button*>(button)) b->setTitleText(app::Localization::GetDescText(key));
}

// A monsterId of 0 or less means unguarded; guardsOf relies on this to stay silent for such
// buildings.
bool hasGuards(const core::Value& buildingTmpl) { return numberField(buildingTmpl, "monsterId") > 0; }

std::optional<Guards> guardsOf(app::MyApp& app, const core::Value& buildingTmpl) {
  if (!hasGuards(buildingTmpl)) return std::nullopt;
  const double id = numberField(buildingTmpl, "monsterId");
  core::Value monster;
  // Without a team manager the monster stays nil and takes the same error path as an unknown id.
  if (core::Ref<combatteam::CombatTeamMgr> teams = app.managerIfAny<combatteam::CombatTeamMgr>())
    monster = teams->GetMonsterTemplate(id);
  if (!monster.isTable()) {
    core::printError("can't find monster template %s", core::formatNumber(id).c_str());
    return std::nullopt;
  }
  Guards g;
  g.level = numberField(monster, "level");
  // Counts the set teams wherever they stand: team1 = 101, team2 = 0 and team3 = 103 give 2.
  for (const char* t : {"team1", "team2", "team3"})
    if (numberField(monster, t) > 0) ++g.teams;
  return g;
}

core::Ref<core::HostObject> buildingRecord(app::MyApp& app, double buildId) {
  return recordWhere(app, "building", "tmplId", buildId);
}
bool held(const core::Ref<core::HostObject>& record) {
  // A null record, a building the player has no entry for, counts as not held.
  return record && isOccupiedStatus(core::clampWhole<std::int64_t>(numberField(record, "status"), 0));
}

core::Value buildingTemplate(app::MyApp& app, double buildId) {
  core::Value t = app.manager<BuildingManager>()->GetBuildingTmpl(buildId);
  if (!t.isTable()) core::printError("can't find building template %s", core::formatNumber(buildId).c_str());
  return t;
}

void occupyFrom(app::HintBase& hint, double buildId) {
  // The request may hide the hint before it returns, and the hint is used again afterwards.
  core::Ref<app::HintBase> keep(&hint);
  auto& mgr = *hint.getApp().manager<BuildingManager>();
  app::HintBase* h = &hint;
  core::Ref<core::Callable> close = app::ViewUtil::SafeAckFunc(h, core::function([h](core::Args) { h->HideHint(); }));
  // A request that yields no answer is treated like a refused one.
  if (!mgr.OccupyBuilding(buildId, core::Value(close)).value_or(false)) hint.HideHint();
}

// go must be callable, since the tap calls it without a test; callers with no action must not come
// here.
void goOn(app::HintBase& hint, engine::Node* button, const core::Value& go) {
  app::HintBase* h = &hint;
  onClick(button, [h, go] {
    // Hiding may release the hint along with its button, and the button's handler owns the
    // captured go; the reference keeps them until the action has run.
    core::Ref<app::HintBase> keep(h);
    h->HideHint();
    go.asCallable().call(core::Args{});
  });
}

}  // namespace worldmap::hint
