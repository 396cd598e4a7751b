// Writes one table file per value of the split column (or columns) into
// the output folder, the records numbered by their place in the table, and
// hands the table on unchanged.

#include <map>

#include "app/controls/common/serialize.hpp"
#include "app/models/editor/templateinit/tabletext.hpp"
#include "app/models/editor/templateinit/transforms.hpp"
#include "core/error.hpp"

namespace editor::templateinit {

core::Value extratmplsplit(const ExtraContext& context, const core::Value& table, const Params& params) {
  const std::string folder = textParam(params, 0, "extratmplsplit", "output folder");
  const core::Value& split = param(params, 1);
  const bool byKey = param(params, 2).truthy();
  if (!split.isText() && !split.isTable())
    core::raise("extratmplsplit: parameter 2 (split column or columns) is neither a text nor a list");
  std::map<std::string, core::Value> files;  // by split value, so runs repeat
  double place = 0;
  for (const auto& [k, record] : orderedEntries(recordTable(table, "extratmplsplit's table"))) {
    const core::Table& r = recordTable(record, "record " + keyText(k));
    ++place;
    std::string value;
    if (split.isText()) {
      const core::Value v = r.get(split);
      if (v.isNil()) core::raise("can't find splitTmpl column " + std::string(split.asText()));
      value = keyText(v);
    } else {
      bool first = true;
      for (const core::Value& c : listRecords(split.asTable())) {
        const core::Value v = r.get(c);
        if (v.isNil()) core::raise("can't find column " + keyText(c));
        value += (first ? "" : "_") + keyText(v);
        first = false;
      }
    }
    core::Value& file = files[value];
    if (byKey) {
      file = record;
      continue;
    }
    if (file.isNil()) file = core::Value(core::Table::make());
    file.asTable().set(place, record);
  }
  for (const auto& [value, content] : files) {
    const std::string path = joinPath(folder, value);
    std::string error;
    if (!context.files.WriteStringToFile(path, app::Serialize::serialize(content).textOr(""), &error))
      core::raise("extratmplsplit: " + error);
  }
  return table;
}

}  // namespace editor::templateinit
