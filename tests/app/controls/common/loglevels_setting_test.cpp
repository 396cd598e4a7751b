/*
 * Checks that the LOG_LEVELS setting drives the logger's thresholds, whether it comes from a
 * settings file, an override text or a direct set. Settings are global, so the fixture resets them
 * on both sides of each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/controls/common/globalsettings.hpp"
#include "core/log.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/log_capture.hpp"

using core::LogThreshold;

namespace {

class LogLevelsSetting : public ::testing::Test {
 protected:
  void SetUp() override { app::resetGlobalSettings(); }
  void TearDown() override { app::resetGlobalSettings(); }

  static std::string writeFile(const std::string& text) {
    std::string path = testsupport::tempDir() + "config.json";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_F(LogLevelsSetting, TheFileAndOverridesSetTheLevelsAndAResetClearsThem) {
  app::loadGlobalSettings(writeFile(R"({"LOG_LEVELS": {"battle": "debug", "default": "error"}})"));
  EXPECT_EQ(core::logThreshold("battle"), LogThreshold::Debug);
  // "login" is not listed, so it takes the level given under "default".
  EXPECT_EQ(core::logThreshold("login"), LogThreshold::Error);

  std::string error;
  ASSERT_TRUE(app::setSettingFromText(R"(LOG_LEVELS={"net": "debug"})", error)) << error;
  EXPECT_EQ(core::logThreshold("net"), LogThreshold::Debug);
  EXPECT_EQ(core::logThreshold("battle"), LogThreshold::Info) << "an override replaces every level";

  app::resetGlobalSettings();
  EXPECT_EQ(core::logThreshold("net"), LogThreshold::Info);
}

TEST_F(LogLevelsSetting, ABadValueIsReportedAndChangesNothing) {
  // Debug differs from both the built-in info level and the "info" in the refused file, so either
  // a partial load or a reset would show in the final check.
  app::setSetting("LOG_LEVELS", app::valueFromJson(R"({"res": "debug"})", "test"));

  std::string path = writeFile(R"({"DEBUG": 0, "LOG_LEVELS": {"res": "info", "battle": "verbose"}})");
  EXPECT_EQ(testsupport::errorOf([&] { app::loadGlobalSettings(path); }),
            path + ":1: LOG_LEVELS.battle: expected \"debug\", \"info\", \"error\" or \"off\"");
  std::string error;
  EXPECT_FALSE(app::setSettingFromText("LOG_LEVELS=debug", error));
  EXPECT_EQ(error, "LOG_LEVELS: expected a table from log domain to level");

  EXPECT_EQ(core::logThreshold("res"), LogThreshold::Debug);
  EXPECT_EQ(app::globalSettings().get("DEBUG").numberOr(-1), 1) << "nothing of the refused file is applied";
}

}  // namespace
