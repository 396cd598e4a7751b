/*
 * Checks how Localization turns a key into display text: it looks the key up in the loaded
 * language entries, then fills placeholders, or makes a call when the entry is a function. The
 * entries are static state shared by the whole process, so the fixture resets and loads a small
 * table before each test and resets again afterwards. Later tests follow text arriving by other
 * routes: error codes, nested tables, unserialized records and language files on disk. Expected
 * failures arrive as core::ScriptError and are mostly compared by message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/serialize.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "engine/file_utils.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/log_capture.hpp"

using app::Localization;
using core::Value;

namespace {

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loading merges into the entries already there, so without this reset a key left by earlier
    // code would survive into the test.
    Localization::Reset();
    Localization::LoadLanguageText(R"({
      "十": "ten",
      "0x20A": "version too old",
      "0x201": "bad password",
      "苹果": "apple",
      "梨": "pear",
      "等级{1}": "function(level) return \"Lv.\" .. level end",
      "无参": "function() return \"called\" end"
    })");
  }
  void TearDown() override {
    Localization::Reset();
    // One test installs this static hook; left in place, it would translate whatever later tests
    // unserialize.
    app::Serialize::stringConvertFunc = nullptr;
  }
};

// Renders the result as display text, so that cases can compare plain strings whatever kind of
// Value comes back.
std::string desc(std::string_view key, std::vector<Value> args = {}) {
  return core::toDisplayText(Localization::GetDesc(key, args));
}

}  // namespace

TEST_F(LocalizationTest, GetDescFillsPlaceholders) {
  struct Case {
    const char* key;
    std::vector<Value> args;
    const char* expected;
  };
  // Holds 10, 20 up to 120, so {12} must give 120 and {1} must give 10; matching only the first
  // digit of {12} would show at once.
  std::vector<Value> twelve;
  for (int i = 1; i <= 12; ++i) twelve.emplace_back(i * 10);
  // A key without an entry serves as its own template, which is why most rows need nothing in the
  // language table. Arguments are filled in index order over the whole text: "a{1}b{2}" becomes
  // "a{2}b{2}" and then "axbx".
  const Case cases[] = {
      {"没有条目", {}, "没有条目"},
      {"({1}/{2})", {Value(5), Value(10)}, "(5/10)"},
      {"{1}月{2}日", {Value(3), Value(15)}, "3月15日"},
      // The second argument also fills the placeholder the first one brought in.
      {"a{1}b{2}", {Value("{2}"), Value("x")}, "axbx"},
      // An argument's own text is not rescanned for the same index.
      {"{1}-{1}", {Value("{1}")}, "{1}-{1}"},
      // An empty argument stops the filling, whatever follows.
      {"{1}+{2}", {Value(), Value("x")}, "{1}+{2}"},
      {"[{12}|{1}]", twelve, "[120|10]"},
      {"{1} {2}", {Value(1.5), Value(100)}, "1.5 100"},
      {"苹果", {}, "apple"},
  };
  for (const auto& c : cases) EXPECT_EQ(desc(c.key, c.args), c.expected) << c.key;
}

TEST_F(LocalizationTest, GetDescCallsFunctionEntriesWithTheArguments) {
  // The entry is found under the key with {1} still in it; filling the placeholder first would
  // look for a different key. The 7 goes to the function, which joins it to "Lv.".
  EXPECT_EQ(desc("等级{1}", {Value(7)}), "Lv.7");
  EXPECT_EQ(desc("无参"), "called");
}

TEST_F(LocalizationTest, GetDescOfAHeldValueIsGetDescWithoutArguments) {
  // Numbers and booleans are covered too: 10 has to behave like the key "10", which has no entry
  // and so shows as itself.
  const Value cases[] = {Value("没有条目"), Value("苹果"), Value("无参"), Value(10), Value(true)};
  for (const Value& v : cases)
    EXPECT_EQ(core::toDisplayText(Localization::GetDescOf(v)), desc(core::toDisplayText(v))) << core::toDisplayText(v);
  // A text no entry replaces comes back as itself, not as a copy.
  const Value none("没有条目");
  EXPECT_EQ(Localization::GetDescOf(none).identity(), none.identity());
}

TEST_F(LocalizationTest, TableOrCallableArgumentsRaise) {
  const std::pair<Value, const char*> cases[] = {
      {Value(core::Table::make()), "localization GetDesc key k{1} can't use param of type table"},
      {Value(core::function([](core::Args) {})), "localization GetDesc key k{1} can't use param of type function"},
  };
  for (const auto& [arg, text] : cases) {
    try {
      Localization::GetDesc("k{1}", std::vector<Value>{arg});
      // Reached only when nothing was thrown, because a throw jumps straight to the handler.
      ADD_FAILURE() << "no error for " << text;
    } catch (const core::ScriptError& e) {
      EXPECT_STREQ(e.what(), text);
    }
  }
}

TEST_F(LocalizationTest, ErrorCodesAndNumerals) {
  // The code is looked up as uppercase hexadecimal text, so 0x20A finds the entry "0x20A" and 513
  // finds "0x201". A code without an entry shows that hexadecimal text.
  EXPECT_EQ(core::toDisplayText(Localization::GetErrDesc(0x20A)), "version too old");
  EXPECT_EQ(core::toDisplayText(Localization::GetErrDesc(513)), "bad password");
  EXPECT_EQ(core::toDisplayText(Localization::GetErrDesc(0x2FF)), "0x2FF");
  // Zero, 11 and the fraction 2.5 yield an empty text. Valid numerals still pass through the
  // language table: 10 becomes "十" and then "ten", while "三" has no entry and stays.
  EXPECT_EQ(Localization::GetZhNum(0), "");
  EXPECT_EQ(Localization::GetZhNum(11), "");
  EXPECT_EQ(Localization::GetZhNum(2.5), "");
  EXPECT_EQ(Localization::GetZhNum(10), "ten");
  EXPECT_EQ(Localization::GetZhNum(3), "三");
  EXPECT_EQ(Localization::GetUserFont(), "font/PingFangRegular.ttf");
}

TEST_F(LocalizationTest, ErrorCodesAreTheir32BitValueAndANonNumberIsUnknown) {
  const double inf = std::numeric_limits<double>::infinity();
  // Numbers lose their fraction and wrap modulo 2^32: 4294967297 is 2^32 + 1 and gives 0x1, -1
  // gives 0xFFFFFFFF, and 522.9 becomes 522, which is 0x20A and has an entry. 1e300 is a multiple
  // of 2^32, so it gives 0x0.
  const std::pair<Value, const char*> cases[] = {
      {Value(-1), "0xFFFFFFFF"},
      {Value(4294967297.0), "0x1"},
      {Value(1e300), "0x0"},
      {Value(-4294967296.0 - 513), "0xFFFFFDFF"},
      {Value(522.9), "version too old"},
      {Value(std::nan("")), "0x?"},
      {Value(inf), "0x?"},
      {Value(-inf), "0x?"},
      {Value("0x20A"), "0x?"},
      {Value(), "0x?"},
  };
  for (const auto& [code, shown] : cases)
    EXPECT_EQ(core::toDisplayText(Localization::GetErrDesc(code)), shown) << core::toDisplayText(code);
  // The placeholder for unknown codes is itself a key, so a language file can supply its wording.
  Localization::LoadLanguageText(R"({"0x?": "unknown error"})");
  EXPECT_EQ(core::toDisplayText(Localization::GetErrDesc(std::nan(""))), "unknown error");
}

TEST_F(LocalizationTest, ApplyLanguageObjectTranslatesOnlyChineseValues) {
  auto inner = core::Table::map({{"name", "梨"}, {"code", "abc"}});
  auto t = core::Table::map({{"a", "abc"}, {"b", "苹果"}, {"c", Value(inner)}, {"苹果", 1}});
  Value result = Localization::DoApplyLanguageObject(Value(t));
  // The same table comes back, changed in place, so anyone else holding it sees the translated
  // values as well.
  EXPECT_EQ(result.identity(), t.get());
  EXPECT_EQ(t->get("a"), Value("abc"));
  EXPECT_EQ(t->get("b"), Value("apple"));
  EXPECT_EQ(inner->get("name"), Value("pear"));
  EXPECT_EQ(inner->get("code"), Value("abc"));
  EXPECT_EQ(t->get("苹果"), Value(1));  // keys are never translated
  // A text with a callable entry is replaced by the call's result.
  EXPECT_EQ(Localization::DoApplyLanguageObject(Value("无参")), Value("called"));
  EXPECT_EQ(Localization::DoApplyLanguageObject(Value(5)), Value(5));
  // A table that holds itself is translated once, without recursing forever.
  t->set("self", Value(t));
  // Nothing is asserted here; the check is that the call returns at all.
  Localization::DoApplyLanguageObject(Value(t));
  t->set("self", Value());  // reference counts don't collect cycles
}

TEST_F(LocalizationTest, TableFilesReachTheGameTranslated) {
  // Unserializing passes texts through this hook, so the record is already translated when the
  // caller receives it.
  app::Serialize::stringConvertFunc = [](const Value& v) { return Localization::DoApplyLanguageObject(v); };
  Value record = app::Serialize::unserialize(std::string_view(R"({name = "苹果", id = "apple_01"})"));
  ASSERT_TRUE(record.isTable());
  EXPECT_EQ(record.asTable().get("name"), Value("apple"));
  EXPECT_EQ(record.asTable().get("id"), Value("apple_01"));
}

TEST_F(LocalizationTest, BadLanguageFilesRaiseAndChangeNothing) {
  // In the last two rows a valid replacement for "苹果" comes before the faulty entry. The check
  // after the loop therefore shows that no entry takes effect until the whole text has been
  // accepted.
  const std::pair<const char*, const char*> cases[] = {
      {"{not json", "line 1: a key in double quotes was expected, found 'n'"},
      {"[1, 2]", "line 1: expected an object, found a list"},
      {"[]", "line 1: expected an object, found an empty table"},
      {"{\"苹果\": \"other\",\n \"k\": \"other\",\n \"k\": \"again\"}",
       "line 3: k: the key appears twice in one object"},
      {R"({"苹果": "other", "坏": "function(x) while true do end end"})",
       "can't convert language func of function(x) while true do end end"},
  };
  for (const auto& [text, error] : cases) {
    try {
      Localization::LoadLanguageText(text);
      ADD_FAILURE() << "no error for " << text;
    } catch (const core::ScriptError& e) {
      // Position 0 means the message must begin with the expected text; more detail may follow it.
      EXPECT_EQ(std::string(e.what()).find(error), 0u) << e.what();
    }
  }
  EXPECT_EQ(desc("苹果"), "apple");
}

TEST_F(LocalizationTest, LaterFilesReplaceOnlyTheirOwnKeys) {
  Localization::LoadLanguageText(R"({"苹果": "Apfel"})");
  EXPECT_EQ(desc("苹果"), "Apfel");
  EXPECT_EQ(desc("梨"), "pear");
}

TEST_F(LocalizationTest, InitLanguageReadsTheLanguageFolder) {
  std::string dir = testsupport::tempDir();
  auto& fu = engine::FileUtils::instance();
  // FileUtils is a single shared instance, so its search paths are put back at the end for the
  // tests that follow.
  auto saved = fu.searchPaths();
  std::filesystem::create_directories(dir + "config/language");
  ASSERT_TRUE(fu.writeStringToFile(R"({"梨": "poire"})", dir + "config/language/fr.json"));
  // InitLanguage is given just a language name, so the temporary folder has to be a search path
  // for config/language/fr.json to be found.
  fu.setSearchPaths({dir});
  Localization::InitLanguage("fr");
  EXPECT_EQ(desc("梨"), "poire");
  EXPECT_THROW(Localization::InitLanguage("xx"), core::ScriptError);
  // A bad file is named with the line and key at fault.
  ASSERT_TRUE(fu.writeStringToFile("{\"梨\": \"poire\",\n \"n\": 1e999}", dir + "config/language/bad.json"));
  EXPECT_EQ(testsupport::errorOf([] { Localization::InitLanguage("bad"); }),
            "config/language/bad.json:2: n: the number 1e999 is too large");
  fu.setSearchPaths(saved);
}
