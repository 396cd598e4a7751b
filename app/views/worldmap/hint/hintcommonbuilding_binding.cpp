// What data may read and call on a building's hint.

#include "app/views/worldmap/hint/hintcommonbuilding.hpp"
#include "core/callable.hpp"
#include "core/host_loose.hpp"

namespace worldmap {
namespace {

// Covers the shared fields and the enter call; the hooks, settings and description views are not
// listed for data.
const core::MemberTable<HintCommonBuilding>& members() {
  static const auto table = [] {
    core::MemberTable<HintCommonBuilding> t;
    t.field("buildId", &HintCommonBuilding::buildId)
        .field("buildingTmpl", &HintCommonBuilding::buildingTmpl)
        .field("EnterBuilding",
               [](HintCommonBuilding& h) {
                 // Reading the member yields a function that owns a reference, so the hint lives
                 // as long as the function is kept.
                 core::Ref<HintCommonBuilding> self(&h);
                 return core::Value(core::function([self](core::Args) { self->EnterBuilding(); }));
               })
        .method("EnterBuilding", core::ignoringArgs<&HintCommonBuilding::EnterBuilding>);
    return t;
  }();
  return table;
}

}  // namespace

// Hands out the one shared table by reference; it is not rebuilt per hint.
const core::MemberTable<HintCommonBuilding>& HintCommonBuilding::memberTable() { return members(); }

}  // namespace worldmap
