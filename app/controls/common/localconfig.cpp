#include "app/controls/common/localconfig.hpp"

#include <string>

#include "app/controls/common/staticresets.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/file_utils.hpp"

namespace app {
namespace {

constexpr const char* kFileName = "savedConfig.xml";

core::Ref<core::Table>& savedMap() {
  static core::Ref<core::Table> map;
  return map;
}

std::string filePath() { return engine::FileUtils::instance().writablePath() + kFileName; }

core::Table& loaded() {
  auto& map = savedMap();
  if (map) return *map;
  const std::string path = filePath();
  auto read = engine::FileUtils::instance().getValueMapFromFile(path);
  if (read.map) {
    map = read.map;
  } else {
    // Not an error line: those go to the server as script errors, and a
    // damaged settings file is the device's business.
    if (!read.error.empty())
      core::printInfo("%s is unreadable, starting with empty settings: %s", path.c_str(), read.error.c_str());
    map = core::Table::make();
  }
  return *map;
}

}  // namespace

core::Value LocalConfig::GetConfig(std::string_view key) { return loaded().get(key); }

void LocalConfig::SetConfig(std::string_view key, const core::Value& value) {
  if (!(value.isNil() || value.isText() || value.isNumber() || value.isBool()))
    core::raise(std::string("SetConfig: a ") + value.kindName() + " cannot be saved");
  core::Table& map = loaded();
  map.set(key, value);
  // A failed write leaves the previous file; the map in memory stays right.
  engine::FileUtils::instance().writeValueMapToFile(map, filePath());
}

void LocalConfig::Reset() { savedMap() = nullptr; }

[[maybe_unused]] const bool kResetListed = addStaticReset("LocalConfig", &LocalConfig::Reset);

}  // namespace app
