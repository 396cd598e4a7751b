// What data may reach of the map manager by name. The decoded description
// (GetMapConfig) is a typed record for code only.

#include "app/models/worldmap/mapmanager.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"

namespace worldmap {
namespace {

using MM = MapManager;

// Anything but a number comes out as absent, not as 0, so a blink pushed by data without
// coordinates does not turn into a move to the map's origin.
std::optional<double> optionalNumber(const core::Value& v) {
  return v.isNumber() ? std::optional<double>(v.asNumber()) : std::nullopt;
}

// The table is built on the first call and the same one is returned from then on. Methods whose
// result is a struct or an optional go through a lambda that turns it into a plain value or table;
// the others are bound directly.
const core::MemberTable<MM>& members() {
  static const auto table = [] {
    core::MemberTable<MM> t;
    t.writable("tTreasureDesc", &MM::tTreasureDesc)
        .method("GetMapID", &MM::GetMapID)
        .method("GetPlayerPos",
                [](MM& m, core::Args) {
                  std::optional<MapPoint> p = m.GetPlayerPos();
                  // Without a "map" record the answer is nil, which a caller can tell apart from a
                  // player standing at 0, 0.
                  if (!p) return core::Value();
                  return core::Value(
                      core::Table::map({{core::Value("x"), core::Value(p->x)}, {core::Value("y"), core::Value(p->y)}}));
                })
        .method("IsInCity", &MM::IsInCity)
        .method("canShowMap", &MM::canShowMap)
        .method("GetMapResSheet", &MM::GetMapResSheet)
        .method("GetTransferTmpl", &MM::GetTransferTmpl)
        .method("getTransferMap", &MM::getTransferMap)
        .method("getExplorePos", &MM::getExplorePos)
        .method("getBoxExplorePos", &MM::getBoxExplorePos)
        .method("GetMapExploreCfg", &MM::GetMapExploreCfg)
        .method("GetMapExploreBuilding", &MM::GetMapExploreBuilding)
        .method("GetDiscoveryInfo",
                [](MM& m, core::Args a) {
                  std::optional<MM::DiscoveryInfo> info =
                      m.GetDiscoveryInfo(core::argAs<int>(a, 0, "GetDiscoveryInfo"));
                  if (!info) return core::Value();
                  auto occupied = core::Table::make();
                  for (const core::Value& row : info->occupied) occupied->push(row);
                  auto out = core::Table::make();
                  // The order is the contract here: the list, then the occupied rows, then the
                  // count. A list of 5 rows with 2 held buildings gives {list, {row, row}, 5}.
                  out->push(info->list);
                  out->push(core::Value(occupied));
                  out->push(core::Value(info->count));
                  return core::Value(out);
                })
        .method("PushBlinkPosition",
                [](MM& m, core::Args a) {
                  m.PushBlinkPosition(optionalNumber(core::arg(a, 0)), optionalNumber(core::arg(a, 1)),
                                      core::arg(a, 2));
                  return core::Value();
                })
        .method("PopBlinkPosition",
                [](MM& m, core::Args) {
                  std::optional<MM::Blink> b = m.PopBlinkPosition();
                  // Nil means the queue was empty. A blink with only a callback still gives a
                  // table, just without x and y, so callers must test the fields and not only the
                  // result.
                  if (!b) return core::Value();
                  auto out = core::Table::make();
                  if (b->x) out->set(core::Value("x"), core::Value(*b->x));
                  if (b->y) out->set(core::Value("y"), core::Value(*b->y));
                  if (!b->callback.isNil()) out->set(core::Value("callback"), b->callback);
                  return core::Value(out);
                })
        .method("PopBuildingOpen", &MM::PopBuildingOpen)
        .method("TriggerOccupyBuilding", &MM::TriggerOccupyBuilding)
        .method("TriggerOccupyBuildingComplete", &MM::TriggerOccupyBuildingComplete)
        .method("OpenFog", &MM::OpenFog)
        .method("IsFogOpen", &MM::IsFogOpen)
        .method("GetFoodConsume", &MM::GetFoodConsume);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<MapManager>& MapManager::memberTable() { return members(); }

}  // namespace worldmap
