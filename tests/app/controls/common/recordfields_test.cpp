// Record fields by name, whatever kind of record holds them.

#include "app/controls/common/recordfields.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/table.hpp"

namespace {

using core::Value;

// A player record: its fields are members.
struct Row final : core::HostObject {
  std::string_view typeName() const override { return "Row"; }
  // An unknown name gives nil, which the field helpers must treat like a key absent from a table.
  Value member(std::string_view name) override {
    if (name == "level") return Value(7);
    if (name == "name") return Value("ann");
    return {};
  }
};

TEST(RecordFields, ByKindOfRecord) {
  const Value table(
      core::Table::map({{Value("level"), Value(3)}, {Value("name"), Value("bob")}, {Value("flag"), Value(true)}}));
  const Value row(core::make<Row>());
  struct Case {
    const char* name;
    Value record;
    const char* field;
    double number;  // fallback 0
    // The second fallback tells a real value from a default: a stored 0 would give 0 in both
    // columns, an absent or non-numeric field gives 0 and then 9.
    double numberOr9;
    const char* text;
  };
  const Case cases[] = {
      {"a table's number", table, "level", 3, 3, "3"},
      {"a table's text is no number", table, "name", 0, 9, "bob"},
      {"a table's boolean", table, "flag", 0, 9, "true"},
      {"absent from a table", table, "none", 0, 9, ""},
      {"a host member", row, "level", 7, 7, "7"},
      {"a host member text", row, "name", 0, 9, "ann"},
      {"absent from a host", row, "none", 0, 9, ""},
      {"nothing has no fields", Value(), "level", 0, 9, ""},
      {"a number has no fields", Value(5), "level", 0, 9, ""},
      {"a text has no fields", Value("level"), "level", 0, 9, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No conversion from text takes place, so "bob" yields the fallback. In the other direction
    // textField does convert: 3 becomes "3" and true becomes "true", while an absent field gives
    // empty text.
    EXPECT_EQ(app::numberField(c.record, c.field), c.number);
    EXPECT_EQ(app::numberField(c.record, c.field, 9), c.numberOr9);
    EXPECT_EQ(app::textField(c.record, c.field), c.text);
  }
  EXPECT_EQ(app::recordField(table, "name"), Value("bob"));
  EXPECT_EQ(app::recordField(row, "name"), Value("ann"));
}

// The same helpers accept a counted reference to a host object directly. An empty reference gives
// the fallback, as does the text member "name" when a number is asked for.
TEST(RecordFields, HeldHostRecords) {
  const core::Ref<core::HostObject> row = core::make<Row>();
  EXPECT_EQ(app::numberField(row, "level"), 7);
  EXPECT_EQ(app::numberField(row, "name", 2), 2);
  EXPECT_EQ(app::numberField(core::Ref<core::HostObject>(), "level", 4), 4) << "no record";
}

}  // namespace
