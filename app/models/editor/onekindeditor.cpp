/*
 * Loads, saves and exports one kind of record through its record set, with folders and file access
 * taken from the shared Editor manager. init must run before Save, since it loads what Save
 * writes.
 */
#include "app/models/editor/onekindeditor.hpp"

#include "app/models/editor/editor.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor {

using core::Value;

OneKindEditor::OneKindEditor(app::MyApp& app, std::string key, RecordKind kind, OneKindNames names)
    : ManagerBase(app, std::move(key)), records(std::move(kind)), members_(membersFor(names)) {}

void OneKindEditor::init() { records.load(*getApp().manager<Editor>()); }

void OneKindEditor::Save() {
  records.saveMaster(getApp().manager<Editor>()->files());
  ExportToClient();
}

void OneKindEditor::ExportToClient() {
  Editor& ed = *getApp().manager<Editor>();
  records.exportTo(ed.files(), ed.m_sExportPath);
}

}  // namespace editor
