// The battle-map editor's table text: the runtime writer's form in the
// table's own order, and a reader of one literal.

#include "app/models/editor/map/serialize.hpp"

#include <gtest/gtest.h>

#include "core/error.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"

namespace {

using core::Table;
using core::Value;
using editor::map::serialize;
using editor::map::unserialize;

// Checks both directions of the map editor's table text: values are written and compared character
// by character, then texts are read and compared as tables. textOf stands "(nothing)" in for a
// result without text, so that nil can be told from an empty string.
std::string textOf(const Value& v) { return std::string(serialize(v).textOr("(nothing)")); }

TEST(EditorTableText, WritesEntriesInTheTablesOwnOrderWithTheRuntimeIndent) {
  const Value list(Table::list({Value(Table::map({{"id", 1001}})), Value(Table::map({{"id", 1002}}))}));
  EXPECT_EQ(textOf(list), "{\n    [1]={\n        [\"id\"]=1001,\n    },\n    [2]={\n        [\"id\"]=1002,\n    },\n}");
  auto record = Table::make();
  record->set("rows", 5);
  record->set("id", 7);
  // One string covers four escapes: the quote and the backslash each get a backslash, the line
  // break gets one before the real break, and byte 1 becomes three digits.
  record->set("bgm", "a\"b\\c\nd\x01");
  EXPECT_EQ(textOf(Value(record)), "{\n    [\"rows\"]=5,\n    [\"id\"]=7,\n    [\"bgm\"]=\"a\\\"b\\\\c\\\nd\\001\",\n}")
      << "insertion order, not sorted; the break stays real";
  EXPECT_EQ(textOf(Value(-285.78838324886)), "-285.78838324886");
  // Numbers keep fourteen significant digits: the one above has exactly fourteen and stays whole,
  // a third is cut there.
  EXPECT_EQ(textOf(Value(1.0 / 3)), "0.33333333333333");
  EXPECT_EQ(textOf(Value()), "(nothing)");
  EXPECT_THROW(serialize(Value(script::compileFunction("function() end"))), core::ScriptError);
  try {
    serialize(Value(script::compileFunction("function() end")));
  } catch (const core::ScriptError& e) {
    EXPECT_STREQ(e.what(), "can not serialize a function type.");
  }
}

TEST(EditorTableText, ReadsOneLiteralWhateverTheOrder) {
  auto record = Table::make();
  // z goes in before a, so insertion order and sorted order differ and both have to read back to
  // the same table.
  record->set("z", 1);
  record->set("a", Value(Table::list({Value("x"), Value(true)})));
  const Value back = unserialize(serialize(Value(record)));
  EXPECT_TRUE(core::deepEqual(back, Value(record)));
  const Value sorted = unserialize(app::Serialize::serialize(Value(record)));
  EXPECT_TRUE(core::deepEqual(sorted, Value(record))) << "the runtime writer's text reads back";
  EXPECT_TRUE(unserialize(Value("return {1}")).isNil());
  EXPECT_TRUE(unserialize(Value("")).isNil());
  EXPECT_TRUE(unserialize(Value()).isNil());
  const Value empty = unserialize(Value("{}"));
  ASSERT_TRUE(empty.isTable());
  EXPECT_TRUE(empty.asTable().empty());
  EXPECT_EQ(unserialize(Value(12)).numberOr(0), 12) << "a number is read as its text";
  // A table is refused with an error, unlike nil or unreadable text, which give nil.
  EXPECT_THROW(unserialize(Value(Table::make())), core::ScriptError);
}

}  // namespace
