/*
 * Finds files by name along the search paths, reads them through an optional cache, and writes and
 * deletes files. A cached text is served only while the file's stamp from stat still matches.
 * cache_ is a list with the latest used first, cacheIndex_ maps a path to its place there and
 * cacheBytes_ sums the text sizes; the three change together under cacheMutex_, which is not held
 * while a file is read. Deletion goes through insideWritablePath(), which refuses whatever is not
 * strictly below the writable folder.
 */
#include "engine/file_utils.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sys/stat.h>

#include "core/log.hpp"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Device and inode reveal a file replaced by another under the same name; size and time reveal a
// change in place.
struct FileStamp {
  std::uintmax_t device = 0, inode = 0, size = 0;
  std::int64_t mtimeNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// Nothing for a path that is not a regular file.
std::optional<FileStamp> stampOf(const std::string& path) {
  struct stat st {};
  // stat follows links, so a link to a regular file gets the stamp of its target.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  FileStamp s;
  s.device = static_cast<std::uintmax_t>(st.st_dev);
  s.inode = static_cast<std::uintmax_t>(st.st_ino);
  s.size = static_cast<std::uintmax_t>(st.st_size);
  s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return s;
}

// An empty file gives an empty string; nothing is returned only when the file cannot be opened.
std::optional<std::string> readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return std::move(ss).str();
}

// Absolute, normal, without a trailing separator.
fs::path normalised(const fs::path& p) {
  std::error_code ec;
  fs::path abs = p.is_absolute() ? p : fs::absolute(p, ec);
  abs = abs.lexically_normal();
  // "/a/./b/" has become "/a/b/" by now, whose last name is empty; its parent path is "/a/b". The
  // root stays as it is.
  if (!abs.has_filename() && abs.has_parent_path() && abs != abs.root_path()) abs = abs.parent_path();
  return abs;
}

// The parents' links resolved, the last name kept as it is: a link in the
// folder is itself inside, wherever it points.
fs::path resolvedParents(const fs::path& p) {
  std::error_code ec;
  // The weak form accepts parts that do not exist yet, so a path to a missing file can be judged
  // too.
  fs::path parent = fs::weakly_canonical(p.parent_path(), ec);
  if (ec) parent = p.parent_path();
  return parent / p.filename();
}

// Compares whole names, not characters: "/a/bc" is not below "/a/b". The folder itself is not
// below itself either.
bool isStrictlyBelow(const fs::path& p, const fs::path& folder) {
  auto pi = p.begin();
  for (auto fi = folder.begin(); fi != folder.end(); ++fi, ++pi) {
    if (fi->empty()) continue;  // a trailing separator
    if (pi == p.end() || *pi != *fi) return false;
  }
  for (; pi != p.end(); ++pi)
    if (!pi->empty()) return true;
  return false;
}

}  // namespace

FileUtils& FileUtils::instance() {
  static FileUtils f;
  return f;
}

// The closing slash lets fullPathForFilename() join by appending, and makes "res" and "res/" one
// entry. A path already listed keeps its place, even when front is asked for. An empty path stays
// empty, so names are then tried as given.
void FileUtils::addSearchPath(std::string path, bool front) {
  if (!path.empty() && path.back() != '/') path += '/';
  for (const auto& p : searchPaths_)
    if (p == path) return;
  if (front)
    searchPaths_.insert(searchPaths_.begin(), std::move(path));
  else
    searchPaths_.push_back(std::move(path));
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
  searchPaths_.clear();
  for (auto& p : paths) addSearchPath(std::move(p));
}

// Each call checks the folder and makes it again if it has gone. It throws only when no path could
// be chosen.
const std::string& FileUtils::writablePath() {
  // A folder that cannot be made fails the write into it, with its own error.
  if (std::string error = prepareWritablePath(); !error.empty() && writablePath_.empty())
    throw std::runtime_error(error);
  return writablePath_;
}

std::string FileUtils::prepareWritablePath(const EnvLookup& env) {
  // The choice is made once and kept even if making the folder fails below, so env matters only
  // while no path is set.
  if (writablePath_.empty()) {
    WritablePathChoice choice = chooseWritablePath(programName(), env);
    if (!choice.error.empty()) return choice.error;
    writablePath_ = std::move(choice.path);
  }
  std::error_code ec;
  fs::create_directories(writablePath_, ec);
  if (ec) return "cannot make the writable folder " + writablePath_ + ": " + ec.message();
  if (!fs::is_directory(writablePath_, ec)) return "the writable folder " + writablePath_ + " is not a folder";
  return "";
}

void FileUtils::setWritablePath(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  // Setting an empty path makes the next prepareWritablePath() choose again.
  writablePath_ = std::move(path);
}

// An absolute name skips the search paths. Otherwise the first hit wins: with "a/" and "b/"
// listed, "x.png" is tried as "a/x.png", then "b/x.png". An empty result means not found.
std::string FileUtils::fullPathForFilename(std::string_view name) const {
  if (name.empty()) return {};
  std::error_code ec;
  if (name.front() == '/') {
    std::string p(name);
    return fs::is_regular_file(p, ec) ? p : std::string();
  }
  for (const auto& dir : searchPaths_) {
    std::string p = dir;
    p.append(name);
    if (fs::is_regular_file(p, ec)) return p;
  }
  return {};
}

std::optional<std::string> FileUtils::getStringFromFile(std::string_view name) const {
  std::string path = fullPathForFilename(name);
  if (path.empty()) return std::nullopt;
  bool caching = false;
  {
    std::lock_guard lock(cacheMutex_);
    // With the cache off, the read below costs no stat calls.
    caching = cacheCountLimit_ > 0 && cacheBytesLimit_ > 0;
  }
  if (!caching) return readWhole(path);
  const auto before = stampOf(path);
  {
    std::lock_guard lock(cacheMutex_);
    auto it = cacheIndex_.find(path);
    if (it != cacheIndex_.end()) {
      const CachedFile& c = *it->second;
      if (before && *before == FileStamp{c.device, c.inode, c.size, c.mtimeNs}) {
        // splice moves the list node without invalidating iterators, so cacheIndex_ needs no
        // update.
        cache_.splice(cache_.begin(), cache_, it->second);
        return cache_.front().text;
      }
      // Stale entry: its size must be taken off first, since c refers into the node erased next.
      cacheBytes_ -= c.text.size();
      cache_.erase(it->second);
      cacheIndex_.erase(it);
    }
  }
  auto text = readWhole(path);
  // Kept only when the file did not change while it was read.
  const auto after = stampOf(path);
  // If the file grows between the two stamps, the caller still gets the text but it is not cached.
  if (text && before && after && *before == *after && before->size == text->size())
    storeInReadCache({path, *text, after->device, after->inode, after->size, after->mtimeNs});
  return text;
}

void FileUtils::storeInReadCache(CachedFile entry) const {
  std::lock_guard lock(cacheMutex_);
  // The limits may have changed since the caller looked. A text larger than the whole budget would
  // push out every other entry and then itself, so it is refused.
  if (cacheCountLimit_ == 0 || entry.text.size() > cacheBytesLimit_) return;
  // Another thread may have stored the same path during the read; the later store replaces it.
  if (auto it = cacheIndex_.find(entry.path); it != cacheIndex_.end()) {
    cacheBytes_ -= it->second->text.size();
    cache_.erase(it->second);
    cacheIndex_.erase(it);
  }
  cacheBytes_ += entry.text.size();
  cache_.push_front(std::move(entry));
  cacheIndex_[cache_.front().path] = cache_.begin();
  trimReadCache();
}

// Takes no lock itself: the caller must hold cacheMutex_. With a limit of 100 bytes and entries of
// 60, 30 and 20 from the front, the 20 goes and 90 remain.
void FileUtils::trimReadCache() const {
  while (!cache_.empty() && (cache_.size() > cacheCountLimit_ || cacheBytes_ > cacheBytesLimit_)) {
    cacheBytes_ -= cache_.back().text.size();
    // Must come before pop_back, as the key is read from the entry.
    cacheIndex_.erase(cache_.back().path);
    cache_.pop_back();
  }
}

void FileUtils::setFileReadCache(std::size_t bytes, std::size_t count) {
  std::lock_guard lock(cacheMutex_);
  // Either limit at zero sets both to zero, and the trim then empties the cache.
  cacheBytesLimit_ = count == 0 ? 0 : bytes;
  cacheCountLimit_ = bytes == 0 ? 0 : count;
  trimReadCache();
}

std::size_t FileUtils::fileReadCacheBytes() const {
  std::lock_guard lock(cacheMutex_);
  return cacheBytesLimit_;
}

std::size_t FileUtils::fileReadCacheCount() const {
  std::lock_guard lock(cacheMutex_);
  return cacheCountLimit_;
}

std::size_t FileUtils::cachedFileCount() const {
  std::lock_guard lock(cacheMutex_);
  return cache_.size();
}

void FileUtils::purgeCachedEntries() {
  std::lock_guard lock(cacheMutex_);
  // The limits stay, so later reads fill the cache again.
  cache_.clear();
  cacheIndex_.clear();
  cacheBytes_ = 0;
}

// With folder "/w", the path "/w/a/../../x" normalises to "/x" and gives nothing, as does "/w"
// itself. The result is the resolved path, which is the one to act on.
std::optional<std::string> pathStrictlyBelow(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return std::nullopt;
  std::error_code ec;
  fs::path root = fs::weakly_canonical(normalised(folder), ec);
  if (ec) root = normalised(folder);
  fs::path p = normalised(path);
  // resolvedParents() keeps the last name unresolved, and the comparison would take ".." for an
  // entry of the folder.
  if (p.filename() == "..") return std::nullopt;
  p = resolvedParents(p);
  if (!isStrictlyBelow(p, root)) return std::nullopt;
  return p.string();
}

std::optional<std::string> FileUtils::insideWritablePath(const std::string& path) {
  if (path.empty()) return std::nullopt;
  return pathStrictlyBelow(path, writablePath());
}

bool FileUtils::removeFile(const std::string& path) {
  auto inside = insideWritablePath(path);
  if (!inside) {
    core::printError("removeFile: %s is outside the writable folder, not removed", path.c_str());
    return false;
  }
  std::error_code ec;
  // Does not follow links: a link to a folder counts as a link here, so it is removed and its
  // target stays.
  const auto st = fs::symlink_status(*inside, ec);
  if (ec || !fs::exists(st)) return false;
  if (fs::is_directory(st)) {
    core::printError("removeFile: %s is a folder, not removed", path.c_str());
    return false;
  }
  // remove() also returns false, without an error, when the file vanished after the check above.
  if (!fs::remove(*inside, ec) || ec) {
    core::printError("removeFile: cannot remove %s: %s", path.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

bool FileUtils::removeDirectory(const std::string& path) {
  auto inside = insideWritablePath(path);
  if (!inside) {
    core::printError("removeDirectory: %s is outside the writable folder, not removed", path.c_str());
    return false;
  }
  std::error_code ec;
  const auto st = fs::symlink_status(*inside, ec);
  if (ec || !fs::exists(st)) return false;
  // A link to a folder is refused here; removeFile() takes it.
  if (!fs::is_directory(st)) {
    core::printError("removeDirectory: %s is not a folder, not removed", path.c_str());
    return false;
  }
  // May fail part way, with some of the contents already gone.
  fs::remove_all(*inside, ec);
  if (ec) {
    core::printError("removeDirectory: cannot remove %s: %s", path.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

bool FileUtils::writeStringToFile(std::string_view text, const std::string& path) const {
  // The text goes to a neighbour first and is then renamed over the target, so a failed write
  // leaves the old file whole. Being in the same folder keeps the rename within one file system.
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Pushes buffered data out, so that a full disk shows in the test below and not after it.
    out.flush();
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

FileUtils::ValueMapResult FileUtils::getValueMapFromFile(const std::string& path) const {
  ValueMapResult r;
  std::error_code ec;
  // A missing file is not an error: r.error stays empty, unlike for a file that exists but cannot
  // be opened.
  if (!fs::is_regular_file(path, ec)) return r;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.error = "cannot open " + path;
    return r;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  r.map = decodeValueMap(ss.str(), r.error);
  return r;
}

bool FileUtils::writeValueMapToFile(const core::Table& map, const std::string& path) const {
  return writeStringToFile(encodeValueMap(map), path);
}

// Keeps the slash: "a/b/c.png" gives "a/b/", and a bare "c.png" gives an empty string, so a file
// name can be appended directly.
std::string folderOf(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

}  // namespace engine
