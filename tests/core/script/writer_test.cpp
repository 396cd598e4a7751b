// The table-file writer.

#include <gtest/gtest.h>

#include <cmath>

#include "core/host.hpp"
#include "tests/core/script/script_test_util.hpp"

using namespace scripttest;
using core::Value;

namespace {

// A host object with nothing but a type name. The Errors test uses it to show that the writer
// refuses the whole kind: its message says "userdata", never the "Opaque" returned here.
struct Opaque final : core::HostObject {
  std::string_view typeName() const override { return "Opaque"; }
};

struct WriteCase {
  const char* name;
  Value value;
  // Nesting depth the value is written at: entries of a table stand 4 * level spaces in and its
  // closing brace 4 * (level - 1). At level 3 that is 12 and 8; the opening brace gets no indent.
  int level;
  std::string expected;
};

// Compares exact bytes. Keys are sorted by their text, so 10 comes before 2, and equal texts put
// the number first. Control bytes other than line feed and carriage return become a backslash and
// three decimal digits: with fewer, a zero byte followed by the character 9 would read back as
// byte 9.
TEST(ScriptWriter, Cases) {
  const WriteCase cases[] = {
      {"whole number", Value(3), 1, "3"},
      {"half", Value(0.5), 1, "0.5"},
      {"negative", Value(-2), 1, "-2"},
      {"big", Value(1e15), 1, "1e+15"},
      {"fourteen digits", Value(1.0 / 3), 1, "0.33333333333333"},
      {"true", Value(true), 1, "true"},
      {"false", Value(false), 1, "false"},
      {"text", Value("abc"), 1, "\"abc\""},
      {"quote and backslash", Value("a\"b\\c"), 1, R"("a\"b\\c")"},
      {"line feed", Value("a\nb"), 1, "\"a\\\nb\""},
      {"carriage return", Value("a\rb"), 1, R"("a\rb")"},
      {"tab and other control bytes",
       Value(std::string_view("\t\x01\0"
                              "9\x7f",
                              5)),
       1, R"("\009\001\0009\127")"},
      {"high bytes as they are", Value("\xe4\xb8\xad\xff"), 1, "\"\xe4\xb8\xad\xff\""},
      {"empty table at level 1", M({}), 1, "{\n}"},
      {"empty table at level 2", M({}), 2, "{\n    }"},
      {"list", L({1, "x"}), 1, "{\n    [1]=1,\n    [2]=\"x\",\n}"},
      {"keys 1 2 10 in text order", M({{1, "a"}, {2, "b"}, {10, "c"}}), 1,
       "{\n    [1]=\"a\",\n    [10]=\"c\",\n    [2]=\"b\",\n}"},
      {"number keys before equal text keys", M({{"1", "t"}, {1, "n"}}), 1, "{\n    [1]=\"n\",\n    [\"1\"]=\"t\",\n}"},
      {"negative and fractional keys", M({{-1, 1}, {0.5, 2}}), 1, "{\n    [-1]=1,\n    [0.5]=2,\n}"},
      {"byte order of keys", M({{"b", 1}, {"B", 2}, {"a", 3}, {"\xc3\xa9", 4}}), 1,
       "{\n    [\"B\"]=2,\n    [\"a\"]=3,\n    [\"b\"]=1,\n    [\"\xc3\xa9\"]=4,\n}"},
      {"key text escaped", M({{"a\"b", 1}}), 1, "{\n    [\"a\\\"b\"]=1,\n}"},
      // A nested map: exactly six lines.
      {"six-line example", M({{"b", 1}, {"a", M({{"x", "y"}})}}), 1,
       "{\n    [\"a\"]={\n        [\"x\"]=\"y\",\n    },\n    [\"b\"]=1,\n}"},
      {"level 3", M({{"k", 1}}), 3, "{\n            [\"k\"]=1,\n        }"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    ASSERT_TRUE(script::writeValue(c.value, c.level, out));
    EXPECT_EQ(out, c.expected);
  }
}

TEST(ScriptWriter, SixLineExampleHasSixLines) {
  std::string out = write(M({{"b", 1}, {"a", M({{"x", "y"}})}}));
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 5);
  EXPECT_EQ(out.back(), '}');
}

TEST(ScriptWriter, NilGivesNothing) {
  std::string out;
  // False with the output untouched marks nil; for every value in Cases the result is true.
  EXPECT_FALSE(script::writeValue(Value(), 1, out));
  EXPECT_TRUE(out.empty());
}

TEST(ScriptWriter, Errors) {
  Value fn(core::function([](core::Args) { return Value(); }));
  Value host(core::make<Opaque>());
  struct ErrorCase {
    const char* name;
    Value value;
    std::string message;
  } cases[] = {
      {"callable", fn, "can not serialize a function type."},
      {"callable in a table", M({{"f", fn}}), "can not serialize a function type."},
      {"host object", host, "can not serialize a userdata type."},
      {"boolean key", M({{true, 1}}), "can not serialize a boolean key."},
      {"infinity", Value(INFINITY), "can not serialize a number that is not finite."},
      {"nan", Value(NAN), "can not serialize a number that is not finite."},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    // A callable inside a table gives the same message as one at the top, with no key named.
    EXPECT_EQ(errorOf([&] { script::writeValue(c.value, 1, out); }), c.message);
  }
}

TEST(ScriptWriter, TableThatContainsItselfRaises) {
  auto a = core::Table::make();
  auto b = core::Table::make();
  a->set("b", Value(b));
  // Now a holds b and b holds a, a cycle of two steps; self below is the one-step case. Reference
  // counts alone would never free them, hence the clear calls at the end.
  b->set("a", Value(a));
  std::string out;
  EXPECT_EQ(errorOf([&] { script::writeValue(Value(a), 1, out); }), "can not serialize a table that contains itself.");
  auto self = core::Table::make();
  self->set(1, Value(self));
  EXPECT_EQ(errorOf([&] { script::writeValue(Value(self), 1, out); }),
            "can not serialize a table that contains itself.");
  // Break the cycles so the tables are freed.
  a->clear();
  self->clear();
}

// The check must follow the path from the root down to the table being written. A record of every
// table already seen would wrongly refuse the second entry here.
TEST(ScriptWriter, SharedTableTwiceIsNoCycle) {
  Value shared = M({{"x", 1}});
  std::string out = write(L({shared, shared}));
  EXPECT_EQ(out, "{\n    [1]={\n        [\"x\"]=1,\n    },\n    [2]={\n        [\"x\"]=1,\n    },\n}");
}

// A depth limit has to stop the writer with an error before 100000 nested levels use up the stack.
TEST(ScriptWriter, DeepNestingRaisesNoCrash) {
  Value v = M({});
  for (int i = 0; i < 100000; ++i) v = L({v});
  std::string out;
  EXPECT_NE(errorOf([&] { script::writeValue(v, 1, out); }).find("nested deeper"), std::string::npos);
  // Tear down without deep recursion in the destructor chain being our business.
  while (v.isTable() && v.asTable().length() == 1) {
    // Take inner before the clear: otherwise the clear would drop the last reference to it and
    // free the whole remaining chain recursively. Each pass peels one list, until the innermost
    // empty table with length 0 ends the loop.
    Value inner = v.asTable().get(1.0);
    v.asTable().clear();
    v = inner;
  }
}

TEST(ScriptWriter, LineFeedRoundTrip) {
  // "\n" in the file reads as one line feed, writes as backslash + line
  // break, and reads back to the same byte.
  auto r = read(R"("\n")");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value(), Value("\n"));
  std::string out = write(r.value());
  EXPECT_EQ(out, "\"\\\n\"");
  auto back = read(out);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value(), Value("\n"));
}

}  // namespace
