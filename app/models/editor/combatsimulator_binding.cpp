// What the simulator page and its settings panel reach by name.

#include "app/models/editor/combatsimulator.hpp"
#include "core/host.hpp"

namespace editor {
namespace {

using CS = CombatSimulator;

const core::MemberTable<CS>& members() {
  static const auto table = [] {
    core::MemberTable<CS> t;
    // The settings are bound as writable members, so a panel's input lands directly in the model.
    // Writing one does not rebuild anything: the field changes when SetMap or one of the army
    // methods is called afterwards. The field object itself is not among these names.
    t.writable("m_nMapID", &CS::m_nMapID)
        .writable("m_sAtkArmy", &CS::m_sAtkArmy)
        .writable("m_sDefArmy", &CS::m_sDefArmy)
        .writable("m_sAutoTestSkip", &CS::m_sAutoTestSkip)
        .writable("m_sAutoTestSeed", &CS::m_sAutoTestSeed)
        .method("SetMap", &CS::SetMap)
        .method("SetArmy", &CS::SetArmy)
        .method("SetRandomArmy", &CS::SetRandomArmy)
        .method("IsFieldValid", &CS::IsFieldValid);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<CombatSimulator>& CombatSimulator::memberTable() { return members(); }

}  // namespace editor
