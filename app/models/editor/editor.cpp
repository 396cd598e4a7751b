/*
 * Works out the editor's folders, creates the work and export folders and sets up the file access
 * limited to them. editorPaths only joins texts; init applies its result to the disk and the
 * search paths.
 */
#include "app/models/editor/editor.hpp"

#include <filesystem>

#include "app/controls/common/globalsettings.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace editor {

// Texts are joined without adding a separator, so a configured folder must end in a slash: "D:/w/"
// gives "D:/w/EditorConfig/" and, with no export setting, "D:/w/export/".
EditorPaths editorPaths(const core::Value& workingPath, const core::Value& exportPath, const std::string& writable) {
  EditorPaths p;
  p.work = workingPath.isText() ? std::string(workingPath.asText()) : writable + Editor::kWorkFolder;
  p.exportRoot = exportPath.isText() ? std::string(exportPath.asText()) : p.work + "export/";
  p.config = p.work + "EditorConfig/";
  return p;
}

void Editor::init() {
  auto& files = engine::FileUtils::instance();
  const core::Table& settings = app::globalSettings();
  const EditorPaths p = editorPaths(settings.get("WORKING_PATH"), settings.get("EXPORT_PATH"), files.writablePath());
  m_sWorkPath = p.work;
  m_sExportPath = p.exportRoot;
  m_sConfigPath = p.config;
  // Not checked here: a folder that could not be made fails the first write.
  std::error_code ec;
  std::filesystem::create_directories(m_sWorkPath, ec);
  std::filesystem::create_directories(m_sExportPath, ec);
  files.addSearchPath(m_sWorkPath);
  files.addSearchPath(m_sWorkPath + "res/");
  // The roots are set only here, so models that write need init to have run. The config folder
  // lies inside the work folder and needs no root of its own.
  files_ = native::FileManager({m_sWorkPath, m_sExportPath});
}

void registerEditor() { app::registerManager<Editor>(Editor::kKey); }

}  // namespace editor
