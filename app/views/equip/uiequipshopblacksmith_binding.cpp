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

core::Value UIEquipShopBlacksmith::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace equip
