#pragma once
// How every editor model writes: one table file replaced whole, and a
// folder of record files replaced as one piece (written beside the old one,
// then swapped), so a failed write leaves the earlier export whole. Both go
// through the editor's file service, bounded by its roots.

#include <string>
#include <utility>
#include <vector>

#include "native/filemanager.hpp"

namespace editor {

// Raises a script error naming the path when the write fails.
void writeTextFile(const native::FileManager& files, const std::string& path, const std::string& text);

// target (ending in "/") holds exactly the given (file name, text) entries
// afterwards; with none the folder is removed. Raises a script error naming
// the path on a failure, the old folder kept.
void replaceFolder(const native::FileManager& files, const std::string& target,
                   const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace editor
