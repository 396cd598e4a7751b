/*
 * Sends one fixed batch of messages through the logging calls under different LOG_LEVELS settings
 * and compares what is captured. Each test sets the levels, or leaves them as they are, then logs
 * the batch and checks the info lines and the errors separately. The levels sit in the global
 * settings, so the fixture puts them back after each test; otherwise one test's levels would carry
 * into the next.
 */
#include "app/models/combat/diagnostics.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/globalsettings_json.hpp"
#include "app/models/combat/tinytimer.hpp"
#include "core/log.hpp"
#include "tests/support/log_capture.hpp"

namespace combat {
namespace {

class BattleDiagnostics : public ::testing::Test {
 protected:
  void TearDown() override { app::resetGlobalSettings(); }

  static void setLevels(const std::string& json) { app::setSetting("LOG_LEVELS", app::valueFromJson(json, "test")); }
  // A battle info line, a battle error line from a timer with a fractional
  // interval, and lines of other parts of the client.
  static void logOneOfEach() {
    printInfo("startPoint(%.1f, %.1f)", 1.0, 2.0);
    TimerKeyHolder keys;
    // The interval of 2.5 is not a whole number, so Create itself reports the error line; the
    // timer is put in no queue here.
    TinyTimer::Create(
        0, [] {}, 1, 2.5, keys);
    core::printInfo("no domain");
    const core::LogDomain login("login");
    login.info("connecting");
  }
};

TEST_F(BattleDiagnostics, LinesAreWrittenAsFormattedWithoutATag) {
  logOneOfEach();
  EXPECT_EQ(testsupport::infoLines(),
            (std::vector<std::string>{"startPoint(1.0, 2.0)", "no domain", "[login] connecting"}));
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"tiny timer interval must be integer"});
}

TEST_F(BattleDiagnostics, BattleAtErrorSilencesBattleInfoOnly) {
  setLevels(R"({"battle": "error"})");
  logOneOfEach();
  EXPECT_EQ(testsupport::infoLines(), (std::vector<std::string>{"no domain", "[login] connecting"}));
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"tiny timer interval must be integer"});
}

TEST_F(BattleDiagnostics, BattleFollowsItsOwnLevelNotTheDefault) {
  // With default off, the untagged line and the login line both vanish, while battle's own entry
  // keeps its info line.
  setLevels(R"({"default": "off", "battle": "info"})");
  logOneOfEach();
  EXPECT_EQ(testsupport::infoLines(), std::vector<std::string>{"startPoint(1.0, 2.0)"});
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"tiny timer interval must be integer"});
}

}  // namespace
}  // namespace combat
