// What data may reach of the building manager by name: the templates, the
// occupation questions, the quota (two results as a list, nothing without a
// quota table), the requests and the mine list's set.

#include "app/models/worldmap/buildingmanager.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"

namespace worldmap {
namespace {

using BM = BuildingManager;

// Ids come as numbers or as their text.
double idArg(core::Args a, std::size_t i) { return buildingIdOf(core::arg(a, i)); }

// The table is a static local, built on the first call and shared by every manager object; the
// lambdas therefore take the object as an argument and capture nothing. FindBuildingTmpl has no
// entry, so a building looked up by name here goes through the lookup that logs a missing
// template.
const core::MemberTable<BM>& members() {
  static const auto table = [] {
    core::MemberTable<BM> t;
    t.field("m_tHasOpenRes", [](BM& m) { return core::Value(m.m_tHasOpenRes); })
        .method("GetBuildingTmpl", [](BM& m, core::Args a) { return m.GetBuildingTmpl(idArg(a, 0)); })
        .method("GetOutpostTmpl", [](BM& m, core::Args a) { return m.GetOutpostTmpl(idArg(a, 0)); })
        .method("GetMapMonsterLimitTmpl", [](BM& m, core::Args a) { return m.GetMapMonsterLimitTmpl(idArg(a, 0)); })
        .method("IsBuildingOccupied",
                [](BM& m, core::Args a) { return core::Value(m.IsBuildingOccupied(idArg(a, 0))); })
        .method("IsBuildingOpened", [](BM& m, core::Args a) { return core::Value(m.IsBuildingOpened(idArg(a, 0))); })
        .method("IsBuildingDiscovered",
                [](BM& m, core::Args a) { return core::Value(m.IsBuildingDiscovered(idArg(a, 0))); })
        .method("GetResLvOccypyNum",
                [](BM& m, core::Args) {
                  auto q = m.GetResLvOccypyNum();
                  // Nil tells the caller that no quota is loaded, which a pair of zeros could not.
                  if (!q) return core::Value();
                  auto out = core::Table::make();
                  // The order is fixed: first the number allowed now, then the one for the next
                  // hall level.
                  out->push(core::Value(q->first));
                  out->push(core::Value(q->second));
                  return core::Value(out);
                })
        .method("GetOccupiedResNum", &BM::GetOccupiedResNum)
        .method(
            "GetResBuildingTmplList",
            [](BM& m, core::Args a) {
              // A new table is filled on each call, so adding or removing its rows leaves the
              // manager's state alone.
              auto out = core::Table::make();
              for (const core::Value& b : m.GetResBuildingTmplList(core::argAs<int>(a, 0, "GetResBuildingTmplList")))
                out->push(b);
              return core::Value(out);
            })
        .method("OccupyBuilding",
                [](BM& m, core::Args a) {
                  std::optional<bool> sent = m.OccupyBuilding(idArg(a, 0), core::arg(a, 1));
                  // Three outcomes reach the caller: true, false, and nil for over quota. A plain
                  // truth test would merge the last two.
                  return sent ? core::Value(*sent) : core::Value();
                })
        .method("DiscoverBuilding", [](BM& m, core::Args a) {
          // The callback may be left out; the manager puts a no-op in its place.
          m.DiscoverBuilding(idArg(a, 0), core::arg(a, 1));
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

// Defined beside members(), which the anonymous namespace hides from other files.
const core::MemberTable<BuildingManager>& BuildingManager::memberTable() { return members(); }

}  // namespace worldmap
