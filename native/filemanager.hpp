#pragma once
// The editor's file service: whole-file writes that make their folders,
// folder listings, folder removal and the spreadsheet conversion that turns
// designers' workbooks into table files.
//
// Every write and removal is bounded by the roots the service was given
// (the editor's work and export folders): a path must lie strictly below a
// root, with no ".." part, or it is refused with an error naming it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/table.hpp"
#include "core/value.hpp"

namespace native {

class FileManager {
 public:
  FileManager() = default;
  explicit FileManager(std::vector<std::string> roots) : roots_(std::move(roots)) {}

  const std::vector<std::string>& roots() const { return roots_; }

  // The path made absolute and normal when it lies strictly below a root
  // and has no ".." part; else the reason it is refused in why.
  std::optional<std::string> confined(const std::string& path, std::string* why = nullptr) const;

  // Replaces the whole file (a temporary file, then a rename), making its
  // missing folders. False with the reason in error.
  bool WriteStringToFile(const std::string& path, std::string_view text, std::string* error = nullptr) const;
  // The folder and everything in it, when it exists. False with the reason
  // for a refused path or a failed removal; true when nothing was there.
  bool RemoveDirectory(const std::string& path, std::string* error = nullptr) const;
  // Puts the folder fresh in the place of target (both confined), the old
  // target moved aside first and removed last, so the target is never half
  // written.
  bool ReplaceDirectory(const std::string& fresh, const std::string& target, std::string* error = nullptr) const;

  // Folder + name of every file (not folder) directly in the folder, in
  // name order; empty for a missing folder. The folder is used as given
  // (callers pass it ending with "/").
  static std::vector<std::string> GetFileNamesInPath(const std::string& folder);

  // Writes each table of the source as one table file named by the table in
  // the output folder: "return " and the list of its rows, each row a map
  // from column name to value. The source is an .xlsx workbook (every
  // worksheet one table) or a UTF-8 .csv file (one table named by the
  // file). sheetName, when a text or a list of texts, picks the sheets
  // converted; strColumn, a text or a list of texts, names the columns kept
  // as text, with the digits the file stores. Nothing is written when any
  // sheet fails (a column name used twice, a value under a column without
  // a name, an error or uncalculated formula cell, a damaged part); the
  // error names the file, the sheet and the cell. Empty on success. A
  // number the table file can not hold in full is written rounded and
  // named in warnings.
  std::string ConvertSpreadsheet(const std::string& source, const std::string& outFolder, const core::Value& sheetName,
                                 const core::Value& strColumn, std::vector<std::string>* warnings = nullptr) const;

 private:
  std::vector<std::string> roots_;
};

// One sheet read from a spreadsheet: its name and its rows (maps from
// column name to value), for tests and tools.
struct SheetTable {
  std::string name;
  core::Ref<core::Table> rows;
};
struct SheetsRead {
  std::vector<SheetTable> sheets;
  std::string error;                  // empty when read
  std::vector<std::string> warnings;  // numbers written rounded, by cell
};
SheetsRead readSpreadsheet(const std::string& source, const core::Value& sheetName, const core::Value& strColumn);

}  // namespace native
