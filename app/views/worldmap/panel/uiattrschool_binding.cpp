// What data may call on the attribute school's window: the training
// request and the text a success shows.

#include "app/views/worldmap/panel/uiattrschool.hpp"
#include "core/host_loose.hpp"

namespace worldmap {

namespace {

const core::MemberTable<UIAttrSchool>& members() {
  static const auto table = [] {
    core::MemberTable<UIAttrSchool> t;
    t.method("learn", core::ignoringArgs<&UIAttrSchool::learn>).method("learntText", &UIAttrSchool::learntText);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIAttrSchool>& UIAttrSchool::memberTable() { return members(); }

}  // namespace worldmap
