// What data and the tutorial's manager may reach on a step view.

#include "app/views/guide/uiguidetask.hpp"

namespace guide {
namespace {

const core::MemberTable<UIGuideTask>& members() {
  // Built on the first call and kept for the life of the program, so the reference handed out
  // stays valid.
  static const auto table = [] {
    core::MemberTable<UIGuideTask> t;
    // The strings are the names by which data reaches the members, so renaming the C++ method
    // alone does not change them.
    t.field("tmpl", [](UIGuideTask& v) { return v.tmpl(); })
        .field("animaEnd", [](UIGuideTask& v) { return core::Value(v.animaEnd()); })
        .method("AddToScene",
                [](UIGuideTask& v, core::Args) {
                  v.AddToScene();
                  // The wrapped methods return nothing, so an empty value stands in; arguments
                  // passed in are ignored.
                  return core::Value();
                })
        .method("DropQuietly",
                [](UIGuideTask& v, core::Args) {
                  v.DropQuietly();
                  return core::Value();
                })
        .method("checkIsChange", [](UIGuideTask& v, core::Args) {
          v.checkIsChange();
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIGuideTask>& UIGuideTask::memberTable() { return members(); }

}  // namespace guide
