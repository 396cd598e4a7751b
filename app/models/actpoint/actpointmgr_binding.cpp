// What data may reach of the action-point manager by name: the rows, the
// pool value, today's tier with its count (a list {tier, count}, either
// left out when none) and the purchase.

#include "app/models/actpoint/actpointmgr.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"

namespace actpoint {

namespace {

using AM = ActPointMgr;

const core::MemberTable<AM>& members() {
  static const auto table = [] {
    core::MemberTable<AM> t;
    t.method("GetRecoverTmpl",
             [](AM& m, core::Args a) {
               const RecoverTmpl* r = m.GetRecoverTmpl(core::argAs<int>(a, 0, "GetRecoverTmpl"));
               return r ? r->row : core::Value();
             })
        .method("GetCurrentActPoint", &AM::GetCurrentActPoint)
        .method("GetCurrentActPointBuyTmpl",
                [](AM& m, core::Args a) {
                  const AM::Today today =
                      m.GetCurrentActPointBuyTmpl(core::argAs<int>(a, 0, "GetCurrentActPointBuyTmpl"));
                  auto out = core::Table::make();
                  if (today.tier) out->set(core::Value(1), today.tier->row);
                  if (today.count) out->set(core::Value(2), core::Value(*today.count));
                  return core::Value(out);
                })
        .method("BuyActPoint", &AM::BuyActPoint);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<ActPointMgr>& ActPointMgr::memberTable() { return members(); }

}  // namespace actpoint
