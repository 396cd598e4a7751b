/*
 * Checks how a setting, a table from log domain to level, decides which lines reach the log. The
 * tests apply a setting with core::setLogLevels, log through three shared domains or ask for
 * thresholds, and compare with what testsupport captured. Levels and captured lines outlast a
 * single test, so the fixture resets the levels after each one and the log is cleared around each
 * measurement.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/log.hpp"
#include "core/table.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/log_capture.hpp"

using core::LogDomain;
using core::LogThreshold;
using core::Value;

namespace {

// These domains are shared by all tests here, so a level cached under one setting must give way
// when the next is applied.
const LogDomain kBattle("battle");
const LogDomain kLogin("login");
const LogDomain kNet("net");

Value levels(std::vector<std::pair<Value, Value>> entries) {
  auto t = core::Table::make();
  for (auto& [k, v] : entries) t->set(k, std::move(v));
  return Value(t);
}

// Every line each domain lets through, at every level.
std::vector<std::string> logEveryLevel() {
  testsupport::clearLog();
  for (const LogDomain* d : {&kBattle, &kLogin, &kNet}) {
    d->debug("d");
    d->info("i");
    d->error("e");
  }
  // Lines without a domain follow the default level and carry no bracketed name.
  core::printInfo("plain i");
  core::printError("plain e");
  std::vector<std::string> out;
  for (const auto& line : testsupport::loggedLines()) out.push_back((line.error ? "E " : "I ") + line.text);
  testsupport::clearLog();
  return out;
}

class LogLevels : public ::testing::Test {
 protected:
  // Nil brings back info everywhere; otherwise one test's levels would decide what the next one
  // logs.
  void TearDown() override { core::setLogLevels(Value()); }
};

TEST_F(LogLevels, EachDomainFiltersByItsOwnLevelAndUnnamedDomainsUseTheDefault) {
  struct Case {
    const char* name;
    Value setting;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"no setting: info everywhere",
       Value(),
       {"I [battle] i", "E [battle] e", "I [login] i", "E [login] e", "I [net] i", "E [net] e", "I plain i",
        "E plain e"}},
      {"one domain at debug, the others at the default",
       levels({{"battle", "debug"}}),
       {"I [battle] d", "I [battle] i", "E [battle] e", "I [login] i", "E [login] e", "I [net] i", "E [net] e",
        "I plain i", "E plain e"}},
      {"a default of error also quiets printInfo",
       levels({{"default", "error"}, {"net", "info"}}),
       {"E [battle] e", "E [login] e", "I [net] i", "E [net] e", "E plain e"}},
      {"off drops errors too; a domain nobody logs under is harmless",
       levels({{"login", "off"}, {"default", "debug"}, {"quest", "error"}}),
       {"I [battle] d", "I [battle] i", "E [battle] e", "I [net] d", "I [net] i", "E [net] e", "I plain i",
        "E plain e"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing is reset between rows, so each setting must replace the one before as a whole.
    core::setLogLevels(c.setting);
    EXPECT_EQ(logEveryLevel(), c.lines);
  }
}

TEST_F(LogLevels, ADomainsPrintLinesStandAsWrittenAndFollowItsLevel) {
  // With login at error its first line is dropped, while battle, not named here, stays at info.
  core::setLogLevels(levels({{"login", "error"}}));
  testsupport::clearLog();
  kLogin.printInfo("LoginManager: Connect To %s:%d", "127.0.0.1", 541);
  kLogin.printError("Server Return Error: %s", "busy");
  kBattle.printInfo("startPoint(%d, %d)", 3, 4);
  std::vector<std::string> out;
  for (const auto& line : testsupport::loggedLines()) out.push_back((line.error ? "E " : "I ") + line.text);
  testsupport::clearLog();
  EXPECT_EQ(out, (std::vector<std::string>{"E Server Return Error: busy", "I startPoint(3, 4)"}));
}

TEST_F(LogLevels, LevelsAreReadBackPerDomain) {
  core::setLogLevels(levels({{"battle", "debug"}, {"default", "error"}}));
  EXPECT_EQ(core::logThreshold("battle"), LogThreshold::Debug);
  EXPECT_EQ(core::logThreshold("res"), LogThreshold::Error);
  // Makes the domain look up its level before the change; the last check then shows that a level
  // once cached is given up.
  EXPECT_TRUE(kBattle.enabled(core::LogLevel::Debug));
  EXPECT_FALSE(kLogin.enabled(core::LogLevel::Info));
  core::setLogLevels(Value());
  EXPECT_EQ(core::logThreshold("res"), LogThreshold::Info);
  EXPECT_FALSE(kBattle.enabled(core::LogLevel::Debug)) << "a domain sees a change after it cached a level";
}

TEST_F(LogLevels, ABadSettingIsReportedWithItsPlaceAndChangesNothing) {
  // Debug differs from the default of info, so a bad setting that wiped the levels would be
  // noticed below.
  core::setLogLevels(levels({{"battle", "debug"}}));
  struct Case {
    const char* name;
    Value setting;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"not a table", Value("debug"), "LOG_LEVELS: expected a table from log domain to level"},
      {"unknown level", levels({{"net", "info"}, {"battle", "loud"}}),
       "LOG_LEVELS.battle: expected \"debug\", \"info\", \"error\" or \"off\""},
      {"level as a number", levels({{"login", 2}}),
       "LOG_LEVELS.login: expected \"debug\", \"info\", \"error\" or \"off\""},
      {"level in upper case", levels({{"res", "DEBUG"}}),
       "LOG_LEVELS.res: expected \"debug\", \"info\", \"error\" or \"off\""},
      {"numbered entry", levels({{1, "debug"}}), "LOG_LEVELS: a log domain is a non-empty text"},
      {"empty domain", levels({{"", "debug"}}), "LOG_LEVELS: a log domain is a non-empty text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testsupport::errorOf([&] { core::setLogLevels(c.setting); }), c.error);
    EXPECT_EQ(core::logThreshold("battle"), LogThreshold::Debug) << "the levels before stay";
    EXPECT_EQ(core::logThreshold("net"), LogThreshold::Info);
  }
}

}  // namespace
