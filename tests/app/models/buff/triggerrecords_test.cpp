// The shipped buff trigger records, read as the game reads them: every id
// of the hand-written id list once, each file in the one form, and the
// counts of timings, conditions, lives, chances, pauses and lists that the
// battle relies on (printed beside the number expected).

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/serialize.hpp"
#include "app/models/buff/buffmanager.hpp"
#include "app/models/combat/templates.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"
#include "tests/support/trigger_records.hpp"

namespace buff {
namespace {

// Checks the trigger records along two paths: the raw text of each file for its keys and their
// order, and the parsed values for what they hold. The fixture loads the ids and parsed records
// once, and its tests share them without changing them. Formulas come from a second read through
// the loader, which turns them into callables that can be tried at chosen levels. The census turns
// values into strings and tallies them under headings, then compares whole tallies, so a record
// that changes or disappears shifts a count. Smaller tests pin down the exceptions those counts
// reveal: odd lists, sloping chances and hero comparisons.
const std::vector<std::string> kOrder = {"tmplid",     "lasttimefunc", "trigprobfunc", "delay", "inverval", "maxtimes",
                                         "effectlist", "group",        "timing",       "type",  "params"};

// "" when the record's own keys, every one given (a key written as nil
// too), are the eleven in their order; else what is wrong.
std::string keyProblem(const std::string& text) {
  // The keys come from the line map and not from the table, because a key written as nil leaves no
  // entry in a table. Without the map, a file that drops lasttimefunc would look the same as one
  // that sets it to nil.
  const core::Decoded<core::Document> doc = script::readDocumentLines(text, true, "record");
  if (!doc) return doc.errorText();
  if (!doc->root.isTable()) return "not a table";
  std::vector<std::string> given;
  // A numeric key is put in brackets, so a positional entry cannot pass for one of the eleven
  // names.
  for (const core::LineMap::EntryLine& e : doc->lines->entryLines(doc->root.asTable()))
    given.push_back(e.key.isText() ? std::string(e.key.asText()) : "[" + core::formatNumber(e.key.numberOr(0)) + "]");
  // Comparing the vectors checks number, spelling and order together: an extra, absent, repeated
  // or swapped key fails here.
  if (given == kOrder) return "";
  std::string out = "keys:";
  for (const std::string& k : given) out += " " + k;
  return out;
}

using testsupport::readWholeFile;
using testsupport::recordField;

// A formula's value at a level, or nothing for a value that is no formula.
std::optional<double> at(const core::Value& formula, double level) {
  if (!formula.isCallable()) return std::nullopt;
  // A formula that returns something other than a number gives -1e9, which stays distinct from the
  // empty result for a value that cannot be called.
  return formula.asCallable().invoke(level).numberOr(-1e9);
}

// "none", the constant, or "line" when levels 1 to 20 do not all agree.
std::string shape(const core::Value& formula) {
  // Nil has to be tested first, since at() gives nothing for nil as well, and an absent formula
  // would then be reported as "not a formula".
  if (formula.isNil()) return "none";
  const std::optional<double> first = at(formula, 1);
  if (!first) return "not a formula";
  // "line" only means that some level differs from level 1; a curve would get the same name. For
  // 533043 the value is 200 at level 1 and 220 at level 2, so the loop stops at once. That such
  // chances really are straight lines is checked in ChanceFormulas.
  for (int level = 2; level <= 20; ++level)
    if (at(formula, level) != first) return "line";
  return core::formatNumber(*first);
}

// A value that is no table gives the same empty list as an empty table, and an entry that is no
// number becomes -1, so it stays in place and shows up in comparisons.
std::vector<double> list(const core::Value& v) {
  std::vector<double> out;
  if (!v.isTable()) return out;
  for (const core::Value& e : v.asTable().arrayPart()) out.push_back(e.numberOr(-1));
  return out;
}

std::string num(double d) { return core::formatNumber(d); }

// A two-level tally: heading, then value, then how often it was added. Values are strings so that
// numbers, formula shapes and composed keys can use the same map. Add every record before calling
// expect for a heading.
class Census {
 public:
  void add(const std::string& what, const std::string& value) { ++counts_[what][value]; }
  // Prints each count beside the number expected and checks them; a value
  // not expected shows with its count.
  void expect(const std::string& what, const std::map<std::string, int>& expected) {
    // Works on a copy because the lookups in the first loop insert entries, which must not end up
    // in the stored tally.
    std::map<std::string, int> seen = counts_[what];
    std::cout << what << ":\n";
    for (const auto& [value, n] : expected)
      std::cout << "  " << value << ": " << seen[value] << " (expected " << n << ")\n";
    for (const auto& [value, n] : seen)
      if (!expected.contains(value)) std::cout << "  " << value << ": " << n << " (expected 0)\n";
    // Looking up an expected value that never occurred has inserted it with a count of zero.
    // Removing the zeros leaves just the values that were added, so the comparison fails on the
    // absent key. An expected count of zero can therefore never match: leave such a value out of
    // the table.
    std::erase_if(seen, [](const auto& e) { return e.second == 0; });
    EXPECT_EQ(seen, expected) << what;
  }

 private:
  std::map<std::string, std::map<std::string, int>> counts_;
};

class ShippedTriggers : public ::testing::Test {
 protected:
  // googletest runs this once before the first test of the suite and builds a new fixture object
  // for each test, so the loaded data has to live in statics.
  static void SetUpTestSuite() {
    ids_ = new std::vector<double>(testsupport::shippedTriggerIds());
    records_ = new std::map<double, core::Value>(testsupport::readShippedTriggers());
  }
  static void TearDownTestSuite() {
    delete records_;
    delete ids_;
  }
  // The record as the loader keeps it: formulas compiled.
  static core::Value compiled(double id) {
    return readBuffRecord(app::configFolderReader(GAME_SOURCE_DIR "/config"), RecordKind::Trigger, id);
  }
  // Kept as a vector beside the map because a map would merge an id listed twice, and the first
  // test must be able to see that.
  static std::vector<double>* ids_;
  static std::map<double, core::Value>* records_;
};
std::vector<double>* ShippedTriggers::ids_ = nullptr;
std::map<double, core::Value>* ShippedTriggers::records_ = nullptr;

TEST_F(ShippedTriggers, EveryIdOnceEachFileItsOwnRecordInTheOneForm) {
  // Adding or removing a trigger changes this number and also the totals of the census tables
  // further down.
  ASSERT_EQ(ids_->size(), 412u);
  std::set<double> once;
  for (double id : *ids_) {
    EXPECT_TRUE(once.insert(id).second) << "listed twice: " << num(id);
    const std::optional<std::string> text = readWholeFile(testsupport::shippedTriggerPath(id));
    // Has to be an ASSERT: the next line dereferences the optional.
    ASSERT_TRUE(text) << "no file for " << num(id);
    EXPECT_EQ(keyProblem(*text), "") << triggerFileName(id);
    const core::Value& r = records_->at(id);
    ASSERT_TRUE(r.isTable()) << triggerFileName(id) << " reads as nothing";
    EXPECT_EQ(recordField(r, "tmplid").numberOr(-1), id);
    // The loader adds both of these keys, so finding neither also shows that the shared records
    // hold what the files say and not the loader's additions.
    EXPECT_TRUE(recordField(r, "tag").isNil() && recordField(r, "id").isNil()) << num(id);
    EXPECT_TRUE(recordField(r, "rmeffect").isNil()) << num(id);
  }
}

// The checker above is what stands between a misspelt key and a battle
// that changes silently.
TEST(TriggerRecordForm, AKeySetOtherThanTheElevenIsFound) {
  const std::string good =
      "return {\n[\"tmplid\"] = 1, [\"lasttimefunc\"] = nil, [\"trigprobfunc\"] = \"function(level) return 1 end\",\n"
      "[\"delay\"] = 0, [\"inverval\"] = 0, [\"maxtimes\"] = -1, [\"effectlist\"] = {2}, [\"group\"] = 1,\n"
      "[\"timing\"] = 2, [\"type\"] = 0, [\"params\"] = {},\n}\n";
  // Replaces the first occurrence in a copy of the good text. The searched text must occur there:
  // otherwise find returns npos and replace throws std::out_of_range.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  EXPECT_EQ(keyProblem(good), "");
  // Neither the return keyword nor the bracketed spelling of a key is part of the form; only the
  // resulting keys and their order count.
  EXPECT_EQ(keyProblem(with("return ", "")), "");
  EXPECT_EQ(keyProblem(with("[\"group\"] = 1", "group = 1")), "");
  const struct {
    const char* what;
    std::string text;
  } bad[] = {
      {"interval for inverval", with("\"inverval\"", "\"interval\"")},
      {"no trigprobfunc", with("[\"trigprobfunc\"] = \"function(level) return 1 end\",", "")},
      {"no lasttimefunc", with("[\"lasttimefunc\"] = nil,", "")},
      {"a tag", with("[\"params\"] = {},", "[\"params\"] = {}, [\"tag\"] = \"trigger\",")},
      {"an id", with("[\"tmplid\"] = 1,", "[\"tmplid\"] = 1, [\"id\"] = 1,")},
      {"out of order", with("[\"delay\"] = 0, [\"inverval\"] = 0,", "[\"inverval\"] = 0, [\"delay\"] = 0,")},
      {"a positional entry", with("[\"params\"] = {},", "[\"params\"] = {}, 5,")},
      {"not a table", "return 5"},
      {"does not read", with("}\n", "")},
  };
  // Only asks that some problem is reported, not which one. The "out of order" case has the right
  // eleven keys and is caught by the order alone.
  for (const auto& c : bad) EXPECT_NE(keyProblem(c.text), "") << c.what;
}

TEST_F(ShippedTriggers, CensusOfValues) {
  Census c;
  for (const auto& [id, r] : *records_) {
    c.add("timing", num(recordField(r, "timing").numberOr(-1)));
    const double type = recordField(r, "type").numberOr(-1);
    c.add("condition", num(type));
    // Only the two formulas are taken from the compiled record; the plain numbers below come from
    // the shared one.
    const core::Value loaded = compiled(id);
    const core::Value life = recordField(loaded, "lasttimefunc"), chance = recordField(loaded, "trigprobfunc");
    c.add("life", shape(life));
    c.add("chance", shape(chance));
    c.add("delay", num(recordField(r, "delay").numberOr(-1)));
    c.add("inverval", num(recordField(r, "inverval").numberOr(-1)));
    // The fallback is -99 because -1 is a real value here, held by 370 records. An absent field
    // must turn up as a value nobody expects.
    c.add("maxtimes", num(recordField(r, "maxtimes").numberOr(-99)));
    const std::vector<double> effects = list(recordField(r, "effectlist"));
    c.add("list length", num(static_cast<double>(effects.size())));
    c.add("group", num(recordField(r, "group").numberOr(-1)));
    c.add("ends in 1", static_cast<long>(id) % 10 == 1 ? "yes" : "no");
    // Entry i, counted from 0, must be id + 1 + i. For 230261 the entries 230262 and 230263 fit,
    // but the third is 230263 again instead of 230264, so the list counts as "other". An empty
    // list does too.
    bool following = !effects.empty();
    for (std::size_t i = 0; i < effects.size(); ++i) following = following && effects[i] == id + 1 + double(i);
    c.add("list", following ? "M+1..M+k" : "other");
    const double timing = recordField(r, "timing").numberOr(-1);
    const double maxtimes = recordField(r, "maxtimes").numberOr(-99);
    const std::string rest = " d" + num(recordField(r, "delay").numberOr(-1)) + " i" +
                             num(recordField(r, "inverval").numberOr(-1)) + " g" +
                             num(recordField(r, "group").numberOr(-1));
    // Records with timing 1 or a life are spelled out in full; the rest share one key that keeps
    // only delay, inverval and group. A new pause or delay among them thus still makes a new key.
    if (timing == 1 || !life.isNil()) {
      c.add("combination", "t" + num(timing) + " m" + num(maxtimes) + " l" + shape(life) + rest);
    } else {
      c.add("combination", "other" + rest);
      if (maxtimes != -1) c.add("limited firings elsewhere", "m" + num(maxtimes) + " t" + num(timing));
    }
  }
  // Each record adds one value under each heading, so every table here sums to 412, except
  // "limited firings elsewhere", which only some records reach.
  c.expect("timing", {{"1", 20},
                      {"2", 108},
                      {"3", 159},
                      {"5", 4},
                      {"7", 75},
                      {"8", 1},
                      {"9", 6},
                      {"12", 19},
                      {"13", 10},
                      {"15", 3},
                      {"18", 1},
                      {"21", 1},
                      {"22", 1},
                      {"23", 2},
                      {"24", 2}});
  c.expect("condition", {{"0", 392}, {"2", 3}, {"4", 8}, {"5", 9}});
  c.expect("life", {{"none", 391}, {"1000", 1}, {"5000", 7}, {"10000", 6}, {"30000", 3}, {"60000", 4}});
  c.expect("chance", {{"10000", 393},
                      {"2000", 2},
                      {"2500", 1},
                      {"3000", 1},
                      {"4000", 1},
                      {"5000", 5},
                      {"6000", 1},
                      {"8000", 1},
                      {"line", 7}});
  c.expect("delay", {{"0", 409}, {"3000", 3}});
  c.expect("inverval", {{"0", 395}, {"1000", 7}, {"2000", 6}, {"4000", 4}});
  c.expect("maxtimes", {{"-1", 370}, {"1", 10}, {"5", 13}, {"10", 14}, {"15", 5}});
  c.expect("list length", {{"1", 338}, {"2", 63}, {"3", 7}, {"4", 4}});
  c.expect("group", {{"1", 405}, {"204", 7}});
  c.expect("ends in 1", {{"yes", 314}, {"no", 98}});
  c.expect("list", {{"M+1..M+k", 403}, {"other", 9}});
  // The pauses, delays and lives occur only in these combinations.
  c.expect("combination", {{"t1 m5 l5000 d0 i1000 g204", 7},
                           {"t1 m5 l10000 d0 i2000 g1", 6},
                           {"t1 m15 l60000 d0 i4000 g1", 4},
                           {"t1 m1 lnone d3000 i0 g1", 3},
                           {"t5 m-1 l30000 d0 i0 g1", 3},
                           {"t7 m1 l1000 d0 i0 g1", 1},
                           {"other d0 i0 g1", 388}});
  // These 21 records and the 21 with a limit in the combinations above make up the 42 whose
  // maxtimes is not -1.
  c.expect("limited firings elsewhere",
           {{"m10 t7", 11}, {"m10 t12", 3}, {"m15 t7", 1}, {"m1 t3", 4}, {"m1 t22", 1}, {"m1 t24", 1}});
}

// The lists that are not M + 1 ... M + k, exactly (the doubled 230263 and the
// borrowed 542033 are the server's, kept for identical battle logs).
TEST_F(ShippedTriggers, TheNineListsOffTheIdScheme) {
  const std::map<double, std::vector<double>> expected = {
      {1121, {1100, 1103, 1107, 1111}}, {1221, {1200, 1203, 1207, 1211}}, {1321, {1300, 1303, 1307, 1311}},
      {1421, {1400, 1403, 1407, 1411}}, {220261, {220262, 220265}},       {230261, {230262, 230263, 230263}},
      {250565, {250566, 250563}},       {532031, {532032, 542033}},       {552031, {552032, 542033}},
  };
  std::map<double, std::vector<double>> seen;
  for (const auto& [id, r] : *records_) {
    const std::vector<double> effects = list(recordField(r, "effectlist"));
    // The first entry off the scheme is enough to store the whole list. For 250565 the first
    // entry, 250566, fits; the second should be 250567 but is 250563.
    for (std::size_t i = 0; i < effects.size(); ++i)
      if (effects[i] != id + 1 + double(i)) {
        seen[id] = effects;
        break;
      }
  }
  EXPECT_EQ(seen, expected);
}

// Each condition with its parameters: none for DEFAULT, the skill kind,
// the group list and count, the one comparison function.
TEST_F(ShippedTriggers, ConditionParameters) {
  Census c;
  for (const auto& [id, r] : *records_) {
    const core::Value params = recordField(r, "params");
    ASSERT_TRUE(params.isTable()) << num(id);
    const core::Table& p = params.asTable();
    std::string form;
    // A record without a type falls to -1 and so to the default branch. The size checks in the
    // cases reject parameters beyond those named.
    switch (static_cast<int>(recordField(r, "type").numberOr(-1))) {
      case 0: form = p.empty() ? "empty" : "not empty"; break;
      case 2: form = p.size() == 1 ? "skilltype " + num(p.get("skilltype").numberOr(-1)) : "other keys"; break;
      case 4: {
        const std::vector<double> groups = list(p.get("grouplist"));
        form = p.size() == 2 && groups == std::vector<double>{210} ? "groups 210, " + num(p.get("buffnum").numberOr(-1))
                                                                   : "other";
        break;
      }
      case 5: form = p.size() == 1 && p.get("compareFunc").isCallable() ? "compareFunc" : "other"; break;
      default: form = "unknown condition";
    }
    c.add("params", form);
  }
  // The counts agree with the conditions in the census: 392 of type 0, 2 + 1 of type 2, 8 of type
  // 4 and 9 of type 5.
  c.expect("params",
           {{"empty", 392}, {"skilltype 1", 2}, {"skilltype 2", 1}, {"groups 210, 1", 8}, {"compareFunc", 9}});
}

// The chances that change with the level, and the constant ones of the
// confusion triggers, as the loader compiles them.
TEST_F(ShippedTriggers, ChanceFormulas) {
  const struct {
    double id;
    double level;
    double chance;
  } cases[] = {
      {533043, 1, 200},    {533043, 2, 220},   {533043, 20, 580},   {543043, 1, 400},  {543043, 3, 480},
      {553043, 1, 600},    {553043, 2, 660},   {534043, 1, 500},    {534043, 2, 550},  {544043, 1, 1000},
      {544043, 2, 1100},   {554043, 1, 1500},  {554043, 4, 1950},   {903051, 3, 3000}, {903051, 10, 10000},
      {903051, 12, 12000}, {634012, 1, 4000},  {634012, 17, 4000},  {644012, 5, 6000}, {654012, 1, 8000},
      {654012, 20, 8000},  {531031, 7, 10000}, {100014, 30, 10000},
  };
  // The compiled formula is called directly, so its result is not capped: 903051 gives 12000 at
  // level 12. An absent formula gives an empty optional, which equals no number and fails.
  for (const auto& k : cases)
    EXPECT_EQ(at(recordField(compiled(k.id), "trigprobfunc"), k.level), k.chance)
        << num(k.id) << " at level " << num(k.level);
  // The seven chances that are lines: base + step * (level - 1).
  const struct {
    double id, base, step;
  } lines[] = {{533043, 200, 20},   {543043, 400, 40},   {534043, 500, 50},   {553043, 600, 60},
               {544043, 1000, 100}, {554043, 1500, 150}, {903051, 1000, 1000}};
  // Covers the same levels 1 to 20 as shape(), for the seven records the census counts as "line".
  // For 533043, level 20 gives 200 + 20 * 19 = 580.
  for (const auto& l : lines) {
    const core::Value chance = recordField(compiled(l.id), "trigprobfunc");
    for (int level = 1; level <= 20; ++level)
      EXPECT_EQ(at(chance, level), l.base + l.step * (level - 1)) << num(l.id) << " at level " << level;
  }
  EXPECT_EQ(at(recordField(compiled(533043), "lasttimefunc"), 3), 30000);
  EXPECT_TRUE(recordField(compiled(544043), "lasttimefunc").isNil());
}

// Builds only the part of a hero the comparisons are tried on: a table whose "attributes" entry
// holds the three numbers.
core::Value hero(double attack, double defence, double magic) {
  core::Ref<core::Table> attributes = core::Table::map({{core::Value("attack"), core::Value(attack)},
                                                        {core::Value("defence"), core::Value(defence)},
                                                        {core::Value("magic"), core::Value(magic)}});
  return core::Value(core::Table::map({{core::Value("attributes"), core::Value(attributes)}}));
}

// compareFunc is a function as soon as the file is read, the loader keeps
// that very function, and the comparison is strict on its one attribute. A
// side without a hero (or a hero without attributes) compares false rather
// than raising inside the battle step.
TEST_F(ShippedTriggers, HeroComparisons) {
  const core::Value noHero;
  const core::Value bare(core::Table::make());
  // Several cases give the losing side far higher values in the other two attributes, so a
  // function reading the wrong one would be found out. Equal values must give false, which shows
  // the comparison is strict.
  const struct {
    double id;
    core::Value self, enemy;
    bool holds;
  } cases[] = {
      {531031, hero(10, 0, 0), hero(9, 50, 50), true},
      {531031, hero(10, 0, 0), hero(10, 0, 0), false},
      {531031, hero(9, 50, 50), hero(10, 0, 0), false},
      {541031, hero(2, 0, 0), hero(1, 0, 0), true},
      {551031, hero(1, 0, 0), hero(1, 9, 9), false},
      {542031, hero(0, 10, 0), hero(50, 9, 50), true},
      {542031, hero(0, 10, 0), hero(0, 10, 0), false},
      {532031, hero(0, 1, 0), hero(0, 2, 0), false},
      {552031, hero(0, 3, 0), hero(0, 2, 0), true},
      {555031, hero(0, 0, 10), hero(50, 50, 9), true},
      {555031, hero(0, 0, 10), hero(0, 0, 10), false},
      {535031, hero(0, 0, 1), hero(0, 0, 0), true},
      {545031, hero(9, 9, 0), hero(0, 0, 1), false},
      {531031, noHero, hero(1, 1, 1), false},
      {531031, hero(1, 1, 1), noHero, false},
      {542031, noHero, noHero, false},
      {555031, bare, hero(1, 1, 1), false},
      {555031, hero(1, 1, 1), bare, false},
  };
  for (const auto& k : cases) {
    const core::Value read = recordField(recordField(records_->at(k.id), "params"), "compareFunc");
    ASSERT_TRUE(read.isCallable()) << num(k.id);
    // Parses the file anew because InitTemplate works on the record it is given, and the shared
    // records must stay as read for the other tests.
    core::Value record = app::Serialize::unserialize(*readWholeFile(testsupport::shippedTriggerPath(k.id)));
    const core::Value before = recordField(recordField(record, "params"), "compareFunc");
    combat::InitTemplate(record);
    const core::Value after = recordField(recordField(record, "params"), "compareFunc");
    // Compares identity and not behaviour: a function rebuilt by the loader would fail even if it
    // gave the same answers.
    EXPECT_EQ(before.identity(), after.identity()) << num(k.id);
    // Declared outside the macro so it can be checked afterwards. If the call throws, it stays nil
    // and the isBool check fails as well.
    core::Value result;
    EXPECT_NO_THROW(result = after.asCallable().invoke(k.self, k.enemy)) << num(k.id);
    EXPECT_TRUE(result.isBool()) << num(k.id);
    EXPECT_EQ(result.truthy(), k.holds) << num(k.id);
  }
}

// The loader adds what no file holds: the tag and the id asked for.
TEST_F(ShippedTriggers, TheLoaderTagsEachRecord) {
  for (double id : {1101.0, 531031.0, 250567.0, 920041.0}) {
    const core::Value r = compiled(id);
    EXPECT_EQ(recordField(r, "tag").textOr(""), "trigger") << num(id);
    EXPECT_EQ(recordField(r, "id").numberOr(-1), id);
    EXPECT_TRUE(recordField(r, "trigprobfunc").isCallable()) << num(id);
  }
  // A file that wrote them anyway has them overwritten.
  const std::string shipped = *readWholeFile(testsupport::shippedTriggerPath(1101));
  // Cuts the text at its last closing brace, appends the two keys with wrong values and closes the
  // table again.
  const std::string written = shipped.substr(0, shipped.rfind('}')) + "\t[\"tag\"] = \"effect\",\n\t[\"id\"] = 7,\n}\n";
  // The reader ignores the name it is asked for and returns the altered text, so the real loader
  // runs on it without a file being written.
  const core::Value r =
      readBuffRecord([&](std::string_view) { return std::optional<std::string>(written); }, RecordKind::Trigger, 1101);
  EXPECT_EQ(recordField(r, "tag").textOr(""), "trigger");
  EXPECT_EQ(recordField(r, "id").numberOr(-1), 1101);
  // The two added keys follow the eleven, so the form check reports this text although the loader
  // copes with it.
  EXPECT_NE(keyProblem(written), "");
}

}  // namespace
}  // namespace buff
