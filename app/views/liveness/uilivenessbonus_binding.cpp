// What data may reach on the chests and force-bonus pages: onUpdate, and
// the chests page's showTakeKey.

#include "app/controls/component/tableviewutil.hpp"
#include "app/views/liveness/uiliveness.hpp"
#include "app/views/liveness/uilivenessbonus.hpp"
#include "core/host.hpp"

namespace liveness {
namespace {

// The table is built by the lambda on the first call and shared by every page after that. The
// showTakeKey getter ignores the page it is given, because the pending thresholds belong to the
// process and not to one page.
const core::MemberTable<UILivenessBonus>& members() {
  static const auto table = [] {
    core::MemberTable<UILivenessBonus> t;
    t.field("showTakeKey", [](UILivenessBonus&) {
       return UILivenessBonus::takeKeys();
     }).method("onUpdate", [](UILivenessBonus& page, core::Args) {
      page.onUpdate();
      return core::Value();
    });
    return t;
  }();
  return table;
}

// Built once in the same way; data can call onUpdate here but finds no showTakeKey.
const core::MemberTable<UILivenessForceBonus>& forceMembers() {
  static const auto table = [] {
    core::MemberTable<UILivenessForceBonus> t;
    t.method("onUpdate", [](UILivenessForceBonus& page, core::Args) {
      page.onUpdate();
      return core::Value();
    });
    return t;
  }();
  return table;
}

}  // namespace

// Connects each class to its table, which stays private to this unit.
const core::MemberTable<UILivenessBonus>& UILivenessBonus::memberTable() { return members(); }
const core::MemberTable<UILivenessForceBonus>& UILivenessForceBonus::memberTable() { return forceMembers(); }

}  // namespace liveness
