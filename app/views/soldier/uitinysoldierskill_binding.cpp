// What data may call on a soldier skill cell.

#include "app/controls/component/richtext.hpp"
#include "app/views/soldier/uitinysoldierskill.hpp"

namespace soldier {
namespace {

const core::MemberTable<UITinySoldierSkill>& members() {
  static const auto table = [] {
    core::MemberTable<UITinySoldierSkill> t;
    t.method("onUpdate", [](UITinySoldierSkill& v, core::Args a) {
      v.onUpdate(core::arg(a, 0), core::arg(a, 1), core::arg(a, 2).truthy());
      return core::Value();
    });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UITinySoldierSkill>& UITinySoldierSkill::memberTable() { return members(); }

}  // namespace soldier
