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

core::Value NavMeshGenerator::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ManagerBase::call(method, args); });
}

}  // namespace editor::worldmap
