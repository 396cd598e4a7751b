#pragma once
// The skill editor's model ("editor.skill.skilleditor"): skill records
// keyed by "id". A new skill is an active close-range attack with its own
// empty prerequisite and target parameters, no projectile, and (as the
// page writes it) no range or usage block, which the game's reader asks
// of every skill that is not passive.

#include "app/models/editor/onekindeditor.hpp"

namespace editor::skill {

core::Value SkillDefault();

class SkillEditor final : public OneKindEditor {
 public:
  static constexpr const char* kKey = "editor.skill.skilleditor";
  SkillEditor(app::MyApp& app, std::string key);
  std::string_view typeName() const override { return "SkillEditor"; }

  void AddSkill() { Add(); }
  void DelSkill(double id) { Del(id); }
  void ChangeSelSkill(const core::Value& id) { ChangeSel(id); }
  bool ChangeSkillID(double oldId, double newId) { return ChangeID(oldId, newId); }
};

void registerSkillModels();

}  // namespace editor::skill
