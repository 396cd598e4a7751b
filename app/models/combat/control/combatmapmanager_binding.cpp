// What data may call on the battle map manager.

#include "app/models/combat/control/combatmapmanager.hpp"

namespace combat {
namespace {

const core::MemberTable<CombatMapManager>& members() {
  static const auto table = [] {
    core::MemberTable<CombatMapManager> t;
    t.method("GetMapTemplate",
             [](CombatMapManager& m, core::Args a) { return m.GetMapTemplate(core::arg(a, 0).numberOr(0)); });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<CombatMapManager>& CombatMapManager::memberTable() { return members(); }

}  // namespace combat
