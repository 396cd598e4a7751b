#include "app/controls/common/savedlogin.hpp"

#include "core/log.hpp"
#include "engine/file_utils.hpp"

namespace app {

// The writable path already ends with its separator.
std::string SavedLogin::path() { return engine::FileUtils::instance().writablePath() + kFileName; }

core::Ref<core::Table> SavedLogin::load() {
  const std::string file = path();
  auto read = engine::FileUtils::instance().getValueMapFromFile(file);
  if (read.map) return read.map;
  // Not an error line: those go to the server, and a damaged file on the
  // device is no fault of the client's.
  if (!read.error.empty())
    core::printInfo("%s is unreadable, starting from an empty map: %s", file.c_str(), read.error.c_str());
  return core::Table::make();
}

bool SavedLogin::save(const core::Table& map) {
  const std::string file = path();
  if (engine::FileUtils::instance().writeValueMapToFile(map, file)) return true;
  core::printInfo("cannot write %s", file.c_str());
  return false;
}

}  // namespace app
