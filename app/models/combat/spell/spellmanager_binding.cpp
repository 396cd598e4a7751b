// What data may call on the spell manager.

#include "app/models/combat/spell/spellmanager.hpp"

namespace spell {
namespace {

const core::MemberTable<SpellManager>& members() {
  static const auto table = [] {
    core::MemberTable<SpellManager> t;
    t.method("GetSpellTmpl", [](SpellManager& m, core::Args a) { return m.GetSpellTmpl(core::arg(a, 0).numberOr(0)); });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<SpellManager>& SpellManager::memberTable() { return members(); }

}  // namespace spell
