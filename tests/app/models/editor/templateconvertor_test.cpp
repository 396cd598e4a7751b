// The table converter over the fixture workbooks and configurations in a
// temporary work folder: the written files against their expected texts,
// the divide rules' edge cases, confined writes and stopping at the first
// error.

#include "app/models/editor/templateconvertor.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/controls/common/serialize.hpp"
#include "core/error.hpp"
#include "core/script/script.hpp"
#include "tests/app/models/editor/editor_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using core::Value;
using editortest::readAll;
using editortest::writeFile;

const std::string kFixtures = std::string(GAME_FIXTURES_DIR) + "/editor/xlsconvert/";
// The last test reads these workbooks in place; the ones above are copied into the work folder,
// where tests add files of their own.
const std::string kQuirks = std::string(GAME_FIXTURES_DIR) + "/editor/xlsquirks/";

// The table text the runtime writer gives for a literal.
std::string tableText(const std::string& literal) {
  // Passing the literal through the reader and the serializer makes the expected text independent
  // of the literal's key order and spacing. A literal that cannot be read fails the test but does
  // not end it.
  script::ReadResult r = script::readDocument(literal, false);
  EXPECT_TRUE(r.ok()) << literal;
  return std::string(app::Serialize::serialize(r.ok() ? r.value() : Value()).textOr(""));
}

class Converter : public editortest::EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    app::setSetting("WORKING_PATH", Value(work));
    app::setSetting("EDITOR_WORKSPACE_FROM", Value("@WORK@"));
    // The last slash is cut off, so "@WORK@/converted" in a configuration becomes work +
    // "converted" with a single slash.
    app::setSetting("EDITOR_WORKSPACE_TO", Value(work.substr(0, work.size() - 1)));
    for (const auto& entry : fs::directory_iterator(kFixtures))
      fs::copy_file(entry.path(), configDir + entry.path().filename().string(), fs::copy_options::overwrite_existing);
  }
  // The manager is asked for at each call, so no reference is kept across a restart().
  editor::TemplateConvertor& convertor() { return *theApp().manager<editor::TemplateConvertor>(); }
  std::string exported(const std::string& rel) { return readAll(config + rel); }
  // A configuration of the test's own, loaded alone.
  void loadOwn(const std::string& json) {
    const std::string path = configDir + "own.json";
    writeFile(path, json);
    convertor().LoadConfig({path});
  }
  // Returns the error's text, or a marker that no expected message is part of, so a run that
  // passes where an error is due fails the search and shows the marker. Only ScriptError is
  // caught; another exception ends the test.
  std::string convertError() {
    try {
      convertor().Convert();
    } catch (const core::ScriptError& e) {
      return e.what();
    }
    return "(converted)";
  }

  // Members are initialised in the order they are declared, so work has to stay before configDir
  // and config.
  std::string work = testsupport::tempDir() + "/work/";
  // The comma operator creates the folder first and then gives its path, so it exists before SetUp
  // copies into it.
  std::string configDir =
      (fs::create_directories(work + "EditorConfig/xlsconvert/"), work + "EditorConfig/xlsconvert/");
  std::string config = work + "export/res/config/";
};

TEST_F(Converter, TheFixtureConfigurationWritesTheExpectedTables) {
  writeFile(work + "converted/notes.txt", "not a table file");
  convertor().LoadConfig({configDir + "config.json"});
  convertor().Convert();
  EXPECT_TRUE(testsupport::loggedInfo("convert complete"));
  EXPECT_TRUE(testsupport::loggedInfo(work + "converted/notes.txt")) << "listed, then skipped";
  EXPECT_TRUE(testsupport::loggedInfo("duplicated key column 1001 in table hero"));

  // The list of drop 10, which building, shop goods and sign records below share; firstDrops is
  // that of drop 20.
  const std::string hallDrops =
      "{{amount=500,const=true,param=2,randamount=0,type=1},{amount=1,const=true,param=2002,randamount=0,type=4}}";
  const std::string firstDrops = "{{amount=2,const=false,param=3001,randamount=5,type=4}}";
  EXPECT_EQ(exported("building/1"), tableText("{id=1, name=\"Hall\", dropId=10, firstDropId=20, dropList=" + hallDrops +
                                              ", firstDropList=" + firstDrops + "}"));
  // A drop id of 0 means no drop, so the record gets neither list.
  EXPECT_EQ(exported("building/2"), tableText("{id=2, name=\"2002\", dropId=0, firstDropId=0}"))
      << "the string column keeps a number as text";
  EXPECT_EQ(exported("hero/1001"), tableText("{tmplid=1001, name=\"Arthur\"}")) << "the first of a key";
  EXPECT_EQ(exported("hero/1002"), tableText("{tmplid=1002, name=\"Bors\"}"));
  // Grouped in sheet order; initConfig then completed the first group.
  EXPECT_EQ(exported("shopgoods/1"), tableText("{{shop=1, goodsid=11, dropId=10, price=1.5, dropList=" + hallDrops +
                                               "}, {shop=1, goodsid=12, dropId=0, price=true}}"));
  // This record has drop id 20 but no dropList: the initConfig step did not reach shop 2, which
  // stays as it was divided.
  EXPECT_EQ(exported("shopgoods/2"), tableText("{{shop=2, goodsid=21, dropId=20, price=3}}"));
  EXPECT_EQ(exported("drop/dropgroup"),
            tableText("{{dropid=10, groupid=100, droptype=1, probablity=100000000}, {dropid=20, groupid=200, "
                      "droptype=2, probablity=100000000}}"));
  // Both rules of the CSV sheet: the later one sees the earlier's lists.
  EXPECT_EQ(exported("sign/1"), tableText("{day=1, dropId=10, note=\"first, day\", dropList=" + hallDrops + "}"));
  EXPECT_EQ(exported("signall/signin"),
            tableText("{{day=1, dropId=10, note=\"first, day\", dropList=" + hallDrops +
                      "}, {day=2, dropId=20, note=\"plain\", dropList=" + firstDrops + "}}"));
  // The extra steps: a folder re-keyed into another folder, a file split,
  // a regrouping written with its return.
  EXPECT_EQ(exported("shopgoodskeyed/1"),
            tableText("{[11]={shop=1, dropId=10, price=1.5}, [12]={shop=1, dropId=0, price=true}}"));
  // Split by level, the records keep their place in the source as key, so x holds 1, 3 and 5 with
  // gaps rather than 1 to 3.
  EXPECT_EQ(exported("monster/x"), tableText("{[1]={id=1, level=\"x\"}, [3]={id=3, level=\"x\"}, [5]={id=5, "
                                             "level=\"x\"}}"));
  // The expected text is joined by hand, because tableText covers only the table and not the
  // statements around it.
  EXPECT_EQ(exported("dropbyid/dropbyid"),
            "local tmpls = " +
                tableText("{{dropid=10, groups={[100]={droptype=1, probablity=100000000}}}, {dropid=20, "
                          "groups={[200]={droptype=2, probablity=100000000}}}}") +
                " return tmpls");
  EXPECT_FALSE(fs::exists(config + "dropitem")) << "a table without a rule is not exported";
}

TEST_F(Converter, ALaterConfigurationChangesOnlyTheRulesItNames) {
  convertor().LoadConfig({configDir + "config.json", configDir + "config_tw.json"});
  const core::Table& rules = convertor().config().asTable().get("divideRule").asTable();
  EXPECT_EQ(rules.get("hero").asTable().get("outpath").textOr(""), "hero_tw/");
  EXPECT_EQ(rules.get("building").asTable().get("outpath").textOr(""), "building/");
  EXPECT_EQ(convertor().config().asTable().get("xlsOutPath").textOr(""), work + "converted")
      << "the workspace pair applied";
  convertor().Convert();
  EXPECT_TRUE(fs::exists(config + "hero_tw/1001"));
  EXPECT_FALSE(fs::exists(config + "hero/1001"));
  // The text breaks off after the colon; a broken file and a missing one raise the same kind of
  // error.
  writeFile(configDir + "bad.json", "{\"divideRule\": ");
  EXPECT_THROW(convertor().LoadConfig({configDir + "bad.json"}), core::ScriptError);
  EXPECT_THROW(convertor().LoadConfig({configDir + "missing.json"}), core::ScriptError);
}

TEST_F(Converter, DivideRulesAndOutputPathsFollowTheirEdgeCases) {
  const std::string sources = R"("xlsConvertPath": [{"xlsPath": "@WORK@/EditorConfig/xlsconvert/tables.xlsx",
                                                     "xlsOutPath": "@WORK@/converted"}], )";
  // In the first row both rules write to same/ and each clears it first. Building is converted
  // before hero, so building's 2 and the stale file are gone and hero's 1001 remains. In the third
  // row the clearing is redirected as well, which is why the stale file in res/config survives.
  struct Case {
    const char* name;
    // Spliced after sources inside one pair of braces; sources ends in a comma, so this text
    // starts with a key.
    std::string rules;                 // the rest of the configuration
    std::vector<std::string> present;  // below export/
    std::vector<std::string> absent;
  } cases[] = {
      {"a rule with divideby clears its folder: the table converted last remains",
       R"("divideRule": {"hero": {"divideby": "tmplid", "iskey": true, "outpath": "same/"},
                         "building": {"divideby": "id", "iskey": true, "outpath": "same/"}})",  // hero after building
       {"res/config/same/1001"},
       {"res/config/same/2", "res/config/same/stale"}},
      {"a rule without divideby leaves the folder's other files",
       R"("divideRule": {"hero": {"outpath": "same/"}})",
       {"res/config/same/hero", "res/config/same/stale"},
       {}},
      {"outPathRep moves writes and removals, reads stay",
       R"("outPathRep": {"res/config/": "res/other/"},
          "divideRule": {"hero": {"divideby": "tmplid", "iskey": true, "outpath": "same/"}})",
       {"res/other/same/1001", "res/config/same/stale"},
       {"res/config/same/1001"}},
      {"an extra step without outPath writes only what its split writes",
       R"("extraConvert": [{"inPath": "@WORK@/EditorConfig/xlsconvert/monsters",
            "opt": [{"require": "app.models.editor.templateinit.extratmplsplit",
                     "param": ["@WORK@/export/split/", "level", true]}]}])",
       {"split/x", "split/y"},
       {"res/config/monsters"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(work + "export");
    // One leftover file in a fresh export folder shows whether the case cleared its target.
    writeFile(config + "same/stale", "{}");
    restart();
    loadOwn("{" + sources + c.rules + "}");
    convertor().Convert();
    for (const std::string& p : c.present) EXPECT_TRUE(fs::exists(work + "export/" + p)) << p;
    for (const std::string& p : c.absent) EXPECT_FALSE(fs::exists(work + "export/" + p)) << p;
  }
  // The last row's export folder is still there, since it is emptied at the start of a row and not
  // at the end. Records 1, 3 and 5 share level x, and with the key flag each overwrites the file,
  // leaving 5.
  EXPECT_EQ(readAll(work + "export/split/x"), tableText("{id=5, level=\"x\"}")) << "with the key flag, the last";
}

TEST_F(Converter, APathLeavingTheExportFolderIsRefusedByName) {
  // The test itself does not create this folder, so finding it afterwards would mean that the
  // converter wrote there.
  const std::string outside = testsupport::tempDir() + "/outside";
  // The rows try four ways out: the outPath of an extra step, parent steps in a rule's outpath,
  // the replacement side of outPathRep and the xlsOutPath of the converted tables.
  struct Case {
    std::string config;
    // Text the error must contain. A rule without divideby appends the table's name, hence
    // escape/hero in the second row.
    std::string named;
  } cases[] = {
      {R"({"xlsConvertPath": [], "extraConvert": [{"inPath": "@WORK@/EditorConfig/xlsconvert/monsters",
           "outPath": ")" +
           outside + R"(/m"}]})",
       outside + "/m"},
      {R"({"xlsConvertPath": [{"xlsPath": "@WORK@/EditorConfig/xlsconvert/tables.xlsx", "xlsOutPath": "@WORK@/c"}],
           "divideRule": {"hero": {"outpath": "../../../../escape/"}}})",
       "../../../../escape/hero"},
      {R"({"xlsConvertPath": [{"xlsPath": "@WORK@/EditorConfig/xlsconvert/tables.xlsx", "xlsOutPath": "@WORK@/c"}],
           "outPathRep": {"@WORK@/export/res/config/hero/": ")" +
           outside + R"(/"},
           "divideRule": {"hero": {"divideby": "tmplid", "iskey": true, "outpath": "hero/"}}})",
       outside},
      {R"({"xlsConvertPath": [{"xlsPath": "@WORK@/EditorConfig/xlsconvert/tables.xlsx", "xlsOutPath": ")" + outside +
           R"("}]})",
       outside},
  };
  for (const Case& c : cases) {
    restart();
    loadOwn(c.config);
    const std::string error = convertError();
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(outside)) << c.named;
    EXPECT_FALSE(testsupport::loggedInfo("convert complete"));
  }
}

TEST_F(Converter, AnErrorStopsTheRunAndLeavesEarlierFilesWhole) {
  // This text leaves divideRule open: each rest adds its hero rule, closes that object and may add
  // more keys, and the "}" in the loop closes the document. Building comes first and is therefore
  // on disk when the later part fails.
  const std::string head = R"({"xlsConvertPath": [{"xlsPath": "@WORK@/EditorConfig/xlsconvert/tables.xlsx",
                                                   "xlsOutPath": "@WORK@/converted"}],
    "divideRule": {"building": {"divideby": "id", "iskey": true, "outpath": "building/"}, )";
  struct Case {
    std::string rest;
    std::string error;
  } cases[] = {
      {R"("hero": {"divideby": "nosuch", "outpath": "hero/"}})", "record 1 of table hero has no column nosuch"},
      {R"("hero": {"initfunc": "app.models.editor.templateinit.nosuch", "outpath": "hero/"}})",
       "app.models.editor.templateinit.nosuch"},
      {R"("hero": {"outpath": "hero/"}}, "initConfig": {"missing/1": {}})", "missing/1"},
      {R"("hero": {"outpath": "hero/"}}, "extraConvert": [{"inPath": "@WORK@/steps/evil"}])", "function"},
  };
  for (const Case& c : cases) {
    restart();
    testsupport::clearLog();
    // The file lies in steps/, not in converted/, so only the row that names it reads it.
    writeFile(work + "steps/evil", "return {f = function() return 1 end}");
    loadOwn(head + c.rest + "}");
    const std::string error = convertError();
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_FALSE(testsupport::loggedInfo("convert complete")) << c.error;
    // The building rule here has no initfunc, so the record carries its drop ids without lists.
    EXPECT_EQ(readAll(config + "building/1"), tableText("{id=1, name=\"Hall\", dropId=10, firstDropId=20}"))
        << "written before the error, whole";
    EXPECT_FALSE(fs::exists(config + "building/1.tmp"));
  }
  // A converted table with a function literal stops the run when it is read.
  restart();
  // Now the file lies among the converted tables, so it is read as a table of its own, and the
  // rule below names it.
  writeFile(work + "converted/evil", "return {f = function() return 1 end}");
  loadOwn(head + R"("evil": {"outpath": "evil/"}}})");
  EXPECT_NE(convertError().find("function"), std::string::npos);
  EXPECT_FALSE(fs::exists(config + "evil/evil"));
}

// A spreadsheet the reader refuses stops the run with its reason; one whose
// numbers the table file rounds converts, and the cells are reported.
TEST_F(Converter, ASpreadsheetsRefusalStopsTheRunAndItsWarningsAreReported) {
  // The row that converts must come last: quirk/ is not removed between rows, and the refused rows
  // check that it does not exist. 12345678901234567 is odd and above 2^53 = 9007199254740992, so a
  // double cannot hold it exactly.
  struct Case {
    std::string file;
    std::string raised;    // empty: converted
    std::string reported;  // in the one reported message
  } cases[] = {
      {"repeatcolumn.xlsx", "column C1 \"id\" repeats column A1", ""},
      {"errorvalue.xlsx", "cell B2 holds the error #DIV/0!", ""},
      {"longdigits.xlsx", "", "cell C2 holds 12345678901234567"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    restart();
    testsupport::clearLog();
    loadOwn(R"({"strColumn": "code", "xlsConvertPath": [{"xlsPath": ")" + kQuirks + c.file +
            R"(", "xlsOutPath": "@WORK@/quirk"}]})");
    const std::string error = convertError();
    const std::vector<std::string> reported = testsupport::takeErrors();
    if (!c.raised.empty()) {
      EXPECT_NE(error.find(c.raised), std::string::npos) << error;
      EXPECT_FALSE(fs::exists(work + "quirk"));
      continue;
    }
    EXPECT_EQ(error, "(converted)");
    // ASSERT ends the test here, as the lines after it index reported[0].
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("converted with warnings"), std::string::npos) << reported[0];
    EXPECT_NE(reported[0].find(c.reported), std::string::npos) << reported[0];
    EXPECT_TRUE(fs::exists(work + "quirk/items"));
  }
}

}  // namespace
