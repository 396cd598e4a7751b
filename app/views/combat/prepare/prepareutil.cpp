/*
 * Helpers without state of their own, through which the preparation dialogs read player records
 * and ask the managers for powers, costs and battle teams. Managers are looked up again on each
 * call, so a result reflects the records at that moment and goes stale when they change. A missing
 * manager mostly turns into an empty result (a null record, a nil value, 0 or no cells), which
 * lets the dialogs draw on without it.
 */
#include "app/views/combat/prepare/prepareutil.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "core/table.hpp"
#include "packages/mvc/myapp.hpp"

namespace combatprepare {

namespace {

double field(const core::Value& v, const char* name) { return combat::records::number(v, name); }

}  // namespace

bool isIdle(const core::Value& team) {
  return team::LogicGlobalDef::RootStatus(soldier::num(team, "status")) == team::LogicGlobalDef::TEAM_STATUS_IDLE;
}

std::vector<Record> teamsByPos(app::MyApp& app) {
  playerdata::PlayerDataMgr* d = app.manager<playerdata::PlayerDataMgr>().get();
  if (!d) return {};
  std::vector<Record> teams = soldier::sortedRecords(*d, "team");
  // The sort is stable, so teams of equal pos keep the order sortedRecords gave them and do not
  // trade slots from one opening to the next.
  std::stable_sort(teams.begin(), teams.end(), [](const Record& a, const Record& b) {
    return soldier::num(core::Value(a), "pos") < soldier::num(core::Value(b), "pos");
  });
  return teams;
}

Record record(app::MyApp& app, const char* tag, double dataId) {
  playerdata::PlayerDataMgr* d = app.manager<playerdata::PlayerDataMgr>().get();
  return d ? d->GetPlayerData(tag, dataId) : nullptr;
}

Record heroOfTeam(app::MyApp& app, const core::Value& team) {
  if (team.isNil()) return nullptr;
  return record(app, "hero", soldier::num(team, "heroId"));
}

Record ownSoldier(app::MyApp& app, double tmplId) {
  playerdata::PlayerDataMgr* d = app.manager<playerdata::PlayerDataMgr>().get();
  if (!d) return nullptr;
  auto filter = core::Table::map({{core::Value("tmplId"), core::Value(tmplId)}});
  return d->GetPlayerDataOne("soldier", filter.get());
}

core::Value teamInfoOf(app::MyApp& app, double teamId) {
  core::Ref<combatteam::CombatTeamMgr> teams = app.managerIfAny<combatteam::CombatTeamMgr>();
  return teams ? teams->GetTeamInfoByData(teamId) : core::Value();
}

double heroCommand(app::MyApp& app, const core::Value& hero) {
  core::Ref<hero::HeroManager> heroes = app.managerIfAny<hero::HeroManager>();
  if (!heroes || hero.isNil()) return 0;
  // The command is worked out from the hero's id, kind, star and level; it is not a number stored
  // on the record.
  const core::Value attrs(heroes->GetHeroAttrs(soldier::num(hero, "dataId"), soldier::num(hero, "tmplId"),
                                               soldier::num(hero, "star"), soldier::num(hero, "level")));
  return field(attrs, "soldiers");
}

double teamFightPower(app::MyApp& app, double teamId) {
  core::Ref<soldier::SoldierManager> sm = app.managerIfAny<soldier::SoldierManager>();
  return sm ? sm->GetTeamFightPower(teamId) : 0;
}

double powerRatio(double own, double enemy) {
  // 300 against 200 gives 1.5. The division is kept to an enemy above 0, which rules out 0 / 0.
  if (enemy > 0) return own / enemy;
  return own > 0 ? std::numeric_limits<double>::infinity() : 1.0;
}

Forecast forecast(double ratio) {
  const core::Value arg(ratio);
  const core::Value got = app::Localization::GetDesc(kForecastKey, core::Args(&arg, 1));
  Forecast f;
  if (got.isTable()) {
    f.text = core::toDisplayText(got.asTable().get(core::Value(1)));
    // Lists count from 1. A nil or blank second entry leaves the warning unset, so callers need
    // only test the optional.
    const core::Value w = got.asTable().get(core::Value(2));
    if (!w.isNil() && !core::toDisplayText(w).empty()) f.warning = core::toDisplayText(w);
  } else {
    f.text = core::toDisplayText(got);
  }
  return f;
}

void setPower(engine::Node* label, double power) {
  // Rounded down, so 1234.9 is drawn as 1234.
  const core::Value arg(std::floor(power));
  app::ViewUtil::SetLocalString(label, core::Args(&arg, 1));
}

std::vector<core::Ref<engine::Node>> buildCostRow(app::MyApp& app, engine::Node& holder,
                                                  const std::vector<core::Value>& costs) {
  std::vector<core::Ref<engine::Node>> cells;
  auto* cm = app.managerIfAny<cost::CostMgr>().get();
  if (!cm) return cells;
  std::vector<float> widths;
  for (const core::Value& c : costs) {
    const double amount = field(c, "amount");
    // A skipped cost adds neither a cell nor a width, so both lists keep the same indexes for the
    // placing below. Cells of an earlier call are not removed: a caller that redraws has to take
    // out the returned ones itself.
    if (amount <= 0) continue;
    core::Ref<engine::Node> cell = engine::Node::create();
    holder.addChild(cell);
    const std::optional<engine::Size> size =
        cm->SetCost(*cell, cost::Cost{cost::CostType::Currency, field(c, "type"), amount});
    cells.push_back(cell);
    widths.push_back(size ? size->width : 0);
  }
  float total = 0;
  for (float w : widths) total += w;
  // Starting half the total to the left centres the row on the holder's origin: widths 40 and 60
  // start at -50 and put the cells at x -50 and -10. A cell for which SetCost gave no size takes
  // no room.
  float x = -total / 2;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells[i]->setPosition({x, 0});
    x += widths[i];
  }
  return cells;
}

bool checkCosts(app::MyApp& app, const std::vector<core::Value>& costs) {
  auto* cm = app.managerIfAny<cost::CostMgr>().get();
  // Without the cost manager nothing can be tested, so only an empty list passes. Below, the loop
  // stops at the first refusal, which keeps it to one hint.
  if (!cm) return costs.empty();
  for (const core::Value& c : costs)
    if (!cm->CheckCost(cost::CostType::Currency, field(c, "type"), field(c, "amount"), true).first) return false;
  return true;
}

bool giveUpCurrent(app::MyApp& app) {
  combat::CombatManager* mgr = app.manager<combat::CombatManager>().get();
  if (!mgr || !mgr->field) return false;
  mgr->field->BattleEnd(true, true);
  return true;
}

core::Value listValue(const std::vector<core::Value>& items) {
  auto t = core::Table::make();
  for (const auto& v : items) t->push(v);
  return core::Value(t);
}

void toast(const char* text) {
  // The text serves as a language key first; without a toast service the message is dropped.
  if (app::hasService<app::Toasts>()) app::toasts().show(app::Localization::GetDescText(text), false);
}

}  // namespace combatprepare
