// What data may call on the smithy page of the equipment shop.

#include "app/views/equip/uiequipshopblacksmith.hpp"
#include "core/host_loose.hpp"

namespace equip {
namespace {

const core::MemberTable<UIEquipShopBlacksmith>& members() {
  static const auto table = [] {
    core::MemberTable<UIEquipShopBlacksmith> t;
    t.method("lightMakeButton", core::ignoringArgs<&UIEquipShopBlacksmith::lightMakeButton>);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIEquipShopBlacksmith>& UIEquipShopBlacksmith::memberTable() { return members(); }

}  // namespace equip
