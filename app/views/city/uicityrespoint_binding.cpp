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

const core::MemberTable<UICityResPoint>& UICityResPoint::memberTable() { return members(); }

}  // namespace city
