/*
 * Sets up the spell page's views on the records of the one SpellEditor manager. The edit view
 * opens the tab view, whose tabs open the list and the property switcher, and the switcher opens
 * the property and target panels. The views are linked by name, so the strings used here must
 * match those in registerSpellViews.
 */
#include "app/views/editor/spell/spelleditview.hpp"

#include "app/controls/common/notifydefine.hpp"
#include "app/models/editor/buff/buffeditor.hpp"
#include "app/models/editor/spell/spelleditor.hpp"
#include "app/models/editor/spell/targettemplate.hpp"
#include "app/views/editor/viewconfig.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor::spell {

using core::Table;
using core::Value;

// The save handler holds a plain pointer, so the manager must outlive the button.
void SpellEditView::onCreate(core::Args) {
  SpellEditor* m = getApp().manager<SpellEditor>().get();
  build("editor.spell.spelltab", 960, false, [m] { m->Save(); });
}

void SpellTab::onCreate(core::Args) {
  addColumnTabs({{"spell", "editor.spell.spelllistview"}, {"spell prop", "editor.spell.proppage"}}, m_curView);
}

void SpellListView::onCreate(core::Args) { buildForRecords(getApp().manager<SpellEditor>()->records); }

void SpellPropPage::onCreate(core::Args) {
  build({{"property", "editor.spell.spellproperty"}, {"target", "editor.spell.targetparam"}});
}

// The running counter gives the six plain fields rows 1 to 6 and bufflist row 7, so a field added
// to the array pushes bufflist down. The buff ids are fetched inside the callback, not stored
// here.
void SpellProperty::onCreate(core::Args) {
  dataTag = Value(app::NOTIFY_TAG::EDITOR_SPELL_DATA_CHANGE);
  int row = 1;
  const std::pair<const char*, const char*> fields[] = {{"name", "string"},    {"initlevel", "number"},
                                                        {"quality", "number"}, {"cold", "number"},
                                                        {"mana", "number"},    {"fieldeffect", "number"}};
  for (const auto& [name, type] : fields) addProperty(name, name, type, 320, {0, subPageRowY(row++)});
  addMultySelect("bufflist", "bufflist", "number", 320, {0, subPageRowY(row)},
                 [this](const Table&) { return getApp().manager<buff::BuffEditor>()->effects.idsAscending(); });
  model = getApp().manager<SpellEditor>().get();
  listen({app::NOTIFY_TAG::EDITOR_SPELL_SELECT_CHANGE, app::NOTIFY_TAG::EDITOR_SPELL_DATA_CHANGE});
}

// Nil before onCreate has set the model, then whichever spell is selected at the time of the call.
Value SpellProperty::record() const { return model ? model->records.selected() : Value(); }

void SpellTargetParam::onCreate(core::Args) {
  build({&getApp().manager<SpellEditor>()->records, "target", &TargetTemplates(), true,
         app::NOTIFY_TAG::EDITOR_SPELL_DATA_CHANGE, app::NOTIFY_TAG::EDITOR_SPELL_SELECT_CHANGE});
}

// Must run before the page is opened, because the tabs and panels are looked up by these names.
void registerSpellViews() {
  app::registerView<SpellEditView>("editor.spell.spelleditview");
  app::registerView<SpellTab>("editor.spell.spelltab");
  app::registerView<SpellListView>("editor.spell.spelllistview");
  app::registerView<SpellPropPage>("editor.spell.proppage");
  app::registerView<SpellProperty>("editor.spell.spellproperty");
  app::registerView<SpellTargetParam>("editor.spell.targetparam");
}

}  // namespace editor::spell
