/*
 * Loads the resource list before creating a view, then looks startPage up in PAGE_NAME; a name not
 * found there leaves the page bar.
 */
#include "app/views/editor/mainscene.hpp"

#include "app/views/editor/pagetab.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/resource/res.hpp"

namespace editor {

void MainScene::onCreate(core::Args) {
  app::RES().loadConfig(kResourceFile);
  std::string view = PageTab::kViewName;
  for (const PageEntry& page : PAGE_NAME)
    if (!startPage.empty() && startPage == page.name) view = page.view;
  core::Ref<app::ViewBase> bar = getApp().createView(view);
  bar->setPosition(0, 0);
  addChild(bar);
}

}  // namespace editor
