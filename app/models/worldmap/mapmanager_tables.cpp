// The map manager's readings: the player's map and place, the map
// descriptions and terrain sheets, the transfer and exploration tables,
// and the older area fog.

#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/models/worldmap/tables.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"

namespace worldmap {
namespace {

const core::LogDomain kLog("worldmap");

// The record may be null, and each caller picks its own answer for that: map 1, no position, or
// not in the city.
core::Ref<core::HostObject> mapRecord(app::MyApp& app) {
  return app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("map");
}

// The list's rows in order (keys 1..n).
template <class F>
void eachRow(const core::Value& list, F&& fn) {
  // A value that is no table counts as an empty list. The walk ends at the first key that holds no
  // table, so rows under keys 1, 2 and 4 yield only 1 and 2.
  if (!list.isTable()) return;
  for (double i = 1;; ++i) {
    const core::Value row = list.asTable().get(core::Value(i));
    if (!row.isTable()) break;
    fn(row);
  }
}

}  // namespace

// Nothing is kept here: each call reads the file again and, on failure, logs again. Callers that
// need the table more than once must store it. The language step runs only on a table that was
// read.
core::Value MapManager::loadReported(const std::string& file) {
  core::Value t = readTableFile(file);
  if (t.isNil()) {
    kLog.printError("the world map table %s is missing or unreadable", file.c_str());
    return {};
  }
  return app::Localization::DoApplyLanguageObject(t);
}

void MapManager::loadTables() {
  // Both indexes are emptied first, so rows of an earlier load do not outlive it when a file has
  // changed or can no longer be read.
  tExplorePos.clear();
  tBoxExplorePos.clear();
  eachRow(loadReported(kExplorePointFile),
          [&](const core::Value& row) { tExplorePos[numberField(row, "buildId")] = row; });
  eachRow(loadReported(kExploreBoxFile), [&](const core::Value& row) {
    // A box row is indexed under its own building and under each of its monsters' buildings. The
    // box's own entry is written last, so it wins if one of its monsters names the same buildId.
    eachRow(row.asTable().get("monster"), [&](const core::Value& m) { tBoxExplorePos[numberField(m, "buildId")] = m; });
    tBoxExplorePos[numberField(row, "buildId")] = row;
  });
  // This reads the transfer table only when none is held yet; unlike the two indexes above, a held
  // one is not read again.
  GetTransferTmpl();
}

int MapManager::GetMapID() {
  core::Ref<core::HostObject> r = mapRecord(getApp());
  return r ? core::wholeOr(numberField(r, "mapId", 1), 1) : 1;
}

std::optional<MapPoint> MapManager::GetPlayerPos() {
  core::Ref<core::HostObject> r = mapRecord(getApp());
  if (!r) return std::nullopt;
  return MapPoint{numberField(r, "posX"), numberField(r, "posY")};
}

bool MapManager::IsInCity() {
  core::Ref<core::HostObject> r = mapRecord(getApp());
  if (!r) return false;
  // The same fallback to map 1 as in GetMapID, so both methods speak of the same map.
  std::shared_ptr<const MapDescription> desc = GetMapConfig(core::wholeOr(numberField(r, "mapId", 1), 1));
  if (!desc) return false;
  const MapPoint at{numberField(r, "posX"), numberField(r, "posY")};
  auto buildings = getApp().manager<BuildingManager>();
  for (const auto& [id, entry] : desc->build) {
    const core::Value tmpl = buildings->GetBuildingTmpl(static_cast<double>(id));
    if (!tmpl.isTable() || !(tmpl.asTable().get("buildingtype") == core::Value("playerfort"))) continue;
    const MapPoint target = entry.moveTargetOnMap();
    // The comparison is strict. A fort target 30 and 40 away on the two axes is at distance 50 and
    // counts; one exactly 64 away does not.
    if (std::hypot(target.x - at.x, target.y - at.y) < kInCityDistance) return true;
  }
  return false;
}

// Only a description that decoded well is cached, so a failure costs a new file read on each call.
// The id is used as given: 0 is not replaced by the player's map, which is why canShowMap passes
// GetMapID().
std::shared_ptr<const MapDescription> MapManager::GetMapConfig(int mapId) {
  if (auto it = m_tMapConfigs.find(mapId); it != m_tMapConfigs.end()) return it->second;
  const std::string file = mapDescriptionFile(mapId);
  std::optional<std::string> text = engine::FileUtils::instance().getStringFromFile(file);
  // A map the client does not ship is the record's, not a fault here:
  // information, and the callers keep to what they can show.
  if (!text) {
    kLog.printInfo("can't find map description %s", file.c_str());
    return nullptr;
  }
  core::Decoded<MapDescription> d = readMapDescription(*text, mapId, file);
  if (!d) {
    kLog.printError("%s", d.errorText().c_str());
    return nullptr;
  }
  // Shared and const: a caller may hold on to the description, and all holders see the same
  // unchanging one.
  auto kept = std::make_shared<const MapDescription>(std::move(*d));
  m_tMapConfigs.emplace(mapId, kept);
  return kept;
}

std::string MapManager::GetMapResSheet(int mapId) {
  if (!resSheet) {
    std::optional<std::string> text = engine::FileUtils::instance().getStringFromFile(kResSheetFile);
    // A missing file is wrapped as a decoding error so that the branch below reports both kinds of
    // failure.
    core::Decoded<ResSheet> sheet = text ? readResSheet(*text, kResSheetFile)
                                         : core::Decoded<ResSheet>(core::DataError{kResSheetFile, 0, "", "missing"});
    if (!sheet) {
      kLog.printError("%s", sheet.errorText().c_str());
      // The map's own number serves as the sheet name. resSheet stays empty, so the next call
      // tries the file again.
      return std::to_string(mapId);
    }
    resSheet = std::move(*sheet);
  }
  return resSheetName(*resSheet, mapId);
}

core::Value MapManager::GetTransferTmpl() {
  if (m_tTransferTmpl.isNil()) {
    m_tTransferTmpl = loadReported(kTransferFile);
    // The index by mapId is rebuilt together with the table, so the two agree. When several rows
    // share a mapId, the last one stays.
    mapTmpllist.clear();
    eachRow(m_tTransferTmpl, [&](const core::Value& row) { mapTmpllist[numberField(row, "mapId")] = row; });
  }
  return m_tTransferTmpl;
}

core::Value MapManager::getTransferMap(double mapId) {
  // Called for its side effect: it fills mapTmpllist if the table has not been read yet.
  GetTransferTmpl();
  auto it = mapTmpllist.find(mapId);
  return it == mapTmpllist.end() ? core::Value() : it->second;
}

// Looks only in the index that loadTables fills and does not load it, so before that every id
// gives nil.
core::Value MapManager::getExplorePos(double buildId) {
  auto it = tExplorePos.find(buildId);
  return it == tExplorePos.end() ? core::Value() : it->second;
}

core::Value MapManager::getBoxExplorePos(double buildId) {
  auto it = tBoxExplorePos.find(buildId);
  return it == tBoxExplorePos.end() ? core::Value() : it->second;
}

core::Value MapManager::GetMapExploreCfg(int mapId) { return m_exploreTmpl.get(mapId); }

core::Value MapManager::GetMapExploreBuilding(int mapId, double buildId) {
  core::Value found;
  eachRow(GetMapExploreCfg(mapId), [&](const core::Value& row) {
    // eachRow cannot be stopped by its callback, so the isNil test is what keeps the first
    // matching row when a building is listed twice.
    if (found.isNil() && numberField(row, "buildId") == buildId) found = row;
  });
  return found;
}

std::optional<MapManager::DiscoveryInfo> MapManager::GetDiscoveryInfo(int mapId) {
  const core::Value list = GetMapExploreCfg(mapId);
  // A missing list gives no result at all, while an empty one gives a result with count 0.
  if (list.isNil()) return std::nullopt;
  auto buildings = getApp().manager<BuildingManager>();
  DiscoveryInfo info{list, {}, 0};
  eachRow(list, [&](const core::Value& row) {
    ++info.count;
    if (buildings->IsBuildingOccupied(numberField(row, "buildId"))) info.occupied.push_back(row);
  });
  return info;
}

double MapManager::fogRecordValue(int mapId) {
  const double v = numberField(recordWhere(getApp(), "mapfog", "areaId", mapId), "fogval");
  // Bits of areas 1 to 53 only: anything else reads as no area cleared.
  return v >= 0 && v < 9007199254740992.0 ? std::floor(v) : 0;
}

void MapManager::OpenFog(int mapId, int index) {
  if (index < 1 || index > 53) {
    kLog.info("fog area %d of map %d is outside 1 to 53", index, mapId);
    return;
  }
  // Area 1 is the lowest bit. With a record value of 1, opening area 3 gives 1 | 4 = 5.
  const auto bits = static_cast<std::uint64_t>(fogRecordValue(mapId)) | (std::uint64_t{1} << (index - 1));
  // Kept locally so that IsFogOpen answers from the new bits at once, without waiting for the
  // "mapfog" record to change.
  m_tMapFog[mapId] = static_cast<double>(bits);
  auto m = native::QelNetMsg::create();
  m->WriteType(native::MSG_TAG::Map_ChangeFog);
  m->WriteNumber(mapId);
  m->WriteNumber(static_cast<double>(bits));
  native::NetWork::instance().SendMsg(m);
}

bool MapManager::IsFogOpen(int mapId, int index) {
  if (index < 1 || index > 53) return false;
  auto it = m_tMapFog.find(mapId);
  // A value set by OpenFog takes precedence over the record. With 5, area 3 shifts to 1 and is
  // open, while area 2 shifts to 2, whose low bit is 0, and is closed.
  const double v = it != m_tMapFog.end() ? it->second : fogRecordValue(mapId);
  return ((static_cast<std::uint64_t>(v) >> (index - 1)) & 1) != 0;
}

}  // namespace worldmap
