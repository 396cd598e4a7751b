/*
 * Runs compileFormula and InitTemplate, which turn formula texts into callables. Two tests pass
 * single texts to compileFormula, one table of texts that must run and one of texts that must be
 * refused with a message naming the cause. The other two build nested core::Table records, let
 * InitTemplate change them in place, and then check the values found along key paths or the text
 * of the error.
 */
#include "app/models/combat/templates.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"

namespace combat {
namespace {

struct FormulaCase {
  const char* text;
  std::vector<double> args;
  double expected;
};

// The forms battle records use, each run once.
TEST(BattleFormulas, TheFormsOfTheRecordsCompileAndRun) {
  // Traced by hand, floor(3 * 1.5) is floor(4.5) = 4, and level 4 fails the first test of the if
  // but passes level < 6, giving 2.
  const FormulaCase cases[] = {
      {"function(level) return 10000 end", {3}, 10000},
      {"function(level) return 200 + (level - 1) * 50 end", {3}, 300},
      {"function(level) return math.floor(level * 1.5) end", {3}, 4},
      {"function(level) return math.max(level * 2, 5) end", {1}, 5},
      {"function(level) local a = level * 0.025 return a * 2 end", {2}, 0.1},
      {"function(level) if level < 3 then return 1 elseif level < 6 then return 2 else return 3 end end", {4}, 2},
      {"function(level, count) return -level * count end", {2, 5}, -10},
  };
  for (const FormulaCase& c : cases) {
    SCOPED_TRACE(c.text);
    core::Ref<core::Callable> f = compileFormula(c.text);
    std::vector<core::Value> argv(c.args.begin(), c.args.end());
    // A result that is not a number becomes -1, which no row expects, so it fails the comparison.
    EXPECT_DOUBLE_EQ(f->call(core::Args(argv.data(), argv.size())).numberOr(-1), c.expected);
  }
}

// Nothing outside the arguments: the names of the game's world do not
// compile in a battle formula, whether or not the host knows them.
TEST(BattleFormulas, NamesOutsideTheArgumentsDoNotCompile) {
  // With the name known to the host, the AppStatic rows show a refusal that does not come from the
  // name being unknown, as it could for Undefined.
  script::registerHostName("AppStatic");
  // The math.sqrt row looks for math.floor, which its own text does not contain, so that word has
  // to come from the message itself.
  const std::pair<const char*, const char*> cases[] = {
      {"function(level) return AppStatic end", "'AppStatic'"},
      {"function(level) print(level) return 1 end", "'print'"},
      {"function(level) return require(\"x\") end", "'require'"},
      {"function(level) return type(level) end", "'type'"},
      {"function(level) for k, v in pairs(level) do return v end return 0 end", "'pairs'"},
      {"function(level) local f = function() return AppStatic end return 1 end", "'AppStatic'"},
      {"function(level) return math.sqrt(level) end", "math.floor"},
      {"function(level) return Undefined end", "'Undefined'"},
  };
  for (const auto& [text, named] : cases) {
    SCOPED_TRACE(text);
    try {
      compileFormula(text);
      // This records a failure without leaving the loop, so the remaining rows still run.
      ADD_FAILURE() << "compiled";
    } catch (const core::ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
    }
  }
}

// Follows the keys one level at a time. A missing key or a value that is not a table gives an
// empty value, which stays empty for the keys left, so a wrong path fails an expectation instead
// of reading a non-table.
core::Value at(const core::Value& v, std::initializer_list<core::Value> keys) {
  core::Value cur = v;
  for (const core::Value& k : keys) cur = cur.isTable() ? cur.asTable().get(k) : core::Value();
  return cur;
}

TEST(BattleFormulas, InitTemplateCompilesTextsAtAnyDepthAndLeavesTheRest) {
  core::Ref<core::Callable> literal = compileFormula("function(level) return 7 end");
  auto entry = core::Table::map({{core::Value("value"), core::Value("function(level) return level * 2 end")}});
  // The name text has "function(" after its first letter, so a search anywhere in the text would
  // wrongly compile it.
  auto params = core::Table::map({{core::Value("addattrlist"), core::Value(core::Table::list({core::Value(entry)}))},
                                  {core::Value("name"), core::Value("xfunction(level) return 1 end")},
                                  {core::Value("extrafactor"), core::Value(literal)},
                                  {core::Value("value"), core::Value(3)}});
  core::Value record(core::Table::map({{core::Value("params"), core::Value(params)}}));
  InitTemplate(record);
  const core::Value nested =
      at(record, {core::Value("params"), core::Value("addattrlist"), core::Value(1), core::Value("value")});
  ASSERT_TRUE(nested.isCallable());
  EXPECT_EQ(nested.asCallable().invoke(4).numberOr(-1), 8);
  EXPECT_EQ(at(record, {core::Value("params"), core::Value("name")}).asText(), "xfunction(level) return 1 end");
  // Comparing identities shows that a value already callable is kept as the same object, not
  // wrapped or rebuilt.
  EXPECT_EQ(at(record, {core::Value("params"), core::Value("extrafactor")}).identity(), literal.get());
  EXPECT_EQ(at(record, {core::Value("params"), core::Value("value")}).numberOr(-1), 3);
}

TEST(BattleFormulas, AFormulaThatDoesNotCompileNamesItsKeyPath) {
  auto entry = core::Table::map({{core::Value("value"), core::Value("function(level) return print end")}});
  core::Value record(
      core::Table::map({{core::Value("params"),
                         core::Value(core::Table::map(
                             {{core::Value("addattrlist"), core::Value(core::Table::list({core::Value(entry)}))}}))}}));
  try {
    InitTemplate(record);
    FAIL() << "compiled";
  } catch (const core::ScriptError& e) {
    // rfind with position 0 can match only at the start, so this is a prefix test: the key path
    // and line are fixed, the wording after them is not.
    EXPECT_EQ(std::string(e.what()).rfind("params.addattrlist[1].value: line 1: ", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace combat
