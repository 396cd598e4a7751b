// What data may call on the academy host: its dot test and the renewal grid.

#include "app/views/barrack/barrackscene.hpp"
#include "core/host_loose.hpp"

namespace barrack {
namespace {

const core::MemberTable<BarrackDraw>& members() {
  static const auto table = [] {
    core::MemberTable<BarrackDraw> t;
    t.method("IsHaveDot", [](BarrackDraw&, core::Args) {
       return core::Value(BarrackDraw::IsHaveDot());
     }).method("GetPreRefreshTime", [](BarrackDraw&, core::Args a) {
      return core::Value(BarrackDraw::GetPreRefreshTime(core::arg(a, 0).numberOr(86400)));
    });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<BarrackDraw>& BarrackDraw::memberTable() { return members(); }

}  // namespace barrack
