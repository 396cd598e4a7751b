// What data (the tutorial, the quests' go-to) may reach on the season window.

#include "app/views/war/season/uiseason.hpp"
#include "core/host.hpp"

namespace warseason {
namespace {

// The table is built at the first call and then shared by all season windows, so its functions
// take the window as an argument.
const core::MemberTable<UISeason>& members() {
  static const auto table = [] {
    core::MemberTable<UISeason> t;
    t.method("selectTab",
             [](UISeason& ui, core::Args a) {
               // A missing index or one that is not a number becomes 0, which selectTab turns into
               // tab 1.
               ui.selectTab(core::arg(a, 0).numberOr(0));
               return core::Value();
             })
        .method("close",
                [](UISeason& ui, core::Args) {
                  ui.close();
                  return core::Value();
                })
        .field("tabView", [](UISeason& ui) {
          // With no page open this gives an empty value, not a reference around a null pointer.
          engine::Node* page = ui.tabView();
          return page ? core::Value(core::Ref<core::HostObject>(page)) : core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UISeason>& UISeason::memberTable() { return members(); }

}  // namespace warseason
