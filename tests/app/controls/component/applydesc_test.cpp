/*
 * Feeds description texts with ${...} placeholders to ApplyDesc and compares the filled text or
 * the error raised. An expression may use numbers, the names in the parameter table, brackets and
 * + - *; the rest of the text must come through unchanged.
 */
#include <gtest/gtest.h>

#include "app/controls/component/applydesc.hpp"
#include "tests/support/errors.hpp"

using app::ViewUtil::ApplyDesc;

namespace {

// Without a second argument magicNum is 0, so it is still a known name.
core::Ref<core::Table> params(double lv, double magicNum = 0) {
  return core::Table::map({{"lv", lv}, {"magicNum", magicNum}});
}

}  // namespace

TEST(ApplyDesc, FillsTheExpressionsOfTheSkillTables) {
  struct Case {
    const char* expr;
    const char* lv1;
    const char* lv2;
  };
  const Case cases[] = {
      {"2+(lv-1)*2", "2", "4"},    {"1+(lv-1)*2", "1", "3"}, {"1+(lv-1)*1", "1", "2"},  {"6+(lv-1)*2", "6", "8"},
      {"12+(lv-1)*4", "12", "16"}, {"lv*4", "4", "8"},       {"lv*2", "2", "4"},        {"3+lv*lv", "4", "7"},
      {"(1+lv)*1.5", "3", "4.5"},  {"(1+lv)*2", "4", "6"},   {"(1+lv)*3", "6", "9"},    {"(1+lv)*4", "8", "12"},
      {"(1+lv)*6", "12", "18"},    {"(1+lv)*8", "16", "24"}, {"(1+lv)*12", "24", "36"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("${") + c.expr + "}";
    EXPECT_EQ(ApplyDesc(text, *params(1)), c.lv1) << c.expr;
    EXPECT_EQ(ApplyDesc(text, *params(2)), c.lv2) << c.expr;
  }
}

TEST(ApplyDesc, ReplacesEveryPlaceholderAndLeavesTheRest) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // With lv 2 and magicNum 5. Minus groups from the left, so 1-2-3 is -4, and * binds tighter than
  // +. Results of up to 14 digits are written out, while the 15 digits of 5e+14 take an exponent.
  // In the last case the first closing brace ends the placeholder and the outer $ and } stay as
  // text.
  const Case cases[] = {
      {"", ""},
      {"no placeholders {1} $ {}", "no placeholders {1} $ {}"},
      {"<font color='#ff0000'>${(1+lv)*1.5}</font>%", "<font color='#ff0000'>4.5</font>%"},
      {"${lv} and ${ magicNum * 2 } then ${lv-3}", "2 and 10 then -1"},
      {"${1-2-3} ${2+3*4} ${(2+3)*4} ${0.25*2}", "-4 14 20 0.5"},
      {"${lv*10000000000000}", "20000000000000"},
      {"${magicNum*100000000000000}", "5e+14"},
      {"${1*0.00001}", "1e-05"},
      {"$${lv}}", "$2}"},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyDesc(c.text, *params(2, 5)), c.expected) << c.text;
}

TEST(ApplyDesc, FailsWithTheContentErrors) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Braces are matched in pairs, so in ${lv{} the only } closes the inner one. The first message
  // quotes the text with ${lv} already replaced by 2. A minus is accepted between two operands but
  // not as a sign, and division is refused.
  const Case cases[] = {
      {"${lv} then ${(1+lv)*1.5", "wrong desc format cant find ${ end } at 2 then ${(1+lv)*1.5"},
      {"${lv{}", "wrong desc format cant find ${ end } at ${lv{}"},
      {"${}", "wrong desc format cant convert function "},
      {"${lv/2}", "wrong desc format cant convert function lv/2"},
      {"${a{b}}", "wrong desc format cant convert function a{b}"},
      {"${(1+lv}", "wrong desc format cant convert function (1+lv"},
      {"${1+lv)}", "wrong desc format cant convert function 1+lv)"},
      {"${level*2}", "wrong desc format cant convert function level*2"},
      {"${1.}", "wrong desc format cant convert function 1."},
      {"${-lv}", "wrong desc format cant convert function -lv"},
      {"${lv lv}", "wrong desc format cant convert function lv lv"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(testsupport::errorOf([&] { ApplyDesc(c.text, *params(2)); }), c.error) << c.text;
  // Deep nesting is refused, not followed down the stack.
  std::string deep = "${" + std::string(100000, '(') + "1" + std::string(100000, ')') + "}";
  // The message repeats the long expression, so only its beginning is compared: rfind from
  // position 0 gives 0 exactly when the text starts with that prefix.
  EXPECT_EQ(
      testsupport::errorOf([&] { ApplyDesc(deep, *params(1)); }).rfind("wrong desc format cant convert function ((", 0),
      0u);
}
