/*
 * Connects the soldier page to the records of the SoldierEditor manager. The edit view opens the
 * tab view, and its tabs open the list and the property panel by the names registered at the end,
 * so renaming a view means changing both places. Saving goes through the same manager.
 */
#include "app/views/editor/soldier/soldiereditview.hpp"

#include "app/controls/common/notifydefine.hpp"
#include "app/models/editor/soldier/soldiereditor.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor::soldier {

void SoldierEditView::onCreate(core::Args) {
  SoldierEditor* m = getApp().manager<SoldierEditor>().get();
  build("editor.soldier.soldiertab", 960, false, [m] { m->Save(); });
}

void SoldierTab::onCreate(core::Args) {
  addColumnTabs({{"soldier", "editor.soldier.soldierlistview"}, {"prop", "editor.soldier.soldierproperty"}}, m_curView);
}

void SoldierListView::onCreate(core::Args) { buildForRecords(getApp().manager<SoldierEditor>()->records); }

// The rows come from SoldierEditor::TemplateDefine, so a new field is added there and not here.
void SoldierProperty::onCreate(core::Args) {
  build({&getApp().manager<SoldierEditor>()->records, SoldierEditor::TemplateDefine(),
         app::NOTIFY_TAG::EDITOR_SOLDIER_DATA_CHANGE, app::NOTIFY_TAG::EDITOR_SOLDIER_SELECT_CHANGE, 320, false, ""});
}

void registerSoldierViews() {
  app::registerView<SoldierEditView>("editor.soldier.soldiereditview");
  app::registerView<SoldierTab>("editor.soldier.soldiertab");
  app::registerView<SoldierListView>("editor.soldier.soldierlistview");
  app::registerView<SoldierProperty>("editor.soldier.soldierproperty");
}

}  // namespace editor::soldier
