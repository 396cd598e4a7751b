// The buff effect records of ids 10 to 356342 against the hand-written id
// list of tests/fixtures/battledata: every listed id has its record and no
// other file appears, the kinds of each written family are those of its
// table, the trigger each installer names and the hit animations follow
// the id scheme, every record loads through the buff manager and every
// formula gives a number at levels 1 to 5 with stand-in units.
//
// Kept as the server's battle reads them (so both give the same logs):
// 1407 names trigger 1308, 356020 names 356011, 200220 has no optype, and
// the hero-magic records 356032 and 3563R2 admit soldier stacks only.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/buff/buffmanager.hpp"
#include "app/models/buff/effectkindnames.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/models/buff/chainwalk.hpp"
#include "tests/app/models/buff/effect_idlist.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/trigger_records.hpp"

namespace buff {
namespace {

using testsupport::readWholeFile;
using testsupport::recordField;

std::string num(double d) { return core::formatNumber(d); }

// Kinds of each family's table, counted from the table (not the files).
const std::map<std::string, std::map<std::string, int>> kFamilyKinds = {
    {"short-ids",
     {{"SOLDIERCOUNT", 1},
      {"STREAK", 1},
      {"MODIFY_ATTR", 18},
      {"NORMAL_DAMAGE", 2},
      {"TRIGGER", 20},
      {"DMG_CORRECT", 16}}},
    {"team-penalties", {{"MODIFY_ATTR", 1}, {"TRIGGER", 13}, {"DMG_CORRECT", 15}}},
    {"early-soldier-skills", {{"NORMAL_DAMAGE", 4}, {"TRIGGER", 3}, {"DAZE", 1}, {"STREAK", 2}, {"DMG_CORRECT", 2}}},
    {"hero-command", {{"TRIGGER", 17}, {"MODIFY_ATTR", 19}}},
    {"human-template-and-passives",
     {{"NORMAL_DAMAGE", 7}, {"TRIGGER", 14}, {"DMG_BY_TARGET_TEMPLATE", 14}, {"MODIFY_ATTR", 23}}},
    {"human-active-and-specials",
     {{"NORMAL_DAMAGE", 12},
      {"MODIFY_ATTR", 5},
      {"MARK", 2},
      {"TRIGGER", 13},
      {"HOT", 2},
      {"CRITICAL", 2},
      {"DMG_CORRECT", 6},
      {"DMG_REFLECTION", 2},
      {"DEFENCESHIELD", 1},
      {"CHANGECOLD", 2},
      {"PURSUIT", 2},
      {"DMG_BY_RANGE", 3},
      {"SP_PARAMS_REF", 1},
      {"DISPEL", 1},
      {"REVIVE", 1}}},
    {"rare-soldiers",
     {{"NORMAL_DAMAGE", 11},
      {"TRIGGER", 17},
      {"PURSUIT", 2},
      {"DMG_BY_TARGET_TEMPLATE", 15},
      {"MODIFY_ATTR", 12},
      {"HOT", 3},
      {"CRITICAL", 2},
      {"STOP", 2},
      {"DMG_CORRECT", 1},
      {"DISABLE", 1},
      {"SP_PARAMS_REF", 2},
      {"BUFF_IMMUNE", 1},
      {"TRANS", 2}}},
    {"undead-template-and-passives",
     {{"NORMAL_DAMAGE", 7}, {"TRIGGER", 14}, {"DMG_BY_TARGET_TEMPLATE", 14}, {"MODIFY_ATTR", 16}}},
    {"undead-active-and-specials",
     {{"NORMAL_DAMAGE", 16},
      {"TRIGGER", 13},
      {"DOT", 5},
      {"DMG_CORRECT", 6},
      {"CRITICAL", 4},
      {"MODIFY_ATTR", 5},
      {"DMG_BY_RANGE", 1},
      {"PLAGUE_DIFFUSE", 1},
      {"DECAY", 1},
      {"SUMMON", 1},
      {"BUFF_GROUP_TIME", 1}}},
    {"hero-talents-and-race-counts", {{"TRIGGER", 16}, {"DMG_CORRECT", 2}, {"MODIFY_ATTR", 11}, {"SP_PARAMS", 5}}},
    {"hero-talents-per-stack", {{"TRIGGER", 11}, {"MODIFY_ATTR", 15}}},
    {"hero-race-counts", {{"TRIGGER", 8}, {"MODIFY_ATTR", 10}}},
    {"elf-template-and-shared",
     {{"NORMAL_DAMAGE", 7}, {"TRIGGER", 7}, {"DMG_BY_TARGET_TEMPLATE", 14}, {"MODIFY_ATTR", 16}}},
    {"elf-active-and-specials",
     {{"NORMAL_DAMAGE", 6},
      {"HOT", 2},
      {"TRIGGER", 17},
      {"CHANGECOLD", 2},
      {"SP_PARAMS", 1},
      {"STOP", 2},
      {"DMG_CORRECT", 5},
      {"DMG_REFLECTION", 1},
      {"CRITICAL", 7},
      {"COLLIDE", 2},
      {"MODIFY_ATTR", 3},
      {"SUMMON", 2},
      {"DAZE", 2},
      {"STREAK", 2},
      {"PURSUIT", 2}}},
    {"orc-attacks-and-actives",
     {{"NORMAL_DAMAGE", 21},
      {"MODIFY_ATTR", 6},
      {"TRIGGER", 4},
      {"DOT", 2},
      {"SP_PARAMS", 1},
      {"DMG_CORRECT", 4},
      {"COLLIDE", 2}}},
    {"orc-passives-and-pursuit",
     {{"TRIGGER", 23},
      {"DMG_BY_TARGET_TEMPLATE", 14},
      {"MODIFY_ATTR", 27},
      {"DMG_CORRECT", 2},
      {"DAZE", 1},
      {"STREAK", 1},
      {"PURSUIT", 14}}},
};

// The whole range once every family is written.
const std::map<std::string, int> kAllKinds = {
    {"NORMAL_DAMAGE", 93},
    {"MODIFY_ATTR", 187},
    {"TRIGGER", 210},
    {"DMG_BY_TARGET_TEMPLATE", 71},
    {"DMG_CORRECT", 59},
    {"PURSUIT", 20},
    {"CRITICAL", 15},
    {"DAZE", 4},
    {"STREAK", 6},
    {"DMG_BY_RANGE", 4},
    {"DISPEL", 1},
    {"DOT", 7},
    {"HOT", 7},
    {"BUFF_IMMUNE", 1},
    {"STOP", 4},
    {"DISABLE", 1},
    {"SP_PARAMS", 7},
    {"MARK", 2},
    {"DMG_REFLECTION", 3},
    {"SUMMON", 3},
    {"SP_PARAMS_REF", 3},
    {"COLLIDE", 4},
    {"BUFF_GROUP_TIME", 1},
    {"TRANS", 2},
    {"REVIVE", 1},
    {"CHANGECOLD", 4},
    {"DECAY", 1},
    {"PLAGUE_DIFFUSE", 1},
    {"DEFENCESHIELD", 1},
    {"SOLDIERCOUNT", 1},
};

// Installers that name another trigger than their own id + 1.
const std::map<double, double> kBorrowedTriggers = {{1407, 1308}, {356020, 356011}, {250563, 250567}};

// The id list, the app and the manager are made once and shared by all tests of the suite. The
// manager runs with the editor flag off, so each record is parsed once and later tests get the
// same table; a test must therefore not change a record it receives.
class EffectRecords : public ::testing::Test {
 protected:
  // A list file that cannot be read gives an empty list rather than an error here. Loops over its
  // families would then pass without checking anything; the sum of 724 and the check that old
  // records exist are what catch it. The singletons are reset before the app is created.
  static void SetUpTestSuite() {
    list_ = new IdList(readIdList(GAME_FIXTURES_DIR "/battledata/effect_ids.txt"));
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    app_ = new core::Ref<app::MyApp>(app::MyApp::create());
    mgr_ = new core::Ref<BuffManager>(
        new BuffManager(**app_, BuffManager::kKey, {app::configFolderReader(GAME_SOURCE_DIR "/config"), false}));
    (*mgr_)->init();
  }
  // The manager was built on a reference to the app, so the suite lets go of it before the app is
  // dropped. The heap-held Refs end here and not during the destruction of static objects.
  static void TearDownTestSuite() {
    delete mgr_;
    testsupport::dropApp(*app_);
    delete app_;
    delete list_;
  }
  // Joins the ids in the order of the list and keeps duplicates; that no id stands twice is
  // checked separately by the first test.
  static std::vector<double> written() {
    std::vector<double> out;
    for (const Family& f : list_->families) out.insert(out.end(), f.ids.begin(), f.ids.end());
    return out;
  }
  static core::Value record(double id) { return (*mgr_)->GetBuffEffectTmpl(id); }
  // A record without a numeric type goes through -1 and comes out as "unknown", which then shows
  // up in the tallies instead of being skipped.
  static std::string kind(const core::Value& r) { return kindName(recordField(r, "type").numberOr(-1)); }

  static IdList* list_;
  static core::Ref<app::MyApp>* app_;
  static core::Ref<BuffManager>* mgr_;
};
IdList* EffectRecords::list_ = nullptr;
core::Ref<app::MyApp>* EffectRecords::app_ = nullptr;
core::Ref<BuffManager>* EffectRecords::mgr_ = nullptr;

TEST_F(EffectRecords, TheListsAddUpAndHoldEachIdOnce) {
  std::set<double> once;
  // The sum includes the counts of waiting families, so it is 724 even before their ids are
  // written. The counts in kAllKinds add up to the same 724, and a change of one needs the other.
  EXPECT_EQ(checkListedOnce(*list_, 10, 356342, once), 724);
  const std::vector<double> triggers = testsupport::shippedTriggerIds();
  for (double t : triggers) EXPECT_FALSE(once.contains(t)) << "both an effect and a trigger: " << num(t);
}

// A listed id without a file is a gap; a file in the range no list holds,
// or one of a family still waiting, is a surplus.
TEST_F(EffectRecords, TheFilesAreExactlyTheWrittenLists) {
  // The comparison runs both ways: listed ids without a file first, then files without a listing.
  // Only file names made of digits alone are considered.
  const std::vector<double> ids = written();
  const std::set<double> listed(ids.begin(), ids.end());
  const std::set<double> files = numberedFiles("effects");
  for (double id : listed) EXPECT_TRUE(files.contains(id)) << "gap: " << num(id);
  for (double id : files) {
    // Ids outside the range and the old records are not this test's concern, so they are passed
    // over before a surplus is reported.
    if (id < 10 || id > 356342 || listed.contains(id) || list_->old.contains(id)) continue;
    std::string waiting;
    for (const Family& f : list_->families)
      if (f.waiting && id >= f.from && id <= f.to) waiting = f.name;
    // The failure does not stop the loop, so a single run names every surplus file. An id within a
    // waiting family's range is reported with that family's name.
    ADD_FAILURE() << (waiting.empty() ? "surplus: " : "a file of waiting family " + waiting + ": ") << num(id);
  }
  for (const Family& f : list_->families)
    if (f.waiting) std::cout << "waiting: " << f.name << " (" << f.count << " records)\n";
}

// The records older than the lists stay only while a skill still reaches
// them; each has its file.
TEST_F(EffectRecords, EachOldRecordIsReachedFromASkill) {
  ChainWalker walker(app::configFolderReader(GAME_SOURCE_DIR "/config"));
  // One result collects the chains of all skills. The walker follows an effect once across the
  // whole run, which is enough here because only the set of reached ids is used.
  ChainWalk w;
  for (const auto& e : std::filesystem::directory_iterator(GAME_SOURCE_DIR "/config/skills")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") == std::string::npos) walker.skill(std::stod(name), w);
  }
  // With no old ids the loop below would check nothing and still pass.
  ASSERT_FALSE(list_->old.empty());
  for (double id : list_->old) {
    // The file is checked apart from the reach, because the walk adds an id to the reached set
    // before it tries to read the record. A skill naming an effect without a file would satisfy
    // the second check alone.
    EXPECT_TRUE(readWholeFile(std::string(GAME_SOURCE_DIR) + "/" + effectFileName(id))) << "no file: " << num(id);
    EXPECT_TRUE(w.effects.contains(id)) << "named by no skill: " << num(id);
  }
  EXPECT_TRUE(list_->oldTriggers.empty());
}

TEST_F(EffectRecords, EachWrittenFamilyHasTheKindsOfItsTable) {
  std::map<std::string, int> all;
  bool complete = true;
  for (const Family& f : list_->families) {
    if (f.waiting) {
      complete = false;
      continue;
    }
    std::map<std::string, int> seen;
    for (double id : f.ids) {
      const core::Value r = record(id);
      ASSERT_TRUE(r.isTable()) << num(id);
      // The manager keeps a record under its file's id whatever its tmplid says, so loading alone
      // would not reveal a mismatch between the two.
      EXPECT_EQ(recordField(r, "tmplid").numberOr(-1), id);
      ++seen[kind(r)];
      ++all[kind(r)];
    }
    const auto expected = kFamilyKinds.find(f.name);
    // This must stop the test, since the next line reads through the iterator. A family added to
    // the list needs an entry of the same name in kFamilyKinds.
    ASSERT_NE(expected, kFamilyKinds.end()) << "no kind table typed for " << f.name;
    // Whole maps are compared, so an extra kind fails as well as a wrong count. For team-penalties
    // the result has to be 1 MODIFY_ATTR, 13 TRIGGER and 15 DMG_CORRECT, 29 records in all.
    EXPECT_EQ(seen, expected->second) << f.name;
  }
  // The totals cover the whole range, so they can hold only when no family is waiting.
  if (complete) {
    EXPECT_EQ(all, kAllKinds);
  }
}

// Installers name their own id + 1 but for the three borrowed triggers;
// each named trigger and shield effect exists; a normal hit names its own
// animation, its family's "00" one, or 1001 -> 100110 and 1002 -> 102.
TEST_F(EffectRecords, NamedTriggersAndHitAnimationsFollowTheIdScheme) {
  const std::set<double> triggerFiles = numberedFiles("triggers");
  const std::set<double> effectFiles = numberedFiles("effects");
  // Counts features over all written records, beside the checks made on each one. It is compared
  // at the end, so a field lost from a record shows even where no single check asks for it.
  std::map<std::string, int> census;
  for (double id : written()) {
    const core::Value r = record(id);
    const core::Value params = recordField(r, "params");
    if (recordField(r, "group").isNumber()) ++census["group"];
    if (recordField(params, "triganima").isNumber()) ++census["triganima"];
    if (recordField(params, "loopanima").isNumber()) ++census["loopanima"];
    if (kind(r) == "TRIGGER" && recordField(params, "triggerid").numberOr(0) == id + 1) ++census["names id + 1"];
    if (kind(r) == "NORMAL_DAMAGE")
      ++census[recordField(params, "triganima").numberOr(0) == id ? "hit: own id" : "hit: other"];
    if (kind(r) == "TRIGGER") {
      const double named = recordField(params, "triggerid").numberOr(0);
      const auto borrowed = kBorrowedTriggers.find(id);
      // For most installers the expected trigger is the next id. For 1407 the table gives 1308, so
      // 1408 would be wrong there. An installer without a triggerid yields 0 and fails.
      EXPECT_EQ(named, borrowed == kBorrowedTriggers.end() ? id + 1 : borrowed->second) << num(id);
      EXPECT_TRUE(triggerFiles.contains(named)) << num(id) << " names trigger " << num(named);
    }
    if (kind(r) == "DEFENCESHIELD") {
      EXPECT_TRUE(effectFiles.contains(recordField(params, "damagebuffid").numberOr(0))) << num(id);
    }
    if (kind(r) == "NORMAL_DAMAGE") {
      // A hit without an animation yields -1, which matches neither its own id nor a family
      // number, and so fails.
      const double anima = recordField(params, "triganima").numberOr(-1);
      // Neither pair fits the general rule: 100110 and 102 do not end in 00 and are not the
      // effect's own id.
      const std::map<double, double> special = {{1001, 100110}, {1002, 102}};
      // The family's shared hit: first three digits alike, ending in 00.
      const auto n = static_cast<long long>(id), a = static_cast<long long>(anima);
      // Integer division drops the last three digits. An effect 200123 showing 200100 would pass,
      // as both give 200 and the animation ends in 00; 201100 would not, as it gives 201.
      const bool family = a % 100 == 0 && a / 1000 == n / 1000;
      if (special.contains(id)) {
        EXPECT_EQ(anima, special.at(id));
      } else {
        EXPECT_TRUE(anima == id || family) << num(id) << " shows " << num(anima);
      }
    }
  }
  bool complete = true;
  for (const Family& f : list_->families) complete = complete && !f.waiting;
  if (complete) {
    // Two numbers follow from kAllKinds: 210 TRIGGER records less the 3 borrowed triggers give 207
    // that name id + 1, and the 27 and 66 hits add up to the 93 NORMAL_DAMAGE records.
    const std::map<std::string, int> expected = {{"group", 22},         {"triganima", 117},  {"loopanima", 37},
                                                 {"names id + 1", 207}, {"hit: own id", 27}, {"hit: other", 66}};
    EXPECT_EQ(census, expected);
  }
}

// Stand-in units as formulas read them.
core::Value unit(double level) {
  core::Ref<core::Table> attributes = core::Table::map(
      {{"hp", 1000}, {"attack", 50}, {"defence", 40}, {"magic", 30}, {"speed", 10}, {"dmgMin", 10}, {"dmgMax", 20}});
  return core::Value(core::Table::map({{"attributes", core::Value(attributes)},
                                       {"count", 100},
                                       {"initCount", 120},
                                       {"info", core::Value(core::Table::map({{"level", level}}))},
                                       {"damageDealt", 3000}}));
}

// The arguments each kind's handler passes to a formula of the key.
std::vector<core::Value> arguments(const std::string& kind, const std::string& key, double level) {
  const core::Value owner = unit(12), source = unit(20);
  if (key == "extravalue") return {unit(30), unit(25), 2, level};
  if (key == "unitlv") return {20, level};
  if (kind == "MODIFY_ATTR") return {level, source, owner};
  if (kind == "SOLDIERCOUNT") {
    core::Value middle = core::Value(core::function(
        [](core::Args a) { return core::Value((core::arg(a, 0).numberOr(0) + core::arg(a, 1).numberOr(0)) / 2); }));
    return {level, 900, 3, middle};
  }
  if (kind == "DOT" || kind == "HOT") return {level, 15, 100, owner};
  if (kind == "DMG_BY_RANGE") return {level, 2};
  if (kind == "REVIVE") return {level, 80, 120};
  if (key == "countFunc") return {level, owner, 40, source, 50, 20, 1.5};
  return {level, owner};
}

// The argument view points into the vector and copies nothing, so the vector has to live until the
// call returns.
core::Value call(const core::Value& f, const std::vector<core::Value>& a) {
  return f.asCallable().call(core::Args(a.data(), a.size()));
}

// Where a record's formula is meant to give nothing: a level past the
// last branch of 356040's unit-level test.
bool givesNothingAt(double id, const std::string& key, double level) {
  // Of the levels tried, only 4 and 5 of this one formula are exempt; at 1 to 3 it must still
  // answer.
  return id == 356040 && key == "unitlv" && level > 3;
}

// Goes down through nested tables and runs each callable it meets. The path argument is only the
// nearest text key, not a full path, and formulas is a running total across all records.
void walkFormulas(double id, const std::string& kind, const core::Value& t, std::string path, int& formulas) {
  if (!t.isTable()) return;
  t.asTable().forEach([&](const core::Value& k, const core::Value& v) {
    // A list position has no name of its own, so an entry keeps the name of the list around it. A
    // formula at addattrlist[1].value is run under "value", and one directly at position 1 of a
    // list under the list's name.
    const std::string key = k.isText() ? std::string(k.asText()) : path;
    if (v.isTable()) return walkFormulas(id, kind, v, key, formulas);
    // A formula that the loader left as text would be passed over by the callable check below, so
    // it is reported here.
    if (v.isText() && std::string(v.asText()).starts_with("function"))
      ADD_FAILURE() << num(id) << ": " << key << " left as text";
    if (!v.isCallable()) return;
    ++formulas;
    for (double level = 1; level <= 5; ++level) {
      const core::Value r = call(v, arguments(kind, key, level));
      if (givesNothingAt(id, key, level)) {
        EXPECT_TRUE(r.isNil()) << num(id) << " " << key << " level " << level;
      } else if (key == "unitlv") {
        // unitlv formulas answer yes or no, so here a number would be the wrong result.
        EXPECT_TRUE(r.isBool()) << num(id) << " " << key << " level " << level;
      } else {
        EXPECT_TRUE(r.isNumber()) << num(id) << " " << key << " level " << level;
      }
    }
  });
}

TEST_F(EffectRecords, EveryFormulaGivesANumberAtLevelsOneToFive) {
  int formulas = 0;
  for (double id : written()) {
    // Only params is searched, so a callable elsewhere in a record is not run or counted.
    const core::Value r = record(id);
    walkFormulas(id, kind(r), recordField(r, "params"), "", formulas);
  }
  std::cout << formulas << " formulas run at levels 1 to 5\n";
  // Guards against a run in which no formula was found and the checks above never took place.
  EXPECT_GT(formulas, 0);
}

// Values of the described formulas at the levels their tables name.
TEST_F(EffectRecords, DescribedFormulasGiveTheirTables) {
  // The fallback -1e9 lies outside all the expected values, so a formula that gives nothing cannot
  // pass for one that gives 0.
  auto value = [&](double id, double level) {
    return call(recordField(recordField(record(id), "params"), "value"), {level, unit(1)}).numberOr(-1e9);
  };
  struct Row {
    double id;
    std::vector<std::pair<double, double>> levelValue;
  };
  // Levels are chosen around the steps of each table. For 100012 the value is 0 at 2 and -2500 at
  // 3, and it stays at -9900 from 10 up to 99, which shows the last step has no upper end.
  const std::vector<Row> rows = {
      {100012, {{1, 0}, {2, 0}, {3, -2500}, {5, -2500}, {6, -5000}, {7, -6000}, {9, -8000}, {10, -9900}, {99, -9900}}},
      {100015, {{39, 0}, {40, -3000}, {69, -3000}, {70, -5000}, {80, -7000}, {90, -8000}, {98, -8000}, {99, -9900}}},
      {100016, {{2, 0}, {3, 10000}, {6, 10000}, {7, 20000}, {8, 30000}, {9, 40000}, {10, 50000}, {99, 50000}}},
      {100017, {{3, 0}, {4, 10000}, {6, 10000}, {7, 20000}, {8, 30000}, {9, 40000}, {10, 50000}}},
      {1102, {{1, 200}, {3, 600}}},
      {1413, {{2, 200}}},
      {105, {{1, 5}, {7, 5}}},
  };
  for (const Row& row : rows)
    for (const auto& [level, expected] : row.levelValue)
      EXPECT_EQ(value(row.id, level), expected) << num(row.id) << " at level " << level;

  // A stand-in unit of the given level, count, starting count, attack,
  // defence and damage just dealt.
  auto stack = [](double level, double count, double initCount, double attack, double defence, double dealt) {
    core::Value u = unit(level);
    u.asTable().set("count", count);
    u.asTable().set("initCount", initCount);
    u.asTable().set("damageDealt", dealt);
    core::Value a = u.asTable().get("attributes");
    a.asTable().set("attack", attack);
    a.asTable().set("defence", defence);
    return u;
  };
  auto formula = [&](double id, const char* key) { return recordField(recordField(record(id), "params"), key); };
  struct Call {
    double id;
    const char* key;
    std::vector<core::Value> args;
    std::optional<double> expected;  // nothing: the formula gives no value
  };
  // The values for 210462 fit 1500 for each full tenth of the starting count lost: 90 of 100 gives
  // 1500, 35 of 100 has six full tenths gone and gives 9000, and 1 of 100 has nine gone and gives
  // 13500. The formulas that take two units get the same figures for both, so these rows do not
  // show which unit is read.
  const std::vector<Call> calls = {
      // Summoned soldiers by the damage just dealt and the carrier's level.
      {220664, "countFunc", {1, stack(10, 50, 50, 0, 0, 3000)}, 2},
      {220664, "countFunc", {1, stack(10, 50, 50, 0, 0, 1000)}, 1},
      {220664, "countFunc", {1, stack(3, 50, 50, 0, 0, 500)}, 1},
      {220664, "countFunc", {1, stack(70, 50, 50, 0, 0, 90000)}, std::nullopt},
      {230562, "countFunc", {1, stack(5, 10, 11, 0, 0, 0)}, 6},
      {230562, "countFunc", {1, stack(5, 1, 1, 0, 0, 0)}, 0},
      // Desperation by the soldiers left of the starting count.
      {210462, "value", {1, stack(1, 100, 100, 0, 0, 0)}, 0},
      {210462, "value", {1, stack(1, 90, 100, 0, 0, 0)}, 1500},
      {210462, "value", {1, stack(1, 35, 100, 0, 0, 0)}, 9000},
      {210462, "value", {1, stack(1, 1, 100, 0, 0, 0)}, 13500},
      // Attack by how far the defence passes it.
      {230362, "value", {1, stack(1, 1, 1, 40, 40, 0), stack(1, 1, 1, 40, 40, 0)}, 30},
      {230362, "value", {1, stack(1, 1, 1, 20, 60, 0), stack(1, 1, 1, 20, 60, 0)}, 50},
      {240362, "value", {1, stack(1, 1, 1, 20, 60, 0), stack(1, 1, 1, 20, 60, 0)}, 50},
      {240311, "value", {1, stack(1, 1, 1, 0, 0, 0), stack(1, 1, 1, 0, 0, 0)}, 1},
  };
  for (const Call& c : calls) {
    const core::Value got = call(formula(c.id, c.key), c.args);
    // A result of nothing needs its own branch, because the fallback number would only show that
    // no number came back, not that the result was nil.
    if (c.expected) {
      EXPECT_EQ(got.numberOr(-1e9), *c.expected) << num(c.id) << " " << c.key;
    } else {
      EXPECT_TRUE(got.isNil()) << num(c.id) << " " << c.key << " gives a value";
    }
  }

  const core::Value lv = recordField(recordField(record(356040), "params"), "unitlv");
  // Each level has its own limit on the unit's level, tried from both sides: 14 passes and 15
  // fails at level 1, 28 and 30 at level 2, 57 and 58 at level 3.
  const std::vector<std::tuple<double, double, bool>> accepts = {{14, 1, true},  {15, 1, false}, {28, 2, true},
                                                                 {30, 2, false}, {57, 3, true},  {58, 3, false}};
  for (const auto& [unitLevel, level, accepted] : accepts)
    EXPECT_EQ(call(lv, {unitLevel, level}).isBool() && call(lv, {unitLevel, level}).asBool(), accepted)
        << unitLevel << " at " << level;
}

}  // namespace
}  // namespace buff
