/*
 * Fetches the generator and the convertor once at creation and lays out three buttons from a small
 * table of text, height and action. Each tap calls straight into one of these two objects, so the
 * work is done before the tap returns. The two conversions differ only in the list of settings
 * files they load before converting.
 */
#include "app/views/editor/worldmap/navmeshgenview.hpp"

#include "app/models/editor/editor.hpp"
#include "app/models/editor/templateconvertor.hpp"
#include "app/models/editor/worldmap/navmeshgenerator.hpp"
#include "app/views/editor/editorkit.hpp"
#include "app/views/editor/viewconfig.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor {

void NavMeshGenView::onCreate(core::Args) {
  generator = getApp().manager<worldmap::NavMeshGenerator>().get();
  templateconvertor = getApp().manager<TemplateConvertor>().get();
  // The folder is fixed when the page is made; a later change of the editor's config path does not
  // reach an open page.
  configPath = getApp().manager<Editor>()->m_sConfigPath + "xlsconvert/";
  const float h = ViewConfig::TabSize.height;
  struct Entry {
    const char* text;
    float y;
    std::function<void()> tap;
  };
  // Rows are one tab height apart, counted from the top by their centres: with h at 30 they stand
  // at y 625, 595 and 565.
  const Entry entries[] = {
      {"generate nav mesh", 640 - h / 2, [this] { generator->GenerateNavMesh(); }},
      {"convert xls template", 640 - h / 2 - h,
       [this] {
         // The settings are loaded on each tap, just before Convert, so one button's choice of
         // files does not carry over to the other.
         templateconvertor->LoadConfig({configPath + "config.json"});
         templateconvertor->Convert();
       }},
      {"convert xls template(for tw)", 640 - 2.5f * h,
       [this] {
         // The order of the files matters: the plain settings come first and the tw ones after
         // them.
         templateconvertor->LoadConfig({configPath + "config.json", configPath + "config_tw.json"});
         templateconvertor->Convert();
       }},
  };
  for (const Entry& e : entries) {
    auto b = textButton(e.text, e.tap, ViewConfig::ButtonFontSize);
    b->setAnchorPoint({0.5f, 0.5f});
    b->setPosition(480, e.y);
    // Each button stands in a holder of its own, as the buttons of a menu.
    auto menu = engine::Node::create();
    menu->addChild(b);
    addChild(menu);
  }
}

void registerNavMeshGenView() { app::registerView<NavMeshGenView>(NavMeshGenView::kViewName); }

}  // namespace editor
