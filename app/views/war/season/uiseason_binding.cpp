// What data (the tutorial, the quests' go-to) may reach on the season window.

#include "app/views/war/season/uiseason.hpp"
#include "core/host.hpp"

namespace warseason {
namespace {

const core::MemberTable<UISeason>& members() {
  static const auto table = [] {
    core::MemberTable<UISeason> t;
    t.method("selectTab",
             [](UISeason& ui, core::Args a) {
               ui.selectTab(core::arg(a, 0).numberOr(0));
               return core::Value();
             })
        .method("close",
                [](UISeason& ui, core::Args) {
                  ui.close();
                  return core::Value();
                })
        .field("tabView", [](UISeason& ui) {
          engine::Node* page = ui.tabView();
          return page ? core::Value(core::Ref<core::HostObject>(page)) : core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

core::Value UISeason::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return ViewBase::member(name); });
}

core::Value UISeason::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace warseason
