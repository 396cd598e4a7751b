// The table-file reader: every edge case as one table of cases.

#include <gtest/gtest.h>

#include <string>

#include "tests/core/script/script_test_util.hpp"

using namespace scripttest;
using core::Value;

namespace {

// One text and the outcome it must have. ok is kept apart from expected because a nil result is a
// legal success: the text nil reads as ok with a nil value, while an empty text fails. When ok is
// false, expected is ignored.
struct ReadCase {
  const char* name;
  std::string text;
  bool ok;
  Value expected;  // when ok
};

// Raw strings hand the reader its backslashes as typed; ordinary literals are used where a real
// control byte must be in the text. In the decimal escapes case at most three digits belong to an
// escape, so \0666 is byte 66 (B) followed by the digit 6, and the whole text is five bytes: 0, A,
// B, 6, 255. The explicit length 5 is needed because the first byte is zero, and the expected
// literal is split after \x42 because C++ would otherwise take the 6 as a further hex digit.
std::vector<ReadCase> readCases() {
  // Serves both as the filler for failing cases and as the real expected value of the nil case.
  // For tables, entries apply in text order: a later key replaces an earlier one and a nil removes
  // it. Positional entries have their own counter, which a nil still advances, so {1, nil, 3}
  // fills keys 1 and 3, and {[1]="y", "x"} ends with x at key 1.
  const Value nilv;
  return {
      // The format's edge cases.
      {"empty table", "{}", true, M({})},
      {"mixed entries", R"({1, 2, ["a"]="b", c=true})", true, M({{1, 1}, {2, 2}, {"a", "b"}, {"c", true}})},
      {"nil entry gives no key", R"({["lifebase"] = nil})", true, M({})},
      {"return form", "return {a=1}", true, M({{"a", 1}})},
      {"bare form", "{a=1}", true, M({{"a", 1}})},
      {"trailing line comment", "{a=1} -- the end", true, M({{"a", 1}})},
      {"trailing block comment", "{a=1} --[[ done\n ]]", true, M({{"a", 1}})},
      {"second value", "{a=1} {b=2}", false, nilv},
      {"second value after return", "return {a=1}, 2", false, nilv},
      {"negative exponent number", "-1.5e2", true, Value(-150)},
      {"hex number", "0x390a", true, Value(14602)},
      {"hex upper", "0X1F", true, Value(31)},
      {"escaped line feed", R"("\n")", true, Value("\n")},
      {"backslash line break", "\"a\\\nb\"", true, Value("a\nb")},
      {"backslash CR LF", "\"a\\\r\nb\"", true, Value("a\nb")},
      {"escapes", R"("\r\t\\\"\'")", true, Value("\r\t\\\"'")},
      {"decimal escapes", R"("\0\65\0666\255")", true,
       Value(std::string_view("\0A\x42"
                              "6\xff",
                              5))},
      {"decimal escape too large", R"("\256")", false, nilv},
      {"unknown escape", R"("\q")", false, nilv},
      {"hex escape is not one", R"("\x41")", false, nilv},
      {"raw line feed in text", "\"a\nb\"", false, nilv},
      {"unfinished text", "\"abc", false, nilv},
      {"single-quoted text", "'abc'", false, nilv},
      {"utf8 text", "\"\xe4\xb8\xad\xe6\x96\x87\"", true, Value("\xe4\xb8\xad\xe6\x96\x87")},
      // Keys.
      {"number key 1 and text key \"1\" differ", R"({[1]="n", ["1"]="t"})", true, M({{1, "n"}, {"1", "t"}})},
      {"negative and fractional keys", R"({[-1]=1, [0.5]=2, [-2.25]=3})", true, M({{-1, 1}, {0.5, 2}, {-2.25, 3}})},
      {"later duplicate wins", "{a=1, a=2}", true, M({{"a", 2}})},
      {"later duplicate text key wins", R"({a=1, ["a"]=2})", true, M({{"a", 2}})},
      {"positional then number key", R"({"x", [1]="y"})", true, M({{1, "y"}})},
      {"number key then positional", R"({[1]="y", "x"})", true, M({{1, "x"}})},
      {"duplicate then nil removes", "{a=1, a=nil}", true, M({})},
      {"positional nil keeps counting", "{1, nil, 3}", true, M({{1, 1}, {3, 3}})},
      {"positional counts positional only", R"({a=1, "x", b=2, "y"})", true,
       M({{1, "x"}, {2, "y"}, {"a", 1}, {"b", 2}})},
      {"trailing comma", "{1, 2,}", true, L({1, 2})},
      {"nested tables", "{{1}, {a={b={}}}}", true, L({L({1}), M({{"a", M({{"b", M({})}})}})})},
      {"key name with digits", "{a1_b=1, _x=2}", true, M({{"a1_b", 1}, {"_x", 2}})},
      {"hex key", "{[0x10]=1}", true, M({{16, 1}})},
      {"reserved word as name", "{end=1}", false, nilv},
      {"function word as name", "{function=1}", false, nilv},
      {"boolean key", "{[true]=1}", false, nilv},
      {"table key", "{[{}]=1}", false, nilv},
      {"semicolon separator", "{1; 2}", false, nilv},
      {"double comma", "{1,,2}", false, nilv},
      {"leading comma", "{,1}", false, nilv},
      {"missing brace", "{1, 2", false, nilv},
      {"name without value", "{a}", false, nilv},
      // Values.
      {"true", "true", true, Value(true)},
      {"false", "false", true, Value(false)},
      {"nil", "nil", true, nilv},
      {"whole number", "42", true, Value(42)},
      {"fraction", "3.25", true, Value(3.25)},
      {"exponent", "1e15", true, Value(1e15)},
      {"exponent with plus", "2E+3", true, Value(2000)},
      {"minus directly before", "{-5}", true, L({-5})},
      {"minus apart", "{- 5}", false, nilv},
      {"minus twice", "--5", false, nilv},  // a comment: no value
      {"leading dot", ".5", false, nilv},
      {"trailing dot", "5.", false, nilv},
      {"malformed number", "3x", false, nilv},
      {"hex without digits", "0x", false, nilv},
      {"exponent without digits", "1e", false, nilv},
      {"empty text", "", false, nilv},
      {"only a comment", "-- nothing", false, nilv},
      {"only return", "return", false, nilv},
      {"return twice", "return return {}", false, nilv},
      {"semicolon after value", "return {};", false, nilv},
      {"unfinished block comment", "{} --[[ open", false, nilv},
      {"block comment between tokens", "{a --[[x]] = --[[y\n]] 1}", true, M({{"a", 1}})},
      {"comments between entries", "{\n-- one\n1, -- two\n2\n}", true, L({1, 2})},
      {"a name is not a value", "{a=b}", false, nilv},
      {"expression is not a value", "{a=1+2}", false, nilv},
      {"call is not a value", "{a=f()}", false, nilv},
      {"unexpected symbol", "{a=#x}", false, nilv},
      {"long string is not a text", "[[abc]]", false, nilv},
  };
}

// EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the trace adds the
// case name to a failure.
TEST(ScriptReader, Cases) {
  for (const ReadCase& c : readCases()) {
    SCOPED_TRACE(c.name);
    script::ReadResult r = read(c.text);
    EXPECT_EQ(r.ok(), c.ok) << c.text << " -> " << r.errorText();
    // The value is looked at only when the read succeeded and was meant to; a wrong outcome has
    // already been reported above.
    if (r.ok() && c.ok) {
      EXPECT_TRUE(core::deepEqual(r.value(), c.expected)) << c.text << " -> " << show(r.value());
    }
    if (!r.ok()) {
      // A refusal must say why, though the cases do not pin the wording.
      EXPECT_FALSE(r.errorText().empty());
    }
  }
}

// The second argument permits a leading return but does not demand one in the text: the bare table
// needs no permission.
TEST(ScriptReader, ReturnOnlyWhenAllowed) {
  EXPECT_TRUE(script::readDocument("return {}", true).ok());
  EXPECT_FALSE(script::readDocument("return {}", false).ok());
  EXPECT_TRUE(script::readDocument("{}", false).ok());
}

// If the reader folded the text key "1" into the number 1, the second entry would replace the
// first, leaving size 1 and "t" under the number.
TEST(ScriptReader, NumberKeyOneAndTextKeyOneAreDifferent) {
  auto r = read(R"({[1]="n", ["1"]="t"})");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value().asTable().size(), 2u);
  EXPECT_EQ(r.value().asTable().get(1.0), Value("n"));
  EXPECT_EQ(r.value().asTable().get("1"), Value("t"));
}

// The third row spells its key as ["name"], so sharing has to hold across both ways of writing a
// key, not just between bare names.
TEST(ScriptReader, KeysShareOneTextPerDocument) {
  auto r = read("{{name=1}, {name=2}, {[\"name\"]=3}}");
  ASSERT_TRUE(r.ok());
  const core::Table& t = r.value().asTable();
  // Each row holds a single entry, so one step of next from cursor 0 yields its key.
  auto keyOf = [](const Value& row) {
    std::size_t c = 0;
    Value k, v;
    row.asTable().next(c, k, v);
    return k;
  };
  Value k1 = keyOf(t.get(1.0)), k2 = keyOf(t.get(2.0)), k3 = keyOf(t.get(3.0));
  // Comparing the keys by content would pass even with a separate copy per row; identity() is what
  // can tell them apart.
  EXPECT_EQ(k1.identity(), k2.identity());
  EXPECT_EQ(k1.identity(), k3.identity());
}

// The literal must come back as something that can be invoked with an argument: level = 21 gives
// 21 * 2 = 42.
TEST(ScriptReader, FunctionLiteralBecomesCallable) {
  auto r = read("{value=function(level) return level * 2 end, n=1}");
  ASSERT_TRUE(r.ok()) << r.errorText();
  Value f = r.value().asTable().get("value");
  ASSERT_TRUE(f.isCallable());
  EXPECT_EQ(f.asCallable().invoke(21), Value(42));
}

TEST(ScriptReader, FunctionLiteralIsNotRun) {
  // Reading does not run the body (running it would raise).
  auto r = read("{f=function() return nil .. 1 end}");
  ASSERT_TRUE(r.ok()) << r.errorText();
  // The later call does raise, which shows that the body was kept and that the successful read
  // above had not executed it.
  EXPECT_NE(errorOf([&] { r.value().asTable().get("f").asCallable().invoke(); }), "");
}

// Quotes decide the type: text that looks like a function stays text and is not turned into a
// callable.
TEST(ScriptReader, FunctionTextIsAText) {
  auto r = read(R"({value="function(level) return level end"})");
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.value().asTable().get("value").isText());
}

// The functions are never invoked here, so each construct has to be refused while reading,
// including a name that is not defined. The entry with a=1 shows that a good neighbour does not
// rescue the file: the whole read fails instead of returning a partial table.
TEST(ScriptReader, ConstructOutsideTheLanguageMakesTheFileUnreadable) {
  const char* files[] = {
      "{filter=function(view) while true do end end}",
      "{filter=function(view) return #view end}",
      "{filter=function(view) return view <= 1 end}",
      "{filter=function(view) return undefinedName end}",
      "{a=1, filter=function(view) for i = 1, 3 do end end}",
      "{filter=function(view) local function g() end end}",
      "{filter=function(...) return 1 end}",
      "{filter=function(view) return 1, 2 end}",
  };
  for (const char* f : files) {
    SCOPED_TRACE(f);
    auto r = read(f);
    EXPECT_FALSE(r.ok());
  }
}

// Puts depth copies of open before inner and depth copies of close after it: nested(2, "{", "1",
// "}") gives {{1}}. An empty close leaves the text unbalanced.
std::string nested(int depth, const char* open, const char* inner, const char* close) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// Depth 150 must be accepted and depth 100000 refused, so the reader's limit may lie anywhere
// between. Without a limit, a reader that recurses once per level could exhaust the stack on such
// input.
TEST(ScriptReader, DeepNestingIsRefused) {
  EXPECT_TRUE(read(nested(150, "{", "1", "}")).ok());
  // The braces balance, so depth is the only reason to refuse this text, and the message has to
  // mention it.
  auto r = read(nested(100000, "{", "", "}"));
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.errorText().find("nested"), std::string::npos) << r.errorText();
  // Unbalanced and deep: still an error, no crash.
  EXPECT_FALSE(read(nested(100000, "{", "", "")).ok());
  // Nesting through keyed entries has to be bounded as well as nesting through positional ones.
  EXPECT_FALSE(read(nested(100000, "{a=", "1", "}")).ok());
  // Inside a function literal too.
  EXPECT_FALSE(read("{f=function() return " + nested(100000, "(", "1", ")") + " end}").ok());
  EXPECT_FALSE(read("{f=function() return " + nested(100000, "-", "x", "") + " end}").ok());
  // Blocks nest as statements rather than as expressions, so they need their own check.
  EXPECT_FALSE(read("{f=function() " + nested(100000, "if true then ", "", " end") + " end}").ok());
}

TEST(ScriptReader, LineNumbersInErrors) {
  auto r = read("{\n a = 1,\n b = ?\n}");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.errorText().find("line 3"), std::string::npos) << r.errorText();
}

TEST(ScriptReader, LargeList) {
  std::string s = "{";
  // Leaves a comma after the last number, which the reader accepts without adding an entry, so the
  // length stays 5000. Entry i holds i, so a lookup far into the list also shows that no position
  // was skipped.
  for (int i = 1; i <= 5000; ++i) s += std::to_string(i) + ",";
  s += "}";
  auto r = read(s);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value().asTable().length(), 5000u);
  EXPECT_EQ(r.value().asTable().get(4321.0), Value(4321));
}

// The first read stops in the middle of an entry. Anything it left behind, such as an open table
// or a pending key, would spoil the second.
TEST(ScriptReader, ReadingKeepsNoState) {
  EXPECT_FALSE(read("{a=").ok());
  auto r = read("{a=1}");
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(core::deepEqual(r.value(), M({{"a", 1}})));
}

}  // namespace
