/*
 * Works out what the exploration map shows: chest states, monster markers and the list of maps.
 * The chest functions and markerState are pure rules over values passed in, while markerStateOf
 * and exploreMaps fetch the records and templates from the managers. markerStateOf gathers its
 * inputs and leaves the decision to markerState, so the marker rules stay in one place.
 */
#include "app/models/worldmap/explore.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/logicglobaldef.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/models/worldmap/monster.hpp"
#include "app/models/worldmap/tables.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

std::optional<std::int32_t> chestBit(int row) {
  if (row < 1 || row > kChestRows) return std::nullopt;
  // The shift is done unsigned. Row 3 gives 4, and row 31 gives bit 30, so the result stays
  // positive.
  return static_cast<std::int32_t>(std::uint32_t{1} << (row - 1));
}

std::int32_t bonusOf(const core::Value& bonus) { return core::wholeOr<std::int32_t>(bonus, 0); }

bool chestTaken(std::int32_t bonus, int row) {
  // This test makes any row count as taken, even one outside 1 to 31 for which chestBit gives
  // nothing.
  if (bonus == kBigChestTaken) return true;
  const std::optional<std::int32_t> bit = chestBit(row);
  return bit && (bonus & *bit) != 0;
}

bool allSmallChestsTaken(std::int32_t bonus, const std::vector<bool>& held) {
  // held counts from 0 and chest rows from 1. With two held rows, bonus 3 passes and bonus 1 fails
  // on row 2; an empty list passes.
  for (std::size_t i = 0; i < held.size(); ++i)
    if (!held[i] || !chestTaken(bonus, static_cast<int>(i) + 1)) return false;
  return true;
}

bool bigChestOnOffer(bool haveOpen, std::size_t explored, std::size_t total, std::int32_t bonus) {
  return !haveOpen && explored == total && bonus != kBigChestTaken;
}

int exploreMapPicture(int mapId) {
  const auto it = LogicGlobalDef::Exploremap_bgResId.find(mapId);
  return it == LogicGlobalDef::Exploremap_bgResId.end() ? 1 : it->second;
}

MarkerState markerState(const core::Value& tmpl, const core::Value& killRecord, const core::Value& limitTmpl,
                        const core::Value& limitRecord, double reviveEnd, double now) {
  MarkerState s;
  if (!tmpl.isTable()) return s;
  // Set before the limit check, so the first-kill mark stays even when no kills are left today.
  s.firstBlood = killRecord.isNil() && !app::recordField(tmpl, "firstDropList").isNil();
  const bool canAttack = app::numberField(tmpl, "param") > 0 ? killsLeftToday(limitTmpl, limitRecord, now) > 0 : true;
  if (!canAttack) return s;
  // The comparison is strict: a revive end equal to now already reads CanKill.
  s.label = reviveEnd > now ? MarkerLabel::Reviving : MarkerLabel::CanKill;
  return s;
}

MarkerState markerStateOf(app::MyApp& app, double buildId, double reviveEnd, double now) {
  auto buildings = app.manager<BuildingManager>();
  const core::Value tmpl = buildings->GetBuildingTmpl(buildId);
  if (!tmpl.isTable()) return {};
  // Turns an empty reference into nil, because markerState recognises an absent record by isNil().
  auto value = [](const core::Ref<core::HostObject>& r) { return r ? core::Value(r) : core::Value(); };
  const double param = app::numberField(tmpl, "param");
  core::Value limitTmpl, limitRecord;
  if (param > 0) {
    limitTmpl = buildings->GetMapMonsterLimitTmpl(param);
    limitRecord = value(recordWhere(app, "mapMonsterLimit", "tmplId", param));
  }
  const core::Value killRecord = value(recordWhere(app, "mapMonster", "tmplId", app::numberField(tmpl, "id")));
  return markerState(tmpl, killRecord, limitTmpl, limitRecord, reviveEnd, now);
}

std::vector<ExploreMap> exploreMaps(app::MyApp& app) {
  std::vector<ExploreMap> out;
  auto maps = app.manager<MapManager>();
  const core::Value transfer = maps->GetTransferTmpl();
  if (!transfer.isTable()) return out;
  const core::Table& rows = transfer.asTable();
  for (std::size_t i = 1; i <= rows.length(); ++i) {
    const core::Value row = rows.get(static_cast<double>(i));
    const std::optional<int> mapId = core::wholeIn<int>(app::recordField(row, "mapId"));
    // A row is left out when its mapId is no whole int, its map has no "mapOpen" record, or there
    // is no discovery info; the rows after it are still read.
    if (!mapId) continue;
    core::Ref<core::HostObject> open = recordWhere(app, "mapOpen", "mapId", *mapId);
    if (!open) continue;
    std::optional<MapManager::DiscoveryInfo> info = maps->GetDiscoveryInfo(*mapId);
    if (!info) continue;
    out.push_back({*mapId, core::toDisplayText(app::recordField(row, "name")), open, info->list,
                   std::move(info->occupied), info->count});
  }
  return out;
}

std::size_t firstExploreMap(const std::vector<ExploreMap>& maps, int currentMapId) {
  for (std::size_t i = 0; i < maps.size(); ++i)
    if (maps[i].mapId == currentMapId) return i;
  // 0 also comes back for an empty list, so check the size before using it as an index.
  return 0;
}

bool opensForExploredRow(const ExploreMap& map, std::optional<double> openBuildId) {
  if (!openBuildId) return false;
  for (const core::Value& row : map.explored)
    if (app::numberField(row, "buildId") == *openBuildId) return true;
  return false;
}

}  // namespace worldmap
