// Serialize: unserialize's steps, serialize, and the
// conversion hook.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/controls/common/serialize.hpp"
#include "core/callable.hpp"
#include "core/host.hpp"
#include "core/table.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/log_capture.hpp"

using app::Serialize;
using core::Value;

namespace {

// A host object that is neither table, text nor function. Errors name its kind as "userdata", not
// by this type name.
struct Opaque final : core::HostObject {
  std::string_view typeName() const override { return "Opaque"; }
};

// Clears the hook around each test.
class SerializeTest : public ::testing::Test {
 protected:
  // The hook is static, so one left behind would change what later tests read.
  void SetUp() override { Serialize::stringConvertFunc = nullptr; }
  void TearDown() override { Serialize::stringConvertFunc = nullptr; }
};

Value map(std::initializer_list<std::pair<Value, Value>> es) { return Value(core::Table::map(es)); }

// Values that are not text come back unchanged, empty text gives nil, and other text is read as
// one value with an optional leading "return". Text that does not read gives nil without raising.
// For example, "0x390a" is 3*4096 + 9*256 + 0*16 + 10 = 14602.
TEST_F(SerializeTest, UnserializeSteps) {
  struct Case {
    const char* name;
    Value in;
    Value expected;
  } cases[] = {
      {"nothing", Value(), Value()},
      {"empty text", Value(""), Value()},
      {"number", Value(5), Value(5)},
      {"fraction", Value(1.5), Value(1.5)},
      {"negative", Value(-2), Value(-2)},
      {"true", Value(true), Value(true)},
      {"false", Value(false), Value(false)},
      {"text of a number", Value("0x390a"), Value(14602)},
      {"text of a text", Value("\"a\\nb\""), Value("a\nb")},
      {"return form", Value("return {a=1}"), map({{"a", 1}})},
      {"bare form", Value("{a=1}"), map({{"a", 1}})},
      {"return not at the first character", Value(" return {a=1}"), Value()},
      {"return glued to a name", Value("returnx"), Value()},
      {"return alone", Value("return"), Value()},
      {"unparsable", Value("{a=}"), Value()},
      {"second value", Value("{a=1} {b=2}"), Value()},
      {"trailing comment", Value("{a=1} -- end"), map({{"a", 1}})},
      {"nil entry", Value("{[\"lifebase\"] = nil}"), map({})},
      {"mixed entries", Value("{1, 2, [\"a\"]=\"b\", c=true}"), map({{1, 1}, {2, 2}, {"a", "b"}, {"c", true}})},
      {"outside the language", Value("{f=function(v) while v do end end}"), Value()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The comparison goes by content, because each read builds a new table that would never be
    // identical to the expected one.
    EXPECT_TRUE(core::deepEqual(Serialize::unserialize(c.in), c.expected));
  }
  // Unparsable text logs no error line (the test harness fails on one).
  EXPECT_TRUE(testsupport::takeErrors().empty());
}

// decode reports the failure that unserialize turns into nil. The error text is the given file
// name, the line and the message: in the second case the missing value for b stands on the third
// line, hence "config/item/7:3".
TEST_F(SerializeTest, DecodeGivesTheReadersErrorWithItsPlace) {
  struct Case {
    const char* name;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"a value missing", "{a=}", "config/item/7:1: unexpected symbol near '}'"},
      {"on a later line", "return {\n  a = 1,\n  b = ,\n}", "config/item/7:3: unexpected symbol near ','"},
      {"a second value", "{a=1} {b=2}", "config/item/7:1: nothing may follow the value near '{'"},
      {"return alone", "return", "config/item/7:1: value expected near '<eof>'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const core::Decoded<Value> r = Serialize::decode(c.text, "config/item/7");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().file, "config/item/7");
    EXPECT_EQ(r.errorText(), c.error);
    // unserialize still gives nothing for it.
    EXPECT_TRUE(Serialize::unserialize(c.text).isNil());
  }
  EXPECT_TRUE(testsupport::takeErrors().empty());
}

TEST_F(SerializeTest, DecodeReadsWhatUnserializeReads) {
  int calls = 0;
  Serialize::stringConvertFunc = [&calls](const Value& v) {
    ++calls;
    return v;
  };
  const core::Decoded<Value> r = Serialize::decode("return {a=1}", "f");
  ASSERT_TRUE(r.ok()) << r.errorText();
  EXPECT_TRUE(core::deepEqual(r.value(), map({{"a", 1}})));
  // The hook runs once for the whole value. The count is taken before the empty text is decoded,
  // which succeeds with nil and is no error.
  EXPECT_EQ(calls, 1);
  const core::Decoded<Value> empty = Serialize::decode("", "f");
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty.value().isNil());
}

// Unlike unreadable text, a value of the wrong kind raises, and the message names the kind.
TEST_F(SerializeTest, UnserializeOtherKindsRaise) {
  EXPECT_EQ(testsupport::errorOf([] { Serialize::unserialize(map({})); }), "can not unserialize a table type.");
  EXPECT_EQ(testsupport::errorOf([] { Serialize::unserialize(Value(core::function([](core::Args) {}))); }),
            "can not unserialize a function type.");
  EXPECT_EQ(testsupport::errorOf([] { Serialize::unserialize(Value(core::make<Opaque>())); }),
            "can not unserialize a userdata type.");
}

TEST_F(SerializeTest, TextOverloads) {
  EXPECT_TRUE(core::deepEqual(Serialize::unserialize("{a=1}"), map({{"a", 1}})));
  EXPECT_TRUE(core::deepEqual(Serialize::unserialize(std::string("return {a=1}")), map({{"a", 1}})));
  EXPECT_TRUE(core::deepEqual(Serialize::unserialize(std::string_view("{}")), map({})));
  // A default string_view has a null data pointer and length zero, and must read like empty text.
  EXPECT_TRUE(Serialize::unserialize(std::string_view()).isNil());
}

TEST_F(SerializeTest, FunctionLiteralReadsAsCallable) {
  Value t = Serialize::unserialize("return {filter = function(view) return view.open == true end}");
  ASSERT_TRUE(t.isTable());
  Value f = t.asTable().get("filter");
  ASSERT_TRUE(f.isCallable());
  // The literal becomes a real callable: invoked with a table whose open field is true, its
  // comparison returns true.
  EXPECT_EQ(f.asCallable().invoke(map({{"open", true}})), Value(true));
}

TEST_F(SerializeTest, HookTranslatesChineseTextsOnly) {
  // A stand-in for DoApplyLanguageObject: texts with non-ASCII bytes are
  // translated, everywhere in the value.
  std::function<Value(const Value&)> apply = [&apply](const Value& v) -> Value {
    if (v.isText()) {
      // The bytes are taken as unsigned because plain char may be signed, and then no byte would
      // ever compare as 0x80 or more.
      for (unsigned char c : v.asText())
        if (c >= 0x80) return Value("translated:" + std::string(v.asText()));
      return v;
    }
    if (v.isTable()) {
      auto t = core::Table::make();
      // Only the values are converted; the keys go into the new table as they are.
      v.asTable().forEach([&](const Value& k, const Value& x) { t->set(k, apply(x)); });
      return Value(t);
    }
    return v;
  };
  // The hook gets a copy of apply, but that copy still calls the local apply by reference for
  // nested values. It must therefore not run after this test's body ends.
  Serialize::stringConvertFunc = apply;
  Value t = Serialize::unserialize("{name=\"\xe5\x90\x8d\xe5\xad\x97\", id=\"abc\", n=1}");
  ASSERT_TRUE(t.isTable());
  EXPECT_EQ(t.asTable().get("name"), Value("translated:\xe5\x90\x8d\xe5\xad\x97"));
  EXPECT_EQ(t.asTable().get("id"), Value("abc"));
  EXPECT_EQ(t.asTable().get("n"), Value(1));
}

TEST_F(SerializeTest, HookSkipsNothingAndFalse) {
  int calls = 0;
  Serialize::stringConvertFunc = [&calls](const Value& v) {
    ++calls;
    return v;
  };
  Serialize::unserialize(Value());
  Serialize::unserialize("");
  Serialize::unserialize("false");
  Serialize::unserialize(Value(false));
  Serialize::unserialize("nil");
  Serialize::unserialize("{a=");
  // None of the six inputs reaches the hook: their result is nil or false, whether given directly,
  // read from text or left by a failed read.
  EXPECT_EQ(calls, 0);
  Serialize::unserialize("true");
  Serialize::unserialize("0");
  Serialize::unserialize("\"\"");
  Serialize::unserialize("{}");
  // 0, empty text and an empty table count as values, so together with true they make four calls.
  // A test for emptiness instead of nil or false would break this.
  EXPECT_EQ(calls, 4);
}

TEST_F(SerializeTest, HookResultReplacesTheValue) {
  Serialize::stringConvertFunc = [](const Value&) { return Value("replaced"); };
  EXPECT_EQ(Serialize::unserialize("{a=1}"), Value("replaced"));
}

TEST_F(SerializeTest, Serialize) {
  EXPECT_TRUE(Serialize::serialize(Value()).isNil());
  EXPECT_EQ(Serialize::serialize(Value(3)), Value("3"));
  // A newline inside a text is written as a backslash followed by a real line break.
  EXPECT_EQ(Serialize::serialize(Value("a\nb")), Value("\"a\\\nb\""));
  EXPECT_EQ(Serialize::serialize(map({{"b", 1}, {"a", map({{"x", "y"}})}})),
            Value("{\n    [\"a\"]={\n        [\"x\"]=\"y\",\n    },\n    [\"b\"]=1,\n}"));
  // Entries are indented by four spaces per level and the closing brace by one level less: level 2
  // gives 8 and 4. Keys are sorted as text, not as numbers, so 10 comes before 2.
  EXPECT_EQ(Serialize::serialize(map({{1, 1}, {2, 2}, {10, 10}}), 2),
            Value("{\n        [1]=1,\n        [10]=10,\n        [2]=2,\n    }"));
  EXPECT_EQ(testsupport::errorOf([] {
              Serialize::serialize(map({{"f", Value(core::function([](core::Args) {}))}}));
            }),
            "can not serialize a function type.");
}

// The level sets the indent width, so negative, fractional, infinite and not-a-number levels are
// refused with an error, as are those above 16.
TEST_F(SerializeTest, ALevelOutsideZeroToSixteenIsRefused) {
  const Value t = map({{"a", 1}});
  for (double level : {-1.0, 17.0, 12.5, std::nan(""), 1e20, -1e20, std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(level);
    const std::string error = testsupport::errorOf([&] { Serialize::serialize(t, level); });
    // rfind with position 0 can only match at the start, so this tests the prefix and leaves the
    // printed number open.
    EXPECT_EQ(error.rfind("Serialize.serialize level must be a whole number from 0 to 16, got ", 0), 0u) << error;
  }
  // At level 0 the closing brace would be at minus four spaces; it stays at zero. Level 16 gives
  // 64 spaces for the entry and 60 for the brace.
  EXPECT_EQ(Serialize::serialize(t, 0), Value("{\n[\"a\"]=1,\n}"));
  EXPECT_EQ(Serialize::serialize(t, 16),
            Value("{\n" + std::string(64, ' ') + "[\"a\"]=1,\n" + std::string(60, ' ') + "}"));
}

TEST_F(SerializeTest, RoundTrip) {
  // The number 1 and the text "1" are separate keys and must stay so, and the false value must not
  // be dropped like nil.
  Value v = map({{"name", "x"}, {"list", Value(core::Table::list({1, "two", 3.5}))}, {1, false}, {"1", true}});
  Value text = Serialize::serialize(v);
  ASSERT_TRUE(text.isText());
  EXPECT_TRUE(core::deepEqual(Serialize::unserialize(text), v));
  EXPECT_TRUE(core::deepEqual(Serialize::unserialize("return " + std::string(text.asText())), v));
}

}  // namespace
