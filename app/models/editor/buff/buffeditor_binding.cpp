// What the buff pages may reach of the buff editor by name.

#include "app/models/editor/buff/buffeditor.hpp"
#include "core/host.hpp"

namespace editor::buff {
namespace {

using BE = BuffEditor;

// The lambda runs once, on the first call, and the finished table is kept for the whole run. It
// holds no editor instance: the accessors receive theirs as an argument, so one table serves them
// all.
const core::MemberTable<BE>& members() {
  static const auto table = [] {
    core::MemberTable<BE> t;
    // These names reach into the two record sets, which a plain member pointer on the editor could
    // not do, hence the lambdas. Each returns by value, so assigning to a result does not replace
    // the member. The selected ids are handed out as they are, while the other members are first
    // wrapped in a Value.
    t.field("m_tBuffEffects", [](BE& m) { return core::Value(m.effects.list); })
        .field("m_tBuffEffByID", [](BE& m) { return core::Value(m.effects.byId); })
        .field("m_nEffSeqID", [](BE& m) { return core::Value(m.effects.nextId); })
        .field("m_nSelEffectID", [](BE& m) { return m.effects.selId; })
        .field("effectConfigFile", [](BE& m) { return core::Value(m.effects.masterPath); })
        .field("m_tBuffTriggers", [](BE& m) { return core::Value(m.triggers.list); })
        .field("m_tBuffTriggerByID", [](BE& m) { return core::Value(m.triggers.byId); })
        .field("m_nTrigSeqID", [](BE& m) { return core::Value(m.triggers.nextId); })
        .field("m_nSelTriggerID", [](BE& m) { return m.triggers.selId; })
        .field("triggerConfigFile", [](BE& m) { return core::Value(m.triggers.masterPath); })
        .method("AddEffect", &BE::AddEffect)
        .method("AddTrigger", &BE::AddTrigger)
        .method("DelEffect", &BE::DelEffect)
        .method("DelTrigger", &BE::DelTrigger)
        .method("ChangeSelEffect", &BE::ChangeSelEffect)
        .method("ChangeSelTrigger", &BE::ChangeSelTrigger)
        .method("ChangeEffectID", &BE::ChangeEffectID)
        .method("ChangeTriggerID", &BE::ChangeTriggerID)
        .method("Save", &BE::Save)
        .method("ExportToClient", &BE::ExportToClient);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<BuffEditor>& BuffEditor::memberTable() { return members(); }

}  // namespace editor::buff
