// What data may read and call on a resource point of the city.

#include "app/views/city/uicityrespoint.hpp"
#include "core/host_loose.hpp"

namespace city {
namespace {

const core::MemberTable<UICityResPoint>& members() {
  static const auto table = [] {
    core::MemberTable<UICityResPoint> t;
    t.field("collectContainer", [](UICityResPoint& p) {
       return core::Value(core::Ref<engine::Node>(p.collectContainer()));
     }).method("onUpdate", core::ignoringArgs<&UICityResPoint::onUpdate>);
    return t;
  }();
  return table;
}

}  // namespace

core::Value UICityResPoint::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return ViewBase::member(name); });
}

core::Value UICityResPoint::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace city
