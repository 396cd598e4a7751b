// What data may read and call on a building's hint.

#include "app/views/worldmap/hint/hintcommonbuilding.hpp"
#include "core/callable.hpp"
#include "core/host_loose.hpp"

namespace worldmap {
namespace {

const core::MemberTable<HintCommonBuilding>& members() {
  static const auto table = [] {
    core::MemberTable<HintCommonBuilding> t;
    t.field("buildId", &HintCommonBuilding::buildId)
        .field("buildingTmpl", &HintCommonBuilding::buildingTmpl)
        .field("EnterBuilding",
               [](HintCommonBuilding& h) {
                 core::Ref<HintCommonBuilding> self(&h);
                 return core::Value(core::function([self](core::Args) { self->EnterBuilding(); }));
               })
        .method("EnterBuilding", core::ignoringArgs<&HintCommonBuilding::EnterBuilding>);
    return t;
  }();
  return table;
}

}  // namespace

core::Value HintCommonBuilding::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return HintBase::member(name); });
}

core::Value HintCommonBuilding::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return HintBase::call(method, args); });
}

}  // namespace worldmap
