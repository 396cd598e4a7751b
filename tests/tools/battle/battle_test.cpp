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
#include "engine/file_utils.hpp"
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
    {"six_stacks", 0x4b0aa7b10d90f1c6, 1, 1},
    {"three_teams", 0xad2617fbab7ff4f5, 4, 2},
    {"best_of_three", 0x3afb8340b3d4aae2, 2, 2},
    {"restart", 0x03449f1a5a0cd9d6, 2, 1},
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

// Where the shipped enemy stacks stand: ordered by slot, whatever their
// list order; a slot past the deploy slots takes slot 7's hex when it is
// free, else the first free slot.
TEST_F(BattleRuns, EnemyStacksStandByTheirSlots) {
  struct Case {
    const char* name;
    const char* atk;
    const char* def;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"guard 1210011 against 120011",
       "1210011",
       "120011",
       {"atkteam soldier 1 tmpl 1406 initpos 1 (0/4)", "atkteam soldier 2 tmpl 1403 initpos 2 (0/2)",
        "atkteam soldier 3 tmpl 1401 initpos 4 (0/5)", "atkteam soldier 4 tmpl 1402 initpos 5 (0/1)",
        "atkteam soldier 5 tmpl 1405 initpos 6 (0/6)", "defteam soldier -1 tmpl 1101 initpos 4 (7/5)",
        "defteam soldier -2 tmpl 1201 initpos 6 (6/6)", "defteam soldier -3 tmpl 1301 initpos 19 (6/0)"}},
      {"slot 7's hex taken",
       "1",
       "{hero = {tmplId = 101, level = 1, star = 0}, soldiers = {"
       "{tmplId = 1101, count = 5, initpos = 19, level = 1, star = 0},"
       "{tmplId = 1102, count = 5, initpos = 7, level = 1, star = 0}}}",
       {"defteam soldier -1 tmpl 1102 initpos 7 (6/0)", "defteam soldier -2 tmpl 1101 initpos 1"}},
  };
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                    ("battle_slots_" + std::to_string(static_cast<long long>(::getpid())));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "slots").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(path) << "{ map = 1001, maxTime = 90, seed = 5, atk = {" << c.atk << "}, def = {" << c.def << "} }";
    Options o;
    o.file = path;
    o.root = GAME_SOURCE_DIR;
    Outcome outcome;
    std::ostringstream out, err;
    ASSERT_EQ(session_->Play(o, out, err, &outcome), 0) << err.str();
    std::string placed;
    for (const std::string& line : outcome.lines)
      if (line.find(" initpos ") != std::string::npos) placed += line + "\n";
    for (const std::string& want : c.lines)
      EXPECT_NE(placed.find(want), std::string::npos) << want << " in\n" << placed;
  }
  std::filesystem::remove_all(dir);
}

// The fixtures hold every record their battles read: with the game's root
// cut down to its schema and texts, the stored battles and the replay keep
// their digests, so shipped data changes never move them.
TEST(FixtureRecords, StoredBattlesReadNoShippedRecord) {
  namespace fs = std::filesystem;
  const fs::path shipped =
      fs::path(::testing::TempDir()) / ("battle_schema_" + std::to_string(static_cast<long long>(::getpid()))) / "";
  for (const char* file : {"config/datastruct/structs.json", "config/language/zh_cn.json"}) {
    fs::create_directories((shipped / file).parent_path());
    fs::copy_file(fs::path(GAME_SOURCE_DIR) / file, shipped / file, fs::copy_options::overwrite_existing);
  }
  core::setConsoleLogging(false);
  engine::FileUtils& files = engine::FileUtils::instance();
  const std::vector<std::string> before = files.searchPaths();
  {
    Session session(kBattles);
    files.setSearchPaths({kBattles, shipped.string()});
    for (const Stored& s : kStored) {
      const Played p = play(session, s.file);
      ASSERT_EQ(p.code, 0) << s.file << ": " << p.err;
      EXPECT_EQ(p.outcome.digest, s.digest) << s.file;
    }
    Options o;
    o.file = std::string(GAME_SOURCE_DIR) + "/tests/fixtures/combat/replays/gate";
    o.root = kBattles;
    o.replay = true;
    Outcome outcome;
    std::ostringstream out, err;
    ASSERT_EQ(session.Play(o, out, err, &outcome), 0) << err.str();
    EXPECT_EQ(outcome.digest, 0x4109473380d69ca2u);
  }
  files.setSearchPaths(before);
  core::setConsoleLogging(true);
  fs::remove_all(shipped);
}

TEST(BattleArgs, CommandLines) {
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  const Case cases[] = {
      {{"f", "--seed", "7", "--config", "/c", "--log", "/l", "--no-log"}, ""},
      {{},
       "usage: battle (FILE | --replay RECORD) [--seed N] [--config DIR] [--log OUT] [--no-log] [--compare SERVERLOG]"},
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
