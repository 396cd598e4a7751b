/*
 * Sets up the skill page's views, which work on the records of the one SkillEditor manager. The
 * edit view opens the tab view, its tabs open the list and the property switcher, and the switcher
 * opens the three panels. These links are view names, so each name used here must match one in
 * registerSkillViews. The panels are given the skill select and data change tags, by which a
 * change in one view can reach the others.
 */
#include "app/views/editor/skill/skilleditview.hpp"

#include "app/controls/common/notifydefine.hpp"
#include "app/models/editor/buff/buffeditor.hpp"
#include "app/models/editor/projectile/projectileeditor.hpp"
#include "app/models/editor/skill/prereqtemplate.hpp"
#include "app/models/editor/skill/skilleditor.hpp"
#include "app/models/editor/skill/targettemplate.hpp"
#include "app/views/editor/viewconfig.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor::skill {

using core::Table;
using core::Value;

// The save handler keeps a plain pointer to the manager, so the manager must outlive the button.
void SkillEditView::onCreate(core::Args) {
  SkillEditor* m = getApp().manager<SkillEditor>().get();
  build("editor.skill.skilltab", 960, false, [m] { m->Save(); });
}

void SkillTab::onCreate(core::Args) {
  addColumnTabs({{"skill", "editor.skill.skilllistview"}, {"skill prop", "editor.skill.proppage"}}, m_curView);
}

void SkillListView::onCreate(core::Args) { buildForRecords(getApp().manager<SkillEditor>()->records); }

void SkillPropPage::onCreate(core::Args) {
  build({{"property", "editor.skill.skillproperty"},
         {"pre require", "editor.skill.prereqparam"},
         {"target", "editor.skill.targetparam"}});
}

// Rows are placed by a running counter: type takes row 1, the ten plain fields rows 2 to 11,
// projectile row 12 and bufflist row 13. A field added to the array moves the rows after it down
// by itself.
void SkillProperty::onCreate(core::Args) {
  dataTag = Value(app::NOTIFY_TAG::EDITOR_SKILL_DATA_CHANGE);
  int row = 1;
  addSelect("type", "type", "number", 320, {0, subPageRowY(row++)}, [](const Table&) {
    return std::vector<Value>{Value(0), Value(1)};
  });
  const std::pair<const char*, const char*> fields[] = {
      {"name", "string"},      {"priority", "number"}, {"hitanimate", "string"}, {"hitdelay", "number"},
      {"anilength", "number"}, {"atkcold", "number"},  {"useeffect", "number"},  {"fieldeffect", "number"},
      {"minrange", "number"},  {"maxrange", "number"}};
  for (const auto& [name, type] : fields) addProperty(name, name, type, 320, {0, subPageRowY(row++)});
  // Getting the other editors loads their masters on first use.
  addSelect("projectile", "projectile", "number", 320, {0, subPageRowY(row++)},
            [this](const Table&) { return getApp().manager<projectile::ProjectileEditor>()->records.idsAscending(); });
  addMultySelect("bufflist", "bufflist", "number", 320, {0, subPageRowY(row)},
                 [this](const Table&) { return getApp().manager<buff::BuffEditor>()->effects.idsAscending(); });
  // Set before listen, so that record() can give the selected skill once notifications arrive.
  model = getApp().manager<SkillEditor>().get();
  listen({app::NOTIFY_TAG::EDITOR_SKILL_SELECT_CHANGE, app::NOTIFY_TAG::EDITOR_SKILL_DATA_CHANGE});
}

// Nil until onCreate has set the model; afterwards the current selection is looked up on each
// call, so no stale record is kept.
Value SkillProperty::record() const { return model ? model->records.selected() : Value(); }

// Differs from SkillTargetParam only in the edited field, "prereq", and its set of templates;
// records and tags are the same.
void PreReqParam::onCreate(core::Args) {
  build({&getApp().manager<SkillEditor>()->records, "prereq", &PreReqTemplates(), false,
         app::NOTIFY_TAG::EDITOR_SKILL_DATA_CHANGE, app::NOTIFY_TAG::EDITOR_SKILL_SELECT_CHANGE});
}

void SkillTargetParam::onCreate(core::Args) {
  build({&getApp().manager<SkillEditor>()->records, "target", &TargetTemplates(), false,
         app::NOTIFY_TAG::EDITOR_SKILL_DATA_CHANGE, app::NOTIFY_TAG::EDITOR_SKILL_SELECT_CHANGE});
}

// Has to run before the page is opened, since the views find one another by these names.
void registerSkillViews() {
  app::registerView<SkillEditView>("editor.skill.skilleditview");
  app::registerView<SkillTab>("editor.skill.skilltab");
  app::registerView<SkillListView>("editor.skill.skilllistview");
  app::registerView<SkillPropPage>("editor.skill.proppage");
  app::registerView<SkillProperty>("editor.skill.skillproperty");
  app::registerView<PreReqParam>("editor.skill.prereqparam");
  app::registerView<SkillTargetParam>("editor.skill.targetparam");
}

}  // namespace editor::skill
