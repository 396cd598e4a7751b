#pragma once
// File utilities: search paths, the writable folder, whole-file reads and
// atomic writes, and saved value maps.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/table.hpp"

namespace engine {

class FileUtils {
 public:
  static FileUtils& instance();

  // Relative names are looked up in the search paths in order; absolute
  // names stand for themselves.
  void addSearchPath(std::string path, bool front = false);
  void setSearchPaths(std::vector<std::string> paths);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }

  // Ends with "/". Created on first use.
  const std::string& writablePath();
  void setWritablePath(std::string path);

  // Full path of an existing file, or the empty text when none is found.
  std::string fullPathForFilename(std::string_view name) const;
  bool isFileExist(std::string_view name) const { return !fullPathForFilename(name).empty(); }
  std::optional<std::string> getStringFromFile(std::string_view name) const;

  // Writes through a temporary file and a rename, so a reader never sees a
  // half-written file.
  bool writeStringToFile(std::string_view text, const std::string& path) const;

  // Saved value map: text keys; values are texts, numbers, booleans or
  // nested maps, each read back as the kind it was written.
  struct ValueMapResult {
    core::Ref<core::Table> map;  // null when the file is missing or bad
    std::string error;           // empty when the file is missing
  };
  ValueMapResult getValueMapFromFile(const std::string& path) const;
  bool writeValueMapToFile(const core::Table& map, const std::string& path) const;

 private:
  std::vector<std::string> searchPaths_;
  std::string writablePath_;
};

// The text form of a saved value map, and its reader.
std::string encodeValueMap(const core::Table& map);
// Gives the map or sets error.
core::Ref<core::Table> decodeValueMap(std::string_view text, std::string& error);

}  // namespace engine
