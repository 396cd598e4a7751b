#include "app/models/editor/recordfiles.hpp"

#include "core/error.hpp"

namespace editor {

void writeTextFile(const native::FileManager& files, const std::string& path, const std::string& text) {
  std::string error;
  if (!files.WriteStringToFile(path, text, &error)) core::raise(error.empty() ? "can not write " + path : error);
}

void replaceFolder(const native::FileManager& files, const std::string& target,
                   const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string error;
  const std::string fresh = target.substr(0, target.size() - 1) + ".new/";
  if (!files.RemoveDirectory(fresh, &error)) core::raise(error);
  if (entries.empty()) {
    if (!files.RemoveDirectory(target, &error)) core::raise(error);
    return;
  }
  for (const auto& [name, text] : entries) writeTextFile(files, fresh + name, text);
  if (!files.ReplaceDirectory(fresh, target, &error)) core::raise(error);
}

}  // namespace editor
