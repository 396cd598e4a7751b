// Re-keys a table by one of its columns; a later record of a key replaces
// the earlier one.

#include "app/models/editor/templateinit/tabletext.hpp"
#include "app/models/editor/templateinit/transforms.hpp"
#include "core/error.hpp"

namespace editor::templateinit {

core::Value extratmplkey(const ExtraContext&, const core::Value& table, const Params& params) {
  const std::string column = textParam(params, 0, "extratmplkey", "key column");
  const bool dropKey = param(params, 1).truthy();
  auto result = core::Table::make();
  for (const auto& [k, record] : orderedEntries(recordTable(table, "extratmplkey's table"))) {
    const core::Table& r = recordTable(record, "record " + keyText(k));
    const core::Value key = r.get(std::string_view(column));
    if (key.isNil()) core::raise("can't find keytmpl column " + column);
    result->set(key, core::Value(copyWithout(r, dropKey ? std::set<std::string>{column} : std::set<std::string>{})));
  }
  return core::Value(result);
}

}  // namespace editor::templateinit
