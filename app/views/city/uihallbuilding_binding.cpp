// What data may read on the hall's window.

#include "app/controls/component/nodebits.hpp"
#include "app/views/city/cityviewutil.hpp"
#include "app/views/city/uihallbuilding.hpp"

namespace city {
namespace {

// Lets data read one node of the window, nodeNormal, looked up on the window at each read. The
// table is built on the first call, and memberTable hands that same one to later callers.
const core::MemberTable<UIHallBuilding>& members() {
  static const auto table = [] {
    core::MemberTable<UIHallBuilding> t;
    t.field("nodeNormal", [](UIHallBuilding& h) {
      return core::Value(core::Ref<engine::Node>(app::nodebits::bound(h, "nodeNormal")));
    });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIHallBuilding>& UIHallBuilding::memberTable() { return members(); }

}  // namespace city
