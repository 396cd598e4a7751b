// What the editor's tools page reaches of the generator by name.

#include "app/models/editor/worldmap/navmeshgenerator.hpp"
#include "core/host.hpp"

namespace editor::worldmap {
namespace {

const core::MemberTable<NavMeshGenerator>& members() {
  static const auto table = [] {
    core::MemberTable<NavMeshGenerator> t;
    t.method("GenerateNavMesh", &NavMeshGenerator::GenerateNavMesh);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<NavMeshGenerator>& NavMeshGenerator::memberTable() { return members(); }

}  // namespace editor::worldmap
