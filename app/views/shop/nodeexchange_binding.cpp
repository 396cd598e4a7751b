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

const core::MemberTable<NodeExchange>& NodeExchange::memberTable() { return members(); }

}  // namespace shop
