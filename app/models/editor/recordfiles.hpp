#pragma once
// How every editor model writes: one table file replaced whole, and a
// folder of record files replaced as one piece (written beside the old one,
// then swapped), so a failed write leaves the earlier export whole. Both go
// through the editor's file service, bounded by its roots.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/table.hpp"
#include "native/filemanager.hpp"

namespace editor {

// Raises a script error naming the path when the write fails.
void writeTextFile(const native::FileManager& files, const std::string& path, const std::string& text);

// target (ending in "/") holds exactly the given (file name, text) entries
// afterwards; with none the folder is removed. Raises a script error naming
// the path on a failure, the old folder kept.
void replaceFolder(const native::FileManager& files, const std::string& target,
                   const std::vector<std::pair<std::string, std::string>>& entries);

// Two records of a list under one id export to one file, the later one's:
// the save says which ids ("the hero records 1 and 3 share the id 101;
// ..."), reported (an alert in the editor) before it writes. Nothing when
// every id is its own.
void reportRepeatedIds(const std::string& kindName, const core::Table& list, std::string_view keyField);

}  // namespace editor
