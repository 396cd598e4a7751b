// What data may call on the academy shop tab: its redraw and the renewal grid.

#include "app/views/barrack/uibarrackdrawshop.hpp"
#include "core/host_loose.hpp"

namespace barrack {
namespace {

using Shop = UIBarrackDrawShop;

const core::MemberTable<Shop>& members() {
  static const auto table = [] {
    core::MemberTable<Shop> t;
    t.method("onUpdate", core::ignoringArgs<&Shop::onUpdate>)
        .method("GetNextRefreshTime",
                [](Shop&, core::Args a) {
                  return core::Value(Shop::GetNextRefreshTime(core::arg(a, 0).numberOr(Shop::RIGHT_REFRESH_INTERVAL)));
                })
        .method("GetPreRefreshTime", [](Shop&, core::Args a) {
          return core::Value(Shop::GetPreRefreshTime(core::arg(a, 0).numberOr(Shop::RIGHT_REFRESH_INTERVAL)));
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIBarrackDrawShop>& UIBarrackDrawShop::memberTable() { return members(); }

}  // namespace barrack
