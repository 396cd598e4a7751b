// The buff effect records of ids 531010 to 920043 (enemy heroes' passives
// and magics, equipment skills, soldier skill tiers) against the hand-written
// list of tests/fixtures/battledata/hero_effect_ids.txt: the files of the
// range are exactly the written families, each family has the census of its
// tables, every formula compiles and gives the values of its table, and the
// chains from every skill record resolve.
//
// Kept as the server's battle reads them: 532033 and 552033 are reached by
// nothing, every tier's x2031 trigger fires 542033.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/buff/buffmanager.hpp"
#include "app/models/skill/skilltemplates.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/host.hpp"
#include "core/table.hpp"
#include "tests/app/models/buff/chainwalk.hpp"
#include "tests/app/models/buff/effect_idlist.hpp"
#include "tests/support/trigger_records.hpp"

namespace buff {
namespace {

using testsupport::recordField;

// Both bounds are inclusive and hold effect ids. A skill id is ten times smaller, so the chain
// test multiplies it by 10 before comparing it with them.
constexpr double kFirst = 531010, kLast = 920043;

// Besides the messages, this makes the keys of Census::life, so the typed keys such as "10000"
// match only while whole numbers print without a fraction.
std::string num(double d) { return core::formatNumber(d); }

// What a family's tables give: kinds, owner masks, lives ("none" for no
// lifebase), stacking records, groups, and the files whose tmplid is another.
struct Census {
  // Keyed by the text kindName gives for a record's numeric type, so a change of those texts
  // breaks the typed censuses below.
  std::map<std::string, int> kinds;
  // A record whose params give no ownertype is counted under 0. No typed census has a key 0, so
  // such a record shows up as a difference.
  std::map<double, int> ownertype;
  std::map<std::string, int> life;
  std::set<double> stacking;
  // Group number to the ids in it. Records without a numeric group are left out, so a family
  // without groups has an empty map.
  std::map<double, std::set<double>> groups;
  // File id to the tmplid found inside it, only where the two differ. A file without a numeric
  // tmplid would appear here with -1.
  std::map<double, double> borrowedTmplid;
  // Memberwise equality lets one EXPECT_EQ compare the whole census; a new member is compared
  // automatically, and then needs filling in the test and printing below.
  bool operator==(const Census&) const = default;
};

// gtest finds this operator when a census comparison fails and prints both sides with it. Groups
// are printed as their sizes only, while equality compares the ids, so two censuses can print
// alike and still differ.
std::ostream& operator<<(std::ostream& o, const Census& c) {
  o << "kinds:";
  for (const auto& [k, n] : c.kinds) o << " " << k << "=" << n;
  o << "; ownertype:";
  for (const auto& [k, n] : c.ownertype) o << " " << num(k) << "=" << n;
  o << "; life:";
  for (const auto& [k, n] : c.life) o << " " << k << "=" << n;
  o << "; stack:";
  for (double id : c.stacking) o << " " << num(id);
  o << "; groups:";
  for (const auto& [g, ids] : c.groups) o << " " << num(g) << "=" << ids.size();
  o << "; tmplid:";
  for (const auto& [f, t] : c.borrowedTmplid) o << " " << num(f) << "->" << num(t);
  return o;
}

// Ids per tier of a family (X the tier digit) written once for all three.
// tierFirst holds each id of the first tier in xs; a tier's ids lie 10000
// apart (1000 for the soldier tiers 11 to 13).
std::set<double> tiers(std::initializer_list<double> tierFirst, std::initializer_list<int> xs = {3, 4, 5}) {
  std::set<double> out;
  // The size of the first tier digit picks the step: 531042 with {3, 4, 5} gives 531042, 541042
  // and 551042, while 911012 with {11, 12, 13} gives 911012, 912012 and 913012. The tier list must
  // not be empty, since its first element is read here.
  const double step = *xs.begin() >= 10 ? 1000 : 10000;
  // Offsets count from the first tier in xs, not from zero, which is why tierFirst must hold ids
  // of that same first tier. With {2, 3, 4, 5}, 627012 runs up to 657012.
  for (int x : xs)
    for (double id : tierFirst) out.insert(id + step * (x - *xs.begin()));
  return out;
}

// Keyed by the family names of the list file, so a rename there needs one here. Within a family
// the counts of kinds, of owner masks and of lives must each add up to its number of records: 129,
// 167, 72, 72 and 9, together the 449 the first test expects. A record added to a family therefore
// changes three of its maps and that total.
const std::map<std::string, Census> kCensus = {
    {"enemy-hero-passives",
     {{{"TRIGGER", 66},
       {"DMG_CORRECT", 27},
       {"SP_PARAMS", 18},
       {"MODIFY_ATTR", 6},
       {"STREAK", 3},
       {"CRITICAL", 3},
       {"PURSUIT", 3},
       {"REFUSE_ACTION", 3}},
      {{1, 24}, {3, 105}},
      {{"-1", 60}, {"none", 69}},
      tiers({531042, 532042, 533032, 534032}),
      {},
      {}}},
    {"enemy-hero-magics",
     {{{"MODIFY_ATTR", 19},
       {"TRIGGER", 52},
       {"DAZE", 3},
       {"CRITICAL", 7},
       {"DMG_CORRECT", 14},
       {"DISPEL", 3},
       {"MAGIC_DAMAGE", 42},
       {"MAGIC_HEAL", 10},
       {"DMG_REFLECTION", 3},
       {"CONFUSE", 3},
       {"SUMMON", 3},
       {"SP_PARAMS_REF", 4},
       {"PURSUIT", 4}},
      {{1, 46}, {3, 121}},
      {{"-1", 22}, {"10000", 7}, {"4000", 14}, {"6000", 9}, {"60000", 8}, {"none", 107}},
      [] {
        // Two calls are merged because the blocks start at different tiers: the first three ids
        // exist in tiers 2 to 5 and the last two only in tiers 3 to 5, which makes 12 + 6 = 18
        // stacking records.
        std::set<double> s = tiers({627012, 629012, 629015}, {2, 3, 4, 5});
        s.merge(tiers({632021, 633010}));
        return s;
      }(),
      {{101, {641030}},
       {205, {626021, 636021, 646021, 656021}},
       {206, {632011, 642011, 652011}},
       {208, {628021, 638021, 648021, 658021}},
       {209, {634013, 644013, 654013}}},
      {{626012, 625012}}}},
    {"equipment-skills",
     {{{"TRIGGER", 41}, {"MODIFY_ATTR", 7}, {"SP_PARAMS", 10}, {"STREAK", 2}, {"PURSUIT", 3}, {"DMG_CORRECT", 9}},
      {{3, 72}},
      {{"-1", 29}, {"1000", 2}, {"none", 41}},
      {900016, 901014, 902012, 902022, 902032, 902044, 902054, 902064, 903012, 903022,
       903032, 903042, 903052, 903074, 903084, 904012, 904022, 904032, 904042, 904052,
       905012, 905022, 905032, 905042, 906012, 906022, 906032, 906042, 906052},
      {},
      {{903064, 903042}}}},
    {"soldier-skill-tiers",
     {{{"TRIGGER", 39},
       {"DMG_CORRECT", 9},
       {"MODIFY_ATTR", 9},
       {"SP_PARAMS", 6},
       {"CRITICAL", 3},
       {"DMG_REFLECTION", 3},
       {"PURSUIT", 3}},
      {{1, 12}, {3, 60}},
      {{"-1", 27}, {"0", 3}, {"none", 42}},
      tiers({911012, 911022, 911032, 911052, 911094}, {11, 12, 13}),
      {},
      {}}},
    {"own-side-chains",
     {{{"TRIGGER", 4}, {"DMG_CORRECT", 4}, {"MODIFY_ATTR", 1}},
      {{3, 9}},
      {{"-1", 5}, {"none", 4}},
      {920012, 920022, 920032, 920042, 920043},
      {},
      {}}},
};

// Loads the id list and the config reader once for the whole suite; the tests share them and only
// read. Families marked as waiting have no files expected yet, so the tests leave them out and
// hold the exact totals back until complete() is true.
class HeroEffects : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    list_ = new IdList(readIdList(GAME_FIXTURES_DIR "/battledata/hero_effect_ids.txt"));
    reader_ = new app::FileReader(app::configFolderReader(GAME_SOURCE_DIR "/config"));
  }
  static void TearDownTestSuite() {
    delete reader_;
    delete list_;
  }
  // Goes through readBuffRecord, after which formula texts are callable. Tests that call or count
  // formulas must use this one and not raw().
  static core::Value record(double id) { return readBuffRecord(*reader_, RecordKind::Effect, id); }
  // Parses the file's text directly, without readBuffRecord, for tests that look only at plain
  // fields. A missing file is handed on as empty text instead of reading an empty optional, and
  // the callers check the result with isTable() where a gap matters.
  static core::Value raw(double id) { return app::Serialize::unserialize((*reader_)(effectFileName(id)).value_or("")); }
  static bool complete() {
    for (const Family& f : list_->families)
      if (f.waiting) return false;
    return true;
  }
  // Tests the family's whole range, both ends included, and not its listed ids, so it also answers
  // for an id that no list line names.
  static bool waiting(double id) {
    for (const Family& f : list_->families)
      if (f.waiting && id >= f.from && id <= f.to) return true;
    return false;
  }
  // Rebuilt from the list on each call, hence the local copy in the formula test, which asks for
  // it many times.
  static std::set<double> written() {
    std::set<double> out;
    for (const Family& f : list_->families) out.insert(f.ids.begin(), f.ids.end());
    return out;
  }

  // Owned by the fixture through raw pointers: set in SetUpTestSuite and deleted in
  // TearDownTestSuite, so they may be used only inside tests of this suite.
  static IdList* list_;
  static app::FileReader* reader_;
};
IdList* HeroEffects::list_ = nullptr;
app::FileReader* HeroEffects::reader_ = nullptr;

TEST_F(HeroEffects, TheListHoldsEachIdOnceAndTheFilesAreExactlyItsWrittenFamilies) {
  std::set<double> once;
  // Fills once with the listed ids as well as returning their number; the two loops below depend
  // on it, the first looking for ids without a file, the second for files without an id.
  EXPECT_EQ(checkListedOnce(*list_, kFirst, kLast, once), 449);
  for (double id : once) EXPECT_TRUE(raw(id).isTable()) << "gap: " << num(id);
  for (double id : numberedFiles("effects")) {
    if (id < kFirst || id > kLast || once.contains(id)) continue;
    // A file that arrives for a waiting family fails too, so new data cannot land without the list
    // being brought up to date.
    ADD_FAILURE() << (waiting(id) ? "a file of a waiting family: " : "surplus: ") << num(id);
  }
  // Waiting families are printed and do not fail the test, which keeps the remaining work visible
  // in the log.
  for (const Family& f : list_->families)
    if (f.waiting) std::cout << "waiting: " << f.name << " (" << f.count << " records)\n";
}

TEST_F(HeroEffects, EachWrittenFamilyHasTheCensusOfItsTables) {
  for (const Family& f : list_->families) {
    if (f.waiting) continue;
    Census seen;
    for (double id : f.ids) {
      const core::Value r = raw(id);
      const core::Value params = recordField(r, "params");
      // A record without a numeric type is counted under the name of kind -1, so it disturbs the
      // comparison and is not dropped.
      ++seen.kinds[kindName(recordField(r, "type").numberOr(-1))];
      ++seen.ownertype[recordField(params, "ownertype").numberOr(0)];
      const core::Value life = recordField(params, "lifebase");
      // Any lifebase that is not a number is counted as "none", whether it is absent or of another
      // type.
      ++seen.life[life.isNumber() ? num(life.asNumber()) : "none"];
      if (recordField(params, "stack").numberOr(0) == 1) seen.stacking.insert(id);
      if (recordField(r, "group").isNumber()) seen.groups[recordField(r, "group").asNumber()].insert(id);
      const double tmplid = recordField(r, "tmplid").numberOr(-1);
      if (tmplid != id) seen.borrowedTmplid[id] = tmplid;
    }
    const auto expected = kCensus.find(f.name);
    // An assert and not an expect, because the next line dereferences the iterator. It ends the
    // test, so the families after an untyped one are not compared in that run.
    ASSERT_NE(expected, kCensus.end()) << "no census typed for " << f.name;
    EXPECT_EQ(seen, expected->second) << f.name;
    std::cout << f.name << ": " << seen << "\n";
  }
}

// Keys the data write with no value read as absent.
TEST_F(HeroEffects, KeysWrittenWithoutValueReadAsAbsent) {
  struct Case {
    double id;
    const char* key;
  };
  const std::vector<Case> cases = {{533044, "lifebase"},   {531010, "subtype"},    {531010, "race"},
                                   {531012, "triganima"},  {551042, "loopanima"},  {902012, "triganima"},
                                   {904012, "loopanchor"}, {911072, "lifegrowth"}, {912072, "triganchor"},
                                   {913062, "triganchor"}, {920043, "triganima"}};
  for (const Case& c : cases) {
    if (!written().contains(c.id)) continue;
    const core::Value params = recordField(record(c.id), "params");
    ASSERT_TRUE(params.isTable()) << num(c.id);
    EXPECT_TRUE(recordField(params, c.key).isNil()) << num(c.id) << " " << c.key;
    // A nil lookup alone would not show whether the key is still stored in the table, so the table
    // is walked as well. Code that loops over params must not meet the key either.
    bool seen = false;
    params.asTable().forEach(
        [&](const core::Value& k, const core::Value&) { seen = seen || (k.isText() && k.asText() == c.key); });
    EXPECT_FALSE(seen) << num(c.id) << " " << c.key << " is walked over";
  }
}

// The animations a record plays, as "trig A/anchor loop B/anchor" (absent
// parts left out).
std::string animations(const core::Value& params) {
  std::string out;
  // Adds one part, with a space before it unless it is the first. An anchor counts only together
  // with its animation id: without the id the part is left out whole. For 633010 the result is
  // "trig 643010 loop 314/3", the first part having no anchor.
  auto part = [&](const char* name, const char* id, const char* anchor) {
    const core::Value a = recordField(params, id);
    if (!a.isNumber()) return;
    out += std::string(out.empty() ? "" : " ") + name + " " + num(a.asNumber());
    if (recordField(params, anchor).isNumber()) out += "/" + num(recordField(params, anchor).asNumber());
  };
  // The order of these three calls fixes the order in the text, which the expected rows rely on.
  part("trig", "triganima", "triganchor");
  part("loop", "loopanima", "loopanchor");
  part("hit", "animaid", "animaanchor");
  return out;
}

TEST_F(HeroEffects, MagicRecordsPlayTheAnimationsOfTheirTables) {
  const std::vector<std::pair<double, std::string>> rows = {
      {625012, ""},
      {635012, "loop 313/1"},
      {625020, "trig 107"},
      {626020, "trig 646020"},
      {656021, "trig 207/2"},
      {637020, "trig 646020"},
      {647020, "trig 647020"},
      {638020, ""},
      {628020, "trig 646020"},
      {628021, "loop 204/2"},
      {658021, "loop 322/1"},
      {629024, "loop 214"},
      {649024, ""},
      {659032, "trig 109/3"},
      {627012, ""},
      {641010, "trig 641010"},
      {651020, "trig 641020"},
      {631030, "trig 641030"},
      {641032, "trig 641032"},
      {632010, "trig 642010"},
      {642011, "loop 309/1"},
      {652020, "trig 642020"},
      {632021, "loop 303/1"},
      {642030, "trig 642030"},
      {652032, "trig 301/3"},
      {633010, "trig 643010 loop 314/3"},
      {643013, "hit 102/1"},
      {653020, "trig 643020"},
      {633030, "trig 643030"},
      {644010, "trig 644010"},
      {654013, "loop 308/2"},
      {634020, "trig 644020"},
      {644021, "trig 304"},
      {654024, "trig 107"},
      {634030, "trig 646020"},
      {634031, ""},
      {644011, ""},
  };
  // One id stands for the whole magic family here: as long as the list does not hold it, the table
  // and the dispel checks are skipped.
  if (!written().contains(625012)) return;
  for (const auto& [id, expected] : rows) EXPECT_EQ(animations(recordField(raw(id), "params")), expected) << num(id);
  // The dispels: every control group, but tier 4 only the spreading heal's.
  EXPECT_EQ(idList(recordField(recordField(raw(644031), "params"), "grouplist")), std::vector<double>{101});
  // The lists are compared as vectors, so the order of the groups in the record counts too.
  for (double id : {634031, 654031})
    EXPECT_EQ(idList(recordField(recordField(raw(id), "params"), "grouplist")),
              (std::vector<double>{201, 202, 203, 204, 205, 206, 207, 208, 209}));
}

// Every formula text compiles when the record is read: no text beginning
// with "function" is left.
void countFormulas(double id, const core::Value& t, int& formulas) {
  // Ends the recursion, and lets a record without a params table pass without adding to the count.
  if (!t.isTable()) return;
  t.asTable().forEach([&](const core::Value& k, const core::Value& v) {
    // Formulas can sit in tables nested inside params, so each inner table is walked with the same
    // counter and the same id for messages.
    if (v.isTable()) return countFormulas(id, v, formulas);
    if (v.isText() && std::string(v.asText()).starts_with("function"))
      ADD_FAILURE() << num(id) << ": " << (k.isText() ? std::string(k.asText()) : "?") << " left as text";
    if (v.isCallable()) ++formulas;
  });
}

TEST_F(HeroEffects, EveryFormulaCompiles) {
  int formulas = 0;
  for (double id : written()) countFormulas(id, recordField(record(id), "params"), formulas);
  std::cout << formulas << " formulas compiled\n";
  // Guards against an empty pass: with no ids or no callable values the loop above would report no
  // failure at all.
  EXPECT_GT(formulas, 0);
}

// A stand-in unit as formulas read it.
core::Value unit(std::map<std::string, double> attributes, double initCount = 100) {
  // Builds the nested shape the formulas index: attribute values under "attributes", and initCount
  // beside them. An attribute not given stays absent, so each row below names the ones its formula
  // is meant to read.
  core::Ref<core::Table> a = core::Table::map({});
  for (const auto& [k, v] : attributes) a->set(k, v);
  return core::Value(core::Table::map({{"attributes", core::Value(a)}, {"initCount", initCount}}));
}

// A soldier whose surround count names its arguments: team bits x 10 + range.
class SurroundCounter final : public core::HostObject {
 public:
  std::string_view typeName() const override { return "SurroundCounter"; }
  core::Value call(std::string_view method, core::Args args) override {
    if (method != "GetSurroundSoldierAmount") return core::HostObject::call(method, args);
    // Packing both arguments into one number lets the result prove them: bits 2 and range 1 give 2
    // x 10 + 1 = 21, the factor expected for 639024.
    return core::Value(core::arg(args, 0).numberOr(0) * 10 + core::arg(args, 1).numberOr(0));
  }
};

// A value that is not callable gives nil instead of failing here; callers turn that into -1e9 with
// numberOr, which matches no expected value, so a missing formula shows as a failed row. The
// arguments are passed as a view of the vector, which lives until the call returns.
core::Value call(const core::Value& f, const std::vector<core::Value>& a) {
  return f.isCallable() ? f.asCallable().call(core::Args(a.data(), a.size())) : core::Value();
}

TEST_F(HeroEffects, FormulasGiveTheValuesOfTheirTables) {
  const core::Value attacker = unit({{"attack", 100}});
  const core::Value none;
  const core::Value caster = unit({{"magic", 50}});
  // Handed to 639024 in the place where the other rows pass a unit table, because that formula
  // calls a method on its argument.
  const core::Value counter(core::make<SurroundCounter>());
  struct Row {
    double id;
    const char* key;
    std::vector<core::Value> args;
    double expected;
  };
  // Arguments are positional and start with the level, so their order must follow the formula's
  // own parameters. Several rows sit on both sides of an edge: for 532042 with attack 100, defence
  // 95 gives 5, but 93 is too far away and 100 already equal, and both give 0. For 641020 a
  // defmagic of 0 or below gives 0, and level 3 gives 1.2 times level 1 (716.8 to 860.16). For
  // 626020 magic 10 gives 0, 11 gives 5.1 and 60 gives 10.
  const std::vector<Row> rows = {
      {533012, "prob", {2}, 440},
      {543012, "prob", {2}, 1400},
      {553012, "prob", {2}, 1100},
      {531012, "value", {1}, 600},
      {551012, "value", {3}, 1440},
      {532012, "value", {2}, -550},
      {533032, "value", {2}, -1100},
      {554044, "value", {7}, -5000},
      {544032, "times", {2}, 2200},
      // Defence raised to the attack while it stays within the window.
      {532042, "value", {1, attacker, unit({{"defence", 95}})}, 5},
      {532042, "value", {1, attacker, unit({{"defence", 93}})}, 0},
      {532042, "value", {1, attacker, unit({{"defence", 100}})}, 0},
      {552042, "value", {2, attacker, unit({{"defence", 88}})}, 12},
      {552042, "value", {2, attacker, unit({{"defence", 86}})}, 0},
      {552042, "value", {3, attacker, unit({{"defence", 86}})}, 14},
      // Attack raised to the defence.
      {541042, "value", {1, unit({{"attack", 92}}), unit({{"defence", 100}})}, 8},
      {541042, "value", {1, unit({{"attack", 90}}), unit({{"defence", 100}})}, 0},
      {541042, "value", {1, unit({{"attack", 101}}), unit({{"defence", 100}})}, 0},
      // Magic damage (level, magic, magicnum, owner, defmagic, herolevel, magicgrow).
      {641020, "value", {1, 50, 100, none, 25, 10, 1.2}, 716.8},
      {641020, "value", {3, 50, 100, none, 25, 10, 1.2}, 860.16},
      {641020, "value", {1, 50, 100, none, 0, 10, 1.2}, 0},
      {641020, "value", {1, 50, 100, none, -5, 10, 1.2}, 0},
      {626020, "value", {1, 10, 100, none, 60, 10, 1.2}, 0},
      {626020, "value", {1, 11, 100, none, 60, 10, 1.2}, 0.051 * 100},
      {626020, "value", {1, 60, 100, none, 60, 10, 1.2}, 10},
      {634021, "value", {1, 50, 100, unit({{"hp", 50}}, 200), 25, 10, 1.2}, 1000},
      // Heals (level, magic, magicnum, owner, herolevel, magicgrow).
      {625020, "value", {1, 50, 100, none, 10, 1.2}, 30},
      {635020, "value", {2, 50, 100, none, 10, 1.2}, 0.6 * 1120 * 1.1},
      {634024, "value", {1, 50, 100, unit({{"hp", 50}}, 200), 10, 1.2}, 1000},
      // Summons (level, owner, magicnum, source, souceMagicNum, herolevel, magicgrow).
      {631010, "countFunc", {1, unit({{"hp", 100}}), 100, caster, 0, 10, 1.2}, 20},
      {631010, "countFunc", {1, unit({{"hp", 0}}), 100, caster, 0, 10, 1.2}, 0},
      {631010, "countFunc", {1, unit({{"hp", -3}}), 100, caster, 0, 10, 1.2}, 0},
      // Level scale Lf and the owner's own defence.
      {636012, "value", {3}, 1200},
      {643010, "value", {1, none, unit({{"defence", 200}})}, 16},
      {659012, "value", {11}, 8},
      {649042, "value", {2}, -770},
      // The surround count asked for the other side's bit alone, range 1.
      {639024, "value", {1, counter}, 21 * 1500},
      // Equipment skills: 100 x level, 1000 x level for 90304 and 90309.
      {902044, "value", {3}, -300},
      {903042, "value", {2}, 2000},
      {903064, "value", {2}, -200},
      {903094, "value", {3}, 3000},
      {903052, "probFunc", {7}, 10000},
      {903074, "probFunc", {2}, -200},
      {920042, "value", {1}, -100},
  };
  const std::set<double> done = written();
  for (const Row& r : rows) {
    if (!done.contains(r.id)) continue;
    const core::Value f = recordField(recordField(record(r.id), "params"), r.key);
    // The small tolerance absorbs rounding in products such as 0.6 * 1120 * 1.1; the tier rows
    // further down are whole numbers and are compared exactly.
    EXPECT_NEAR(call(f, r.args).numberOr(-1e9), r.expected, 1e-9) << num(r.id) << " " << r.key;
  }
  // The soldier tiers at level 1, places 01 to 11.
  const std::map<int, std::vector<double>> tierRows = {{11, {400, -240, 400, 160, 400, 240, 160, 240, 160, 240, 240}},
                                                       {12, {500, -300, 500, 200, 500, 300, 200, 300, 200, 300, 300}},
                                                       {13, {750, -450, 750, 300, 750, 450, 300, 450, 300, 450, 450}}};
  for (const auto& [t, values] : tierRows)
    for (int place = 1; place <= 11; ++place) {
      // Builds the effect id from tier and place: tier 11, place 1 gives (90000 + 1100 + 1) * 10 +
      // 2 = 911012. Places 9 and 10 keep their formula in the record ending in 4, so place 9 of
      // tier 11 is 911094.
      const double id = (90000 + 100 * t + place) * 10 + (place == 9 || place == 10 ? 4 : 2);
      if (!done.contains(id)) continue;
      // The formula's key depends on the place as well: 5, 7 and 11 have their own, the others use
      // "value".
      const char* key = place == 5 ? "times" : place == 7 ? "percent" : place == 11 ? "probFunc" : "value";
      const core::Value f = recordField(recordField(record(id), "params"), key);
      EXPECT_EQ(call(f, {1, none, none}).numberOr(-1e9), values[place - 1]) << num(id) << " " << key;
      // These formulas are linear in the level, so one typed number covers both calls: 911012
      // gives 400 at level 1 and 1200 at level 3.
      EXPECT_EQ(call(f, {3, none, none}).numberOr(-1e9), 3 * values[place - 1]) << num(id) << " at level 3";
    }
  // Plain numbers where the tables give one value for every level; the
  // tier-4 critical loss adds no times, as the server has it.
  struct Plain {
    double id;
    const char* key;
    double value;
  };
  const std::vector<Plain> plain = {{535012, "value", 100}, {545012, "value", 300},  {555035, "value", -500},
                                    {642021, "times", 0},   {632021, "times", 5000}, {632021, "prob", -2000},
                                    {903052, "prob", 100},  {911112, "prob", 500}};
  for (const Plain& p : plain) {
    if (done.contains(p.id)) {
      const core::Value v = recordField(recordField(record(p.id), "params"), p.key);
      // Checks that the field is a number and not a formula that would happen to give it. A record
      // may hold both sorts: 903052 has the number 100 as prob and a formula as probFunc.
      EXPECT_TRUE(v.isNumber()) << num(p.id) << " " << p.key;
      EXPECT_EQ(v.numberOr(-1e9), p.value) << num(p.id) << " " << p.key;
    }
  }
}

std::vector<double> skillIds() {
  std::vector<double> out;
  for (const auto& e : std::filesystem::directory_iterator(std::string(GAME_SOURCE_DIR) + "/config/skills")) {
    const std::string name = e.path().filename().string();
    // Only names made wholly of digits are skill records; anything else in the folder is passed
    // over, which also keeps stod from throwing on it.
    if (name.find_first_not_of("0123456789") == std::string::npos) out.push_back(std::stod(name));
  }
  // Directory iteration has no fixed order, so sorting keeps the walk and its messages the same
  // from one machine to the next.
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(HeroEffects, EveryChainFromASkillRecordResolves) {
  ChainWalker walker(*reader_);
  ChainWalk w;
  // One ChainWalk gathers the results of every skill, because an effect counts as reached when any
  // skill leads to it, not only one of this range.
  for (double sid : skillIds()) walker.skill(sid, w);
  for (const std::string& m : w.missing) ADD_FAILURE() << "names no file: " << m;
  for (const std::string& c : w.cycles) ADD_FAILURE() << "cycle: " << c;
  // A skill's first entry effect is usually its id times 10 (53101 leads to 531010), so this
  // prints only the chains whose effects belong here.
  for (const auto& [sid, line] : w.lines)
    if (sid * 10 >= kFirst && sid * 10 <= kLast) std::cout << line << "\n";
  std::set<double> unreached;
  for (double id : written())
    if (!w.effects.contains(id)) unreached.insert(id);
  // Compared as an exact set: a newly orphaned effect fails the test, and so does one of these two
  // becoming reachable.
  EXPECT_EQ(unreached, (std::set<double>{532033, 552033}));
}

// Every trigger's list names files; the TRIGGER effects in lists attach the
// second-stage triggers.
TEST_F(HeroEffects, TriggerListsNameFilesAndReachTheSecondStage) {
  int entries = 0;
  std::set<double> second;
  std::map<double, int> timings;
  const std::vector<double> triggerIds = testsupport::shippedTriggerIds();
  for (double t : triggerIds) {
    const core::Value r = readBuffRecord(*reader_, RecordKind::Trigger, t);
    ASSERT_TRUE(r.isTable()) << num(t);
    for (double e : idList(recordField(r, "effectlist"))) {
      if (waiting(e)) continue;
      const core::Value effect = raw(e);
      EXPECT_TRUE(effect.isTable()) << "trigger " << num(t) << " lists " << num(e);
      // Other kinds of effect end here; only a TRIGGER effect names a further trigger to look up.
      if (recordField(effect, "type").numberOr(-1) != kTriggerKind) continue;
      ++entries;
      // Without a numeric triggerid the lookup uses 0, and the check on the stage below reports
      // the effect with that number.
      const double named = recordField(recordField(effect, "params"), "triggerid").numberOr(0);
      const core::Value stage = readBuffRecord(*reader_, RecordKind::Trigger, named);
      EXPECT_TRUE(stage.isTable()) << num(e) << " names trigger " << num(named);
      // Timings are counted once for each distinct trigger, though several entries may name the
      // same one: 64 entries reach 62 triggers, and the timing counts 54 + 3 + 4 + 1 add up to 62,
      // not 64.
      if (second.insert(named).second) ++timings[recordField(stage, "timing").numberOr(-1)];
    }
  }
  std::cout << triggerIds.size() << " triggers; " << entries << " list entries reach " << second.size()
            << " second-stage triggers;";
  for (const auto& [timing, n] : timings) std::cout << " timing " << num(timing) << ": " << n;
  std::cout << "\n";
  // The totals hold only for the full data, so they are checked once no family is waiting.
  if (complete()) {
    EXPECT_EQ(triggerIds.size(), 412u);
    EXPECT_EQ(entries, 64);
    EXPECT_EQ(second.size(), 62u);
    // IMMEDIATE 2, BEFORE_HIT 5, AFTER_ACCURACY 7, DEAD 15.
    EXPECT_EQ(timings, (std::map<double, int>{{2, 54}, {5, 3}, {7, 4}, {15, 1}}));
  }
}

// Our skill records of these effects: kind, usage and the entry effects
// each buff list names.
struct SkillRule {
  int type, usage;
  // Compared in order with the record's own list, so entries must be typed in the order the record
  // has them.
  std::vector<int> bufflist;
};

// Skill id -> what its record holds, typed from the effect tables.
std::map<int, SkillRule> ourSkills() {
  std::map<int, SkillRule> out;
  constexpr int kPassive = 1, kNormal = 1, kWeapon = 6;
  // Three tiers of five blocks with four skills each, the fifth block with three, give 3 x 19 = 57
  // skills. Tier 3, block 1, place 1 is skill 53101 with entry effect 531010.
  for (int x = 3; x <= 5; ++x)
    for (int y = 1; y <= 5; ++y)
      for (int z = 1; z <= (y == 5 ? 3 : 4); ++z) {
        const int s = 50000 + 1000 * x + 100 * y + z;
        out[s] = {kPassive, kNormal, {s * 10}};
      }
  // The third skill of block 5 has two entry effects, here 535030 and 535033. The additions must
  // follow the loop, which assigns the whole rule and would overwrite them.
  out[53503].bufflist.push_back(535033);
  out[54503].bufflist.push_back(545033);
  out[55503].bufflist.push_back(555033);
  // Magics and battle-start passives, the first tier of each with its list
  // (the block's effects that no trigger fires), up to tier 5.
  constexpr int kMagic = 4;
  struct Tiered {
    int first;
    // Effect ids of the first tier; each further tier adds 10000 to them, while the skill id grows
    // by 1000.
    std::vector<int> entries;
    bool magic;
  };
  const std::vector<Tiered> tiered = {
      {62501, {625010}, false},         {62502, {625020}, true},
      {62601, {626010}, false},         {62602, {626020, 626021}, true},
      {62701, {627010}, false},         {62702, {627020}, true},
      {62801, {628010}, false},         {62802, {628020, 628021}, true},
      {62901, {629010, 629013}, false}, {62902, {629020}, false},
      {62903, {629030}, false},         {63101, {631010}, true},
      {63102, {631020}, true},          {63103, {631030}, true},
      {63201, {632010, 632011}, true},  {63202, {632020, 632021}, true},
      {63203, {632030}, true},          {63301, {633010, 633011}, true},
      {63302, {633020}, true},          {63303, {633030}, true},
      {63401, {634010, 634011}, true},  {63402, {634020, 634021, 634022}, true},
      {63403, {634030, 634031}, true},
  };
  // The thousands digit of the first id is its tier, and the steps run from there to tier 5: 62501
  // gives 62501, 63501, 64501 and 65501, while 63101 stops after three. Eleven rows of four tiers
  // and twelve of three make 80 skills.
  for (const Tiered& t : tiered)
    for (int step = 0; t.first / 1000 % 10 + step <= 5; ++step) {
      std::vector<int> list;
      for (int e : t.entries) list.push_back(e + 10000 * step);
      out[t.first + 1000 * step] = {t.magic ? 0 : kPassive, t.magic ? kMagic : kNormal, list};
    }
  // Typed alone because this passive has no counterpart in the other tiers, so the table above
  // would add a skill too many.
  out[64904] = {kPassive, kNormal, {649040}};
  // Equipment skills, soldier tiers and own-side skills: first and last of each run.
  const std::vector<std::pair<int, int>> runs = {{90001, 90001}, {90101, 90101}, {90201, 90206}, {90301, 90309},
                                                 {90401, 90405}, {90501, 90504}, {90601, 90605}, {91101, 91111},
                                                 {91201, 91211}, {91301, 91311}, {92001, 92004}};
  // Both ends of a run belong to it, and each skill names the single effect of ten times its id:
  // 90206 names 902060. The runs add 68 skills.
  for (const auto& [first, last] : runs)
    for (int s = first; s <= last; ++s) out[s] = {kPassive, kNormal, {s * 10}};
  out[1] = {0, kWeapon, {10}};
  for (int s : {32201, 32301, 35601, 35602, 35603, 35611, 35612, 35623, 35624}) out[s] = {kPassive, kNormal, {s * 10}};
  return out;
}

TEST_F(HeroEffects, OurSkillRecordsNameTheirEntryEffects) {
  skill::SkillTemplates templates({*reader_, false});
  int read = 0;
  for (const auto& [sid, rule] : ourSkills()) {
    const skill::SkillRead r = templates.read(sid);
    // A missing skill record is excused only while the effect of ten times its id belongs to a
    // waiting family. A record that is present is checked even then.
    if (!r.tmpl && waiting(sid * 10.0)) continue;
    // Asserts here and on usage below, since both are dereferenced right after; the first missing
    // one ends the test.
    ASSERT_TRUE(r.tmpl) << "no skill record " << sid;
    ++read;
    EXPECT_EQ(r.tmpl->type, rule.type) << sid;
    ASSERT_TRUE(r.tmpl->usage) << sid;
    EXPECT_EQ(r.tmpl->usage->type, rule.usage) << sid;
    EXPECT_EQ(r.tmpl->bufflist, rule.bufflist) << sid;
  }
  std::cout << read << " skill records of ours read\n";
  if (complete()) {
    // The sum of what ourSkills() types: 57 + 80 + 1 + 68 + 1 + 9 = 216. Adding a skill there
    // changes this number.
    EXPECT_EQ(read, 216);
  }
}

// A pair of records naming each other ends the walk, reported once.
TEST(ChainWalk, APairNamingEachOtherEndsTheWalk) {
  // The smallest looping data: skill 7 names effect 70, which names trigger 71, whose list holds
  // 70 again and then 72. The keys are the names the walker asks its reader for, so they must
  // match its paths exactly.
  const std::map<std::string, std::string> files = {
      {"config/skills/7", "{id = 7, bufflist = {70}}"},
      {"config/buff/effects/70", "{type = 2, tmplid = 70, params = {triggerid = 71}}"},
      {"config/buff/triggers/71", "{tmplid = 71, effectlist = {70, 72}}"},
      {"config/buff/effects/72", "{type = 8, tmplid = 72, params = {}}"},
  };
  // Stands in for the file reader, with nullopt for an unknown name. It holds files by reference,
  // so the map must outlive the walker.
  ChainWalker walker([&](std::string_view name) -> std::optional<std::string> {
    const auto it = files.find(std::string(name));
    if (it == files.end()) return std::nullopt;
    return it->second;
  });
  ChainWalk w;
  walker.skill(7, w);
  // The link that closes the circle is reported, once, and not followed again. The walk then goes
  // on with the rest of the list, which is why 72 is still among the effects.
  EXPECT_EQ(w.cycles, (std::vector<std::string>{"trigger 71 -> effect 70"}));
  EXPECT_EQ(w.effects, (std::set<double>{70, 72}));
  EXPECT_TRUE(w.missing.empty());
  // The line shows the trigger's list as written, with the repeated 70 in it, while the set of
  // effects holds 70 once.
  EXPECT_EQ(w.lines.at(7), "7 -> 70 -> [71 70 72]");
}

}  // namespace
}  // namespace buff
