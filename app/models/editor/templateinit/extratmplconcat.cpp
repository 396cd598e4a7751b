// Joins the rows of another table into each record: the record's column,
// read as a group id, becomes that group's map from key to row.

#include <map>

#include "app/models/editor/templateinit/tabletext.hpp"
#include "app/models/editor/templateinit/transforms.hpp"
#include "core/error.hpp"

namespace editor::templateinit {

// With template rows {g=7, k=1, n=5} and {g=7, k=2, n=6}, a record whose column holds 7 ends up
// with {1: {n=5}, 2: {n=6}} there. The records are changed in place and the same table is
// returned.
core::Value extratmplconcat(const ExtraContext&, const core::Value& table, const Params& params) {
  const std::string column = textParam(params, 0, "extratmplconcat", "column");
  const std::string path = textParam(params, 1, "extratmplconcat", "template path");
  const std::string groupColumn = textParam(params, 2, "extratmplconcat", "group column");
  const std::string keyColumn = textParam(params, 3, "extratmplconcat", "key column");
  const core::Value tmpl = readReturnedTableFile(path);
  auto groups = core::Table::make();
  for (const auto& [k, row] : orderedEntries(tmpl.asTable())) {
    const core::Table& r = recordTable(row, path + " row " + keyText(k));
    const core::Value group = r.get(std::string_view(groupColumn));
    if (group.isNil()) core::raise("nil column " + groupColumn + " at concattmpl " + path);
    const core::Value key = r.get(std::string_view(keyColumn));
    if (key.isNil()) core::raise("nil column " + keyColumn + " at concattmpl " + path);
    core::Value byKey = groups->get(group);
    if (byKey.isNil()) {
      byKey = core::Value(core::Table::make());
      groups->set(group, byKey);
    }
    // The group and key columns are dropped from the copy, as the nesting already holds them. A
    // later row with the same group and key replaces the earlier one.
    byKey.asTable().set(key, core::Value(copyWithout(r, {groupColumn, keyColumn})));
  }
  for (const auto& [k, record] : orderedEntries(recordTable(table, "extratmplconcat's table"))) {
    core::Table& r = recordTable(record, "record " + keyText(k));
    const core::Value value = r.get(std::string_view(column));
    const core::Value group = value.isNil() ? core::Value() : groups->get(value);
    // A 0 without a group of that id is accepted and gives the column nil; a missing value or any
    // other unknown id raises.
    if (group.isNil() && !(value.isNumber() && value.asNumber() == 0))
      core::raise("can't find concattmpl " + path + " column " + column + " key " + keyText(value));
    // Records naming the same group share one table, so a later change through one record shows in
    // the others.
    r.set(column, group);
  }
  return table;
}

}  // namespace editor::templateinit
