// What data may reach of the quest window by name: isHaveReward, which
// ignores its arguments, and onUpdate.

#include "app/views/task/uitask.hpp"
#include "core/callable.hpp"

namespace taskview {

namespace {

const core::MemberTable<UITask>& members() {
  static const auto table = [] {
    core::MemberTable<UITask> t;
    t.method("isHaveReward", [](UITask& v, core::Args) {
       return core::Value(UITask::isHaveReward(v.getApp()));
     }).method("onUpdate", [](UITask& v, core::Args) {
      v.onUpdate();
      return core::Value();
    });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UITask>& UITask::memberTable() { return members(); }

}  // namespace taskview
