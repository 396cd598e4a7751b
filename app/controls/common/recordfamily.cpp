#include "app/controls/common/recordfamily.hpp"

#include <fstream>
#include <sstream>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/serialize.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/file_utils.hpp"

namespace app {

namespace {

const core::LogDomain kLog("data");

// The file's value, or the reader's error for a text that does not read.
core::Decoded<core::Value> decodeFile(const FileReader& reader, std::string_view name) {
  const std::optional<std::string> text = reader(name);
  if (!text || text->empty()) return core::Value();
  return Serialize::decode(*text, name);
}

void report(const core::DataError& error) { kLog.error("%s", error.text().c_str()); }

}  // namespace

FileReader gameFileReader() {
  return [](std::string_view name) { return engine::FileUtils::instance().getStringFromFile(name); };
}

FileReader configFolderReader(std::string configDir) {
  return [dir = std::move(configDir)](std::string_view name) -> std::optional<std::string> {
    constexpr std::string_view kPrefix = "config/";
    if (!name.starts_with(kPrefix)) return std::nullopt;
    std::ifstream in(dir + "/" + std::string(name.substr(kPrefix.size())), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
}

FileReader readerOr(FileReader reader) { return reader ? std::move(reader) : gameFileReader(); }

core::Value readTableFile(const FileReader& reader, std::string_view name) {
  core::Decoded<core::Value> value = decodeFile(reader, name);
  if (value.ok()) return std::move(value).value();
  report(value.error());
  return {};
}

core::Value readTableFile(const FileReader& reader, std::string_view name, bool& hadText) {
  hadText = false;
  return readTableFile(
      [&](std::string_view file) {
        std::optional<std::string> text = reader(file);
        hadText = text && !text->empty();
        return text;
      },
      name);
}

core::Value readRecord(const FileReader& reader, std::string_view name) {
  core::Value record = readTableFile(reader, name);
  return record.isTable() ? record : core::Value();
}

const core::Value& keptTable(const FileReader& reader, std::string_view name, core::Value& slot) {
  if (slot.isNil()) {
    slot = readRecord(reader, name);
    if (slot.isNil()) slot = core::Value(core::Table::make());
  }
  return slot;
}

RecordFamily::RecordFamily(std::string folder, Options options)
    : folder_(std::move(folder)), options_(std::move(options)) {
  options_.reader = readerOr(std::move(options_.reader));
}

std::string RecordFamily::fileName(double id) const {
  if (options_.wholeIdsOnly) {
    const std::optional<int> whole = core::wholeIn<int>(id);
    return whole ? folder_ + std::to_string(*whole) : std::string();
  }
  return folder_ + core::formatNumber(id);
}

core::Value RecordFamily::get(double id) {
  if (auto it = cache_.find(id); it != cache_.end()) return it->second;
  const std::string name = fileName(id);
  if (name.empty()) return {};
  core::Decoded<core::Value> read = decodeFile(options_.reader, name);
  if (!read.ok()) {
    if (reported_.insert(name).second) report(read.error());
    return {};
  }
  core::Value record = std::move(read).value();
  if (record.isNil() || (!record.isTable() && !options_.check)) return {};
  if (options_.translate && record.isTable()) record = Localization::DoApplyLanguageObject(record);
  if (options_.check) record = options_.check(id, std::move(record));
  if (!record.isTable()) return {};
  if (!options_.fresh) cache_.emplace(id, record);
  return record;
}

}  // namespace app
