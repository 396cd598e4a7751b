#pragma once
// The table converter ("editor.templateconvertor"): designers' spreadsheets
// become the game's table files. Each spreadsheet is converted into table
// files; each converted table named by a divide rule is completed by its
// record init transform and written whole or one file per value of a
// column under the export folder's "res/config/"; then the extra steps
// reshape table files, and the initConfig entries complete exported files
// in place. The first error stops the run; files written before it stay,
// each written whole.
//
// Every write and folder removal goes through ReplaceOutPath and must then
// lie below the editor's work or export folder, never a root itself, with
// no ".." part.

#include <string>
#include <string_view>
#include <vector>

#include "core/bound.hpp"
#include "core/table.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace native {
class FileManager;
}

namespace editor {

class TemplateConvertor final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "editor.templateconvertor";

  TemplateConvertor(app::MyApp& app, std::string key) : ManagerBase(app, std::move(key)) {}
  std::string_view typeName() const override { return "TemplateConvertor"; }

  // Reads the files in order (the workspace pair applied to each text) and
  // merges each into the configuration held from earlier loads: objects and
  // lists key by key, any other value replaces. Raises on a missing or
  // malformed file.
  void LoadConfig(const std::vector<std::string>& paths);
  // Raises at the first error ("convert complete" is logged only at the end).
  // The numbers a spreadsheet held that its table file rounds are reported
  // (core::reportError) in one message naming each cell, and the run goes on.
  void Convert();
  // The first outPathRep key (in key order) found in the path has every
  // occurrence replaced; no key found leaves the path.
  std::string ReplaceOutPath(const std::string& path) const;
  // At the replaced path, which must be confined; raises otherwise.
  void WriteStringToFile(const std::string& path, std::string_view text) const;
  void removeDirectory(const std::string& folder) const;

  const core::Value& config() const { return config_; }

  // By name: LoadConfig, Convert and the path operations
  // (templateconvertor_binding.cpp).
  CORE_BOUND_MEMBERS(TemplateConvertor, ManagerBase)

 private:
  const native::FileManager& files();
  void applyRule(core::Value& table, const std::string& name, const core::Table& rule, const std::string& exportPath);
  void runExtraStep(core::Table& step);
  void processInput(const std::string& in, const core::Value& out, const core::Table& step);

  core::Value config_;
};

// Adds every entry of from into into: where both hold tables they are
// merged the same way, else from's value replaces.
void mergeConfig(core::Table& into, const core::Table& from);

void registerTemplateConvertor();

}  // namespace editor
