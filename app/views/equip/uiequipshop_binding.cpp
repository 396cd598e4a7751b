// What data may call on the equipment shop.

#include "app/controls/component/tab.hpp"
#include "app/views/equip/uiequipshop.hpp"
#include "core/host_loose.hpp"

namespace equip {
namespace {

const core::MemberTable<UIEquipShop>& members() {
  static const auto table = [] {
    core::MemberTable<UIEquipShop> t;
    t.method("lightMakeButton", core::ignoringArgs<&UIEquipShop::lightMakeButton>);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIEquipShop>& UIEquipShop::memberTable() { return members(); }

}  // namespace equip
