/*
 * Reads a table file's text through the given reader and unserializes it, giving nil when there is
 * no text or the text is empty.
 */
#include "app/models/hero/herofiles.hpp"

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/serialize.hpp"

namespace hero {

core::Value readTableFile(const FileReader& reader, std::string_view name) {
  const std::optional<std::string> text = reader(name);
  if (!text || text->empty()) return {};
  return app::Serialize::unserialize(*text);
}

double numberOf(const core::Value& record, std::string_view name, double fallback) {
  return app::recordField(record, name).numberOr(fallback);
}

}  // namespace hero
