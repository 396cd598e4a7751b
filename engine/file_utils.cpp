#include "engine/file_utils.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace engine {

FileUtils& FileUtils::instance() {
  static FileUtils f;
  return f;
}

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

const std::string& FileUtils::writablePath() {
  if (writablePath_.empty()) {
    const char* env = std::getenv("GAME_WRITABLE_PATH");
    setWritablePath(env && *env ? env : "userdata");
  }
  std::error_code ec;
  fs::create_directories(writablePath_, ec);
  return writablePath_;
}

void FileUtils::setWritablePath(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  writablePath_ = std::move(path);
}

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
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return std::move(ss).str();
}

bool FileUtils::writeStringToFile(std::string_view text, const std::string& path) const {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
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

}  // namespace engine
