/*
 * Checks that LocalConfig keeps its values in savedConfig.xml and copes with a damaged file. The
 * fixture points the engine's writable path at a temporary directory, and resetting LocalConfig
 * drops its map in memory, so the next access reads the file as a new process would. Tests
 * therefore set values, restart, and look at the result through LocalConfig or directly in the
 * file.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "app/controls/common/localconfig.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "engine/file_utils.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using app::LocalConfig;
using core::Value;

class LocalConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testsupport::tempDir();
    // The path is set before the reset so that the first access of the test loads from this
    // directory.
    engine::FileUtils::instance().setWritablePath(dir);
    LocalConfig::Reset();
  }
  void TearDown() override { LocalConfig::Reset(); }

  std::string path() const { return dir + "savedConfig.xml"; }
  // ASSERT_TRUE needs a function returning void and leaves only this helper when it fails; the
  // calling test goes on.
  void writeFile(const std::string& text) const {
    ASSERT_TRUE(engine::FileUtils::instance().writeStringToFile(text, path()));
  }
  // A failed read is reported with the decoder's error and gives a null map, so callers assert on
  // the result before using it.
  core::Ref<core::Table> readFile() const {
    auto r = engine::FileUtils::instance().getValueMapFromFile(path());
    EXPECT_TRUE(r.map) << r.error;
    return r.map;
  }
  // A new process: the map is read from the file again.
  static void restart() { LocalConfig::Reset(); }

  std::string dir;
};

TEST_F(LocalConfigTest, NewDeviceHasNothing) {
  EXPECT_TRUE(LocalConfig::GetConfig("bgmEnabled").isNil());
  // A missing file is the normal state of a new device and must not be logged, unlike a file that
  // cannot be decoded.
  EXPECT_TRUE(testsupport::infoLines().empty());
}

TEST_F(LocalConfigTest, KindsSurviveARestart) {
  LocalConfig::SetConfig("bgmEnabled", "false");
  LocalConfig::SetConfig("guildWatchApplyTime", 1700000000.5);
  // A text made of digits must come back as a text, so the file has to record the kind of each
  // value.
  LocalConfig::SetConfig("digits", "12");
  restart();
  EXPECT_EQ(LocalConfig::GetConfig("bgmEnabled"), Value("false"));
  EXPECT_EQ(LocalConfig::GetConfig("guildWatchApplyTime"), Value(1700000000.5));
  EXPECT_EQ(LocalConfig::GetConfig("digits"), Value("12"));
}

TEST_F(LocalConfigTest, SetBeforeGetKeepsTheOtherSavedKeys) {
  LocalConfig::SetConfig("soundEnabled", "false");
  restart();
  // The first access after the restart is a write. It has to load the file before saving, or
  // soundEnabled would be lost.
  LocalConfig::SetConfig("bgmEnabled", "true");
  auto saved = readFile();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->get("soundEnabled"), Value("false"));
  EXPECT_EQ(saved->get("bgmEnabled"), Value("true"));
}

TEST_F(LocalConfigTest, NothingRemovesTheKeyFromTheFile) {
  LocalConfig::SetConfig("guildWatchCommunicate", 1700000000);
  LocalConfig::SetConfig("soundEnabled", "true");
  // Setting an empty Value deletes the key, and the deletion is saved at once without touching the
  // other keys.
  LocalConfig::SetConfig("guildWatchCommunicate", Value());
  EXPECT_TRUE(LocalConfig::GetConfig("guildWatchCommunicate").isNil());
  auto saved = readFile();
  ASSERT_TRUE(saved);
  EXPECT_FALSE(saved->has("guildWatchCommunicate"));
  EXPECT_EQ(saved->get("soundEnabled"), Value("true"));
}

TEST_F(LocalConfigTest, ValuesAFileCannotHoldAreRefused) {
  // A table is refused with an exception, and the key stays unset in memory too.
  EXPECT_THROW(LocalConfig::SetConfig("k", core::Table::make()), core::ScriptError);
  EXPECT_TRUE(LocalConfig::GetConfig("k").isNil());
}

struct DamagedFile {
  const char* name;
  const char* text;
  const char* decoderSays;  // part of the decoder's error
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const DamagedFile& c, std::ostream* os) { *os << c.name; }

const DamagedFile kDamagedFiles[] = {
    {"garbage", "\x01\x02 not xml at all {", "malformed"},
    {"empty", "", "malformed"},
    {"half a file",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>soundEnabled</key><str",
     "malformed"},
    {"wrong root", "<?xml version=\"1.0\"?><settings><key>a</key><string>b</string></settings>", "no <plist><dict>"},
    {"bad number", "<plist version=\"1.0\"><dict><key>guildWatchApplyTime</key><real>12abc</real></dict></plist>",
     "bad number"},
    {"key without value", "<plist version=\"1.0\"><dict><key>bgmEnabled</key></dict></plist>", "has no value"},
};

class LocalConfigDamaged : public LocalConfigTest, public ::testing::WithParamInterface<DamagedFile> {};

// Two reads of a damaged file give Nil but just one log line, since the failed load is not
// repeated. That line must name the file and carry the decoder's reason.
TEST_P(LocalConfigDamaged, StartsEmptySaysSoOnceAndTheNextSaveIsGood) {
  writeFile(GetParam().text);
  EXPECT_TRUE(LocalConfig::GetConfig("bgmEnabled").isNil());
  EXPECT_TRUE(LocalConfig::GetConfig("guildWatchApplyTime").isNil());
  auto lines = testsupport::infoLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("savedConfig.xml"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(GetParam().decoderSays), std::string::npos) << lines[0];

  LocalConfig::SetConfig("soundEnabled", "false");
  auto saved = readFile();
  ASSERT_TRUE(saved);
  // Size 1 shows that the save replaced the damaged file and carried nothing over from it, not
  // even from the case whose text was cut off after the key soundEnabled.
  EXPECT_EQ(saved->size(), 1u);
  EXPECT_EQ(saved->get("soundEnabled"), Value("false"));
  EXPECT_EQ(testsupport::infoLines().size(), 1u);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, so "half a file" becomes "half_a_file". The cast is needed because isalnum is undefined
// for negative char values.
INSTANTIATE_TEST_SUITE_P(Files, LocalConfigDamaged, ::testing::ValuesIn(kDamagedFiles), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

}  // namespace
