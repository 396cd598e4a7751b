/*
 * Checks how script values are written to a message and read back. A value is a kind number
 * followed by its content: 0 for absent, 1 for a number, 2 for a text, and 3 for a map, which has
 * an entry count and then a key and a nested value per entry. Writer and reader both limit the
 * nesting, and the reader refuses a count that the remaining fields cannot hold.
 */
#include "native/typedvalue.hpp"

#include <gtest/gtest.h>

#include "core/error.hpp"
#include "core/table.hpp"
#include "tests/support/errors.hpp"

using core::Value;
using native::QelNetMsg;

namespace {

// Writes raw fields without WriteObject, so a test can build forms that the writer does not
// produce.
core::Ref<QelNetMsg> fields(std::initializer_list<Value> values) {
  auto m = QelNetMsg::create();
  for (const Value& v : values) m->Write(v);
  return m;
}

// Wraps the number 1 in that many one-entry maps: nested(2) is {n = {n = 1}}, and nested(0) is the
// bare number.
Value nested(int maps) {
  Value v(1);
  for (int i = 0; i < maps; ++i) v = Value(core::Table::map({{Value("n"), v}}));
  return v;
}

std::vector<QelNetMsg::Field> written(const Value& v) {
  auto m = QelNetMsg::create();
  native::WriteObject(*m, v);
  return m->fields();
}

TEST(TypedValue, KindsAsWritten) {
  using F = std::vector<QelNetMsg::Field>;
  EXPECT_EQ(written(Value()), (F{0.0}));
  // A boolean gives the same lone 0 as nil, so it does not survive the trip.
  EXPECT_EQ(written(Value(true)), (F{0.0}));
  EXPECT_EQ(written(Value(6.5)), (F{1.0, 6.5}));
  EXPECT_EQ(written(Value("x")), (F{2.0, std::string("x")}));
  EXPECT_EQ(written(Value(core::Table::make())), (F{3.0, 0.0}));
  // A boolean entry is counted and written as kind 0.
  EXPECT_EQ(written(Value(core::Table::map({{Value("a"), Value(false)}, {Value("b"), Value(2)}}))),
            (F{3.0, 2.0, std::string("a"), 0.0, std::string("b"), 1.0, 2.0}));
}

TEST(TypedValue, ReadsBackWhatWasWrittenLeavingAbsentEntriesOut) {
  // "gone" is counted when written but absent when read: the inner map has two entries in the
  // message and one afterwards.
  auto inner = core::Table::map({{Value("t"), Value("tok")}, {Value("gone"), Value(true)}});
  auto outer = core::Table::map({{Value("n"), Value(3)}, {Value("in"), Value(inner)}});
  auto m = QelNetMsg::create();
  native::WriteObject(*m, Value(outer));
  native::WriteObject(*m, Value(core::Table::make()));
  native::WriteObject(*m, Value());
  // Shows that the three reads stop exactly at the end of their values; one field too many or too
  // few would spoil the last ReadString.
  m->WriteString("after");
  Value back = native::ReadObject(*m);
  ASSERT_TRUE(back.isTable());
  EXPECT_EQ(back.asTable().get("n"), Value(3));
  const core::Table& in = back.asTable().get("in").asTable();
  EXPECT_EQ(in.get("t"), Value("tok"));
  EXPECT_FALSE(in.has(Value("gone")));
  EXPECT_EQ(in.size(), 1u);
  Value empty = native::ReadObject(*m);
  ASSERT_TRUE(empty.isTable());
  EXPECT_TRUE(empty.asTable().empty());
  EXPECT_TRUE(native::ReadObject(*m).isNil());
  EXPECT_EQ(m->ReadString(), "after");
}

TEST(TypedValue, AnUnknownKindIsAbsentAndReadsNothingMore) {
  // Kind 7 is none of 0 to 3. Only the kind field itself is consumed, so "next" is still there to
  // read.
  auto m = fields({Value(7), Value("next")});
  EXPECT_TRUE(native::ReadObject(*m).isNil());
  EXPECT_EQ(m->ReadString(), "next");
}

TEST(TypedValue, NestingUpToTheLimitAndNoDeeper) {
  auto ok = QelNetMsg::create();
  native::WriteObject(*ok, nested(native::kMaxTypedDepth));
  EXPECT_TRUE(native::ReadObject(*ok).isTable());

  EXPECT_EQ(testsupport::errorOf([] { written(nested(native::kMaxTypedDepth + 1)); }),
            "WriteObject: maps nest deeper than 64");
  auto self = core::Table::make();
  // A table that holds itself would be written without end; the depth limit is what stops it.
  self->set("me", Value(self));
  EXPECT_EQ(testsupport::errorOf([&] { written(Value(self)); }), "WriteObject: maps nest deeper than 64");
  self->set("me", Value());

  // 65 maps by hand: the reader refuses before it reads the innermost.
  auto deep = QelNetMsg::create();
  // Each round opens a map with kind 3, count 1 and a key, and the next round is its value. The <=
  // gives one round more than the limit.
  for (int i = 0; i <= native::kMaxTypedDepth; ++i) {
    deep->WriteNumber(3);
    deep->WriteNumber(1);
    deep->WriteString("n");
  }
  deep->WriteNumber(0);
  EXPECT_EQ(testsupport::errorOf([&] { native::ReadObject(*deep); }), "ReadObject: maps nest deeper than 64");
}

TEST(TypedValue, CountsThatCannotFitAreRefused) {
  struct Case {
    double count;
    const char* error;
  };
  const Case cases[] = {
      {2, "ReadObject: a map count of 2 does not fit the message"},
      {1e18, "ReadObject: a map count of 1e+18 does not fit the message"},
      {-1, "ReadObject: a map count of -1 does not fit the message"},
      {0.5, "ReadObject: a map count of 0.5 does not fit the message"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // Behind the count lie one key and one kind, room for a single entry at two fields each, so
    // even 2 is too many.
    auto m = fields({Value(3), Value(c.count), Value("a"), Value(0)});
    EXPECT_EQ(testsupport::errorOf([&] { native::ReadObject(*m); }), c.error);
  }
}

}  // namespace
