#pragma once
// The field's one source of records. Units and buffs reach templates only
// through it, never through the app object, so a battle in a test or in a
// worker thread reads exactly the records it was given.

#include <utility>
#include <vector>

#include "app/models/skill/skilltmpl.hpp"
#include "core/value.hpp"

namespace combat {

class FieldTemplates {
 public:
  virtual ~FieldTemplates() = default;
  // Soldier template record, or nothing.
  virtual core::Value GetSoldierTemplate(double id) = 0;
  // {skill id, skill level} of the active skills of that star, in order.
  virtual std::vector<std::pair<int, int>> GetSoldierActiveSkills(double id, double star) = 0;
  // The soldier's attribute table at that star and level.
  virtual core::Value GetSoldierAttrs(double id, double star, double level) = 0;
  virtual core::Ref<const skill::SkillTmpl> GetSkillTmpl(int id) = 0;
  // The record of "config/projectiles/<id>", read anew at every call.
  virtual core::Value GetProjectileTmpl(double id) = 0;
  virtual core::Value GetEffectTmpl(double id) = 0;
  virtual core::Value GetTriggerTmpl(double id) = 0;
};

}  // namespace combat
