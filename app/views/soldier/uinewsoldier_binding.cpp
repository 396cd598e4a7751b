// What data may read on the new-soldier popup.

#include "app/controls/component/timelineutil.hpp"
#include "app/views/soldier/uinewsoldier.hpp"

namespace soldier {
namespace {

const core::MemberTable<UINewSoldier>& members() {
  static const auto table = [] {
    core::MemberTable<UINewSoldier> t;
    t.field("ForceClose", [](UINewSoldier&) { return core::Value(UINewSoldier::ForceClose); });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UINewSoldier>& UINewSoldier::memberTable() { return members(); }

}  // namespace soldier
