// What a building's function opens, the hall's red dot, the work queues,
// the speed-up price and the production not yet collected.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/city/logicglobaldef.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {
namespace {

// Rows of both files are looked up by the amount the player has now, month card included.
const char* const kWorkerFile = "config/home/worker";
const char* const kTrainerFile = "config/home/trainer";
// Workers or trainers a record may hold: the month card's one more still fits an int.
constexpr int kMaxOwned = std::numeric_limits<int>::max() - 1;

// Anything that is not a table answers nil, so nested lookups can be chained and only the last
// result needs a test.
core::Value sub(const core::Value& t, const char* key) { return t.isTable() ? t.asTable().get(key) : core::Value(); }
// Callers write 0.0 for level 0: a plain 0 would fit this overload and the text one equally well
// and not compile.
core::Value sub(const core::Value& t, double key) { return t.isTable() ? t.asTable().get(key) : core::Value(); }

}  // namespace

// Until init() has called this the map is empty, so IsCanOpenFuncView answers false and
// OpenFuncView does nothing. A function with no entry here behaves the same way afterwards.
void CityMgr::buildFuncViews() {
  // The lambdas keep only the pointer, not the text, so enter and open must be given string
  // literals, which last as long as the program.
  auto enter = [](const char* scene) { return [scene] { app::sceneEntry().enterScene(scene, {}); }; };
  auto open = [](const char* view) { return [view] { app::sceneViews().open(view, {}); }; };
  funcOpen_[BuildingFunc_Hall] = open("city.uihall");
  funcOpen_[BuildingFunc_Tavern] = enter("tavern.uitavern");
  funcOpen_[BuildingFunc_Barrack] = enter("barrack.barrackscene");
  funcOpen_[BuildingFunc_Hero] = enter("hero.uiherolist");
  funcOpen_[BuildingFunc_Soldier] = enter("soldier.uisoldierlist");
  funcOpen_[BuildingFunc_Team] = enter("team.uiteam");
  funcOpen_[BuildingFunc_Storage] = open("bag.uibag");
  // Where the embassy leads is decided on each opening, because guild membership can change after
  // init(). A member goes to the main scene; anyone else, or a call before the player record
  // exists, goes to the list.
  funcOpen_[BuildingFunc_Embassy] = [this] {
    auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
    core::Ref<core::HostObject> player = data.GetPlayerDataOne("player");
    auto filter = core::Table::map({{core::Value("memPlayerId"), player ? player->member("playerId") : core::Value()}});
    const bool member = player && data.GetPlayerDataOne("guildmember", filter.get());
    app::sceneEntry().enterScene(member ? "alliance.uialliancemain" : "alliance.uialliancelist", {});
  };
  funcOpen_[BuildingFunc_Blacksmith] = enter("bag.uiequipshop");
}

void CityMgr::OpenFuncView(int funcId) {
  if (auto it = funcOpen_.find(funcId); it != funcOpen_.end()) it->second();
}

// True as soon as one building has a next step that passes the mask, its required building and its
// cost; the walk stops there.
bool CityMgr::HaveBuildingCanBuild(std::optional<double> mask) {
  const core::Table& buildings = table(kBuildingFile);
  auto& costs = *getApp().manager<cost::CostMgr>();
  // A level as the conditions read it: the record's, or the default-open 1.
  auto standing = [&](double id) {
    core::Ref<core::HostObject> r = record(id);
    const double level = r ? r->member("level").numberOr(0) : 0;
    // With no record and no upgrade[0] the level is 1; with an upgrade[0] it is 0. A record at
    // level 0 follows the same rule.
    return level == 0 && sub(sub(buildings.get(id), "upgrade"), 0.0).isNil() ? 1.0 : level;
  };
  bool found = false;
  std::vector<double> ids;
  buildings.forEach([&](const core::Value& k, const core::Value& v) {
    if (k.isNumber() && v.isTable()) ids.push_back(k.asNumber());
  });
  std::sort(ids.begin(), ids.end());
  for (double id : ids) {
    const core::Value b = buildings.get(id);
    if (mask) {
      // Masks are bit sets: one that is no whole number shows nothing.
      const auto shown = core::wholeOr<std::int64_t>(sub(b, "showType"), 0);
      // A building shows when it shares a bit with the mask: showType 6 passes mask 4, showType 3
      // does not. A mask of 0 shows nothing, while an omitted mask lets every building through.
      if ((shown & core::wholeOr<std::int64_t>(*mask, 0)) == 0) continue;
    }
    core::Ref<core::HostObject> r = record(id);
    double level = r ? r->member("level").numberOr(0) : 0;
    const core::Value upgrade = sub(b, "upgrade");
    // Steps are keyed by the level they start from. A default-open building without a level has no
    // upgrade[0], so its next step is upgrade[1]. No table under the level means there is nothing
    // left to build.
    core::Value step = sub(upgrade, level);
    if (level == 0 && step.isNil()) step = sub(upgrade, 1.0);
    if (!step.isTable()) continue;
    const core::Value need = sub(sub(step, "condition"), "build");
    if (need.isTable()) {
      const double other = sub(need, "build").numberOr(0);
      // The row is tested before the level because standing() would answer 1 for an id the table
      // does not have, and the condition could then pass.
      if (!buildings.get(other).isTable() || standing(other) < sub(need, "level").numberOr(0)) continue;
    }
    bool affordable = true;
    const core::Value cost = sub(step, "cost");
    if (cost.isTable())
      cost.asTable().forEach([&](const core::Value&, const core::Value& e) {
        // forEach cannot be left early, so the entries after the first unaffordable one are
        // skipped here. A step with no cost table counts as affordable.
        if (!affordable || !e.isTable()) return;
        affordable = costs
                         .CheckCost(core::wholeOr(sub(e, "type"), 0), sub(e, "param").numberOr(0),
                                    sub(e, "value").numberOr(0), false)
                         .first;
      });
    if (affordable) {
      found = true;
      break;
    }
  }
  return found;
}

// The clock is not consulted: a step whose end has passed still counts until upgradeTime is back
// at 0.
bool isUpgrading(const core::Ref<core::HostObject>& record) {
  return record && record->member("upgradeTime").numberOr(0) > 0;
}

int CityMgr::GetWorkingAmount() {
  const core::Table& buildings = table(kBuildingFile);
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  int n = 0;
  data.GetPlayerDataAll("homebuilding")->forEach([&](const core::Value&, const core::Value& v) {
    if (!v.isHost()) return;
    core::HostObject& r = v.asHost();
    // A record of a building the table does not know is not ours to count.
    if (buildings.get(r.member("tmplId")).isTable() && isUpgrading(&r)) ++n;
  });
  return n;
}

bool CityMgr::haveMonthlyCard() { return app::haveMonthlyCard(); }

int CityMgr::GetWorkerAmount() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  core::Ref<core::HostObject> player = data.GetPlayerDataOne("player");
  // No player record counts as 0 owned. The upper bound leaves room for the card's bonus, so the
  // sum below cannot overflow.
  const int owned = player ? core::clampWhole(player->member("worker"), 0, {0, kMaxOwned}) : 0;
  return owned + (haveMonthlyCard() ? LogicGlobalDef::Vip_WorkerAmt : 0);
}

int CityMgr::GetTrainerAmount() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  core::Ref<core::HostObject> player = data.GetPlayerDataOne("player");
  const int owned = player ? core::clampWhole(player->member("trainer"), 0, {0, kMaxOwned}) : 0;
  return owned + (haveMonthlyCard() ? LogicGlobalDef::Vip_TrainerAmt : 0);
}

core::Value CityMgr::GetBuyWorkerTmpl() { return row(kWorkerFile, GetWorkerAmount()); }

core::Value CityMgr::GetBuyTrainerTmpl() { return row(kTrainerFile, GetTrainerAmount()); }

double CityMgr::GetFastBuildCostGold(double time) {
  // Below -907.5 s the root has no value and below -300 s the price would
  // be negative: skipping time never pays the player.
  const double root = std::sqrt(121 + 2 * time / 15);
  const double price = std::ceil(root - 9);
  return std::isnan(price) ? 0 : std::max(0.0, price);
}

double CityMgr::GetFinishBuildCostGold(double secondsLeft) {
  // With 300 s left the step is free. With 600 s left only the 300 s beyond the free part are
  // priced, which makes 4 gold.
  return secondsLeft > kFreeFinishSeconds ? GetFastBuildCostGold(secondsLeft - kFreeFinishSeconds) : 0;
}

double CityMgr::PreCalcOreAmount(int cyType) {
  const core::Table& buildings = table(kBuildingFile);
  const double now = static_cast<double>(app::SyncTimer::GetServerTime().first);
  double total = 0, limit = 0;
  buildings.forEach([&](const core::Value& k, const core::Value& b) {
    if (!k.isNumber() || !b.isTable()) return;
    const double type = sub(b, "type").numberOr(-1);
    // An Ore building that carries a function is passed over, while an OreIncrease building counts
    // either way. A missing type reads as -1 and matches neither.
    const bool producing = type == OreIncrease || (type == Ore && sub(b, "func").numberOr(0) == 0);
    if (!producing || sub(b, "param").numberOr(0) != cyType) return;
    core::Ref<core::HostObject> r = record(k.asNumber());
    if (!r) return;
    const core::Value kind = GetOreTmpl(sub(b, "tmplId").numberOr(0));
    // Ore rows are found in two steps: the building's tmplId field picks the kind, then the
    // record's level picks the row within it.
    const core::Value lvRow = sub(kind, r->member("level").numberOr(0));
    if (!lvRow.isTable()) return;
    const double period = sub(lvRow, "buildTime").numberOr(0);
    // A period of 0 or less produces nothing rather than dividing by it.
    const double periods = period > 0 ? std::floor((now - r->member("refreshTime").numberOr(0)) / period) : 0;
    if (periods > 0) total += periods * sub(lvRow, "buildAmt").numberOr(0);
    limit += sub(lvRow, "storage").numberOr(0);
  });
  // The cap applies to the sums, not to each building. Two buildings storing 100 each that made
  // 150 and 20 give min(170, 200) = 170.
  return std::min(total, limit);
}

}  // namespace city
