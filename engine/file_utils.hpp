#pragma once
// File utilities: search paths, the writable folder, whole-file reads (with
// an optional read cache) and atomic writes, removal inside the writable
// folder, and saved value maps.
//
// Lookups and reads may come from loader threads; the read cache is locked.

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/table.hpp"
#include "engine/writable_path.hpp"

namespace engine {

// The folder part of a path with its trailing "/", or the empty text for a
// bare name ("a/b/c.plist" gives "a/b/").
std::string folderOf(std::string_view path);

// The path made absolute and normal (its parents' links resolved, the last
// name kept) when it lies strictly below folder, else nothing; a path whose
// last name is ".." is never below.
std::optional<std::string> pathStrictlyBelow(const std::string& path, const std::string& folder);

class FileUtils {
 public:
  static FileUtils& instance();

  // Relative names are looked up in the search paths in order; absolute
  // names stand for themselves.
  void addSearchPath(std::string path, bool front = false);
  void setSearchPaths(std::vector<std::string> paths);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }

  // Ends with "/". Created on first use. When none was set, the default
  // (engine/writable_path.hpp); throws when there is none.
  const std::string& writablePath();
  // Chooses the default folder when none was set, by env, and makes the
  // folder: the error text, or "" when the folder is there.
  std::string prepareWritablePath(const EnvLookup& env = processEnv);
  void setWritablePath(std::string path);

  // Full path of an existing file, or the empty text when none is found.
  std::string fullPathForFilename(std::string_view name) const;
  bool isFileExist(std::string_view name) const { return !fullPathForFilename(name).empty(); }
  std::optional<std::string> getStringFromFile(std::string_view name) const;

  // Keeps the texts of up to count files, bytes in all, that
  // getStringFromFile read; the least recently read go first. A cached text
  // serves only while its file is unchanged (same file, size and time).
  // Either limit 0 switches the cache off (the default) and empties it.
  void setFileReadCache(std::size_t bytes, std::size_t count);
  std::size_t fileReadCacheBytes() const;
  std::size_t fileReadCacheCount() const;
  // Files whose texts the cache holds now.
  std::size_t cachedFileCount() const;
  // Forgets every cached entry. Names are resolved afresh on every lookup,
  // so files new in a search path are found without it; this drops the
  // read cache.
  void purgeCachedEntries();

  // Removal is for the writable folder only: a path outside it, or the
  // folder itself, is refused with an error line. A missing file or folder
  // gives false without a line.
  bool removeFile(const std::string& path);
  // The folder and everything in it; symbolic links are removed, never
  // followed.
  bool removeDirectory(const std::string& path);
  // The path made absolute and normal when it lies inside the writable
  // folder (its parents' links resolved), else nothing.
  std::optional<std::string> insideWritablePath(const std::string& path);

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
  struct CachedFile {
    std::string path;
    std::string text;
    std::uintmax_t device = 0, inode = 0, size = 0;
    std::int64_t mtimeNs = 0;
  };
  void storeInReadCache(CachedFile entry) const;
  void trimReadCache() const;

  std::vector<std::string> searchPaths_;
  std::string writablePath_;
  mutable std::mutex cacheMutex_;
  std::size_t cacheBytesLimit_ = 0, cacheCountLimit_ = 0;
  mutable std::size_t cacheBytes_ = 0;
  mutable std::list<CachedFile> cache_;  // most recently read first
  mutable std::map<std::string, std::list<CachedFile>::iterator, std::less<>> cacheIndex_;
};

// The text form of a saved value map, and its reader.
std::string encodeValueMap(const core::Table& map);
// Gives the map or sets error.
core::Ref<core::Table> decodeValueMap(std::string_view text, std::string& error);

}  // namespace engine
