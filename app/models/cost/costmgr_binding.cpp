// What data may reach of the cost module by name: the affordability test
// (its two results as a list {ok, held}) and the count of payments.

#include "app/models/cost/costmgr.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"

namespace cost {

namespace {

using CM = CostMgr;

const core::MemberTable<CM>& members() {
  static const auto table = [] {
    core::MemberTable<CM> t;
    t.method("CheckCost", [](CM& m, core::Args a) {
       auto [ok, held] = m.CheckCost(core::argAs<int>(a, 0, "CheckCost"), core::argAs<double>(a, 1, "CheckCost"),
                                     core::argAs<double>(a, 2, "CheckCost"), core::arg(a, 3).truthy());
       auto out = core::Table::make();
       out->push(core::Value(ok));
       out->push(core::Value(held));
       return core::Value(out);
     }).method("GetCanCostAmount", &CM::GetCanCostAmount);
    return t;
  }();
  return table;
}

}  // namespace

core::Value CostMgr::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return ManagerBase::member(name); });
}

core::Value CostMgr::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ManagerBase::call(method, args); });
}

}  // namespace cost
