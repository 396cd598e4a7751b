/*
 * Exercises the table checker on text in memory, on folders written to a temporary place, and
 * through its command-line entry. Schemas come from inline strings or from the shipped config
 * tree, and errors are flattened to text lines so that a test can compare whole messages, with
 * file, line and path. The parameterised suites at the end take one folder per case, check its
 * files except expected.txt, and compare the resulting lines with the expected ones. Each suite
 * keeps its shipped schema in a function-local static, so the cases of one run share a single
 * load.
 */
#include "tools/tablecheck/tablecheck.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/data_cases.hpp"
#include "tests/support/log_capture.hpp"

namespace {

// A file that cannot be opened gives an empty string and no error here, so a wrong path first
// shows in whatever parses the text. Binary mode keeps the line ends as they are on disk.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// ASSERT_TRUE cannot be used in a function that returns a value, so a schema that fails to decode
// is recorded as a failure and the test runs on with an empty Schema. The first failure message,
// with the error text, is then the one to read.
tablecheck::Schema shippedSchema(const std::string& family) {
  const std::string file = std::string(GAME_SOURCE_DIR) + "/config/" + family + "/schema.json";
  core::Decoded<tablecheck::Schema> s = tablecheck::readSchema(readFile(file), file);
  EXPECT_TRUE(s.ok()) << s.errorText();
  return s.ok() ? std::move(s).value() : tablecheck::Schema{};
}

// The load happens on the first call, so a broken schema file is reported against whichever test
// asks for it first, and later callers get the same object.
const tablecheck::Schema& combatmapSchema() {
  static const tablecheck::Schema schema = shippedSchema("combatmap");
  return schema;
}

// Keeps the order in which the checker found the errors; callers that need another order sort the
// result themselves.
std::vector<std::string> lines(const std::vector<core::DataError>& errors) {
  std::vector<std::string> out;
  for (const auto& e : errors) out.push_back(e.text());
  return out;
}

}  // namespace

TEST(TableCheck, ShippedSchemaDescribesTheBattleMapRecord) {
  const tablecheck::Schema& s = combatmapSchema();
  EXPECT_EQ(s.family, "combatmap");
  EXPECT_EQ(s.record.kind, "MapConfig");
  const tablecheck::Shape& map = s.shapes.at("MapConfig");
  for (const char* key : {"id", "rows", "cols", "hexsize"}) EXPECT_TRUE(map.find(key)->required) << key;
  for (const char* key : {"centeroffset", "maporig", "bgm", "bgimage", "obstacles"})
    EXPECT_FALSE(map.find(key)->required) << key;
  EXPECT_EQ(map.find("obstacles")->of, "Obstacle");
  // Pins the number of fields, so adding one to the shipped Obstacle shape means changing this
  // count too.
  EXPECT_EQ(s.shapes.at("Obstacle").fields.size(), 6u);
}

TEST(TableCheck, BadSchemasAreRefusedWithTheirPlace) {
  struct Case {
    const char* text;
    const char* error;
  };
  // In the fourth case two line breaks come before the wrong kind, hence s.json:3, and the first
  // field is named fields[1], so positions in a path count from one.
  const Case cases[] = {
      {R"({"family": "f", "record": {"kind": "Nowhere"}})", "s.json:1: record.kind: unknown kind \"Nowhere\""},
      {R"({"family": "f", "record": {"kind": "list"}})", "s.json:1: record.of: missing (required)"},
      {R"({"family": "f", "record": {"kind": "text"}, "shape": {}})", "s.json:1: shape: unknown key \"shape\""},
      {"{\"family\": \"f\", \"record\": {\"kind\": \"A\"},\n \"shapes\": {\"A\": {\"fields\": [\n {\"name\": \"x\", "
       "\"kind\": "
       "\"nmber\"}]}}}",
       "s.json:3: shapes.A.fields[1].kind: unknown kind \"nmber\""},
      {R"({"family": "f", "record": {"kind": "number", "choices": ["a"]}})", "record.choices: only a text has choices"},
  };
  for (const Case& c : cases) {
    core::Decoded<tablecheck::Schema> s = tablecheck::readSchema(c.text, "s.json");
    ASSERT_FALSE(s.ok()) << c.text;
    // A substring match, which lets the last case give its message without the file and line in
    // front.
    EXPECT_NE(s.errorText().find(c.error), std::string::npos) << s.errorText();
  }
}

TEST(TableCheck, JsonFamiliesAndChoices) {
  core::Decoded<tablecheck::Schema> s = tablecheck::readSchema(
      R"({"family": "d", "format": "json", "record": {"kind": "map", "of": "F"},
          "shapes": {"F": {"fields": [{"name": "type", "kind": "text", "choices": ["number", "string"]}]}}})",
      "s.json");
  // The schema is dereferenced below, so the test has to stop here if it did not decode.
  ASSERT_TRUE(s.ok()) << s.errorText();
  // The valid record "a" gives no line. The path of the wrong one starts with its key in the map,
  // "b", and the line number is that of the data text, where "b" stands after the line break.
  EXPECT_EQ(
      lines(tablecheck::checkText(*s, "{\"a\": {\"type\": \"number\"},\n \"b\": {\"type\": \"nmber\"}}", "d.json")),
      (std::vector<std::string>{"d.json:2: b.type: \"nmber\" is not one of number, string"}));
  // The text ends right after the key, so the error is placed at "a", and it is the only line
  // given for the broken text.
  EXPECT_EQ(lines(tablecheck::checkText(*s, "{\"a\": ", "d.json")),
            (std::vector<std::string>{"d.json:1: a: a value was expected, found the end of the text"}));
}

TEST(TableCheck, FolderReportCountsRecordsAndNamesMissingSchemas) {
  namespace fs = std::filesystem;
  const fs::path dir = testsupport::tempDir();
  fs::create_directories(dir / "combatmap");
  fs::create_directories(dir / "unknownfamily");
  // Each ofstream is a temporary that closes at the end of its statement, so the bytes are on disk
  // before checkFolder reads them.
  std::ofstream(dir / "combatmap" / "7") << "return { id = 7, rows = 1, cols = 2, hexsize = { x = 1, y = 1 } }";
  std::ofstream(dir / "unknownfamily" / "a") << "{}";
  const tablecheck::Report r = tablecheck::checkFolder(dir.string(), std::string(GAME_SOURCE_DIR) + "/config");
  // Only the combatmap record counts as checked. The file of the family without a schema adds
  // nothing to the count, and that family gives one problem.
  EXPECT_EQ(r.checked, 1);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.problems[0].find("unknownfamily: no schema"), std::string::npos) << r.problems[0];
}

// The war family reads the sub-folders its schema names, each file as the
// folder's kind, and names the file of every problem; a sub-folder it does
// not name is left unread.
TEST(TableCheck, NamedSubFoldersAreCheckedFileByFile) {
  namespace fs = std::filesystem;
  const fs::path dir = testsupport::tempDir();
  for (const char* sub : {"war/countrywork", "war/warholyrank", "war/citybuild"}) fs::create_directories(dir / sub);
  std::ofstream(dir / "war" / "countrywork" / "2")
      << "{\n  [1] = {cityLv = 0, force = 0, id = 1, mapid = 1, name = \"a\", work = 1},\n}\n";
  std::ofstream(dir / "war" / "warholyrank" / "4")
      << "{\n  {fromrank = 1, torank = 2, dropList = {}},\n  {fromrank = \"3\", torank = 9, dropList = {}},\n}\n";
  std::ofstream(dir / "war" / "warholyrank" / "5") << "{\n  {fromrank = 1, torank = 2, dropList = {}},\n}\n";
  std::ofstream(dir / "war" / "citybuild" / "9") << "not a table";
  const tablecheck::Report r = tablecheck::checkFolder(dir.string(), std::string(GAME_SOURCE_DIR) + "/config");
  // Counts countrywork/2, warholyrank/4 and warholyrank/5: a file with a problem is still a
  // checked one. Reading citybuild/9 would raise this number.
  EXPECT_EQ(r.checked, 3);
  ASSERT_EQ(r.problems.size(), 2u) << ::testing::PrintToString(r.problems);
  // The checks by index rely on countrywork being reported before warholyrank.
  EXPECT_NE(r.problems[0].find("countrywork/2:2: [1].mapid"), std::string::npos) << r.problems[0];
  EXPECT_NE(r.problems[1].find("warholyrank/4:3: [2].fromrank"), std::string::npos) << r.problems[1];
}

// The level table kept for tests (none ships for team 1) matches the
// shipped schema, so the two cannot drift apart.
TEST(TableCheck, TheFixtureLevelTableMatchesTheShippedSchema) {
  const tablecheck::Report r = tablecheck::checkFolder(std::string(GAME_FIXTURES_DIR) + "/combat/levels/config",
                                                       std::string(GAME_SOURCE_DIR) + "/config");
  // Without this count the test would also pass if the folder were empty or misplaced, since
  // nothing read means no problems.
  EXPECT_EQ(r.checked, 1);
  EXPECT_EQ(r.problems, std::vector<std::string>{});
}

// Exit codes: 2 when no folder is given, 0 when no problem is found, 1 when there are problems.
// The second call also demands that the whole shipped config is free of problems.
TEST(TableCheck, CommandLine) {
  std::ostringstream out, err;
  EXPECT_EQ(tablecheck::run({}, out, err), 2);
  EXPECT_EQ(tablecheck::run({std::string(GAME_SOURCE_DIR) + "/config"}, out, err), 0);
  EXPECT_NE(out.str().find(" records checked, 0 problems"), std::string::npos) << out.str();
  std::ostringstream bad;
  EXPECT_EQ(tablecheck::run({"--schemas", std::string(GAME_SOURCE_DIR) + "/config",
                             std::string(GAME_FIXTURES_DIR) + "/tablecheck/wrong_kind"},
                            bad, err),
            1);
}

// Records in, expected lines out: one folder per case under
// tests/fixtures/tablecheck/cases/combatmap.
class CombatMapCases : public testing::TestWithParam<testsupport::DataCase> {};

// The order of the lines counts here, unlike in familyCase, which sorts both sides.
TEST_P(CombatMapCases, GiveTheExpectedLines) {
  const testsupport::DataCase& c = GetParam();
  std::vector<std::string> got;
  for (const auto& e : std::filesystem::directory_iterator(c.dir)) {
    const std::string name = e.path().filename().string();
    // This file holds the answers and is not a record to check.
    if (name == "expected.txt") continue;
    for (const std::string& line : lines(tablecheck::checkText(combatmapSchema(), c.read(name), "combatmap/" + name)))
      got.push_back(line);
  }
  EXPECT_EQ(got, c.expected());
}

// The case folders are listed when the tests are registered, so a new folder becomes a new test
// without a change here. Its name starts with Data/CombatMapCases, which is what a test filter has
// to match.
INSTANTIATE_TEST_SUITE_P(Data, CombatMapCases,
                         testing::ValuesIn(testsupport::dataCases(std::string(GAME_FIXTURES_DIR) +
                                                                  "/tablecheck/cases/combatmap")),
                         testsupport::dataCaseName);

// A family's case folder checked against its shipped schema: the lines of
// every file, sorted (files come in directory order), and the expected ones.
std::pair<std::vector<std::string>, std::vector<std::string>> familyCase(const tablecheck::Schema& schema,
                                                                         const testsupport::DataCase& c,
                                                                         const std::string& family) {
  std::vector<std::string> got;
  for (const auto& e : std::filesystem::directory_iterator(c.dir)) {
    const std::string name = e.path().filename().string();
    if (name == "expected.txt") continue;
    // The label is the family and the file name, not the real path, so the expected lines do not
    // depend on where the source tree lies.
    for (const std::string& line : lines(tablecheck::checkText(schema, c.read(name), family + "/" + name)))
      got.push_back(line);
  }
  // With both sides sorted, expected.txt may list its lines in any order, but a line that occurs
  // twice must still be listed twice.
  std::sort(got.begin(), got.end());
  std::vector<std::string> want = c.expected();
  std::sort(want.begin(), want.end());
  return {got, want};
}

// The home family: files of their own kind ("files") and shapes that also
// hold numbered entries ("entries"); tests/fixtures/tablecheck/cases/home.
class HomeCases : public testing::TestWithParam<testsupport::DataCase> {};

TEST_P(HomeCases, GiveTheExpectedLines) {
  // Loaded by the first case that runs and shared by the rest; the schema is only read, so the
  // cases cannot affect each other through it.
  static const tablecheck::Schema schema = shippedSchema("home");
  const auto [got, want] = familyCase(schema, GetParam(), "home");
  EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(Data, HomeCases,
                         testing::ValuesIn(testsupport::dataCases(std::string(GAME_FIXTURES_DIR) +
                                                                  "/tablecheck/cases/home")),
                         testsupport::dataCaseName);

// The plots: a plot needs a speaker and a speaker a line ("nonEmpty",
// "entriesRequired"); tests/fixtures/tablecheck/cases/plots.
class PlotCases : public testing::TestWithParam<testsupport::DataCase> {};

TEST_P(PlotCases, GiveTheExpectedLines) {
  static const tablecheck::Schema schema = shippedSchema("plots");
  const auto [got, want] = familyCase(schema, GetParam(), "plots");
  EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(Data, PlotCases,
                         testing::ValuesIn(testsupport::dataCases(std::string(GAME_FIXTURES_DIR) +
                                                                  "/tablecheck/cases/plots")),
                         testsupport::dataCaseName);
