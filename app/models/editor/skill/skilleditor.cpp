/*
 * Supplies what the shared one-kind editor needs for skills: the pattern of a new record, its
 * folders and notification tags, and the registration under the model's key.
 */
#include "app/models/editor/skill/skilleditor.hpp"

#include "app/controls/common/notifydefine.hpp"
#include "app/models/editor/propvalue.hpp"
#include "app/models/editor/skill/prereqtemplate.hpp"
#include "app/models/editor/skill/targettemplate.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace editor::skill {

using core::Table;
using core::Value;

// Builds new tables on each call, nested ones included, so editing one new skill leaves the next
// one's defaults alone.
Value SkillDefault() {
  auto t = Table::map({{"type", 0},
                       {"priority", 1},
                       {"hitdelay", 0.5},
                       {"anilength", 1},
                       {"atkcold", 2},
                       {"useeffect", 0},
                       {"fieldeffect", 0},
                       {"minrange", 0},
                       {"maxrange", 1}});
  t->set("name", "近战普通攻击");
  t->set("hitanimate", "attack");
  t->set("bufflist", Value(Table::make()));
  // Here and in target below, kind 1 takes no parameters, so an empty params table is complete for
  // both.
  t->set("prereq", Value(Table::map({{"type", 1}, {"params", deepCopy(PreReqDefault())}})));
  t->set("target", Value(Table::map({{"type", 1}, {"params", deepCopy(TargetDefault())}})));
  return Value(t);
}

// SkillDefault is handed over as a function, not as a finished record.
SkillEditor::SkillEditor(app::MyApp& app, std::string key)
    : OneKindEditor(app, std::move(key),
                    {"skill", "id", "skill/", "res/config/skills/", app::NOTIFY_TAG::EDITOR_SKILL_LIST_CHANGE,
                     app::NOTIFY_TAG::EDITOR_SKILL_SELECT_CHANGE, SkillDefault},
                    {"m_tSkills", "m_tSkillByID", "m_nSelSkillID", "skillConfigFile", "Skill"}) {}

void registerSkillModels() { app::registerManager<SkillEditor>(SkillEditor::kKey); }

}  // namespace editor::skill
