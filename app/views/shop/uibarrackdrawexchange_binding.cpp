// What data may call on the barracks exchange.

#include "app/views/shop/uibarrackdrawexchange.hpp"
#include "core/host_loose.hpp"

namespace shop {
namespace {

// The table is built once, on the first call, and the same one is handed out afterwards. IsHaveDot
// ignores the instance and asks the class; onUpdate drops whatever arguments the caller passes.
const core::MemberTable<UIBarrackdrawExchange>& members() {
  static const auto table = [] {
    core::MemberTable<UIBarrackdrawExchange> t;
    t.method("IsHaveDot", [](UIBarrackdrawExchange&, core::Args) {
       return core::Value(UIBarrackdrawExchange::IsHaveDot());
     }).method("onUpdate", core::ignoringArgs<&UIBarrackdrawExchange::onUpdate>);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIBarrackdrawExchange>& UIBarrackdrawExchange::memberTable() { return members(); }

}  // namespace shop
