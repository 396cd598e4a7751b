/*
 * Runs two independent record sets, effects and triggers, through the same load, save and export
 * steps, effects first. The constructor gives each set its file locations, notification tags and
 * default-record function; init then loads both with the Editor manager, which the later
 * operations look up again for folders and file access.
 */
#include "app/models/editor/buff/buffeditor.hpp"

#include "app/controls/common/notifydefine.hpp"
#include "app/models/editor/editor.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor::buff {

using core::Table;
using core::Value;

BuffEditor::BuffEditor(app::MyApp& app, std::string key)
    : ManagerBase(app, std::move(key)),
      effects({"buff effect", "tmplid", "buff/effect/", "res/config/buff/effects/",
               app::NOTIFY_TAG::EDITOR_BUFF_EFFECTLIST_CHANGE, app::NOTIFY_TAG::EDITOR_BUFF_EFFECT_SELECT_CHANGE,
               EffectDefault}),
      triggers({"buff trigger", "tmplid", "buff/trigger/", "res/config/buff/triggers/",
                app::NOTIFY_TAG::EDITOR_BUFF_TRIGGERLIST_CHANGE, app::NOTIFY_TAG::EDITOR_BUFF_TRIGGER_SELECT_CHANGE,
                TriggerDefault}) {}

void BuffEditor::init() {
  Editor& ed = *getApp().manager<Editor>();
  effects.load(ed);
  triggers.load(ed);
}

// Both master files are written before either export starts, so a write that raises here leaves
// the exports as they were. If the trigger file is the one that fails, the effect file has already
// been written.
void BuffEditor::Save() {
  const native::FileManager& files = getApp().manager<Editor>()->files();
  effects.saveMaster(files);
  triggers.saveMaster(files);
  ExportToClient();
}

void BuffEditor::ExportToClient() {
  Editor& ed = *getApp().manager<Editor>();
  effects.exportTo(ed.files(), ed.m_sExportPath);
  triggers.exportTo(ed.files(), ed.m_sExportPath);
}

void registerBuffModels() { app::registerManager<BuffEditor>(BuffEditor::kKey); }

}  // namespace editor::buff
