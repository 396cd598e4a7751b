/*
 * Puts the buff page together from views that are made by name. The page view fetches the buff
 * model and passes its save action to the shared build step, along with the name of the tab view.
 * Each tab then swaps in a property panel and the matching list, and the lists fill themselves
 * from the record sets of the same manager. The names used here must match those given to
 * registerView.
 */
#include "app/views/editor/buff/buffeditview.hpp"

#include "app/models/editor/buff/buffeditor.hpp"
#include "app/views/editor/buff/effectproperty.hpp"
#include "app/views/editor/viewconfig.hpp"
#include "core/error.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor::buff {

namespace {
constexpr float kHeight = RecordEditView::kPageHeight;
}  // namespace

void BuffEditView::onCreate(core::Args) {
  model = getApp().manager<BuffEditor>().get();
  build("editor.buff.bufftab", 0, true, [this] { model->Save(); });
}

void BuffTab::onCreate(core::Args) {
  const struct {
    const char* name;
    const char* list;
    const char* panel;
  } pages[] = {{"effects", "editor.buff.effectlistview", "editor.buff.effectproperty"},
               {"triggers", "editor.buff.triggerlistview", "editor.buff.triggerproperty"}};
  // The action runs on a later selection, when pages is gone, so it holds its own copies of the
  // two view names.
  for (const auto& p : pages)
    addTab(
        p.name,
        [this, list = std::string(p.list), panel = std::string(p.panel)] {
          // Each is shown on its own: a panel that can not be made is
          // reported and its list still comes.
          core::guarded([&] { replaceView(m_curView, panel, {0, 0}); });
          core::guarded([&] { replaceView(m_curListView, list, {kListX, 0}); });
        },
        {kListX, kHeight - ViewConfig::TabSize.height}, kLabelSize);
  // Has to follow the loop, since it selects a tab by a name added there.
  SelTab("effects");
}

void EffectListView::onCreate(core::Args) { buildForRecords(getApp().manager<BuffEditor>()->effects); }

void TriggerListView::onCreate(core::Args) { buildForRecords(getApp().manager<BuffEditor>()->triggers); }

void registerBuffViews() {
  app::registerView<BuffEditView>("editor.buff.buffeditview");
  app::registerView<BuffTab>("editor.buff.bufftab");
  app::registerView<EffectListView>("editor.buff.effectlistview");
  app::registerView<TriggerListView>("editor.buff.triggerlistview");
  registerBuffPanels();
}

}  // namespace editor::buff
