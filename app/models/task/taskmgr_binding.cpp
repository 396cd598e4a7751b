// What data may reach of the quest manager by name: templates, progress,
// the glow query (a list {quest button, quick-task bar}), the two view
// closers, the action interpreter and the three quick-task fields, which
// the main HUD writes.

#include "app/models/task/taskmgr.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"

namespace task {

namespace {

using TM = TaskMgr;

// Hands the argument on unconverted, so the methods bound through it must cope with whatever kind
// of value the caller passed.
core::Value argValue(core::Args a, std::size_t i) { return core::arg(a, i); }

// The lambda fills the table on the first call and the function-local static keeps it, so later
// calls return the same table. The reference stays valid until the program ends.
const core::MemberTable<TM>& members() {
  static const auto table = [] {
    core::MemberTable<TM> t;
    t.writable("quickTaskTmpl", &TM::quickTaskTmpl)
        .writable("quickTaskData", &TM::quickTaskData)
        .writable("quickTaskComplete", &TM::quickTaskComplete)
        .method("GetTaskTmpl", [](TM& m, core::Args a) { return m.GetTaskTmpl(core::arg(a, 0).numberOr(0)); })
        .method("GetTaskValue",
                [](TM&, core::Args a) {
                  // Only a host object can be read as a quest row. Anything else gives an empty
                  // value, so the caller can tell a bad argument from a progress of 0.
                  const core::Value row = core::arg(a, 0);
                  return row.isHost() ? core::Value(TM::GetTaskValue(taskRow(row.asHost()))) : core::Value();
                })
        .method("checkHighlight",
                [](TM& m, core::Args) {
                  // Both flags travel in one list, the quest button's first, because a bound
                  // method returns a single value.
                  const auto [first, second] = m.checkHighlight();
                  return core::Value(core::Table::list({core::Value(first), core::Value(second)}));
                })
        .method("isHaveReward", [](TM& m, core::Args) { return core::Value(m.isHaveReward()); })
        .method("CloseView",
                [](TM&, core::Args a) {
                  // An argument without text arrives as an empty string, and CloseView still runs
                  // with it.
                  TM::CloseView(core::arg(a, 0).textOr(""));
                  return core::Value();
                })
        .method("ClearUpView",
                [](TM&, core::Args) {
                  TM::ClearUpView();
                  return core::Value();
                })
        .method("DoTaskTmplGoTo",
                [](TM& m, core::Args a) {
                  // DoTaskTmplGoTo gets the raw value here, whereas GetTaskTmpl above turns its
                  // argument into a number first.
                  m.DoTaskTmplGoTo(argValue(a, 0));
                  return core::Value();
                })
        .method("ResumeGoTo",
                [](TM& m, core::Args) {
                  m.ResumeGoTo();
                  return core::Value();
                })
        .method("TriggerOpt",
                [](TM& m, core::Args a) {
                  m.TriggerOpt(argValue(a, 0));
                  return core::Value();
                })
        .method("TriggerCondition", [](TM& m, core::Args a) { return m.TriggerCondition(argValue(a, 0)); });
    return t;
  }();
  return table;
}

}  // namespace

// Defined in this file because the table itself sits in the unnamed namespace, where no other
// source file can reach it.
const core::MemberTable<TaskMgr>& TaskMgr::memberTable() { return members(); }

}  // namespace task
