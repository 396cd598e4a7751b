#pragma once
// The editor's folders ("editor.editor"): the work folder, the export root
// and the master files' root, from the settings WORKING_PATH and
// EXPORT_PATH. init makes the work and export folders and appends the work
// folder and its "res/" to the search paths, so the game's loaders also
// find table files kept there. Every editor model writes through files(),
// bounded by the work and export folders.

#include <string>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "native/filemanager.hpp"
#include "packages/mvc/managerbase.hpp"

namespace editor {

struct EditorPaths {
  std::string work, exportRoot, config;
};
// From the two settings (nothing or a folder text each) and the writable
// folder.
EditorPaths editorPaths(const core::Value& workingPath, const core::Value& exportPath, const std::string& writable);

class Editor final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "editor.editor";
  static constexpr const char* kWorkFolder = "KV771Editor/";

  Editor(app::MyApp& app, std::string key) : ManagerBase(app, std::move(key)) {}
  std::string_view typeName() const override { return "Editor"; }
  void init() override;

  std::string m_sWorkPath, m_sExportPath, m_sConfigPath;

  const native::FileManager& files() const { return files_; }

  // By name: the three folders (editor_binding.cpp).
  CORE_BOUND_MEMBERS(Editor, ManagerBase)

 private:
  native::FileManager files_;
};

void registerEditor();

}  // namespace editor
