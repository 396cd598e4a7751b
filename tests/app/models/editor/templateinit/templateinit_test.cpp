// Drop lists from the drop tables, the record init transforms and the extra
// transforms, over small drop tables in a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/controls/common/serialize.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/models/editor/templateinit/droptmplmgr.hpp"
#include "app/models/editor/templateinit/tabletext.hpp"
#include "app/models/editor/templateinit/transforms.hpp"
#include "core/error.hpp"
#include "core/script/script.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using core::Value;
using namespace editor::templateinit;

void writeFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The temporary stream is closed at the end of the statement, so a reader started on the next
  // line finds the whole text. An existing file is replaced.
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so a missing export shows as a text
// difference and not as an exception.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

Value literal(const std::string& text) {
  script::ReadResult r = script::readDocument(text, false);
  EXPECT_TRUE(r.ok()) << text;
  return r.ok() ? r.value() : Value();
}

// The value's table text (sorted keys), so a difference shows.
std::string text(const Value& v) { return std::string(app::Serialize::serialize(v).textOr("nil")); }

// Drops: 1 a certain group of kind 1 over two certain items, 2 a group of
// kind 2 over two items, 3 one of kind 2 over one item, 4 an item with a
// random amount.
const char* kGroups = R"(return {
  {dropid = 1, groupid = 10, droptype = 1, probablity = 100000000},
  {dropid = 2, groupid = 20, droptype = 2, probablity = 100000000},
  {dropid = 3, groupid = 30, droptype = 2, probablity = 100000000},
  {dropid = 4, groupid = 40, droptype = 1, probablity = 100000000},
})";
// This table is written as a local with a return after it and kGroups as a plain return, so both
// shapes of a table file are read.
const char* kItems = R"(local tmpls = {
  {groupid = 10, itemtype = 4, tmplid = 2002, amount = 1, randamount = 0, probablity = 100000000},
  {groupid = 10, itemtype = 1, tmplid = 2, amount = 500, randamount = 0, probablity = 100000000},
  {groupid = 20, itemtype = 4, tmplid = 2002, amount = 1, randamount = 0, probablity = 60},
  {groupid = 20, itemtype = 1, tmplid = 2, amount = 500, randamount = 0, probablity = 40},
  {groupid = 30, itemtype = 4, tmplid = 7, amount = 3, randamount = 0, probablity = 10},
  {groupid = 40, itemtype = 4, tmplid = 8, amount = 1, randamount = 5, probablity = 100000000},
} return tmpls)";

class Drops : public ::testing::Test {
 protected:
  // The lists of DropTmplMgr outlive a test, and a later Init does not read its folder again.
  // Without the reset a test would get lists built over the folder of an earlier one.
  void SetUp() override {
    app::resetStatics();
    writeFile(folder + "/dropgroup", kGroups);
    writeFile(folder + "/dropitem", kItems);
  }
  void TearDown() override { app::resetStatics(); }
  std::string folder = testsupport::tempDir() + "/converted";
};

TEST_F(Drops, FlatteningFollowsKindsChancesAndRandomAmounts) {
  const DropListFn shared = DropTmplMgr::Init(Value(folder));
  const DropListFn own = ownDropList(Value(folder));
  // The shared lists put type 1 before type 4 and carry randamount; the own lists keep the order
  // of the item rows and leave randamount out. const is true when the outcome is fixed: drop 1 has
  // two certain items, and drop 3 has a kind 2 group with a single row, so its chance of 10 does
  // not matter. Drop 2 weighs 60 against 40, and drop 4 has a randamount of 5, so both are false.
  struct Case {
    double id;
    const char* shared;  // the list as table text's entries, nil for none
    const char* own;
  } cases[] = {
      {1, "{{amount=500,const=true,param=2,randamount=0,type=1},{amount=1,const=true,param=2002,randamount=0,type=4}}",
       "{{amount=1,const=true,param=2002,type=4},{amount=500,const=true,param=2,type=1}}"},  // unsorted
      {2,
       "{{amount=500,const=false,param=2,randamount=0,type=1},{amount=1,const=false,param=2002,randamount=0,type=4}}",
       "{{amount=1,const=false,param=2002,type=4},{amount=500,const=false,param=2,type=1}}"},
      {3, "{{amount=3,const=true,param=7,randamount=0,type=4}}", "{{amount=3,const=true,param=7,type=4}}"},
      {4, "{{amount=1,const=false,param=8,randamount=5,type=4}}", "{{amount=1,const=false,param=8,type=4}}"},
      {0, nullptr, nullptr},
      {99, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // Ids 0 and 99 give nil, not an error; reporting an unknown id is left to the record
    // transforms.
    EXPECT_EQ(text(shared(Value(c.id))), c.shared ? text(literal(c.shared)) : "nil") << c.id;
    EXPECT_EQ(text(own(Value(c.id))), c.own ? text(literal(c.own)) : "nil") << c.id;
  }
}

TEST_F(Drops, AGroupWithoutRowsStopsTheBuild) {
  const std::string other = testsupport::tempDir();
  writeFile(other + "/dropgroup", "return {{dropid = 5, groupid = 99, droptype = 1, probablity = 100000000}}");
  writeFile(other + "/dropitem", "return {}");
  try {
    DropTree::build(other);
    FAIL() << "built";
  } catch (const core::ScriptError& e) {
    EXPECT_STREQ(e.what(), "can't find drop group 99");
  }
  writeFile(other + "/dropitem", "return function() end");
  EXPECT_THROW(DropTree::build(other), core::ScriptError) << "a function is not data";
  // The text is read as data and the call in it is not run: had it been, the test process would
  // have ended.
  writeFile(other + "/dropitem", "os.exit(1)");
  EXPECT_THROW(DropTree::build(other), core::ScriptError) << "a text that returns no table";
}

TEST_F(Drops, TheSharedListsAreBuiltOnceARun) {
  const DropListFn first = DropTmplMgr::Init(Value(folder));
  const std::string other = testsupport::tempDir();
  writeFile(other + "/dropgroup", "return {{dropid = 1, groupid = 10, droptype = 1, probablity = 1}}");
  writeFile(other + "/dropitem", "return {{groupid = 10, itemtype = 9, tmplid = 9, amount = 9}}");
  // Init has already built the lists over folder, so this second call gives them back for another
  // path. first and second must therefore agree on drop 1.
  const DropListFn second = DropTmplMgr::Init(Value(other));
  EXPECT_EQ(text(second(Value(1))), text(first(Value(1)))) << "the second folder is not read";
  // The own tree does read the second folder. Its item row has no randamount and no probablity,
  // the group's chance is 1, and the build goes through with const=false.
  EXPECT_EQ(text(ownDropList(Value(other))(Value(1))), text(literal("{{amount=9,const=false,param=9,type=9}}")))
      << "an own tree reads the tables as they are";
}

TEST_F(Drops, RecordTransformsStoreListsAndReportMissingOnes) {
  struct Case {
    const char* name;
    // A printf pattern with one %d; the loop wraps the printed record in another pair of braces,
    // since a transform takes the table of records.
    const char* record;  // with the drop id 0, 1 or 999 put in by the case
    const char* idColumn;
    const char* outColumn;
    // With an empty message an unknown id passes and no list is stored; otherwise the whole error
    // is this text, the id and "not config".
    const char* message;  // before the id; "" for none
  } cases[] = {
      {"brush", "{dropId=%d}", "dropId", "dropList", ""},
      {"brush", "{secdropId=%d}", "secdropId", "secdropList", ""},
      {"buildingdrop", "{dropId=%d}", "dropId", "dropList", ""},
      {"buildingdrop", "{firstDropId=%d}", "firstDropId", "firstDropList", ""},
      {"dailysellreward", "{dropId=%d}", "dropId", "dropList", "dailysell reward dropId "},
      {"explorereward", "{dropId=%d}", "dropId", "dropList", "explore reward dropId "},
      {"exportitemdrop", "{type=3, param=%d}", "param", "dropList", "itemtmpl treasure param dropId "},
      {"giftcodereward", "{dropId=%d}", "dropId", "dropList", "giftcode reward dropId "},
      {"guilddevotereward", "{dropid=%d}", "dropid", "dropList", "devote reward dropId "},
      {"respoint", "{dropId=%d}", "dropId", "dropList", ""},
      {"signreward", "{dropId=%d}", "dropId", "dropList", "sign reward dropId "},
      {"warreward", "{dropId=%d}", "dropId", "dropList", "war reward dropId "},
  };
  for (const Case& c : cases) {
    const RecordInit init = findRecordInit(std::string(kModulePrefix) + c.name);
    ASSERT_NE(init, nullptr) << c.name;
    for (int id : {0, 1, 999}) {
      char buf[64];
      std::snprintf(buf, sizeof buf, c.record, id);
      Value table = literal(std::string("{") + buf + "}");
      const std::string what = std::string(c.name) + " " + std::to_string(id);
      if (id == 999 && *c.message) {
        try {
          init(table.asTable(), Value(folder));
          ADD_FAILURE() << what << " passed";
        } catch (const core::ScriptError& e) {
          EXPECT_EQ(std::string(e.what()), std::string(c.message) + "999 not config") << what;
        }
        continue;
      }
      init(table.asTable(), Value(folder));
      const Value list = table.asTable().get(1.0).asTable().get(c.outColumn);
      // Rows with a message left the loop at 999 above, so here only id 1 may have a list.
      EXPECT_EQ(list.isTable(), id == 1) << what;
    }
  }
  EXPECT_EQ(findRecordInit("app.models.editor.templateinit.nosuch"), nullptr);
  EXPECT_EQ(findRecordInit("brush"), nullptr) << "only by module name";
  EXPECT_EQ(findRecordInit("app.models.editor.templateinit.extratmplkey"), nullptr) << "an extra is not a record init";
}

TEST_F(Drops, ExportItemDropAndExploreDropVisitTheirOwnRecords) {
  // The second record has an unknown drop id, 999, but type 4. That the run passes shows that the
  // record is skipped before its param is looked up.
  Value items = literal("{{type=3, param=1}, {type=4, param=999}}");
  exportitemdrop(items.asTable(), Value(folder));
  EXPECT_TRUE(items.asTable().get(1.0).asTable().has("dropList"));
  EXPECT_FALSE(items.asTable().get(2.0).asTable().has("dropList")) << "only chests";
  Value places = literal("{[101]={dropId=3}, first={dropId=1}}");
  exploredrop(places.asTable(), Value(folder));
  EXPECT_TRUE(places.asTable().get(101.0).asTable().has("dropList")) << "a map's entries too";
  EXPECT_TRUE(places.asTable().get("first").asTable().has("dropList"));
}

TEST_F(Drops, CountryWorkFillsEachLevelsRewardAndSeasonEntries) {
  // Each level holds lists of entries whose inner field bears the name of the list itself. The
  // second level has no seasonDropId, and the transform has to pass over that.
  Value work = literal(R"({{work = {
      {dropId = {{dropId = 1}, {dropId = 0}}, seasonDropId = {{seasonDropId = 3}}},
      {dropId = {{dropId = 2}}},
  }}})");
  countrywork(work.asTable(), Value(folder));
  const core::Table& levels = work.asTable().get(1.0).asTable().get("work").asTable();
  const core::Table& first = levels.get(1.0).asTable();
  EXPECT_TRUE(first.get("dropId").asTable().get(1.0).asTable().has("dropList"));
  EXPECT_FALSE(first.get("dropId").asTable().get(2.0).asTable().has("dropList")) << "drop id 0";
  EXPECT_TRUE(first.get("seasonDropId").asTable().get(1.0).asTable().has("seasonDropList"));
  EXPECT_TRUE(levels.get(2.0).asTable().get("dropId").asTable().get(1.0).asTable().has("dropList"));

  struct Case {
    const char* table;
    const char* error;
  } cases[] = {
      {"{{work = {{dropId = {{dropId = 999}}}}}}", "country work reward dropId 999 not config"},
      {"{{work = {{seasonDropId = {{seasonDropId = 998}}}}}}", "country work season reward dropId 998 not config"},
  };
  for (const Case& c : cases) {
    Value t = literal(c.table);
    try {
      countrywork(t.asTable(), Value(folder));
      ADD_FAILURE() << c.table;
    } catch (const core::ScriptError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

// ---- Extra transforms ----

class Extras : public Drops {
 protected:
  Value run(const char* name, const Value& table, const Params& params) {
    const ExtraTransform f = findExtra(std::string(kModulePrefix) + name);
    EXPECT_NE(f, nullptr) << name;
    return f(ExtraContext{files}, table, params);
  }
  std::string error(const char* name, const char* table, const Params& params) {
    try {
      run(name, literal(table), params);
    } catch (const core::ScriptError& e) {
      return e.what();
    }
    return "(no error)";
  }
  // Must stay declared before files, which is built from it; a write that leaves this root is
  // refused.
  std::string root = testsupport::tempDir() + "/";  // the file service's one root
  native::FileManager files{{root}};
};

TEST_F(Extras, GroupGathersRecordsThatAgreeInTheGroupColumns) {
  const Value rows = literal("{{a=1, b=2, k=10, v=\"x\"}, {a=1, b=2, k=11, v=\"y\"}, {a=1, b=3, k=10, v=\"z\"}}");
  // The sub key k moves out of the record and becomes its key, and a and b stay once on the group.
  // A group sits at the place of its first record: the rows with b=2 open one at 1, the row with
  // b=3 one at 3, so 2 stays empty.
  const Params byAB{literal("{\"a\", \"b\"}"), Value("k")};
  EXPECT_EQ(text(run("extratmplgroup", rows, byAB)),
            text(literal("{[1]={a=1, b=2, [10]={v=\"x\"}, [11]={v=\"y\"}}, [3]={a=1, b=3, [10]={v=\"z\"}}}")));
  // The third parameter gathers the sub records in a field of that name, apart from the group
  // columns. Records with no further columns become empty tables there.
  const Params intoSub{literal("{\"a\"}"), Value("k"), Value("items")};
  EXPECT_EQ(error("extratmplgroup", "{{a=1, k=10}, {a=1, k=10}}", intoSub), "duplicate subKey 10 at group key _1");
  EXPECT_EQ(text(run("extratmplgroup", literal("{{a=1, k=10}, {a=1, k=11}}"), intoSub)),
            text(literal("{{a=1, items={[10]={}, [11]={}}}}")));
  EXPECT_EQ(error("extratmplgroup", "{{b=2, k=10}}", byAB), "can't find groupTmpl column a");
  EXPECT_EQ(error("extratmplgroup", "{{a=1, b=2}}", byAB), "can't find groupTmpl column k");
}

TEST_F(Extras, SplitWritesOneFilePerValueNumberedByPlace) {
  // The record under n is no list entry; it is visited after the five others and numbered 6, while
  // the records of x keep 1, 3 and 5.
  const Value rows = literal(
      "{{id=1, s=\"x\"}, {id=2, s=\"y\"}, {id=3, s=\"x\"}, {id=4, s=\"y\"}, {id=5, s=\"x\"}, n={id=6, s=\"z\"}}");
  const std::string before = text(rows);
  const Value out = run("extratmplsplit", rows, {Value(root + "split/"), Value("s"), Value(false)});
  EXPECT_EQ(text(out), before) << "the table goes on unchanged";
  EXPECT_EQ(readAll(root + "split/x"),
            text(literal("{[1]={id=1, s=\"x\"}, [3]={id=3, s=\"x\"}, [5]={id=5, s=\"x\"}}")));
  EXPECT_EQ(readAll(root + "split/z"), text(literal("{[6]={id=6, s=\"z\"}}"))) << "a map\"s records after the list";
  // With several columns the values are joined by an underscore, x and 5 giving x_5. The last
  // parameter being true writes the record itself, without a place number around it.
  run("extratmplsplit", rows, {Value(root + "bykey/"), literal("{\"s\", \"id\"}"), Value(true)});
  EXPECT_EQ(readAll(root + "bykey/x_5"), text(literal("{id=5, s=\"x\"}")));
  EXPECT_EQ(error("extratmplsplit", "{{a=1}}", {Value(root + "e/"), Value("s")}), "can't find splitTmpl column s");
  EXPECT_EQ(error("extratmplsplit", "{{s=1}}", {Value(root + "e/"), literal("{\"s\", \"t\"}")}), "can't find column t");
  EXPECT_NE(
      error("extratmplsplit", "{{s=1}}", {Value(testsupport::tempDir() + "/outside/"), Value("s")}).find("not below"),
      std::string::npos)
      << "its writes stay in the editor\"s folders";
}

TEST_F(Extras, KeyAndConcatNameWhatTheyMiss) {
  // Of two records with id 7 the later one stays, and the id column leaves the record once it is
  // the key.
  EXPECT_EQ(text(run("extratmplkey", literal("{{id=7, v=1}, {id=7, v=2}, {id=8, v=3}}"), {Value("id"), Value(true)})),
            text(literal("{[7]={v=2}, [8]={v=3}}")));
  EXPECT_EQ(error("extratmplkey", "{{v=1}}", {Value("id")}), "can't find keytmpl column id");

  const std::string tmpl = root + "concat";
  writeFile(tmpl, "return {{g=1, k=\"a\", v=10}, {g=1, k=\"b\", v=20}, {g=2, k=\"a\", v=30}, {g=1, k=\"a\", v=40}}");
  // In order: the column to fill, the table file, its group column and its key column. grp=1
  // gathers the rows with g=1 under k, where the second a replaces 10 by 40. grp=0 takes the
  // column away rather than looking for a group 0.
  const Params params{Value("grp"), Value(tmpl), Value("g"), Value("k")};
  EXPECT_EQ(text(run("extratmplconcat", literal("{{grp=1}, {grp=0}}"), params)),
            text(literal("{{grp={a={v=40}, b={v=20}}}, {}}")));
  EXPECT_EQ(error("extratmplconcat", "{{grp=3}}", params), "can't find concattmpl " + tmpl + " column grp key 3");
  // Each run reads the file anew, so replacing it is enough to try a row lacking g and then one
  // lacking k.
  writeFile(tmpl, "return {{k=\"a\"}}");
  EXPECT_EQ(error("extratmplconcat", "{{grp=1}}", params), "nil column g at concattmpl " + tmpl);
  writeFile(tmpl, "return {{g=1}}");
  EXPECT_EQ(error("extratmplconcat", "{{grp=1}}", params), "nil column k at concattmpl " + tmpl);
}

TEST_F(Extras, DropAddsListsToRecordsOrToTheTableItself) {
  EXPECT_EQ(text(run("extratmpldrop", literal("{{d=3}, {d=0}}"), {Value(folder), Value("d"), Value("l")})),
            text(literal("{{d=3, l={{amount=3,const=true,param=7,randamount=0,type=4}}}, {d=0}}")));
  // Here the table is itself the record: it has the id column at its top, so the list goes beside
  // it.
  EXPECT_TRUE(run("extratmpldrop", literal("{d=3}"), {Value(folder), Value("d"), Value("l")}).asTable().has("l"));
  EXPECT_EQ(error("extratmpldrop", "{{d=999}}", {Value(folder), Value("d"), Value("l")}), "dropId 999 not config");
}

}  // namespace
