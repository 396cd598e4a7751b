// What data may call on the office manager by name.

#include "app/models/campaignmap/officemgr.hpp"
#include "core/callable.hpp"
#include "core/host_convert.hpp"

namespace campaignmap {
namespace {

using Mgr = OfficeMgr;

// Pushes the values in order into a new table, so an empty vector gives an empty list rather than
// nil.
core::Value listOf(const std::vector<core::Value>& values) {
  auto list = core::Table::make();
  for (const core::Value& v : values) list->push(v);
  return core::Value(list);
}

// Builds the name table on the first call and returns the same one afterwards; the language runs a
// local static's initialisation once, even with several threads. Each entry turns the argument
// list into a typed call, so a new method must be added here to be reached through this table.
// isOfficeHeld has no entry.
const core::MemberTable<Mgr>& members() {
  static const auto table = [] {
    core::MemberTable<Mgr> t;
    t.method("getOfficerMap", [](Mgr& m, core::Args) -> core::Value { return core::Value(m.getOfficerMap()); })
        .method("getSelfOffice", [](Mgr& m, core::Args) -> core::Value { return core::Value(m.getSelfOffice()); })
        .method("getOfficeTmpl", [](Mgr& m, core::Args a) -> core::Value { return m.getOfficeTmpl(core::arg(a, 0)); })
        .method("SelfInApplyList", [](Mgr& m, core::Args) -> core::Value { return m.SelfInApplyList(); })
        .method("getAppointList",
                [](Mgr& m, core::Args a) -> core::Value {
                  auto list = core::Table::make();
                  // Each entry becomes a table with the keys apply and servant, in the order the
                  // king sees. An applicant without an office carries a null servant reference,
                  // which readers must expect.
                  for (const Mgr::AppointEntry& e : m.getAppointList(core::argAs<double>(a, 0, "getAppointList")))
                    list->push(core::Value(core::Table::map({{core::Value("apply"), core::Value(e.apply)},
                                                             {core::Value("servant"), core::Value(e.servant)}})));
                  return core::Value(list);
                })
        .method("getAssembleCost", [](Mgr& m, core::Args) -> core::Value { return m.getAssembleCost(); })
        .method("isAssembleCity",
                [](Mgr& m, core::Args a) -> core::Value {
                  return m.isAssembleCity(core::argAs<double>(a, 0, "isAssembleCity"));
                })
        .method("getKingArmy", [](Mgr& m, core::Args) -> core::Value { return listOf(m.getKingArmy()); });
    return t;
  }();
  return table;
}

}  // namespace

// The way out for the table, since members() is local to this file.
const core::MemberTable<OfficeMgr>& OfficeMgr::memberTable() { return members(); }

}  // namespace campaignmap
