// The fixture battles keep their stored digests, twice and on two threads
// at once; bad team files and command lines are named.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/log.hpp"
#include "tools/battle/battlerun.hpp"

namespace battle {
namespace {

const std::string kBattles = std::string(GAME_SOURCE_DIR) + "/tests/fixtures/combat/battles/";

struct Stored {
  const char* file;
  std::uint64_t digest;
  int rounds;
  int result;
};

// Six stacks a side with casting heroes; three teams a side by
// elimination; best of three; a battle played again after a restart.
const Stored kStored[] = {
    {"six_stacks", 0x65ffcb1e7f2b9dca, 1, 2},
    {"three_teams", 0x5906244c8b8de92f, 4, 2},
    {"best_of_three", 0x4eb4eb87a0a98556, 3, 2},
    {"restart", 0x665c5ce1e49b0157, 2, 1},
};

struct Played {
  int code = -1;
  Outcome outcome;
  std::string out, err;
};

Played play(Session& session, const std::string& file, bool gather = true) {
  Options o;
  o.file = kBattles + file;
  o.root = kBattles;
  o.gather = gather;
  Played p;
  std::ostringstream out, err;
  p.code = session.Play(o, out, err, &p.outcome);
  p.out = out.str();
  p.err = err.str();
  return p;
}

class BattleRuns : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    core::setConsoleLogging(false);
    // The fixtures' records over the game's.
    session_ = new Session(kBattles);
  }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
    core::setConsoleLogging(true);
  }
  static Session* session_;
};
Session* BattleRuns::session_ = nullptr;

TEST_F(BattleRuns, StoredDigestsHoldTwiceAndOnTwoThreadsAtOnce) {
  for (const Stored& s : kStored) {
    for (int run = 0; run < 2; ++run) {
      const Played p = play(*session_, s.file);
      ASSERT_EQ(p.code, 0) << s.file << ": " << p.err;
      char text[17];
      std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(p.outcome.digest));
      EXPECT_EQ(p.outcome.digest, s.digest) << s.file << " gives " << text;
      EXPECT_EQ(p.outcome.rounds, s.rounds) << s.file;
      EXPECT_EQ(p.outcome.result, s.result) << s.file;
    }
  }
  // The records are loaded by now; two battles at once share them.
  std::vector<std::uint64_t> digests[2];
  std::thread threads[2];
  for (int t = 0; t < 2; ++t)
    threads[t] = std::thread([&, t] {
      for (const Stored& s : kStored) digests[t].push_back(play(*session_, s.file).outcome.digest);
    });
  for (auto& th : threads) th.join();
  for (std::size_t i = 0; i < std::size(kStored); ++i) {
    EXPECT_EQ(digests[0].at(i), kStored[i].digest) << kStored[i].file;
    EXPECT_EQ(digests[1].at(i), kStored[i].digest) << kStored[i].file;
  }
}

TEST_F(BattleRuns, WithoutGatheringTheBattleEndsAlikeAndLogsNothing) {
  const Played p = play(*session_, "six_stacks", false);
  EXPECT_EQ(p.code, 0);
  EXPECT_TRUE(p.outcome.lines.empty());
  EXPECT_EQ(p.outcome.result, kStored[0].result);
  EXPECT_NE(p.out.find("log off"), std::string::npos);
}

TEST_F(BattleRuns, BadTeamFilesAreNamedAndExitOne) {
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"{ maxTime = 90, seed = 1, atk = {1}, def = {1} }", "bad: map: missing"},
      {"{ map = 999999, maxTime = 90, seed = 1, atk = {1}, def = {1} }", "bad: map: no battle map 999999"},
      {"{ map = 1001, maxTime = 0, seed = 1, atk = {1}, def = {1} }", "bad: maxTime: not above 0"},
      {"{ map = 1001, maxTime = 90, atk = {1}, def = {1} }", "bad: seed: missing"},
      {"{ map = 1001, maxTime = 90, seed = 1, atk = 1, def = {1} }", "bad: atk: no list of teams"},
      {"{ map = 1001, maxTime = 90, seed = 1, atk = {1}, def = {424242} }",
       "bad: def[1]: no such team, or a team without a hero or a stack"},
      {"{ map = 1001, maxTime = 90, seed = 1, atk = {\"x\"}, def = {1} }",
       "bad: atk[1]: neither a team id nor a team record"},
      {"12", "bad: not a table file"},
  };
  // A folder of this run's own: test programs of other trees run at once.
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                    ("battle_bad_" + std::to_string(static_cast<long long>(::getpid())));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "bad").string();
  for (const Case& c : cases) {
    std::ofstream(path) << c.text;
    Options o;
    o.file = path;
    o.root = GAME_SOURCE_DIR;
    std::ostringstream out, err;
    EXPECT_EQ(session_->Play(o, out, err), 1) << c.text;
    EXPECT_EQ(err.str(), std::string(c.problem) + "\n") << c.text;
  }
  std::filesystem::remove_all(dir);
}

TEST(BattleArgs, CommandLines) {
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  const Case cases[] = {
      {{"f", "--seed", "7", "--config", "/c", "--log", "/l", "--no-log"}, ""},
      {{}, "usage: battle (FILE | --replay RECORD) [--seed N] [--config DIR] [--log OUT] [--no-log] [--compare SERVERLOG]"},
      {{"f", "--seed"}, "--seed needs a number"},
      {{"f", "--seed", "x1"}, "--seed x1: not a 32-bit number"},
      {{"f", "--seed", "4294967296"}, "--seed 4294967296: not a 32-bit number"},
      {{"f", "g"}, "one team file only"},
      {{"f", "--fast"}, "unknown option --fast"},
  };
  for (const Case& c : cases) {
    Options o;
    EXPECT_EQ(parseArgs(c.args, o), c.problem);
  }
  Options o;
  ASSERT_EQ(parseArgs({"f", "--seed", "-7", "--config", "/c", "--log", "/l", "--no-log"}, o), "");
  EXPECT_EQ(o.file, "f");
  EXPECT_EQ(o.seed, -7);
  EXPECT_EQ(o.root, "/c");
  EXPECT_EQ(o.logOut, "/l");
  EXPECT_FALSE(o.gather);
}

}  // namespace
}  // namespace battle
