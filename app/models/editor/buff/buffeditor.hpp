#pragma once
// The buff editor's model ("editor.buff.buffeditor"): buff effects and buff
// triggers side by side, each a record set of its own master file and
// export folder.

#include <string>

#include "app/models/editor/buff/effecttemplate.hpp"
#include "app/models/editor/buff/triggertemplate.hpp"
#include "app/models/editor/recordeditor.hpp"
#include "core/bound.hpp"
#include "packages/mvc/managerbase.hpp"

namespace editor::buff {

class BuffEditor final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "editor.buff.buffeditor";

  BuffEditor(app::MyApp& app, std::string key);
  std::string_view typeName() const override { return "BuffEditor"; }
  void init() override;

  void AddEffect() { effects.add(); }
  void AddTrigger() { triggers.add(); }
  void DelEffect(double id) { effects.del(id); }
  void DelTrigger(double id) { triggers.del(id); }
  void ChangeSelEffect(const core::Value& id) { effects.select(id); }
  void ChangeSelTrigger(const core::Value& id) { triggers.select(id); }
  bool ChangeEffectID(double oldId, double newId) { return effects.renumber(oldId, newId); }
  bool ChangeTriggerID(double oldId, double newId) { return triggers.renumber(oldId, newId); }
  // Both master files, then the export; raises on a refused or failed write.
  void Save();
  void ExportToClient();

  RecordSet effects, triggers;

  // By name: both kinds' fields and operations (buffeditor_binding.cpp).
  CORE_BOUND_MEMBERS(BuffEditor, ManagerBase)
};

void registerBuffModels();

}  // namespace editor::buff
