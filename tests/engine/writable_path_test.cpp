/*
 * Checks how the folder for a program's writable files is chosen from environment variables and
 * then made on disk. The choice is tested alone against made-up environments, which lookupIn turns
 * into the lookup function the engine takes. The fixture tests go through the shared FileUtils
 * instance, whose path outlives a test, so they put the old path back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/file_utils.hpp"
#include "engine/writable_path.hpp"
#include "tests/support/log_capture.hpp"

namespace fs = std::filesystem;

namespace {

using Env = std::map<std::string, std::string>;

// Captures env by reference, so the map must outlive the lookup; a temporary, as in lookupIn({}),
// lasts only to the end of the full expression. A missing name gives nullptr, a name set to
// nothing gives "".
engine::EnvLookup lookupIn(const Env& env) {
  return [&env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
}

TEST(WritablePath, ChosenFromTheEnvironmentNeverTheWorkingFolder) {
  struct Case {
    const char* what;
    Env env;
    std::string path;  // empty: an error
  };
  // GAME_WRITABLE_PATH is taken as given, even relative, with a closing slash added when absent.
  // The other two must be absolute and get the program's folder appended, so /x/data and /x/data/
  // both end as /x/data/client/.
  const Case cases[] = {
      {"the variable set",
       {{"GAME_WRITABLE_PATH", "/srv/play"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}},
       "/srv/play/"},
      {"the variable set, relative (scripts/run)",
       {{"GAME_WRITABLE_PATH", "build/run/userdata"}},
       "build/run/userdata/"},
      {"the variable set, without HOME", {{"GAME_WRITABLE_PATH", "/srv/play/"}}, "/srv/play/"},
      {"the variable unset", {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/h"}}, "/x/data/client/"},
      {"the variable empty",
       {{"GAME_WRITABLE_PATH", ""}, {"XDG_DATA_HOME", "/x/data/"}, {"HOME", "/h"}},
       "/x/data/client/"},
      {"no XDG_DATA_HOME", {{"HOME", "/home/ann"}}, "/home/ann/.local/share/client/"},
      {"XDG_DATA_HOME empty", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann/"}}, "/home/ann/.local/share/client/"},
      {"XDG_DATA_HOME relative", {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/client/"},
      {"no HOME, XDG_DATA_HOME set", {{"XDG_DATA_HOME", "/x/data"}}, "/x/data/client/"},
      {"no HOME", {}, ""},
      {"HOME empty", {{"HOME", ""}}, ""},
      {"HOME relative", {{"HOME", "ann"}}, ""},
      {"no HOME, XDG_DATA_HOME relative", {{"XDG_DATA_HOME", "data"}}, ""},
  };
  for (const Case& c : cases) {
    const engine::WritablePathChoice got = engine::chooseWritablePath("client", lookupIn(c.env));
    EXPECT_EQ(got.path, c.path) << c.what;
    if (c.path.empty())
      EXPECT_NE(got.error.find("set GAME_WRITABLE_PATH"), std::string::npos) << c.what << ": " << got.error;
    else
      EXPECT_EQ(got.error, "") << c.what;
  }
}

TEST(WritablePath, AProgramNameThatIsNoFolderNameIsAnError) {
  const Env env{{"HOME", "/h"}};
  // Joined to a data folder, "" and "." would name that folder itself, ".." its parent and "a/b" a
  // folder two levels down.
  for (const char* program : {"", ".", "..", "a/b"}) {
    const engine::WritablePathChoice got = engine::chooseWritablePath(program, lookupIn(env));
    EXPECT_EQ(got.path, "") << program;
    EXPECT_NE(got.error.find("cannot name a folder"), std::string::npos) << got.error;
  }
}

TEST(WritablePath, TheProgramIsTheExecutablesName) { EXPECT_EQ(engine::programName(), "test_engine"); }

class PrepareWritablePath : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = fu().writablePath(); }
  void TearDown() override { fu().setWritablePath(saved_); }
  static engine::FileUtils& fu() { return engine::FileUtils::instance(); }
  std::string saved_;
};

TEST_F(PrepareWritablePath, MakesTheDefaultFolderWhenMissing) {
  const std::string data = testsupport::tempDir() + "deep/data";
  const Env env{{"XDG_DATA_HOME", data}, {"HOME", "/nowhere"}};
  // An empty path makes prepareWritablePath choose from the environment; a path already set is
  // used instead.
  fu().setWritablePath("");
  EXPECT_EQ(fu().prepareWritablePath(lookupIn(env)), "");
  EXPECT_EQ(fu().writablePath(), data + "/test_engine/");
  EXPECT_TRUE(fs::is_directory(data + "/test_engine"));
}

TEST_F(PrepareWritablePath, ReportsWhenThereIsNoFolder) {
  fu().setWritablePath("");
  const std::string error = fu().prepareWritablePath(lookupIn({}));
  EXPECT_NE(error.find("HOME is not an absolute path"), std::string::npos) << error;

  const std::string file = testsupport::tempDir() + "taken";
  // The temporary stream closes at the end of this statement. With a plain file as its parent, the
  // folder "inside" cannot be made.
  std::ofstream(file) << "x";
  fu().setWritablePath(file + "/inside");
  EXPECT_NE(fu().prepareWritablePath(lookupIn({})).find("cannot make the writable folder " + file + "/inside/"),
            std::string::npos);
}

}  // namespace
