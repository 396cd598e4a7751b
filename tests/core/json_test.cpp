/*
 * Feeds texts to the JSON reader and checks the values, recorded lines, paths and errors that come
 * back, then writes tables out as JSON and compares exact bytes. Most reading tests go through
 * readOk, which gives a Document whose root table can be looked at directly or through a DataNode;
 * the node adds the kind, path, line and kept number text. Tests of refused input call readJson
 * themselves and look into the error. The writer tests build their tables by hand, and one round
 * trip joins reader and writer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/callable.hpp"
#include "core/json.hpp"
#include "core/utf8.hpp"

using core::DataNode;
using core::Table;
using core::Value;

namespace {

// A failed read is reported without ending the test: the caller gets an empty Document and runs
// on, since value() may only be taken from a successful result. The file name is fixed, which is
// why the expected error texts in later tests begin with t.json.
core::Document readOk(std::string_view text) {
  core::Decoded<core::Document> d = core::readJson(text, "t.json");
  EXPECT_TRUE(d.ok()) << d.errorText();
  return d.ok() ? std::move(d).value() : core::Document{};
}

// No byte that starts no well-formed character (the walker reads such a
// byte as itself, a code point past ASCII in one byte).
bool validUtf8(std::string_view s) {
  // The step is the decoded length, so the loop ends only as long as utf8CharLength gives at least
  // 1 for an index inside the text.
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    const std::size_t n = core::utf8CharLength(s, i, &cp);
    // A character from U+0080 on takes two bytes or more in UTF-8, so a length of 1 together with
    // such a code point marks a stray byte. 0xC3 alone is refused here, while 0xC3 0xA9 has length
    // 2 and passes.
    if (n == 1 && cp >= 0x80) return false;
    i += n;
  }
  return true;
}

}  // namespace

TEST(Json, ValuesBecomeTablesWithListKeysFromOne) {
  const core::Document doc = readOk(R"({"n": 2.5, "t": "x", "b": false, "list": [10, "y", [true]], "1": "text key"})");
  const Table& t = doc.root.asTable();
  EXPECT_EQ(t.get("n"), Value(2.5));
  EXPECT_EQ(t.get("t"), Value("x"));
  EXPECT_EQ(t.get("b"), Value(false));
  const Table& list = t.get("list").asTable();
  EXPECT_EQ(list.length(), 3u);
  // Keys in the table count from 1, whereas DataNode::at counts from 0: get(1.0) here and at(0) in
  // later tests both mean the first element.
  EXPECT_EQ(list.get(1.0), Value(10));
  EXPECT_EQ(list.get(2.0), Value("y"));
  EXPECT_EQ(list.get(3.0).asTable().get(1.0), Value(true));
  // An object key is text: "1" is not 1.
  EXPECT_EQ(t.get("1"), Value("text key"));
  EXPECT_TRUE(t.get(1.0).isNil());
  // Object keys keep file order.
  std::vector<std::string> keys;
  t.forEach([&](const Value& k, const Value&) { keys.emplace_back(k.asText()); });
  EXPECT_EQ(keys, (std::vector<std::string>{"n", "t", "b", "list", "1"}));
}

TEST(Json, NullLeavesAKeyOutAndTextsDecode) {
  const core::Document doc = readOk(R"({"a": null, "s": "\u00e9\ud83d\ude00\n\"\\/"})");
  EXPECT_FALSE(doc.root.asTable().has(Value("a")));
  // The entries given still name it, for readers that refuse nulls.
  const auto given = doc.lines->entryLines(doc.root.asTable());
  // This has to be an ASSERT, because the next two lines index the list and would read past its
  // end if fewer entries came back.
  ASSERT_EQ(given.size(), 2u);
  EXPECT_EQ(given[0].key, Value("a"));
  EXPECT_EQ(given[1].key, Value("s"));
  EXPECT_EQ(doc.root.asTable().get("s"), Value("\xC3\xA9\xF0\x9F\x98\x80\n\"\\/"));
}

TEST(Json, EveryEntryKnowsItsLineAndPath) {
  const core::Document doc = readOk("{\n  \"a\": {\n    \"b\": [\n      1,\n      2\n    ]\n  }\n}\n");
  const DataNode root(doc);
  EXPECT_EQ(root.line(), 1);
  const DataNode second = root["a"]["b"].at(1);
  EXPECT_EQ(second.line(), 5);
  // at(1) becomes [2] in the path, since path texts count from 1 like the table's keys.
  EXPECT_EQ(second.path().text(), "a.b[2]");
  EXPECT_EQ(second.error("too big").text(), "t.json:5: a.b[2]: too big");
  // An absent entry takes its table's line.
  EXPECT_EQ(root["a"]["missing"].line(), 2);
}

TEST(Json, ObjectsAndArraysStayApartWhenEmpty) {
  const core::Document doc = readOk(R"({"o": {}, "a": [], "l": [1], "m": {"1": 2}})");
  const DataNode root(doc);
  // The two empty rows are the hard ones, as no entry is there to tell the kinds apart. Row m
  // shows that a text key "1" does not turn an object into an array.
  const std::pair<const char*, bool> cases[] = {{"o", false}, {"a", true}, {"l", true}, {"m", false}};
  for (const auto& [key, array] : cases) {
    EXPECT_EQ(root[key].isArray(), array) << key;
    EXPECT_EQ(root[key].isObject(), !array) << key;
  }
  EXPECT_TRUE(root.isObject());
  // A missing entry is neither kind, so !isArray() does not imply an object.
  EXPECT_FALSE(root["missing"].isObject());
  EXPECT_FALSE(root["missing"].isArray());
}

TEST(Json, NumberTextsAreKeptOnlyWhenAsked) {
  // A double cannot hold 9223372036854775807 exactly (the nearest is one more), and 1.0, -0 and
  // 2e3 would lose their spelling as numbers, so only the kept text can give these back.
  const std::string text = R"({"big": 9223372036854775807, "f": 1.0, "list": [-0, 2e3]})";
  core::JsonLimits keep;
  keep.numberTexts = true;
  auto kept = core::readJson(text, "t.json", keep);
  ASSERT_TRUE(kept.ok()) << kept.errorText();
  const DataNode root(*kept);
  EXPECT_EQ(root["big"].numberText(), "9223372036854775807");
  EXPECT_EQ(root["f"].numberText(), "1.0");
  EXPECT_EQ(root["list"].at(0).numberText(), "-0");
  EXPECT_EQ(root["list"].at(1).numberText(), "2e3");
  EXPECT_EQ(root["missing"].numberText(), "");
  std::vector<std::string> seen;
  root["list"].forEach([&](const Value&, const DataNode& n) { seen.emplace_back(n.numberText()); });
  EXPECT_EQ(seen, (std::vector<std::string>{"-0", "2e3"}));
  // A number at the root has no table or key to file its text under, and the spaces around it are
  // not part of the kept text.
  auto rootNumber = core::readJson(" 12.50 ", "t.json", keep);
  ASSERT_TRUE(rootNumber.ok());
  EXPECT_EQ(DataNode(*rootNumber).numberText(), "12.50");
  EXPECT_EQ(DataNode(readOk(text))["f"].numberText(), "");
}

TEST(Json, BadInputGivesAnErrorWithItsLine) {
  // The message is a fragment to be found in the reported one, so the wording around it is free to
  // change.
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  // A key counts as given even when its value was null and left no entry, so a second "a" is still
  // a duplicate. In 01 the number ends after the 0, and the 1 then stands where a comma or brace
  // is due. The line is that of the trouble, not of the start of the text.
  const Case cases[] = {
      {"", 1, "the text is empty"},
      {"{\"a\": 1,}", 1, "a key in double quotes was expected"},
      {"[1, 2,]", 1, "a value was expected"},
      {"{\n\"a\": 1,\n\"a\": 2}", 3, "the key appears twice"},
      {"{\"a\": null, \"a\": 2}", 1, "the key appears twice"},
      {"[1, null]", 1, "null inside an array"},
      {"{\"a\": 01}", 1, "',' or '}' was expected"},
      {"[1e999]", 1, "is too large"},
      {"\"\x01\"", 1, "control character"},
      {"\"\xC3\"", 1, "not valid UTF-8"},
      {"\"\xED\xA0\x80\"", 1, "not valid UTF-8"},
      {"\"\\ud800\"", 1, "high surrogate"},
      {"\"\\x\"", 1, "unknown escape \\x"},
      {"\"\\\xF0\x9F\x98\x80\"", 1, "a backslash before the byte 0xF0"},
      {"\"\\\x01\"", 1, "a backslash before the byte 0x01"},
      {"// no comments\n{}", 1, "a value was expected"},
      {"{} {}", 1, "nothing may follow"},
      {"\n\n[tru]", 3, "a value was expected"},
      {"{\"a\":\n\"unterminated", 2, "no closing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    core::Decoded<core::Document> d = core::readJson(c.text, "bad.json");
    ASSERT_FALSE(d.ok());
    EXPECT_EQ(d.error().file, "bad.json");
    EXPECT_EQ(d.error().line, c.line);
    EXPECT_NE(d.error().message.find(c.message), std::string::npos) << d.errorText();
    // An error that quotes the input must not cut a character in half: for a backslash before a
    // four-byte character it names the byte 0xF0 in hex instead of copying it.
    EXPECT_TRUE(validUtf8(d.errorText())) << "the message quotes no broken text: " << d.errorText();
  }
}

TEST(Json, LimitsOnDepthAndSize) {
  // The 200 brackets are closed again, so the text is well formed and only the depth limit can
  // refuse it. With maxDepth 200 the same text is read, so a depth equal to the limit is still
  // allowed.
  std::string deep(200, '[');
  deep += std::string(200, ']');
  core::Decoded<core::Document> d = core::readJson(deep, "deep.json");
  ASSERT_FALSE(d.ok());
  EXPECT_NE(d.errorText().find("nested deeper than 128"), std::string::npos) << d.errorText();
  EXPECT_TRUE(core::readJson(deep, "deep.json", {.maxBytes = 1000, .maxDepth = 200}).ok());
  // The text has 9 bytes against a limit of 4, while its depth of 1 is well within 8, so the size
  // alone stops it.
  core::Decoded<core::Document> big = core::readJson("[1, 2, 3]", "big.json", {.maxBytes = 4, .maxDepth = 8});
  ASSERT_FALSE(big.ok());
  EXPECT_NE(big.errorText().find("too large"), std::string::npos);
  // A million unclosed brackets stop at the limit, not on the stack.
  EXPECT_FALSE(core::readJson(std::string(1000000, '['), "x.json").ok());
}

TEST(DataPath, KeysIndicesAndQuotedNames) {
  // index(3) is printed unchanged, so the caller gives the number as the reader should see it. A
  // key with a space goes into brackets and quotes.
  const core::DataPath p = core::DataPath().key("obstacles").index(3).key("hex").key("two words");
  EXPECT_EQ(p.text(), "obstacles[3].hex[\"two words\"]");
  // entry() chooses by the kind of the value: a number becomes an index, a text becomes a key.
  EXPECT_EQ(core::DataPath().entry(Value(1)).entry(Value("x")).text(), "[1].x");
}

TEST(DataError, TextLeavesOutUnknownParts) {
  EXPECT_EQ((core::DataError{"f", 3, "a.b", "bad"}).text(), "f:3: a.b: bad");
  EXPECT_EQ((core::DataError{"f", 0, "", "bad"}).text(), "f: bad");
  EXPECT_EQ((core::DataError{"", 7, "", "bad"}).text(), "line 7: bad");
  EXPECT_EQ((core::DataError{"", 0, "", "bad"}).text(), "bad");
}

TEST(DataNode, OnlyKeysNamesTheFirstUnknownKeyAtItsLine) {
  const core::Document doc = readOk("{\"rows\": 1,\n \"colz\": 2}");
  const DataNode root(doc);
  try {
    root.onlyKeys({"rows", "cols"});
    FAIL() << "no failure";
  } catch (const core::DataFailure& f) {
    EXPECT_EQ(f.error().text(), "t.json:2: colz: unknown key \"colz\"");
  }
  EXPECT_NO_THROW(root.onlyKeys({"rows", "colz"}));
}

// Paths are made from the tables' recorded places; each way of reaching a
// node must give the path and line a walk with text paths gave.
TEST(DataNode, PathsAndLinesByEveryWayOfReachingANode) {
  std::string many = "{\n";
  for (int i = 0; i < 20; ++i) many += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",\n";
  many += "\"deep\": {\"two words\": [[1, {\"x\": null}]]}\n}";
  const core::Document doc = readOk(many);
  const DataNode root(doc);
  struct Case {
    DataNode node;
    const char* path;
    int line;
  };
  // Starts out as root, so if the walk never met k17 the case below would fail on its path.
  DataNode viaForEach = root;
  root.forEach([&](const Value& k, const DataNode& n) {
    if (k.asText() == "k17") viaForEach = n;
  });
  const DataNode inner = root["deep"]["two words"].at(0).at(1);  // parents were temporaries
  // Entries that do not exist still get a full path, and they take the line of the table they were
  // looked for in: 1 under the root, 22 under the innermost object.
  const Case cases[] = {
      {root, "", 1},
      {root["k3"], "k3", 5},
      {viaForEach, "k17", 19},
      {root["deep"]["two words"].at(0).at(0), "deep[\"two words\"][1][1]", 22},
      {inner["x"], "deep[\"two words\"][1][2].x", 22},            // given as null
      {inner["absent"], "deep[\"two words\"][1][2].absent", 22},  // a short absent key
      {root["an absent key longer than any short key"], "[\"an absent key longer than any short key\"]", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.node.path().text(), c.path);
    EXPECT_EQ(c.node.line(), c.line) << c.path;
  }
  // k3 holds a number, yet asking it for an entry gives a usable node: the path grows by one part
  // and the line stays that of k3.
  EXPECT_EQ(root["k3"]["below"].error("m").text(), "t.json:5: k3.below: m");
  // A node made with its own path keeps it for its entries.
  const DataNode given(&doc, doc.root.asTable().get("deep"), core::DataPath("elsewhere"), 7);
  EXPECT_EQ(given["two words"].at(0).path().text(), "elsewhere[\"two words\"][1]");
  EXPECT_EQ(given["two words"].line(), 22);
}

// Lines given entry by entry, tables interleaved and past the size where a
// table's entries are hashed; a later line for a key replaces the earlier.
TEST(LineMap, EntriesGivenOneByOne) {
  core::LineMap lines;
  auto a = Table::make();
  auto b = Table::make();
  // Only a gets a line for the table itself, so an unknown entry falls back to 1 in a but to 0, no
  // known line, in b.
  lines.setTableLine(*a, 1);
  for (int i = 0; i < 30; ++i) {
    lines.setEntryLine(*a, Value("a" + std::to_string(i)), 100 + i);
    lines.setEntryLine(*b, Value(static_cast<double>(i + 1)), 200 + i);
  }
  lines.setEntryLine(*a, Value("a5"), 7);
  EXPECT_EQ(lines.entryLine(*a, Value("a5")), 7);
  EXPECT_EQ(lines.entryLine(*a, Value("a29")), 129);
  EXPECT_EQ(lines.entryLine(*a, Value("none")), 1);
  EXPECT_EQ(lines.entryLine(*b, Value(30)), 229);
  EXPECT_EQ(lines.entryLine(*b, Value(31)), 0);
  EXPECT_TRUE(lines.hasEntry(*b, Value(1)));
  EXPECT_FALSE(lines.hasEntry(*b, Value("1")));
  EXPECT_EQ(lines.tableLine(*b), 0);
  EXPECT_EQ(lines.tableLine(*Table::make()), 0);
}

namespace {

// Entries are walked in the order given here, and the expected texts below depend on it.
Value tableOf(std::initializer_list<std::pair<Value, Value>> entries) { return Value(Table::map(entries)); }

}  // namespace

TEST(WriteJson, EveryKindCompact) {
  // JSON has no form for infinity or NaN, so both are written as null.
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    Value in;
    const char* want;
  };
  // A table is written as a list only when its keys run from 1 without a gap and no other key is
  // present; otherwise number keys turn into text. An empty table has no keys to judge by and
  // becomes {}. An entry set to nothing is not in the table at all, hence the [{}].
  const Case cases[] = {
      {"nothing", Value(), "null"},
      {"whole number", Value(1104850001), "1104850001"},
      {"fraction", Value(-12.5), "-12.5"},
      {"infinity", Value(inf), "null"},
      {"NaN", Value(std::nan("")), "null"},
      {"booleans in a list", tableOf({{1, true}, {2, false}}), "[true,false]"},
      {"escapes", Value("a\"b\\c\n\x01区"), R"("a\"b\\c\u000a\u0001区")"},
      {"empty table", Value(Table::make()), "{}"},
      {"list", tableOf({{1, 10}, {2, "y"}}), R"([10,"y"])"},
      {"list with a name is an object", tableOf({{1, 10}, {"n", 1}}), R"({"1":10,"n":1})"},
      {"a hole makes an object", tableOf({{1, 10}, {3, 30}}), R"({"1":10,"3":30})"},
      {"keys in walk order", tableOf({{"b", 1}, {"a", 2}}), R"({"b":1,"a":2})"},
      {"nested", tableOf({{"ret", 0}, {"list", tableOf({{1, tableOf({{"x", Value()}})}})}}),
       R"({"ret":0,"list":[{}]})"},
      {"a function", Value(core::function([](core::Args) {})), "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(core::writeJson(c.in), c.want) << c.name;
}

TEST(WriteJson, ReadBackGivesTheSameBytes) {
  const char* text = R"({"a":[1,2.5,"x",{"b":true}],"c":{},"d":"\u0007"})";
  core::Decoded<core::Document> doc = core::readJson(text, "t.json");
  ASSERT_TRUE(doc.ok()) << doc.errorText();
  EXPECT_EQ(core::writeJson(doc->root), text);
}

TEST(WriteJson, DepthLimitWritesDeeperTablesNull) {
  auto inner = tableOf({{"x", 1}});
  auto outer = Table::map({{Value(1), Value(2)}, {Value("t"), inner}});
  // The outer table is at depth 1 and is written, the inner one at depth 2 becomes null. The limit
  // counts tables only, so the number 2 is unaffected.
  EXPECT_EQ(core::writeJson(Value(outer), {.maxDepth = 1}), R"({"1":2,"t":null})");
  EXPECT_EQ(core::writeJsonObject(*outer, {.maxDepth = 1}), R"({"1":2,"t":null})");
  EXPECT_EQ(core::writeJson(Value(outer), {.maxDepth = 0}), "null");
  EXPECT_EQ(core::writeJsonObject(*outer, {.maxDepth = 0}), "null");
  // A list is still one object when asked for.
  EXPECT_EQ(core::writeJsonObject(*Table::map({{Value(1), Value("a")}})), R"({"1":"a"})");
  // A table that holds itself ends at the limit instead of running on.
  auto loop = Table::make();
  loop->set("self", Value(loop));
  EXPECT_EQ(core::writeJson(Value(loop), {.maxDepth = 3}), R"({"self":{"self":{"self":null}}})");
  // Takes the table out of itself again, so that its own entry does not keep it alive once the
  // local is gone.
  loop->set("self", Value());
}
