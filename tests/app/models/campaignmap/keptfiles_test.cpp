// The war's kept table files over a reader of texts in memory: what is kept,
// what is read again, and the broken file named in the log.

#include "app/models/campaignmap/keptfiles.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/controls/common/recordfamily.hpp"
#include "core/table.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/memory_files.hpp"

namespace campaignmaptest {
namespace {

// The memory files supply the texts by name and count the reads of each, which is how the tests
// tell a kept table from one read again.
class KeptFilesTest : public ::testing::Test, public testsupport::MemoryFiles {
 protected:
  void SetUp() override {
    // Errors logged by earlier tests must not count here, and the reader has to be set before the
    // first get.
    testsupport::clearLog();
    files.setReader(reader());
  }
  // Gives -1 for a value that is no table as well as for a missing or non-numeric key, so a failed
  // read cannot pass for one of the small positive numbers expected.
  static double number(const core::Value& table, const char* key) {
    return table.isTable() ? table.asTable().get(key).numberOr(-1) : -1;
  }
  bool errorNames(const std::string& name) {
    bool found = false;
    for (const std::string& e : testsupport::takeErrors()) found = found || e.find(name) != std::string::npos;
    return found;
  }

  // A member of the fixture, so each test starts with nothing kept.
  campaignmap::KeptFiles files;
};

TEST_F(KeptFilesTest, ATableIsKeptAndAnythingElseIsReadAgain) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no such file
    bool broken;
  };
  const Case cases[] = {
      {"missing", nullptr, false},
      {"empty", "", false},
      {"no table", "7", false},
      {"does not read", "{a = ", true},
  };
  for (const Case& c : cases) {
    // The name is built from the case, so each case has a file and a read count of its own.
    const std::string name = std::string("config/war/") + c.what;
    if (c.text) texts[name] = c.text;
    EXPECT_TRUE(files.get(name).isNil()) << c.what;
    EXPECT_EQ(errorNames(name), c.broken) << c.what << ": only a text that does not read is logged, by its name";
    texts[name] = "{a = 3}";
    EXPECT_EQ(number(files.get(name), "a"), 3) << c.what << ": read again once fixed";
    texts[name] = "{a = 4}";
    EXPECT_EQ(number(files.get(name), "a"), 3) << c.what << ": kept once a table";
    // The first get and the one after the fix each read the file; the third was served from what
    // was kept.
    EXPECT_EQ(reads[name], 2) << c.what;
  }
}

TEST_F(KeptFilesTest, TheShapeIsKeptOnlyWhenItIsATable) {
  texts["config/war/rows"] = "{{a = 5}}";
  int shaped = 0;
  // Counts its runs. For {{a = 5}} it gives the inner table, which can be kept, and for {8} the
  // bare number 8, which cannot.
  auto firstRow = [&](const core::Value& t) {
    ++shaped;
    return t.asTable().get(1.0);
  };
  EXPECT_EQ(number(files.get("config/war/rows", firstRow), "a"), 5);
  EXPECT_EQ(number(files.get("config/war/rows", firstRow), "a"), 5);
  // The second get returned the kept row without shaping the file again.
  EXPECT_EQ(shaped, 1);
  texts["config/war/bare"] = "{8}";
  EXPECT_EQ(files.get("config/war/bare", firstRow), core::Value(8)) << "given";
  EXPECT_EQ(files.get("config/war/bare", firstRow), core::Value(8));
  EXPECT_EQ(reads["config/war/bare"], 2) << "but not kept";
}

TEST_F(KeptFilesTest, AReplacedReaderServesTheFamiliesAndKeepsWhatWasRead) {
  texts["config/war/one"] = "{a = 1}";
  // The family takes its source before the reader is replaced, so that source must look up the
  // current reader at each read and not hold the first one.
  app::RecordFamily family("config/war/by/", files.source());
  texts["config/war/by/2"] = "{a = 2}";
  EXPECT_EQ(number(files.get("config/war/one"), "a"), 1);
  EXPECT_EQ(number(family.get(2), "a"), 2);
  std::map<std::string, std::string> other{{"config/war/one", "{a = 10}"}, {"config/war/by/3", "{a = 30}"}};
  // Captures the local map by reference, so nothing may read through this reader once the test
  // body has ended.
  files.setReader([&](std::string_view name) -> std::optional<std::string> {
    auto it = other.find(std::string(name));
    return it == other.end() ? std::nullopt : std::optional<std::string>(it->second);
  });
  EXPECT_EQ(number(files.get("config/war/one"), "a"), 1) << "kept";
  // The new reader has no such file at all, so this value can come only from what the family kept.
  EXPECT_EQ(number(family.get(2), "a"), 2) << "kept";
  EXPECT_EQ(number(family.get(3), "a"), 30) << "the family reads through the new reader";
  // read passes over the kept table, which still says 1, and goes to the reader.
  EXPECT_EQ(number(files.read("config/war/one"), "a"), 10) << "a fresh read";
}

}  // namespace
}  // namespace campaignmaptest
