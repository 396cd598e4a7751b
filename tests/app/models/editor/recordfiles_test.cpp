// The folder swap every editor export goes through: a failed write raises
// and leaves the old folder whole; no entries leave no folder.

#include "app/models/editor/recordfiles.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/error.hpp"
#include "tests/app/models/editor/editor_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using editortest::filesIn;
using editortest::readAll;

class ReplaceFolder : public ::testing::Test {
 protected:
  std::string root = testsupport::tempDir() + "/root/";
  std::string target = root + "res/config/things/";
  native::FileManager files{{root}};
};

TEST_F(ReplaceFolder, TheFolderHoldsExactlyTheNewEntries) {
  editor::replaceFolder(files, target, {{"1", "{}"}, {"2", "{\n}"}});
  editor::replaceFolder(files, target, {{"2", "two"}, {"3", "three"}});
  EXPECT_EQ(filesIn(target), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(readAll(target + "2"), "two");
  EXPECT_EQ(filesIn(root + "res/config/"), std::vector<std::string>{"things"}) << "nothing left beside it";
  editor::replaceFolder(files, target, {});
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(ReplaceFolder, AFailedWriteRaisesNamingThePathAndKeepsTheOldFolder) {
  editor::replaceFolder(files, target, {{"1", "old"}});
  // "a" is written as a file, so "a/b" can not be made below it.
  try {
    editor::replaceFolder(files, target, {{"a", "x"}, {"a/b", "y"}});
    ADD_FAILURE() << "replaced";
  } catch (const core::ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("a/b"), std::string::npos) << e.what();
  }
  EXPECT_EQ(filesIn(target), std::vector<std::string>{"1"});
  EXPECT_EQ(readAll(target + "1"), "old");
}

TEST_F(ReplaceFolder, APathOutsideTheRootsIsRefused) {
  EXPECT_THROW(editor::replaceFolder(files, testsupport::tempDir() + "/elsewhere/", {{"1", "x"}}), core::ScriptError);
  EXPECT_THROW(editor::writeTextFile(files, root + "../x", "x"), core::ScriptError);
}

}  // namespace
