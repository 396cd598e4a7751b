/*
 * Builds field descriptions and id lists as table values, and fills a missing field in loaded
 * records from their key.
 */
#include "app/models/editor/fielddefine.hpp"

#include "app/models/editor/recordeditor.hpp"

namespace editor {

using core::Table;
using core::Value;

// Name and type are set last, so they win over the same keys in the extra pairs.
Value fieldDescriptor(const char* name, const char* type, std::initializer_list<std::pair<Value, Value>> more) {
  auto t = Table::map(more);
  t->set("name", Value(name));
  t->set("type", Value(type));
  return Value(t);
}

Value fieldList(std::initializer_list<Value> descriptors) {
  auto list = Table::make();
  for (const Value& d : descriptors) list->push(d);
  return Value(list);
}

void fillFromKey(RecordSet& records, std::string_view field) {
  const std::string_view key = records.kind().keyField;
  // Positions start at 1 and the walk ends at the first gap. Records that already hold the field
  // keep their value, so a second run changes nothing.
  for (double i = 1; records.list->has(i); ++i) {
    const Value r = records.list->get(i);
    if (!r.isTable()) continue;
    const Value id = r.asTable().get(key);
    if (id.isNumber() && r.asTable().get(field).isNil()) r.asTable().set(field, id);
  }
}

Value idList(const RecordSet& records) {
  auto list = Table::make();
  for (const Value& id : records.idsAscending()) list->push(id);
  return Value(list);
}

}  // namespace editor
