#include "app/views/editor/mainscene.hpp"

#include "app/views/editor/pagetab.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/resource/res.hpp"

namespace editor {

void MainScene::onCreate(core::Args) {
  app::RES().loadConfig(kResourceFile);
  core::Ref<app::ViewBase> bar = getApp().createView(PageTab::kViewName);
  bar->setPosition(0, 0);
  addChild(bar);
}

}  // namespace editor
