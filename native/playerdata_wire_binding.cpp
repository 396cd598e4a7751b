// What data may read on a record type of the player-data schema.

#include "core/table.hpp"
#include "native/playerdata_wire.hpp"

namespace native::playerdata {
namespace {

// Empty texts read as nil: only children carry them.
core::Value textOrNil(const std::string& s) { return s.empty() ? core::Value() : core::Value(s); }

const core::MemberTable<DataStruct>& members() {
  static const auto table = [] {
    core::MemberTable<DataStruct> t;
    t.field("structtag", [](DataStruct& d) { return core::Value(static_cast<double>(d.structtag)); })
        .field("bind", [](DataStruct& d) { return textOrNil(d.bind); })
        .field("parentTag", [](DataStruct& d) { return textOrNil(d.parentTag); })
        .field("fields",
               [](DataStruct& d) {
                 auto list = core::Table::make();
                 for (const auto& f : d.fields)
                   list->push(core::Table::map(
                       {{"name", f.name}, {"type", f.type == FieldType::Number ? "number" : "string"}}));
                 return core::Value(list);
               })
        .field("subtable", [](DataStruct& d) {
          if (d.subtable.empty()) return core::Value();
          auto map = core::Table::make();
          for (const auto& [t, c] : d.subtable) map->set(t, core::Value(c));
          return core::Value(map);
        });
    return t;
  }();
  return table;
}

}  // namespace

// Any other name reads as nil.
core::Value DataStruct::member(std::string_view name) {
  return members().getOr(*this, name, [] { return core::Value(); });
}

}  // namespace native::playerdata
