/*
 * Checks the step that walks a record in place and turns texts beginning with "function" into
 * callable values. Each test builds a record, runs InitTemplate on it and then looks at the same
 * table or at the ScriptError thrown.
 */
#include "app/models/skill/inittemplate.hpp"

#include <gtest/gtest.h>

#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"

namespace skill {
namespace {

// A text that does not read marks the test as failed but lets it go on with nil.
core::Value read(const char* text) {
  auto r = script::readDocument(text, false);
  EXPECT_TRUE(r.ok()) << r.errorText();
  return r.ok() ? r.value() : core::Value();
}

TEST(InitTemplate, FormulaTextsAtAnyDepthBecomeFunctions) {
  core::Value record = read(R"({
    value = "function(level) return level * 2 end",
    nested = {list = {"function(a, b) return a + b end", "a plain text"}},
    literal = function(level) return level end,
    note = "functional, not a formula? it begins with the word",
    ["function(x) return x end"] = 1,
    count = 3,
  })");
  // Taken before the walk so that its identity can be compared afterwards: a value that is already
  // a function must stay the same object.
  core::Value literal = record.asTable().get("literal");
  // "functional..." begins with the eight letters too and does not compile.
  record.asTable().set("note", core::Value());
  InitTemplate(record);
  const core::Table& t = record.asTable();
  ASSERT_TRUE(t.get("value").isCallable());
  EXPECT_EQ(t.get("value").asCallable().invoke(4).numberOr(-1), 8);
  const core::Value list = t.get("nested").asTable().get("list");
  ASSERT_TRUE(list.asTable().get(1.0).isCallable());
  EXPECT_EQ(list.asTable().get(1.0).asCallable().invoke(2, 3).numberOr(-1), 5);
  EXPECT_EQ(list.asTable().get(2.0).textOr(""), "a plain text");
  EXPECT_EQ(t.get("literal").identity(), literal.identity());
  // Only values are converted; a key that looks like a formula stays a text and still finds its 1.
  EXPECT_EQ(t.get("function(x) return x end").numberOr(-1), 1);
  EXPECT_EQ(t.get("count").numberOr(-1), 3);
}

TEST(InitTemplate, ATextThatDoesNotCompileNamesItsKey) {
  const struct {
    const char* record;
    // Compared as a prefix. The path joins names with dots and puts list positions in brackets, so
    // the second entry of b within a is a.b[2].
    const char* error;
  } cases[] = {
      {R"({a = {b = {"x", "function(l) return l * end"}}})", "a.b[2]: line 1: unexpected symbol near 'end'"},
      {R"({value = "functional"})", "value: line 1: 'function' expected near 'functional'"},
      {R"({f = "function(l) return undefinedName(l) end"})", "f: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    core::Value record = read(c.record);
    try {
      InitTemplate(record);
      ADD_FAILURE() << "no error";
    } catch (const core::ScriptError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(c.error)) << e.what();
    }
  }
}

TEST(InitTemplate, ATableThatHoldsItselfIsAnErrorNotAHang) {
  auto t = core::Table::make();
  t->set("self", core::Value(t));
  core::Value record(t);
  EXPECT_THROW(InitTemplate(record), core::ScriptError);
  // Breaks the cycle, so the table no longer holds itself when the test ends.
  t->set("self", core::Value());
}

}  // namespace
}  // namespace skill
