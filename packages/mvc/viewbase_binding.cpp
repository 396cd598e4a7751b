// What data may read and call on every view; bound layout fields answer after these.

#include "core/callable.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
namespace {

core::Value hostOrNil(engine::Node* n) { return n ? core::Value(core::Ref<core::HostObject>(n)) : core::Value(); }

const core::MemberTable<ViewBase>& members() {
  // Built on first use and shared by all views, so the entries take the view as a parameter and
  // hold none themselves.
  static const auto table = [] {
    core::MemberTable<ViewBase> t;
    t.field("name_", [](ViewBase& v) { return core::Value(v.getName()); })
        .field("resourceNode_", [](ViewBase& v) { return hostOrNil(v.getResourceNode()); })
        .method("getName", [](ViewBase& v, core::Args) { return core::Value(v.getName()); })
        .method("getResourceNode", [](ViewBase& v, core::Args) { return hostOrNil(v.getResourceNode()); })
        .method("createResourceNode",
                [](ViewBase& v, core::Args a) {
                  v.createResourceNode(std::string(core::arg(a, 0).textOr("")));
                  return core::Value();
                })
        .method("showWithScene",
                [](ViewBase& v, core::Args) { return core::Value(core::Ref<core::HostObject>(v.showWithScene())); });
    return t;
  }();
  return table;
}

}  // namespace

// The order decides which name wins: the table, then nodes bound by the layout, then the hook,
// then Node. A layout field called "name_" is therefore hidden by the table's entry. A nil from
// the hook counts as not found and lets the search go on.
core::Value ViewBase::member(std::string_view name) {
  return members().getOr(*this, name, [&] {
    if (engine::Node* n = boundNode(name)) return core::Value(core::Ref<core::HostObject>(n));
    if (boundMemberHook) {
      core::Value v = boundMemberHook(*this, name);
      if (!v.isNil()) return v;
    }
    return Node::member(name);
  });
}

// Bound fields and the hook play no part in calls; a method missing from the table goes straight
// to Node.
core::Value ViewBase::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return Node::call(method, args); });
}

}  // namespace app
