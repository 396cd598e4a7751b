/*
 * Works out transfer lists, the portal question and story joiners from templates and player
 * records, keeping nothing between calls. The first two rest on MapManager's discovery info;
 * joinersOf unpacks each drop type through joinKind and joinLevel.
 */
#include "app/models/worldmap/travel.hpp"

#include <cmath>

#include "app/controls/common/recordfields.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/models/worldmap/tables.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

namespace {
constexpr int kHero = 2;
constexpr int kSoldier = 3;
constexpr int kTeamSoldier = 11;
}  // namespace

std::vector<TransferCell> transferCells(app::MyApp& app) {
  std::vector<TransferCell> out;
  auto maps = app.manager<MapManager>();
  const core::Value table = maps->GetTransferTmpl();
  if (!table.isTable()) return out;
  bool undiscoveredTaken = false;
  const core::Table& rows = table.asTable();
  // Rows are numbered from 1, and their order decides which unreached map gets the single
  // undiscovered cell.
  for (std::size_t i = 1; i <= rows.length(); ++i) {
    const core::Value row = rows.get(static_cast<double>(i));
    const std::optional<int> mapId = core::wholeIn<int>(app::recordField(row, "mapId"));
    if (!mapId) continue;
    const bool reached = recordWhere(app, "mapOpen", "mapId", *mapId) != nullptr;
    if (!reached && undiscoveredTaken) continue;
    std::optional<MapManager::DiscoveryInfo> info = maps->GetDiscoveryInfo(*mapId);
    if (!info) continue;
    // Set only once the map is known to have discovery info, so an unreached map without it does
    // not use up the place.
    if (!reached) undiscoveredTaken = true;
    out.push_back({row, std::move(info->occupied), info->count, reached});
  }
  return out;
}

bool portalAsksFirst(app::MyApp& app, double portalId) {
  if (portalId != kMapOnePortal) return false;
  const std::optional<MapManager::DiscoveryInfo> info = app.manager<MapManager>()->GetDiscoveryInfo(1);
  return info && static_cast<int>(info->occupied.size()) < info->count;
}

// Type 131075 is 0x20003: the kind is 3 and joinLevel gives 2.
int joinKind(double type) { return static_cast<int>(core::wholeOr<std::int64_t>(std::floor(type), 0) & 0xFF); }

double joinLevel(double type) {
  const std::int64_t whole = core::wholeOr<std::int64_t>(std::floor(type), 0);
  // A type without level bits, such as 3, would give 0 and is raised to 1, as is a negative type.
  return static_cast<double>(std::max<std::int64_t>(whole >= 0 ? whole >> 16 : 0, 1));
}

Joiners joinersOf(const core::Value& dropList) {
  Joiners out;
  if (!dropList.isTable()) return out;
  const core::Table& list = dropList.asTable();
  for (std::size_t i = 1; i <= list.length(); ++i) {
    const core::Value e = list.get(static_cast<double>(i));
    const double type = app::numberField(e, "type");
    const Joiner j{app::numberField(e, "param"), joinLevel(type), app::numberField(e, "amount")};
    const int kind = joinKind(type);
    if (kind == kHero) out.hero = j;
    // Both soldier kinds share one list, and entries of other kinds than these and the hero are
    // passed over.
    if (kind == kSoldier || kind == kTeamSoldier) out.soldiers.push_back(j);
  }
  return out;
}

}  // namespace worldmap
