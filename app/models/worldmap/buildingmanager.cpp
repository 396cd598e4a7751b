/*
 * Answers questions about map buildings from cached templates and the player's records, and
 * decides whether an occupy request may go out. init empties the template caches and fills the
 * quota list, on which GetResLvOccypyNum depends. Occupation, opening and discovery are read from
 * the player's "building" record at each call, so nothing about them is cached here.
 * OccupyBuilding joins these parts: it checks the status, compares the held resource points with
 * the quota, tries the template's condition, and then sends a message or starts a battle.
 */
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/task/taskmgr.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/buildingstatus.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "app/models/worldmap/tables.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace worldmap {

// Text goes through strtod, which reads the leading number and gives 0 when there is none: "12ab"
// becomes 12, "ab" becomes 0. The std::string copy supplies the terminating zero strtod needs.
double buildingIdOf(const core::Value& id) {
  if (id.isText()) return std::strtod(std::string(id.asText()).c_str(), nullptr);
  return id.numberOr(0);
}

namespace {

const core::LogDomain kLog("worldmap");

std::string idText(double id) { return core::formatNumber(id); }

}  // namespace

BuildingManager::BuildingManager(app::MyApp& app, std::string key) : ManagerBase(app, std::move(key)) {}

void BuildingManager::init() {
  // The clearing comes before the read, so a failed read leaves an empty quota and not the rows of
  // an earlier run.
  m_tBuildingTemplate.clear();
  m_tOutpostTemplate.clear();
  m_tMapMonsterLimit.clear();
  m_tResOccupyNum.clear();
  const core::Value quota = readTableFile(kQuotaFile);
  if (!quota.isTable()) {
    kLog.printError("respoint template not exist");
    return;
  }
  // Rows are read from 1 up to the first entry that is no number, so a gap ends the list. Row n
  // therefore sits at index n - 1, which the level lookup relies on.
  for (double i = 1;; ++i) {
    const core::Value n = quota.asTable().get(core::Value(i));
    if (!n.isNumber()) break;
    m_tResOccupyNum.push_back(n.asNumber());
  }
}

core::Value BuildingManager::FindBuildingTmpl(double id) { return m_tBuildingTemplate.get(id); }

// A missing template is logged and still returned as nil, so callers test isTable() before they
// read fields.
core::Value BuildingManager::GetBuildingTmpl(double id) {
  core::Value t = FindBuildingTmpl(id);
  if (t.isNil()) {
    kLog.printInfo("RGB:ff0000can't find building tmpl %s", idText(id).c_str());
    kLog.printError("can't find building tmpl %s", idText(id).c_str());
  }
  return t;
}

core::Value BuildingManager::GetOutpostTmpl(double id) { return m_tOutpostTemplate.get(id); }

core::Value BuildingManager::GetMapMonsterLimitTmpl(double id) { return m_tMapMonsterLimit.get(id); }

core::Ref<core::HostObject> BuildingManager::buildingRecord(double id) {
  return recordWhere(getApp(), "building", "tmplId", id);
}

// A status that is no whole number falls back to 0, which has neither the occupied nor the opened
// bit.
bool BuildingManager::IsBuildingOccupied(double id) {
  return isOccupiedStatus(core::wholeOr(numberField(buildingRecord(id), "status"), 0));
}

bool BuildingManager::IsBuildingOpened(double id) {
  return isOpenedStatus(core::wholeOr(numberField(buildingRecord(id), "status"), 0));
}

// The record's existence alone means discovered; its status bits are not looked at.
bool BuildingManager::IsBuildingDiscovered(double id) { return static_cast<bool>(buildingRecord(id)); }

// The map number is the part of the id above its last six digits: 3000012 gives 3.
int BuildingManager::GetBuildingMapId(double id) { return core::wholeOr(std::floor(id / 1000000), 0); }

std::optional<std::pair<double, double>> BuildingManager::GetResLvOccypyNum() {
  if (m_tResOccupyNum.empty()) return std::nullopt;
  auto city = getApp().manager<city::CityMgr>();
  // Level 1 stands when no hall template is found.
  int level = 1;
  const core::Value hall = city->GetBuildingTmplOne("func", city::CityMgr::BuildingFunc_Hall);
  if (hall.isTable()) level = city->GetBuildingLevel(numberField(hall, "id"));
  // Wide enough for the level after the highest one a record may give.
  auto entry = [&](std::int64_t lv) -> std::optional<double> {
    if (lv < 1 || lv > static_cast<std::int64_t>(m_tResOccupyNum.size())) return std::nullopt;
    return m_tResOccupyNum[static_cast<std::size_t>(lv - 1)];
  };
  std::optional<double> allowed = entry(level);
  // A level outside the table, or a row holding 0, takes the last row. With rows 2, 3, 5, level 2
  // gives (3, 5) and level 7 gives (5, 5).
  if (!allowed || *allowed == 0) allowed = m_tResOccupyNum.back();
  // At the last row there is no next entry, so both numbers are equal.
  const double next = entry(std::int64_t{level} + 1).value_or(*allowed);
  return std::make_pair(*allowed, next);
}

std::vector<core::Value> BuildingManager::GetResBuildingTmplList(int kind) {
  std::vector<core::Value> out;
  // yieldType runs one above kind, so kind 1 looks for 2 and kind 4 for 5. A point without a
  // yieldType reads as -1 and matches none of them.
  const double currency = kind + 1;
  auto points = getApp().manager<ResPoint>();
  core::Ref<core::Table> records = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataAll("respoint");
  // The walk goes from record to building template to point template, and a break in that chain
  // skips the record. Two records with the same buildId list the building twice.
  records->forEach([&](const core::Value&, const core::Value& r) {
    if (!r.isHost()) return;
    const double buildId = r.asHost().member("buildId").numberOr(0);
    const core::Value b = GetBuildingTmpl(buildId);
    if (!b.isTable()) return;
    const core::Value p = points->GetResPointTmpl(numberField(b, "param"));
    if (p.isTable() && numberField(p, "yieldType", -1) == currency) out.push_back(b);
  });
  return out;
}

int BuildingManager::GetOccupiedResNum() {
  int held = 0;
  for (int kind = 1; kind <= 4; ++kind)
    for (const core::Value& b : GetResBuildingTmplList(kind))
      if (IsBuildingOccupied(numberField(b, "id"))) ++held;
  return held;
}

std::optional<bool> BuildingManager::OccupyBuilding(double id, core::Value callback) {
  // Tested first, so a held building neither meets the quota nor sends a request.
  if (IsBuildingOccupied(id)) return false;
  const core::Value tmpl = GetBuildingTmpl(id);
  const core::Value kind = tmpl.isTable() ? tmpl.asTable().get("buildingtype") : core::Value();
  if (kind == core::Value("respoint")) {
    std::optional<std::pair<double, double>> quota = GetResLvOccypyNum();
    // Without a quota the limit is 0, and a held count of 0 already reaches it.
    const double allowed = quota ? quota->first : 0;
    if (GetOccupiedResNum() >= allowed) {
      // A point without a "building" record opens the selection view with its id; one with a
      // record opens the resource view and shows the notice that the quota is full.
      if (!buildingRecord(id)) {
        const core::Value args[] = {core::Value(id)};
        app::sceneViews().open(kSelectMineralView, args);
      } else {
        app::sceneViews().open(kMapResourceView);
        app::toasts().show(app::Localization::GetDescText(kQuotaFullText), false);
      }
      return std::nullopt;
    }
  }
  const double condition = numberField(tmpl, "occupyCondition");
  if (condition != 0) {
    // A truthy result means the condition took over: nothing is sent and the callback is not
    // called.
    if (getApp().manager<task::TaskMgr>()->TriggerCondition(core::Value(condition)).truthy()) return false;
  }
  const core::Value fields[] = {core::Value(id)};
  if (kind == core::Value("transfer")) {
    // The callback is captured by value because the reply may run after this method has returned.
    // The notice is shown first, then the caller gets the reply's own arguments.
    core::Value reply(core::function([callback](core::Args a) {
      app::toasts().show(app::Localization::GetDescText(kTransferText), true);
      if (callback.isCallable()) callback.asCallable().call(a);
      return core::Value();
    }));
    app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Building_Occupy, fields, true, reply);
    return true;
  }
  if (app::Battles* battles = app::battles()) {
    battles->startBattle(native::MSG_TAG::Building_Occupy, {core::Value(id)}, callback);
  } else {
    kLog.info("no battle manager to start the battle for building %s", idText(id).c_str());
  }
  return true;
}

void BuildingManager::DiscoverBuilding(double id, core::Value callback) {
  // A no-op takes the place of a missing callback, so the message is handed something callable in
  // either case.
  if (!callback.isCallable()) callback = core::Value(core::function([](core::Args) { return core::Value(); }));
  const core::Value fields[] = {core::Value(id)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Building_Discover, fields, true, callback);
}

void registerBuildingManager() { app::registerManager<BuildingManager>(BuildingManager::kKey); }

}  // namespace worldmap
