// The map manager's creation, its listeners, the new-occupation queue and
// the blink queue.

#include "app/models/worldmap/mapmanager.hpp"

#include <cmath>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/buildingstatus.hpp"
#include "app/models/worldmap/tables.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {
namespace {

const core::LogDomain kLog("worldmap");

}  // namespace

MapManager::MapManager(app::MyApp& app, std::string key) : ManagerBase(app, std::move(key)) {}

// Subscribes to the player data and takes the first baseline. The callbacks hold only a weak
// pointer to alive_, so they do nothing once the manager's token is gone, even if the subscription
// lasts longer.
void MapManager::init() {
  m_tMapFog.clear();
  m_tMapConfigs.clear();
  tTreasureDesc = loadReported(kTreasureDescFile);
  std::weak_ptr<bool> alive = alive_;
  // "player" too: a manager made before the login's records takes its
  // baseline when they arrive, not from an empty mirror.
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"building", "player"},
                                        [this, alive](const core::Value&, const core::Value&) {
                                          if (alive.lock()) onBuildingDataChange();
                                        });
  // Called once by hand for records that arrived before the listener existed. If they have not
  // arrived, the call returns early and the "player" change takes the baseline later.
  onBuildingDataChange();
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"map"}, [this, alive](const core::Value&, const core::Value&) {
    if (alive.lock()) onMapDataChange();
  });
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"playerReset"},
                                        [this, alive](const core::Value&, const core::Value&) {
                                          if (alive.lock()) onPlayerReset();
                                        });
  loadTables();
}

void MapManager::onPlayerReset() {
  // Emptying the optional, not just the set, makes the next pass a start-up pass. The new player's
  // buildings then become the baseline instead of being queued as fresh occupations.
  buildingData.reset();
  newBuildingData.clear();
  openBuildingData.clear();
  skippedRecords_.clear();
  onBuildingDataChange();
}

void MapManager::onBuildingDataChange() {
  // Before the player's records there is nothing to take as known.
  if (!getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player")) return;
  // The optional is unset until the first pass that has player records. That pass only notes what
  // is already occupied or open; later passes compare against it.
  const bool startUp = !buildingData.has_value();
  if (startUp) buildingData.emplace();
  auto buildings = getApp().manager<BuildingManager>();
  core::Ref<core::Table> records = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataAll("building");
  // Record ids in ascending order, so several found at once queue the same way every run.
  std::map<double, core::Ref<core::HostObject>> byId;
  records->forEach([&](const core::Value& k, const core::Value& v) {
    // Entries without a number key or a host object are passed over. The refs keep the records
    // alive while the loop below runs.
    if (k.isNumber() && v.isHost()) byId.emplace(k.asNumber(), core::Ref<core::HostObject>(&v.asHost()));
  });
  bool appended = false;
  for (const auto& [recordId, r] : byId) {
    const double tmplId = numberField(r, "tmplId");
    // A template this client does not ship (a newer server's): the record is
    // left out of the map, named once, and the session goes on.
    if (!buildings->FindBuildingTmpl(tmplId).isTable()) {
      if (skippedRecords_.insert(recordId).second)
        kLog.info("building record %s skipped: no building tmpl %s", core::formatNumber(recordId).c_str(),
                  core::formatNumber(tmplId).c_str());
      continue;
    }
    const int status = core::wholeOr(numberField(r, "status"), 0);
    if (isOccupiedStatus(status)) {
      // Queues a record the first time it is seen occupied after start-up, unless its template is
      // listed in m_tHasOpenRes. If record 7 is occupied at start-up and 9 later, only 9 is
      // queued.
      if (!startUp && !buildingData->count(recordId) && !buildings->m_tHasOpenRes->has(core::Value(tmplId))) {
        newBuildingData.push_back(recordId);
        appended = true;
      }
      // Noted whether or not it was queued, so a later change to the same record does not queue it
      // again.
      buildingData->insert(recordId);
    }
    // Keyed by template id, unlike the occupied set, which uses record ids. True means the opening
    // is still to be reported, so buildings open at start-up get false. An existing entry is left
    // alone, or a reported opening would come up again.
    if (isOpenedStatus(status) && !openBuildingData.count(tmplId)) openBuildingData[tmplId] = !startUp;
  }
  if (!appended) return;
  app::triggerTutorial();
}

void MapManager::onMapDataChange() {
  const int mapId = GetMapID();
  // Blinks pushed for another map are dropped, while those for the current map keep their order.
  std::erase_if(blinkPosAry, [mapId](const Blink& b) { return b.mapId != mapId; });
}

void MapManager::PushBlinkPosition(std::optional<double> x, std::optional<double> y, core::Value callback) {
  blinkPosAry.push_back({x, y, std::move(callback), GetMapID()});
}

std::optional<MapManager::Blink> MapManager::PopBlinkPosition() {
  if (blinkPosAry.empty()) return std::nullopt;
  Blink b = std::move(blinkPosAry.front());
  blinkPosAry.pop_front();
  return b;
}

// Reports an opening once: the first call after it returns true, later ones false. The entry is
// set to false rather than erased, because onBuildingDataChange would take a missing one for a new
// opening.
bool MapManager::PopBuildingOpen(double buildId) {
  auto it = openBuildingData.find(buildId);
  if (it == openBuildingData.end() || !it->second) return false;
  it->second = false;
  return true;
}

core::Ref<core::HostObject> MapManager::TriggerOccupyBuilding() {
  if (!app::ViewUtil::FindSceneView(kMapSceneName)) return nullptr;
  auto buildings = getApp().manager<BuildingManager>();
  // Works through the queue from the front. Each pass returns or removes the head, so the loop
  // ends. Kinds other than "respoint" are completed at once, and one call may therefore handle
  // several entries before a view is shown.
  while (!newBuildingData.empty()) {
    const double head = newBuildingData.front();
    core::Ref<core::HostObject> r = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("building", head);
    // A record that has since vanished gives no template and falls through to completion, which
    // removes it without a hint.
    const core::Value tmpl = r ? buildings->GetBuildingTmpl(numberField(r, "tmplId")) : core::Value();
    if (tmpl.isTable() && tmpl.asTable().get("buildingtype") == core::Value("respoint")) {
      const core::Value args[] = {core::Value(head)};
      core::Ref<app::ViewBase> view = getApp().createView(kOccupyView, args);
      engine::Node* scene = engine::Director::instance().getRunningScene();
      if (view && scene) {
        view->setAnchorPoint({0, 0});
        view->setPosition(0, 0);
        scene->addChild(view, kOccupyViewZOrder);
        // The entry stays at the head while its view is up. It leaves the queue when
        // TriggerOccupyBuildingComplete is called with the same record id.
        return view;
      }
      // Nothing can show it: the entry must not hold the queue (logged only, so
      // the connection stays).
      kLog.info("occupation view for building record %s not shown", core::formatNumber(head).c_str());
    }
    // False means the entry is still queued because the scene has no view to work with. Going on
    // would retry the same head without end.
    if (!TriggerOccupyBuildingComplete(head)) return nullptr;
  }
  return nullptr;
}

bool MapManager::TriggerOccupyBuildingComplete(double recordId) {
  // Only the head can be completed, so a repeated or late call for another record changes nothing.
  if (newBuildingData.empty() || newBuildingData.front() != recordId) return false;
  // Without a scene view the entry is kept, so that it can be completed once the map is shown.
  std::optional<app::ViewUtil::SceneView> scene = app::ViewUtil::FindSceneView(kMapSceneName);
  if (!scene || !scene->view) {
    kLog.printInfo("can't find map scene");
    return false;
  }
  auto buildings = getApp().manager<BuildingManager>();
  core::Ref<core::HostObject> r = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("building", recordId);
  const double tmplId = numberField(r, "tmplId");
  const core::Value tmpl = r ? buildings->GetBuildingTmpl(tmplId) : core::Value();
  if (tmpl.isTable()) {
    const core::Value kind = tmpl.asTable().get("buildingtype");
    if (kind == core::Value("bootcamp") || kind == core::Value("respoint") || kind == core::Value("attrschool") ||
        kind == core::Value("brush")) {
      openHint(*scene->view, tmplId);
    } else if (kind == core::Value("outpost")) {
      const core::Value outpost = buildings->GetOutpostTmpl(numberField(tmpl, "param"));
      // An outpost opens its hint only when its template has a cost table that is not empty.
      // Without one it is just taken off the queue, as are kinds not named here.
      const core::Value cost = outpost.isTable() ? outpost.asTable().get("cost") : core::Value();
      if (cost.isTable() && !cost.asTable().empty()) openHint(*scene->view, tmplId);
    }
  }
  newBuildingData.pop_front();
  return true;
}

void MapManager::openHint(engine::Node& scene, double buildId) {
  // The way to open a hint is handed in from outside. Until that happens the hint is only logged,
  // and the caller still removes the entry, so it is not shown later.
  if (!hintOpener_) {
    kLog.info("no map scene handed in how to open the hint of building %s", core::formatNumber(buildId).c_str());
    return;
  }
  hintOpener_(scene, buildId);
}

void registerMapManager() { app::registerManager<MapManager>(MapManager::kKey); }

}  // namespace worldmap
