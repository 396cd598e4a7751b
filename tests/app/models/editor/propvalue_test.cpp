// How property rows read typed text (numbers, booleans, lists), show
// values, convert choices and keep the multiple choice's chosen list.

#include "app/models/editor/propvalue.hpp"

#include <gtest/gtest.h>

#include "core/error.hpp"

namespace {

using core::Value;
using editor::typedValue;

// Tests the free functions behind the editor's property rows, mostly as tables of inputs and
// wanted results. Typed text becomes a stored value through readNumber and typedValue, stored
// values become text again through valueText and joinedList, and choice rows go through
// chosenValue, shownTexts, knownChoices and toggleChoice. The tests need no application and no
// files, so each stands alone. This helper lets nested lists be written inline.
Value list(std::initializer_list<Value> v) { return Value(core::Table::list(v)); }

TEST(PropValue, TextFormOfValues) {
  EXPECT_EQ(editor::valueText(Value(12.5)), "12.5");
  EXPECT_EQ(editor::valueText(Value(3)), "3");
  EXPECT_EQ(editor::valueText(Value(1e20)), "1e+20");
  // The sum is slightly off 0.3 as a double; the text form rounds that away.
  EXPECT_EQ(editor::valueText(Value(0.1 + 0.2)), "0.3");
  EXPECT_EQ(editor::valueText(Value(true)), "true");
  EXPECT_EQ(editor::valueText(Value(false)), "false");
  EXPECT_EQ(editor::valueText(Value("abc")), "abc");
  EXPECT_EQ(editor::valueText(Value()), "nil");
}

TEST(PropValue, NumberRowsReadSignsExponentsHexAndBlanks) {
  const struct {
    const char* text;
    // Empty, written {} in the rows below, means that the text is no number.
    std::optional<double> want;
  } cases[] = {
      {"12.50", 12.5},
      {" 7 ", 7},
      {"0x10", 16},
      {"-0x10", -16},
      {"-3.5e2", -350},
      {"+4", 4},
      {".5", 0.5},
      {"5.", 5},
      {"1E-2", 0.01},
      {"abc", {}},
      {"", {}},
      {"  ", {}},
      {"0x", {}},
      {"1e", {}},
      {"1 2", {}},
      {"1.2.3", {}},
      {"inf", {}},
      {"nan", {}},
      {"0x1g", {}},
      {"- 1", {}},
      // Beyond the double's range no number reads; below it, zero does.
      {"1e999", {}},
      {"-1e999", {}},
      {"1e308", 1e308},
      {"1e-999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(editor::readNumber(c.text), c.want) << '"' << c.text << '"';
  // 300 hex digits reach about 10 to the power 361, while a double ends near 1.8e308.
  EXPECT_EQ(editor::readNumber("0x" + std::string(300, 'f')), std::nullopt) << "a hex text past the range";
}

TEST(PropValue, FinishedEditsStoreByType) {
  EXPECT_EQ(typedValue("number", "12.50"), Value(12.5));
  // Text that is no number and an emptied field both store nil, not zero.
  EXPECT_TRUE(typedValue("number", "abc").isNil());
  EXPECT_TRUE(typedValue("number", "").isNil());
  EXPECT_EQ(typedValue("boolean", "true"), Value(true));
  // Of these texts only the exact lower-case "true" counts as true. An empty field is nil, which
  // is not the same as false.
  for (const char* t : {"True", "false", "1", "yes"}) EXPECT_EQ(typedValue("boolean", t), Value(false)) << t;
  EXPECT_TRUE(typedValue("boolean", "").isNil());
  EXPECT_EQ(typedValue("string", "hello"), Value("hello"));
  EXPECT_TRUE(typedValue("string", "").isNil());
  // An unknown type name gives nil and raises nothing.
  EXPECT_TRUE(typedValue("colour", "red").isNil());
}

TEST(PropValue, ListTextsThatRead) {
  // A nil element is left out and the list closes up, so "1,nil,2" has two entries. One trailing
  // comma is allowed. Blank text is a list without elements, while "{}" is a list holding one
  // empty list.
  const struct {
    const char* text;
    Value want;
  } cases[] = {
      {"1, 2,3", list({1, 2, 3})},
      {"{1,2},{3}", list({list({1, 2}), list({3})})},
      {"'a','b'", list({"a", "b"})},
      {"\"a\\\"b\", 'c\\nd'", list({"a\"b", "c\nd"})},
      {"nil", list({})},
      {"   \t\n", list({})},
      {"1,nil,2", list({1, 2})},
      {"1,2,", list({1, 2})},
      {"true, false", list({true, false})},
      {"0x10, -2.5e1", list({16, -25})},
      {"{}", list({list({})})},
  };
  for (const auto& c : cases) {
    const Value got = typedValue("array", c.text);
    EXPECT_TRUE(core::deepEqual(got, c.want)) << '"' << c.text << "\" gives " << editor::valueText(got);
  }
}

TEST(PropValue, ListTextsThatAreRefused) {
  std::string deep;
  // One brace more than the limit, closed again as often, so that depth is the only reason to
  // refuse the text.
  for (int i = 0; i < editor::kMaxListDepth + 1; ++i) deep += "{";
  for (int i = 0; i < editor::kMaxListDepth + 1; ++i) deep += "}";
  // Only literals separated by single commas read: names, sums, calls, keys, open quotes or braces
  // and numbers beyond the double's range all raise an error.
  const std::string cases[] = {"a,b",      "1+2", "x=1",     "function() end", "'open", "{1,2", "1}",
                               "1 2",      ",1",  "1,,2",    "{1}{2}",         "[1]",   "1a",   "os.exit",
                               "\"a\nb\"", deep,  "1,1e999", "{-1e999}"};
  for (const std::string& c : cases) EXPECT_THROW(typedValue("array", c), core::ScriptError) << '"' << c << '"';
  // The loop above has already shown that this text throws; here the message has to name the word
  // that was refused.
  try {
    typedValue("array", "x=1");
  } catch (const core::ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("bare word \"x\""), std::string::npos) << e.what();
  }
  // A depth the reader allows still reads.
  std::string ok;
  for (int i = 0; i < editor::kMaxListDepth - 1; ++i) ok += "{";
  for (int i = 0; i < editor::kMaxListDepth - 1; ++i) ok += "}";
  EXPECT_NO_THROW(typedValue("array", ok));
}

TEST(PropValue, ListsShowTheirElementsUpToTheFirstGap) {
  EXPECT_EQ(editor::joinedList(list({1, 2, 3})), "1,2,3");
  EXPECT_EQ(editor::joinedList(list({"a", "b"})), "a,b");
  EXPECT_EQ(editor::joinedList(list({})), "");
  // A value that is no list gives no text at all, which differs from the empty text of an empty
  // list.
  EXPECT_EQ(editor::joinedList(Value(5)), std::nullopt);
  auto gap = core::Table::list({1, 2});
  // Position 3 stays empty, so the walk ends after 2 and never reaches the 4.
  gap->set(Value(4), Value(4));
  EXPECT_EQ(editor::joinedList(Value(gap)), "1,2");
}

TEST(PropValue, MultipleChoiceButtonKeepsFourteenBytes) {
  // The first text has 15 bytes, one too many, so 11 of them are kept and the three dots bring it
  // to 14. The second has exactly 14 and stays whole.
  EXPECT_EQ(editor::buttonText("101,102,103,104"), "101,102,103...");
  EXPECT_EQ(editor::buttonText("10,20,30,40,50"), "10,20,30,40,50");
  EXPECT_EQ(editor::buttonText(""), "");
}

TEST(PropValue, ChosenValuesAreConverted) {
  EXPECT_EQ(editor::chosenValue("number", Value(2)), Value(2));
  EXPECT_EQ(editor::chosenValue("number", Value("0x10")), Value(16));
  EXPECT_TRUE(editor::chosenValue("number", Value("abc")).isNil());
  EXPECT_EQ(editor::chosenValue("string", Value(2)), Value("2"));
  // A boolean row passes the chosen value on as it is, here a number.
  EXPECT_EQ(editor::chosenValue("boolean", Value(2)), Value(2));
}

TEST(PropValue, ShownTextsOnlyWhenAsLongAsTheList) {
  const std::vector<Value> values{1, 2, 3};
  EXPECT_EQ(editor::shownTexts(values, {"1:叠加", "2:取大", "3:替换"}),
            (std::vector<std::string>{"1:叠加", "2:取大", "3:替换"}));
  // Two labels for three values can not be paired by position, so all labels are dropped and the
  // values themselves are shown.
  EXPECT_EQ(editor::shownTexts(values, {"1:叠加", "2:取大"}), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(editor::shownTexts(values, {}), (std::vector<std::string>{"1", "2", "3"}));
}

TEST(PropValue, ChosenListDropsUnknownsAndToggles) {
  const std::vector<Value> choices{1, 3, 5, 7};
  std::vector<Value> chosen = editor::knownChoices({5, 3, 9}, choices);
  // 9 is not among the choices and goes. The rest keep the order in which they were chosen, 5
  // before 3, not that of the choices.
  EXPECT_EQ(chosen, (std::vector<Value>{5, 3}));
  // A value not yet chosen is appended at the end; one already chosen is taken out.
  editor::toggleChoice(chosen, Value(1));
  EXPECT_EQ(chosen, (std::vector<Value>{5, 3, 1}));
  editor::toggleChoice(chosen, Value(5));
  EXPECT_EQ(chosen, (std::vector<Value>{3, 1}));
  // Only the first equal entry goes.
  std::vector<Value> twice{3, 1, 3};
  editor::toggleChoice(twice, Value(3));
  EXPECT_EQ(twice, (std::vector<Value>{1, 3}));
}

TEST(PropValue, DescriptorsPickTheirWidget) {
  using editor::RowKind;
  // The custom types win over issel, as "mycustom" shows. After them issel decides: an array gives
  // the multiple choice and a number the single one. Without it the row is plain text, also when
  // there is no type.
  const struct {
    Value type;
    bool issel;
    RowKind want;
  } cases[] = {
      {"customAry", false, RowKind::Structured}, {"mycustom", true, RowKind::Structured},
      {"array", true, RowKind::MultipleChoice},  {"number", true, RowKind::SingleChoice},
      {"string", false, RowKind::Text},          {Value(), false, RowKind::Text},
  };
  for (const auto& c : cases) {
    auto d = core::Table::make();
    d->set("type", c.type);
    if (c.issel) d->set("issel", Value(true));
    EXPECT_EQ(editor::rowKind(*d), c.want) << editor::valueText(c.type);
  }
}

TEST(PropValue, DeepCopiesShareNoTable) {
  const Value original = list({list({1, 2}), "a"});
  const Value copy = editor::deepCopy(original);
  EXPECT_TRUE(core::deepEqual(copy, original));
  // The write goes into the inner list. A copy of the outer table alone would share that list, and
  // the original's 1 would turn into 9.
  copy.asTable().get(1.0).asTable().set(Value(1), Value(9));
  EXPECT_EQ(original.asTable().get(1.0).asTable().get(1.0), Value(1));
  EXPECT_TRUE(editor::deepCopy(Value()).isNil());
}

}  // namespace
