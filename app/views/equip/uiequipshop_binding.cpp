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

core::Value UIEquipShop::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace equip
