// Records read from table files: a family kept by id, what is kept and
// what is read again, the check, the editor's fresh reads, translation and
// the report of a text that does not read.

#include "app/controls/common/recordfamily.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/serialize.hpp"
#include "core/table.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/memory_files.hpp"

namespace {

using app::RecordFamily;
using core::Value;

using Files = testsupport::MemoryFiles;

// Each test gets its own in-memory files, named by the prefix "config/x/" plus an id. The texts
// cover a readable record, an empty file, a value that is no table, broken text and an id with a
// fraction. Id 9 has no entry, so it serves as the missing file.
class RecordFamilyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files.texts = {
        {"config/x/1", "return {id = 1, name = \"one\"}"},
        {"config/x/2", ""},
        {"config/x/3", "5"},
        {"config/x/4", "{id = 4, name = }"},
        {"config/x/1.5", "{id = 1.5}"},
    };
  }
  // The options over these files.
  RecordFamily::Options options() {
    RecordFamily::Options o;
    // The reader works over the fixture's files, whose reads map counts requests by name. That
    // count is how the tests tell a kept record from one read again.
    o.reader = files.reader();
    return o;
  }
  Files files;
};

TEST_F(RecordFamilyTest, WhatIsKeptAndWhatIsReadAgain) {
  struct Case {
    const char* name;
    double id;
    bool record;
    // 1 means the second request was answered from the kept record, 2 that nothing was kept and
    // the file was asked for again.
    int reads;  // after two requests
    int errors;
  };
  const Case cases[] = {
      {"a record is read once and kept", 1, true, 1, 0},
      {"an empty file is nothing, read again", 2, false, 2, 0},
      {"a value that is no table is nothing", 3, false, 2, 0},
      {"a text that does not read is nothing, reported once", 4, false, 2, 1},
      {"a missing file is nothing", 9, false, 2, 0},
      {"a fraction names its file", 1.5, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new family per case starts with nothing kept and nothing reported, so the counts below
    // belong to this case alone.
    RecordFamily family("config/x/", options());
    files.reads.clear();
    const Value first = family.get(c.id);
    const Value second = family.get(c.id);
    EXPECT_EQ(first.isTable(), c.record);
    EXPECT_EQ(second.isTable(), c.record);
    if (c.record) {
      // Equal identity means the very same table came back, which a second read with equal content
      // would not give.
      EXPECT_EQ(first.identity(), second.identity()) << "the kept record";
    }
    EXPECT_EQ(files.reads[family.fileName(c.id)], c.reads);
    EXPECT_EQ(family.cached().count(c.id), c.record ? 1u : 0u);
    // Id 4 is read twice but logs one error, so the family reports a broken text once while still
    // retrying it. Taking the errors also empties the log for the next case.
    const std::vector<std::string> errors = testsupport::takeErrors();
    ASSERT_EQ(errors.size(), static_cast<std::size_t>(c.errors));
    if (c.errors) {
      EXPECT_NE(errors[0].find("config/x/4:1: unexpected symbol near '}'"), std::string::npos) << errors[0];
    }
  }
}

TEST_F(RecordFamilyTest, WholeIdsOnlyReadNothingForOtherIds) {
  files.texts["config/x/0"] = "{id = 0}";
  RecordFamily::Options o = options();
  o.wholeIdsOnly = true;
  RecordFamily family("config/x/", o);
  // 1e10 and -1e10 are whole numbers and are still refused, so the option limits the range as well
  // as the fraction. A refused id has an empty file name.
  for (double id : {1.5, std::nan(""), 1e10, -1e10, std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(family.get(id).isNil());
    EXPECT_EQ(family.fileName(id), "");
  }
  // This has to come before the requests below, which do read. Negative zero then counts as the
  // whole id 0 and reads "config/x/0", not a name with a minus sign.
  EXPECT_TRUE(files.reads.empty());
  EXPECT_TRUE(family.get(-0.0).isTable());
  EXPECT_EQ(files.reads["config/x/0"], 1);
  EXPECT_TRUE(family.get(1).isTable());
}

TEST_F(RecordFamilyTest, TheCheckCompletesOrRefuses) {
  std::vector<double> asked;
  RecordFamily::Options o = options();
  // The check sees the record before it is kept. It may change the table in place and hand it
  // back, as for id 1, or return nil to refuse it, as for id 1.5.
  o.check = [&](double id, Value record) {
    asked.push_back(id);
    if (id == 1.5 || !record.isTable()) return Value();
    record.asTable().set("checked", Value(true));
    return record;
  };
  RecordFamily family("config/x/", o);
  EXPECT_EQ(family.get(1).asTable().get("checked"), Value(true));
  EXPECT_TRUE(family.get(1.5).isNil());
  EXPECT_TRUE(family.get(1.5).isNil());
  family.get(1);
  // Four requests give three checks: id 1 is checked once and then served as kept, while id 1.5 is
  // refused and so goes through both steps twice.
  EXPECT_EQ(asked, (std::vector<double>{1, 1.5, 1.5})) << "a refused record is read and checked again";
  EXPECT_EQ(files.reads["config/x/1.5"], 2);
  // A value that is no table reaches the check too; nothing missing does.
  family.get(3);
  family.get(9);
  family.get(2);
  EXPECT_EQ(asked, (std::vector<double>{1, 1.5, 1.5, 3}));
  EXPECT_TRUE(family.get(3).isNil());
}

TEST_F(RecordFamilyTest, FreshReadsKeepNothing) {
  RecordFamily::Options o = options();
  o.fresh = true;
  RecordFamily family("config/x/", o);
  const Value first = family.get(1);
  const Value second = family.get(1);
  ASSERT_TRUE(first.isTable());
  // Both values are still held here, so the two identities belong to two live tables.
  EXPECT_NE(first.identity(), second.identity());
  EXPECT_EQ(files.reads["config/x/1"], 2);
  EXPECT_TRUE(family.cached().empty());
}

TEST_F(RecordFamilyTest, ClearForgetsTheKeptRecords) {
  RecordFamily family("config/x/", options());
  family.get(1);
  family.clear();
  family.get(1);
  EXPECT_EQ(files.reads["config/x/1"], 2);
}

TEST_F(RecordFamilyTest, TranslateAppliesTheLanguageFile) {
  // The loaded language is shared static state, so it is reset before the test and again at the
  // end to keep it from other tests.
  app::Localization::Reset();
  app::Localization::LoadLanguageText(R"({"名字": "Name"})");
  files.texts["config/x/5"] = "{name = \"名字\", id = 5}";
  RecordFamily plain("config/x/", options());
  RecordFamily::Options o = options();
  o.translate = true;
  RecordFamily translated("config/x/", o);
  // The language is loaded for both families, yet only the one with the translate option changes
  // the text.
  EXPECT_EQ(plain.get(5).asTable().get("name"), Value("名字"));
  EXPECT_EQ(translated.get(5).asTable().get("name"), Value("Name"));
  app::Localization::Reset();
}

TEST_F(RecordFamilyTest, OneFileReads) {
  struct Case {
    const char* file;
    bool tableFile;  // what readTableFile gives is not nothing
    bool record;
    bool error;
  };
  const Case cases[] = {
      {"config/x/1", true, true, false},  {"config/x/2", false, false, false}, {"config/x/3", true, false, false},
      {"config/x/4", false, false, true}, {"config/x/9", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(!app::readTableFile(files.reader(), c.file).isNil(), c.tableFile);
    // Taking the errors here leaves the log empty, so the count after readRecord covers that
    // second read alone.
    EXPECT_EQ(testsupport::takeErrors().size(), c.error ? 1u : 0u);
    EXPECT_EQ(app::readRecord(files.reader(), c.file).isTable(), c.record);
    EXPECT_EQ(testsupport::takeErrors().size(), c.error ? 1u : 0u) << "each one-off read tells";
  }
  EXPECT_EQ(app::readTableFile(files.reader(), "config/x/3"), Value(5));
}

TEST_F(RecordFamilyTest, KeptTablesReadOnceAndStandInEmpty) {
  struct Case {
    const char* file;
    std::size_t entries;
  };
  const Case cases[] = {{"config/x/1", 2}, {"config/x/3", 0}, {"config/x/9", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The slot is the whole memory of keptTable. With a new one per case, the first call must read
    // and the second must find the table in it.
    Value slot;
    const Value& first = app::keptTable(files.reader(), c.file, slot);
    ASSERT_TRUE(first.isTable());
    EXPECT_EQ(first.asTable().size(), c.entries);
    app::keptTable(files.reader(), c.file, slot);
    EXPECT_EQ(files.reads[c.file], 1) << "an empty stand-in is kept too";
  }
}

TEST(ConfigFolderReader, ReadsConfigNamesFromTheFolder) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "recordfamily_test_config";
  std::filesystem::create_directories(dir / "x");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the reader opens it.
  std::ofstream(dir / "x" / "1") << "{a = 1}";
  // The reader maps the "config/" prefix onto the folder, so "config/x/1" opens x/1 inside it.
  // "res/x/1" is refused although x/1 exists.
  const app::FileReader reader = app::configFolderReader(dir.string());
  EXPECT_EQ(reader("config/x/1"), std::optional<std::string>("{a = 1}"));
  EXPECT_EQ(reader("config/x/2"), std::nullopt);
  EXPECT_EQ(reader("res/x/1"), std::nullopt) << "only config names";
  std::filesystem::remove_all(dir);
}

}  // namespace
