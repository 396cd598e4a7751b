// What data may reach of the academy model by name: its two tables, the
// tier lookup, the decompose test and the free-draw test.

#include "app/models/barrack/barrackmgr.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"

namespace barrack {
namespace {

using BM = BarrackMgr;

core::Value itemTable(BM& m) {
  auto t = core::Table::make();
  for (const auto& [id, row] : m.m_tBarrackItem) t->set(core::Value(id), row);
  return core::Value(t);
}

const core::MemberTable<BM>& members() {
  static const auto table = [] {
    core::MemberTable<BM> t;
    t.field("m_tBarrackItem", [](BM& m) { return itemTable(m); })
        .method("GetLvTmpl", &BM::GetLvTmpl)
        .method("IsCanDecompose", &BM::IsCanDecompose)
        .method("HaveFreeTimes", &BM::HaveFreeTimes);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<BarrackMgr>& BarrackMgr::memberTable() { return members(); }

}  // namespace barrack
