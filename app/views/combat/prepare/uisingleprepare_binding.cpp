// What data may read and call on the one-team preparation: the chosen team
// and the soldiers' idle animations.

#include "app/views/combat/prepare/uisingleprepare.hpp"
#include "core/host.hpp"

namespace combatprepare {
namespace {

const core::MemberTable<UISinglePrepare>& members() {
  static const auto table = [] {
    core::MemberTable<UISinglePrepare> t;
    t.field("selectTeamId",
            [](UISinglePrepare& v) { return v.selectTeamId ? core::Value(*v.selectTeamId) : core::Value(); })
        .method("CheckSoldierAnimation", &UISinglePrepare::CheckSoldierAnimation)
        .method("StopSoldierAnimation", &UISinglePrepare::StopSoldierAnimation);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UISinglePrepare>& UISinglePrepare::memberTable() { return members(); }

}  // namespace combatprepare
