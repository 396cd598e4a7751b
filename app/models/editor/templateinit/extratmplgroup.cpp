// Gathers the records that agree in the group columns into one group
// record, each under its sub-key (in the group record or its sub-table).

#include <map>
#include <set>

#include "app/models/editor/templateinit/tabletext.hpp"
#include "app/models/editor/templateinit/transforms.hpp"
#include "core/error.hpp"

namespace editor::templateinit {

// With group column a and sub-key s, the records {a=1, s=1, v=5} and {a=1, s=2, v=6} become one
// record {a=1, 1: {v=5}, 2: {v=6}}, or hold the numbered part under subTable when that is given.
// The result is a new table; the input records are only read.
core::Value extratmplgroup(const ExtraContext&, const core::Value& table, const Params& params) {
  const core::Value& columnsParam = param(params, 0);
  if (!columnsParam.isTable()) core::raise("extratmplgroup: parameter 1 (group columns) is not a list");
  std::vector<std::string> columns;
  for (const core::Value& c : listRecords(columnsParam.asTable())) columns.push_back(keyText(c));
  const std::string subKeyColumn = textParam(params, 1, "extratmplgroup", "sub-key column");
  const core::Value& subTable = param(params, 2);
  std::set<std::string> left(columns.begin(), columns.end());
  left.insert(subKeyColumn);

  auto result = core::Table::make();
  std::map<std::string, core::Ref<core::Table>> groups;
  for (const auto& [k, record] : orderedEntries(recordTable(table, "extratmplgroup's table"))) {
    const core::Table& r = recordTable(record, "record " + keyText(k));
    std::string groupKey;
    for (const std::string& c : columns) {
      const core::Value v = r.get(std::string_view(c));
      if (v.isNil()) core::raise("can't find groupTmpl column " + c);
      groupKey += "_" + keyText(v);
    }
    core::Ref<core::Table>& group = groups[groupKey];
    if (!group) {
      group = core::Table::make();
      for (const std::string& c : columns) group->set(c, r.get(std::string_view(c)));
      // A group takes the key of its first record, so keys can have gaps: records 1 and 2 in one
      // group and 3 in another give keys 1 and 3.
      result->set(k, core::Value(group));
    }
    core::Table* place = group.get();
    if (!subTable.isNil()) {
      core::Value sub = group->get(subTable);
      if (sub.isNil()) {
        sub = core::Value(core::Table::make());
        group->set(subTable, sub);
      }
      // The group also holds this table, so place stays valid after sub goes out of scope.
      place = &sub.asTable();
    }
    const core::Value subKey = r.get(std::string_view(subKeyColumn));
    if (subKey.isNil()) core::raise("can't find groupTmpl column " + subKeyColumn);
    // Without a sub-table the sub-keys sit beside the group columns, so a sub-key equal to a group
    // column's name raises here too.
    if (place->has(subKey)) core::raise("duplicate subKey " + keyText(subKey) + " at group key " + groupKey);
    place->set(subKey, core::Value(copyWithout(r, left)));
  }
  return core::Value(result);
}

}  // namespace editor::templateinit
