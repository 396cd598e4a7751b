// What data may call on an exchange cell of the shop.

#include "app/views/shop/nodeexchange.hpp"
#include "core/host_loose.hpp"

namespace shop {
namespace {

const core::MemberTable<NodeExchange>& members() {
  static const auto table = [] {
    core::MemberTable<NodeExchange> t;
    t.method("UpdateShopItem", core::withFirstArg<&NodeExchange::UpdateShopItem>)
        .method("UpdateShowShopDropItem", core::withFirstArg<&NodeExchange::UpdateShowShopDropItem>)
        .method("Update", core::withFirstArg<&NodeExchange::Update>);
    return t;
  }();
  return table;
}

}  // namespace

core::Value NodeExchange::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace shop
