// What data and the tutorial's manager may reach on a step view.

#include "app/views/guide/uiguidetask.hpp"

namespace guide {
namespace {

const core::MemberTable<UIGuideTask>& members() {
  static const auto table = [] {
    core::MemberTable<UIGuideTask> t;
    t.field("tmpl", [](UIGuideTask& v) { return v.tmpl(); })
        .field("animaEnd", [](UIGuideTask& v) { return core::Value(v.animaEnd()); })
        .method("AddToScene",
                [](UIGuideTask& v, core::Args) {
                  v.AddToScene();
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

core::Value UIGuideTask::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return ViewBase::member(name); });
}

core::Value UIGuideTask::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace guide
