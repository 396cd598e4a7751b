// What data may reach of the shop tables by name.

#include "app/models/shop/shopmgr.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"

namespace shop {
namespace {

using SM = ShopManager;

// Pushes the values in vector order into a new table, so data that adds or removes entries leaves
// the vector alone.
core::Value listOf(const std::vector<core::Value>& v) {
  auto t = core::Table::make();
  for (const core::Value& e : v) t->push(e);
  return core::Value(t);
}

// The static table is built once, at the first call, and shared by every ShopManager; the manager
// to act on arrives as an argument.
const core::MemberTable<SM>& members() {
  static const auto table = [] {
    core::MemberTable<SM> t;
    t.method("GetShopTmpl", &SM::GetShopTmpl)
        .method("GetShopTypeRefreshTime", &SM::GetShopTypeRefreshTime)
        .method("GetShopItemTmplate", &SM::GetShopItemTmplate)
        .method("GetCdShopTmplate", &SM::GetCdShopTmplate)
        .method(
            "GetShowDropAry",
            +[](SM& m, core::Args a) {
              // An argument that is no number counts as 0, and sort 0 keeps every entry of the
              // chosen level.
              return listOf(m.GetShowDropAry(core::arg(a, 0).numberOr(0), core::arg(a, 1).numberOr(0)));
            })
        .method(
            "GetShopTypeRefreshTimeAll", +[](SM& m, core::Args a) {
              // listOf takes values, so the plain hours are wrapped first.
              std::vector<core::Value> hours;
              for (double h : m.GetShopTypeRefreshTimeAll(core::arg(a, 0).numberOr(0))) hours.emplace_back(h);
              return listOf(hours);
            });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<ShopManager>& ShopManager::memberTable() { return members(); }

}  // namespace shop
