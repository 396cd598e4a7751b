/*
 * Turns a numeric id into a file name, reads and unserializes that file, and keeps the resulting
 * table for later requests.
 */
#include "app/models/item/templatecache.hpp"

#include "app/controls/common/serialize.hpp"
#include "core/whole.hpp"
#include "engine/file_utils.hpp"

namespace item {

FileReader gameFileReader() {
  return [](std::string_view name) { return engine::FileUtils::instance().getStringFromFile(name); };
}

core::Value readRecord(const FileReader& reader, const std::string& name) {
  const std::optional<std::string> text = reader(name);
  // A missing file, an empty one and text that does not yield a table all end as nothing, so
  // callers have a single case to test.
  if (!text || text->empty()) return {};
  core::Value record = app::Serialize::unserialize(*text);
  return record.isTable() ? record : core::Value();
}

std::optional<int> fileId(double id) { return core::wholeIn<int>(id); }

core::Value TemplateCache::get(double id) {
  const std::optional<int> whole = fileId(id);
  if (!whole) return {};
  if (auto it = cache_.find(*whole); it != cache_.end()) return it->second;
  core::Value record = readRecord(reader_, folder_ + std::to_string(*whole));
  // Only tables are kept, so an id that failed is read again on its next request.
  if (record.isTable()) cache_.emplace(*whole, record);
  return record;
}

}  // namespace item
