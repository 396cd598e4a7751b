// What pages may call on the open event window.

#include "app/views/activity/uiactivitymain.hpp"
#include "core/host_loose.hpp"

namespace activity {
namespace {

// Lists the calls reachable by name. The table is built once, on first use, and shared by all
// windows. ignoringArgs lets callers pass arguments, which are dropped, since these methods take
// none.
const core::MemberTable<UIActivityMain>& members() {
  static const auto table = [] {
    core::MemberTable<UIActivityMain> t;
    t.method("UpdateTab", core::ignoringArgs<&UIActivityMain::UpdateTab>)
        .method("BackToPreTab", core::ignoringArgs<&UIActivityMain::BackToPreTab>)
        .method("closeView", core::ignoringArgs<&UIActivityMain::closeView>);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIActivityMain>& UIActivityMain::memberTable() { return members(); }

}  // namespace activity
