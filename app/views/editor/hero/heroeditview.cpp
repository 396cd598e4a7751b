/*
 * Supplies the shared record-editing views with the hero data. The list and the property page use
 * the same record set, so a selection made in one is what the other edits. Views are created by
 * name, so registerHeroViews must run before the page is opened.
 */
#include "app/views/editor/hero/heroeditview.hpp"

#include "app/controls/common/notifydefine.hpp"
#include "app/models/editor/hero/heroeditor.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor::hero {

void HeroEditView::onCreate(core::Args) {
  HeroEditor* m = getApp().manager<HeroEditor>().get();
  build("editor.hero.herotab", 640, false, [m] { m->Save(); });
}

void HeroTab::onCreate(core::Args) {
  addColumnTabs({{"hero", "editor.hero.herolistview"}, {"prop", "editor.hero.heroproperty"}}, m_curView);
}

void HeroListView::onCreate(core::Args) { buildForRecords(getApp().manager<HeroEditor>()->records); }

void HeroProperty::onCreate(core::Args) {
  // The values fill Setup by position: the data tag precedes the select tag, and as both are ints
  // a swap would still compile.
  build({&getApp().manager<HeroEditor>()->records, HeroEditor::TemplateDefine(),
         app::NOTIFY_TAG::EDITOR_HERO_DATA_CHANGE, app::NOTIFY_TAG::EDITOR_HERO_SELECT_CHANGE, 640, true,
         "set herocfg data"});
}

void registerHeroViews() {
  app::registerView<HeroEditView>("editor.hero.heroeditview");
  app::registerView<HeroTab>("editor.hero.herotab");
  app::registerView<HeroListView>("editor.hero.herolistview");
  app::registerView<HeroProperty>("editor.hero.heroproperty");
}

}  // namespace editor::hero
