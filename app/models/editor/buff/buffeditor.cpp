#include "app/models/editor/buff/buffeditor.hpp"

#include "app/controls/common/notifydefine.hpp"
#include "app/models/editor/editor.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor::buff {

using core::Table;
using core::Value;

Value EffectDefault() {
  auto params = Table::map({{"ownertype", 1}, {"type", 1}});
  params->set("extrafactor", "function(level) return 10 * math.max(level - 1, 0) end");
  return Value(Table::map({{"group", 1001}, {"type", 0}, {"params", Value(params)}}));
}

Value TriggerDefault() {
  auto t = Table::map({{"type", 0}, {"timing", 3}, {"group", 1001}, {"delay", 0}, {"inverval", 0}, {"maxtimes", 1}});
  t->set("trigprobfunc", "function(level) return 10000 end");
  t->set("effectlist", Value(Table::make()));
  t->set("params", Value(Table::make()));
  return Value(t);
}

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
