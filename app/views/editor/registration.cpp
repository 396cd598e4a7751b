/*
 * Binds the editor's main scene and page tab to their view names through the module catalog.
 */
#include "app/views/editor/registration.hpp"

#include "app/views/editor/mainscene.hpp"
#include "app/views/editor/pagetab.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace editor {

void registerEditorViews() {
  app::registerView<MainScene>(MainScene::kViewName);
  app::registerView<PageTab>(PageTab::kViewName);
}

}  // namespace editor
