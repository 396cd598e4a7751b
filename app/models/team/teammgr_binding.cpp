// What data may reach of the team model by name: the team list, the
// red-dot questions, the veterans, the revival price and the automatic fill.

#include "app/models/team/teammgr.hpp"
#include "core/callable.hpp"
#include "core/host_convert.hpp"
#include "core/table.hpp"

namespace team {

namespace {

using TM = TeamManager;

// Reads a list from index 1 and stops at the first entry that is not a host object, so {a, b, nil,
// c} yields a and b. Anything but a table yields an empty list, for which DoTeamAutoAdd plans and
// sends nothing.
std::vector<core::Ref<core::HostObject>> teamsArg(const core::Value& v) {
  std::vector<core::Ref<core::HostObject>> out;
  if (!v.isTable()) return out;
  for (double i = 1;; ++i) {
    const core::Value t = v.asTable().get(i);
    if (!t.isHost()) break;
    out.push_back(t.hostRef());
  }
  return out;
}

// The keys are what data reads by name, so renaming one breaks its readers even though the C++
// field still compiles.
core::Value veteranValue(const Veteran& v) {
  return core::Value(core::Table::map({{core::Value("tmplId"), core::Value(v.tmplId)},
                                       {core::Value("level"), core::Value(v.level)},
                                       {core::Value("soldierLv"), core::Value(v.soldierLv)},
                                       {core::Value("amount"), core::Value(v.amount)},
                                       {core::Value("teamId"), core::Value(v.teamId)}}));
}

const core::MemberTable<TM>& members() {
  // Built once, on the first call, and shared by every manager afterwards. Methods with plain
  // arguments and results are bound directly; the lambdas convert lists, records and veterans to
  // and from values.
  static const auto table = [] {
    core::MemberTable<TM> t;
    t.method("GetAllTeams",
             [](TM& m, core::Args) {
               auto out = core::Table::make();
               for (const auto& team : m.GetAllTeams()) out->push(core::Value(team));
               return core::Value(out);
             })
        .method("HaveTeamIdle", &TM::HaveTeamIdle)
        .method("CanTeamAddSoldier",
                [](TM& m, core::Args a) {
                  const core::Value& team = core::arg(a, 0);
                  // Must come before asHost, since CanTeamAddSoldier takes a reference and has no
                  // way to receive nil. The error names argument 1 and the kind that was passed.
                  if (!team.isHost()) core::raiseBadArgument(1, "CanTeamAddSoldier", "record", team.kindName());
                  return core::Value(m.CanTeamAddSoldier(team.asHost()));
                })
        .method("HaveTeamAddSoldier", &TM::HaveTeamAddSoldier)
        .method("HavaSoldierCanUpgrade", &TM::HavaSoldierCanUpgrade)
        .method("GetAllVeteranSoldiers",
                [](TM& m, core::Args) {
                  auto out = core::Table::make();
                  for (const Veteran& v : m.GetAllVeteranSoldiers()) out->push(veteranValue(v));
                  return core::Value(out);
                })
        .method("GetReliveCost", &TM::GetReliveCost)
        .method("DoTeamAutoAdd", [](TM& m, core::Args a) {
          // The caller gets an empty value whether a request went out, the text was shown or
          // nothing happened.
          m.DoTeamAutoAdd(teamsArg(core::arg(a, 0)), core::arg(a, 1));
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<TeamManager>& TeamManager::memberTable() { return members(); }

}  // namespace team
