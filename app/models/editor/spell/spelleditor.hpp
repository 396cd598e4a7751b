#pragma once
// The spell editor's model ("editor.spell.spelleditor"): spell records
// keyed by "id". A new spell strikes one tile with buff effect 1002, with
// its own empty target and AI-strategy parameters.

#include "app/models/editor/onekindeditor.hpp"

namespace editor::spell {

core::Value SpellDefault();

class SpellEditor final : public OneKindEditor {
 public:
  static constexpr const char* kKey = "editor.spell.spelleditor";
  SpellEditor(app::MyApp& app, std::string key);
  std::string_view typeName() const override { return "SpellEditor"; }

  void AddSpell() { Add(); }
  void DelSpell(double id) { Del(id); }
  void ChangeSelSpell(const core::Value& id) { ChangeSel(id); }
  bool ChangeSpellID(double oldId, double newId) { return ChangeID(oldId, newId); }
};

void registerSpellModels();

}  // namespace editor::spell
