/*
 * Holds the fixed lists of prerequisite and target kinds, each with its number, label and
 * parameter rows, and the empty parameter tables of a new skill.
 */
#include "app/models/combat/skill/prereqcheck.hpp"
#include "app/models/combat/skill/targetselect.hpp"
#include "app/models/editor/skill/prereqtemplate.hpp"
#include "app/models/editor/skill/targettemplate.hpp"
#include "core/table.hpp"

namespace editor::skill {

using core::Value;

const KindTemplates& PreReqTemplates() {
  using namespace combat::SkillPreReq;
  // Built on the first call and kept, so the returned reference stays valid. The kind numbers are
  // the combat code's own constants.
  static const KindTemplates all = {{ALLWAYS, "始终可用", {}}, {ENEMY_IN_RANGE, "射程内有敌人", {}}};
  return all;
}

const KindTemplates& TargetTemplates() {
  using namespace combat::TargetSelect;
  static const KindTemplates all = {
      {NEAREST_ENEMY, "最近的一个敌人", {}},
      {ADJACENT_ENEMY,
       "射程内的敌人相邻人数最多的",
       {{"enemynum", "number", Value(3), "最终选择的人数(包括主目标在内)"}, {"range", "number", Value(1), "相邻格数"}}},
      {RANDOM_ENEMY, "射程内随机n人", {{"enemynum", "number", Value(3), "人数"}}},
  };
  return all;
}

Value PreReqDefault() { return Value(core::Table::make()); }
Value TargetDefault() { return Value(core::Table::make()); }

}  // namespace editor::skill
