#include "app/models/editor/onekindeditor.hpp"

#include "app/models/editor/editor.hpp"
#include "core/error.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor {

using core::Value;

OneKindEditor::OneKindEditor(app::MyApp& app, std::string key, RecordKind kind, OneKindNames names)
    : ManagerBase(app, std::move(key)), records(std::move(kind)), names_(names) {}

void OneKindEditor::init() { records.load(*getApp().manager<Editor>()); }

void OneKindEditor::Save() {
  records.saveMaster(getApp().manager<Editor>()->files());
  ExportToClient();
}

void OneKindEditor::ExportToClient() {
  Editor& ed = *getApp().manager<Editor>();
  records.exportTo(ed.files(), ed.m_sExportPath);
}

Value OneKindEditor::member(std::string_view name) {
  if (name == names_.list) return Value(records.list);
  if (name == names_.index) return Value(records.byId);
  if (name == "m_nSeqID") return Value(records.nextId);
  if (name == names_.selected) return records.selId;
  if (name == names_.configFile) return Value(records.masterPath);
  return ManagerBase::member(name);
}

Value OneKindEditor::call(std::string_view method, core::Args args) {
  const std::string s = names_.suffix;
  auto number = [&](std::size_t i) {
    if (args.size() <= i || !args[i].isNumber())
      core::raise(std::string(method) + ": argument " + std::to_string(i + 1) + " is not a number");
    return args[i].asNumber();
  };
  if (method == "Add" + s) return records.add(), Value();
  if (method == "Del" + s) return records.del(number(0)), Value();
  if (method == "ChangeSel" + s) return records.select(args.size() ? args[0] : Value()), Value();
  if (method == "Change" + s + "ID") return Value(records.renumber(number(0), number(1)));
  if (method == "Save") return Save(), Value();
  if (method == "ExportToClient") return ExportToClient(), Value();
  return ManagerBase::call(method, args);
}

}  // namespace editor
