// The editor's file service: bounded writes that make their folders, the
// listing, and workbooks and CSV sheets read back as their table files.

#include "native/filemanager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/script/script.hpp"
#include "core/table.hpp"
#include "engine/file_utils.hpp"
#include "tests/support/log_capture.hpp"

namespace {

namespace fs = std::filesystem;
using native::FileManager;

const std::string kFixtures = std::string(GAME_FIXTURES_DIR) + "/editor/xlsconvert/";
const std::string kQuirks = std::string(GAME_FIXTURES_DIR) + "/editor/xlsquirks/";
const std::string kPrograms = std::string(GAME_FIXTURES_DIR) + "/editor/programs/";

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The table a written table file returns.
core::Value tableIn(const std::string& path) {
  const std::string text = readAll(path);
  EXPECT_EQ(text.substr(0, 7), "return ") << path;
  script::ReadResult r = script::readDocument(text, true);
  EXPECT_TRUE(r.ok()) << path;
  return r.ok() ? r.value() : core::Value();
}

// Table text, so a difference shows.
std::string text(const core::Value& v) {
  std::string out;
  script::writeValue(v, 1, out);
  return out;
}

class FileService : public ::testing::Test {
 protected:
  std::string work = testsupport::tempDir() + "/work/";
  std::string exportRoot = testsupport::tempDir() + "/export/";
  FileManager files{{work, exportRoot}};
};

TEST_F(FileService, AWriteReplacesTheFileAndMakesItsFolders) {
  const std::string path = work + "a/b/c";
  ASSERT_TRUE(files.WriteStringToFile(path, "first, and longer"));
  ASSERT_TRUE(files.WriteStringToFile(path, "second"));
  EXPECT_EQ(readAll(path), "second");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  ASSERT_TRUE(files.WriteStringToFile(exportRoot + "res/config/x", "y"));
  EXPECT_EQ(readAll(exportRoot + "res/config/x"), "y");
}

TEST_F(FileService, WritesAndRemovalsStayBelowTheRoots) {
  const std::string outside = testsupport::tempDir() + "/elsewhere";
  struct Case {
    std::string path;
    bool allowed;
  } cases[] = {
      {work + "file", true},
      {work + "deep/er/file", true},
      {work, false},                  // a root itself
      {work + "sub/../file", false},  // a ".." part, even one that stays inside
      {work + "../escape", false},
      {outside, false},
      {"relative/file", false},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(files.WriteStringToFile(c.path, "t", &error), c.allowed) << c.path;
    if (!c.allowed) {
      EXPECT_NE(error.find(c.path), std::string::npos) << "the refusal names the path: " << error;
    }
  }
  EXPECT_FALSE(fs::exists(outside));
  std::string error;
  EXPECT_FALSE(files.RemoveDirectory(work, &error)) << "a root is never removed";
  EXPECT_TRUE(fs::exists(work + "file"));
  EXPECT_TRUE(files.RemoveDirectory(work + "deep", &error));
  EXPECT_FALSE(fs::exists(work + "deep"));
  EXPECT_TRUE(files.RemoveDirectory(work + "never/made", &error)) << "nothing there is nothing to do";
  EXPECT_FALSE(FileManager().WriteStringToFile(work + "file", "t")) << "a service without roots writes nothing";
}

// A write that cannot land reports the path and leaves the file that was
// there as it was, with no temporary file beside it.
TEST_F(FileService, AFailedWriteNamesThePathAndKeepsTheOldFile) {
  ASSERT_TRUE(files.WriteStringToFile(work + "kept/master", "old"));
  ASSERT_TRUE(files.WriteStringToFile(work + "blocked", "a file where a folder is wanted"));
  ASSERT_TRUE(files.WriteStringToFile(work + "taken/inner", "x"));  // "taken" is a folder
  struct Case {
    std::string path, why;
  } cases[] = {
      {work + "blocked/master", "its folder is a file"},
      {work + "taken", "the file is a folder that holds files"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(files.WriteStringToFile(c.path, "new", &error)) << c.why;
    EXPECT_NE(error.find(c.path), std::string::npos) << c.why << ": " << error;
    EXPECT_FALSE(fs::exists(c.path + ".tmp")) << c.why;
  }
  EXPECT_EQ(readAll(work + "blocked"), "a file where a folder is wanted");
  EXPECT_EQ(readAll(work + "taken/inner"), "x");

  // A folder the program may not write into (the permission does not bind
  // the superuser, so that case runs only for others).
  const std::string locked = work + "kept/";
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  std::ofstream probe(locked + "probe");
  const bool permissionsBind = !probe.is_open();
  probe.close();
  if (permissionsBind) {
    std::string error;
    EXPECT_FALSE(files.WriteStringToFile(locked + "master", "new", &error));
    EXPECT_NE(error.find(locked + "master"), std::string::npos) << error;
    EXPECT_EQ(readAll(locked + "master"), "old");
    EXPECT_FALSE(fs::exists(locked + "master.tmp"));
  }
  fs::permissions(locked, fs::perms::owner_all, fs::perm_options::replace);
}

TEST_F(FileService, TheListingGivesFolderAndNameOfEveryFileInNameOrder) {
  ASSERT_TRUE(files.WriteStringToFile(work + "list/b", "1"));
  ASSERT_TRUE(files.WriteStringToFile(work + "list/a.txt", "2"));
  ASSERT_TRUE(files.WriteStringToFile(work + "list/sub/c", "3"));
  EXPECT_EQ(FileManager::GetFileNamesInPath(work + "list/"),
            (std::vector<std::string>{work + "list/a.txt", work + "list/b"}));
  EXPECT_TRUE(FileManager::GetFileNamesInPath(work + "missing/").empty());
}

TEST_F(FileService, AWorkbookOfTwoSheetsAndACsvSheetComeBackAsTheirTableFiles) {
  const std::string out = work + "converted";
  ASSERT_EQ(files.ConvertSpreadsheet(kFixtures + "pair.xlsx", out, {}, core::Value("name")), "");
  // Inline texts, numbers and booleans; the empty row is left out; "name"
  // is kept as text.
  EXPECT_EQ(text(tableIn(out + "/alpha")),
            text(core::Value(core::Table::list({
                core::Value(core::Table::map({{"id", 1}, {"name", "one"}, {"ok", true}})),
                core::Value(core::Table::map({{"id", 2}, {"name", "22"}, {"ok", false}})),
            }))));
  // Shared texts.
  EXPECT_EQ(text(tableIn(out + "/beta")),
            text(core::Value(core::Table::list({core::Value(core::Table::map({{"key", "a"}, {"value", 0.25}}))}))));

  ASSERT_EQ(files.ConvertSpreadsheet(kFixtures + "signin.csv", out + "/", {}, {}), "");
  EXPECT_EQ(text(tableIn(out + "/signin")),
            text(core::Value(core::Table::list({
                core::Value(core::Table::map({{"day", 1}, {"dropId", 10}, {"note", "first, day"}})),
                core::Value(core::Table::map({{"day", 2}, {"dropId", 20}, {"note", "plain"}})),
            }))));

  ASSERT_EQ(files.ConvertSpreadsheet(kFixtures + "pair.xlsx", work + "only", core::Value("beta"), {}), "");
  EXPECT_EQ(FileManager::GetFileNamesInPath(work + "only/"), (std::vector<std::string>{work + "only/beta"}));
}

TEST_F(FileService, ABrokenWorkbookIsRefusedByNameAndWritesNothing) {
  struct Case {
    std::string file;
    std::vector<std::string> named;  // what the error names
  } cases[] = {
      {"broken.xlsx", {"broken.xlsx", "not a zip"}},
      {"nosheetxml.xlsx", {"nosheetxml.xlsx", "\"beta\"", "xl/worksheets/sheet2.xml"}},
      {"errorcell.xlsx", {"errorcell.xlsx", "\"bad\"", "B2", "the error #N/A"}},
      {"missing.xlsx", {"missing.xlsx"}},
      {"pair.xlsx", {"pair.xlsx", "\"gamma\""}},  // a sheet asked for that is not there
  };
  for (const Case& c : cases) {
    const std::string out = work + "out_" + c.file;
    const core::Value sheet = c.file == "pair.xlsx" ? core::Value("gamma") : core::Value();
    const std::string error = files.ConvertSpreadsheet(kFixtures + c.file, out, sheet, {});
    for (const std::string& n : c.named) EXPECT_NE(error.find(n), std::string::npos) << c.file << ": " << error;
    EXPECT_FALSE(fs::exists(out)) << "nothing written for " << c.file;
  }
  EXPECT_NE(files.ConvertSpreadsheet(kFixtures + "pair.xlsx", testsupport::tempDir() + "/outside", {}, {}), "");
  EXPECT_FALSE(fs::exists(testsupport::tempDir() + "/outside"));
}

// Workbooks that once lost data or told the wrong story: each is refused
// with what went wrong and where, or converted keeping what it holds.
TEST_F(FileService, OddWorkbooksAreRefusedByCauseOrKeepWhatTheyHold) {
  using core::Table;
  auto rows = [](std::initializer_list<core::Value> list) { return core::Value(Table::list(list)); };
  auto row = [](std::initializer_list<std::pair<const char*, core::Value>> cells) {
    auto t = Table::make();
    for (const auto& [k, v] : cells) t->set(k, v);
    return core::Value(t);
  };
  struct Case {
    std::string file;
    core::Value strColumn;
    std::vector<std::string> error;    // what the refusal names; empty: converted
    core::Value table;                 // what a conversion writes
    std::vector<std::string> warning;  // what its one warning names
  } cases[] = {
      {"repeatcolumn.xlsx", {}, {"repeatcolumn.xlsx", "sheet \"items\"", "C1 \"id\"", "column A1"}, {}, {}},
      {"emptyname.xlsx", {}, {"emptyname.xlsx", "sheet \"items\"", "cell B2", "column B1", "no name"}, {}, {}},
      {"damaged.xlsx", {}, {"damaged.xlsx", "sheet \"items\"", "xl/worksheets/sheet1.xml is damaged"}, {}, {}},
      {"toolarge.xlsx", {}, {"toolarge.xlsx", "xl/worksheets/sheet1.xml is too large", "67108865", "64 MiB"}, {}, {}},
      {"formula.xlsx", {}, {"formula.xlsx", "cell B2", "formula (A2*2)", "no stored value", "calculates"}, {}, {}},
      {"errorvalue.xlsx", {}, {"errorvalue.xlsx", "sheet \"items\"", "cell B2 holds the error #DIV/0!"}, {}, {}},
      {"spaces.xlsx", {}, {}, rows({row({{"id", 1}, {"shared", " "}, {"inline", "  "}})}), {}},
      {"escapes.xlsx",
       {},
       {},
       rows({row({{"id", 1},
                  {"name",
                   "a\x01"
                   "b"}}),
             row({{"id", 2}, {"name", "_x0001_"}}), row({{"id", 3}, {"name", "caf\xC3\xA9\xF0\x9F\x98\x80"}})}),
       {}},
      {"longdigits.xlsx",
       core::Value("code"),
       {},
       // The number column's long number is written rounded, and said so.
       rows({row({{"id", 1}, {"code", "123456789012345"}, {"big", 1.2345678901235e+16}}),
             row({{"id", 2}, {"code", "1E+20"}, {"big", 0.5}})}),
       {"longdigits.xlsx", "sheet \"items\"", "cell C2", "12345678901234567", "14 significant"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string out = work + "out_" + c.file;
    std::vector<std::string> warnings;
    const std::string error = files.ConvertSpreadsheet(kQuirks + c.file, out, {}, c.strColumn, &warnings);
    if (!c.error.empty()) {
      for (const std::string& n : c.error) EXPECT_NE(error.find(n), std::string::npos) << error;
      EXPECT_FALSE(fs::exists(out)) << "nothing written";
      continue;
    }
    ASSERT_EQ(error, "");
    EXPECT_EQ(text(tableIn(out + "/items")), text(c.table));
    ASSERT_EQ(warnings.size(), c.warning.empty() ? 0u : 1u);
    for (const std::string& n : c.warning) EXPECT_NE(warnings[0].find(n), std::string::npos) << warnings[0];
  }
}

// One content saved by four spreadsheet programs (programs/make_workbooks.py)
// converts, from each program's file, to the same table files byte for byte:
// the ones committed beside them.
TEST_F(FileService, WorkbooksOfFourProgramsConvertToTheSameTableFiles) {
  struct Case {
    std::string file, shows;
  } cases[] = {
      {"xlsxwriter.xlsx", "shared texts"},
      {"openpyxl.xlsx", "inline texts of character references, no shared texts"},
      {"gnumeric.xlsx", "laid-out XML, inline texts, 1.1 written as 1.10000000000000000002"},
      {"gnumeric2.xlsx", "the same from Gnumeric's other writer"},
      {"libreoffice.xlsx", "a shared text of rich runs, booleans as TRUE() formulas"},
  };
  const std::vector<std::string> tables = {"drops", "items"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + ": " + c.shows);
    const std::string out = work + "programs_" + c.file + "/";
    std::vector<std::string> warnings;
    ASSERT_EQ(files.ConvertSpreadsheet(kPrograms + c.file, out, {}, core::Value("code"), &warnings), "");
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    ASSERT_EQ(FileManager::GetFileNamesInPath(out), (std::vector<std::string>{out + "drops", out + "items"}));
    for (const std::string& t : tables) EXPECT_EQ(readAll(out + t), readAll(kPrograms + "expected/" + t)) << t;
  }
}

// A formula's stored value is taken only from a program that calculated it:
// XlsxWriter stores 0 and asks for the workbook to be recalculated when
// opened, openpyxl stores no value; Gnumeric and LibreOffice (made to
// recalculate) store 14.
TEST_F(FileService, AFormulaIsTakenOnlyWithTheValueItsProgramCalculated) {
  const std::string calculated =
      text(core::Value(core::Table::list({core::Value(core::Table::map({{"id", 7}, {"twice", 14}}))})));
  struct Case {
    std::string file;
    std::string why;  // what the refusal says; empty: converted
  } cases[] = {
      {"formula_xlsxwriter.xlsx", "whose stored value was never calculated"},
      {"formula_openpyxl.xlsx", "with no stored value"},
      {"formula_gnumeric.xlsx", ""},
      {"formula_gnumeric2.xlsx", ""},
      {"formula_libreoffice.xlsx", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string out = work + "out_" + c.file;
    const std::string error = files.ConvertSpreadsheet(kPrograms + c.file, out, {}, {});
    if (c.why.empty()) {
      ASSERT_EQ(error, "");
      EXPECT_EQ(text(tableIn(out + "/items")), calculated);
      continue;
    }
    for (const std::string& n : {c.file, std::string("cell B2 holds a formula (A2*2)"), c.why})
      EXPECT_NE(error.find(n), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(out)) << "nothing written";
  }
}

}  // namespace
