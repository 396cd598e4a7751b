// What data may call on the battle team manager.

#include "app/models/combatteam/combatteam_detail.hpp"
#include "app/models/combatteam/combatteammgr.hpp"

namespace combatteam {
namespace {

using Mgr = CombatTeamMgr;

// Ids come loose: anything but a number is 0.
template <core::Value (Mgr::*F)(double)>
core::Value byId(Mgr& m, core::Args a) {
  // The member function is a template argument, so each instance is a plain function of manager
  // and arguments that the table can hold.
  return (m.*F)(core::arg(a, 0).numberOr(0));
}
template <std::vector<core::Value> (Mgr::*F)(double)>
core::Value listById(Mgr& m, core::Args a) {
  // The list becomes a table with keys 1..n; no teams give an empty table, not nil.
  return core::Value(detail::listValue((m.*F)(core::arg(a, 0).numberOr(0))));
}
template <core::Value (Mgr::*F)(const core::Value&)>
core::Value byValue(Mgr& m, core::Args a) {
  // The argument goes through unconverted, because GetTeamInfoByTmpl tells an id from a record by
  // its type.
  return (m.*F)(core::arg(a, 0));
}

const core::MemberTable<Mgr>& members() {
  // Built once, on first use, and alive until the program ends, so the returned reference stays
  // valid. GetTeamData, which returns a C++ struct, is not bound.
  static const auto table = [] {
    core::MemberTable<Mgr> t;
    t.method("GetTeamTemplate", byId<&Mgr::GetTeamTemplate>)
        .method("GetMonsterTemplate", byId<&Mgr::GetMonsterTemplate>)
        .method("GetTeamInfoByData", byId<&Mgr::GetTeamInfoByData>)
        .method("GetTeamInfoByTmpl", byValue<&Mgr::GetTeamInfoByTmpl>)
        .method("CreateTestTeam", byValue<&Mgr::CreateTestTeam>)
        .method("GetTeamInfoListByDsarmy", listById<&Mgr::GetTeamInfoListByDsarmy>)
        .method("GetTeamInfoListByWarcastellan", listById<&Mgr::GetTeamInfoListByWarcastellan>);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<CombatTeamMgr>& CombatTeamMgr::memberTable() { return members(); }

}  // namespace combatteam
