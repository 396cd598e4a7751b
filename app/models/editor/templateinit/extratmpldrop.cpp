// Adds drop lists to a table's records (or to the table itself when it is
// one record) from the shared drop lists.

#include "app/models/editor/templateinit/tabletext.hpp"
#include "app/models/editor/templateinit/transforms.hpp"

namespace editor::templateinit {

core::Value extratmpldrop(const ExtraContext&, const core::Value& table, const Params& params) {
  const DropListFn drops = DropTmplMgr::Init(param(params, 0));
  const std::string idColumn = textParam(params, 1, "extratmpldrop", "drop id column");
  const std::string listColumn = textParam(params, 2, "extratmpldrop", "drop list column");
  core::Table& t = recordTable(table, "extratmpldrop's table");
  const DropColumn column{idColumn.c_str(), listColumn.c_str(), "dropId "};
  if (t.has(1.0)) {
    for (const auto& [k, record] : orderedEntries(t))
      storeDropLists(recordTable(record, "record " + keyText(k)), {column}, drops);
  } else if (t.has(core::Value(idColumn))) {
    storeDropLists(t, {column}, drops);
  }
  return table;
}

}  // namespace editor::templateinit
