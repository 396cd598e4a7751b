// The fixture battles keep their stored digests, twice and on two threads
// at once; bad team files and command lines are named.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "core/log.hpp"
#include "engine/file_utils.hpp"
#include "tools/battle/battlerun.hpp"

namespace battle {
namespace {

// Plays battles through a session and checks what comes back: exit code, text on the out and err
// streams, digest, rounds and result. A test fills an Options, Session::Play or the free function
// run takes it with two string streams, and the Outcome or the err text is compared with a table
// of cases. The BattleRuns tests share one session, so records loaded by one battle serve the
// next. Console logging and the file search paths belong to the whole process, so code that
// changes them also sets them again afterwards. Files the tests write carry the process id in
// their path.
const std::string kBattles = std::string(GAME_SOURCE_DIR) + "/tests/fixtures/combat/battles/";

// What one fixture must give. The file name is relative to kBattles and also labels the failure
// messages.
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

// Plays one fixture file with the fixtures folder as its root. Options, streams and result are all
// local, so two threads may call this at once and share nothing but the session.
Played play(Session& session, const std::string& file, bool gather = true, bool keepLines = true) {
  Options o;
  o.file = kBattles + file;
  o.root = kBattles;
  o.gather = gather;
  o.keepLines = keepLines;
  Played p;
  std::ostringstream out, err;
  p.code = session.Play(o, out, err, &p.outcome);
  p.out = out.str();
  p.err = err.str();
  return p;
}

class BattleRuns : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so each test gets a session that earlier tests
  // may already have used; no test may count on a fresh one.
  static void SetUpTestSuite() {
    core::setConsoleLogging(false);
    // The fixtures' records over the game's.
    session_ = new Session(kBattles);
  }
  // Runs once after the suite's last test. A repeated run (--gtest_repeat) goes through the set-up
  // again and makes a new session.
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
    core::setConsoleLogging(true);
  }
  // Static because googletest builds a new fixture object for each test; a plain member would not
  // outlive one test.
  static Session* session_;
};
Session* BattleRuns::session_ = nullptr;

TEST_F(BattleRuns, StoredDigestsHoldTwiceAndOnTwoThreadsAtOnce) {
  for (const Stored& s : kStored) {
    // The second run shows that a battle leaves nothing behind in the session that changes the
    // next one.
    for (int run = 0; run < 2; ++run) {
      const Played p = play(*session_, s.file);
      // A failed play leaves no outcome worth comparing, so the test stops here and shows the err
      // text.
      ASSERT_EQ(p.code, 0) << s.file << ": " << p.err;
      // Sixteen hex digits and the closing zero byte. The padding keeps leading zeros: the digest
      // of "restart" prints as 03449f1a5a0cd9d6, ready to be set beside the table.
      char text[17];
      std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(p.outcome.digest));
      EXPECT_EQ(p.outcome.digest, s.digest) << s.file << " gives " << text;
      EXPECT_EQ(p.outcome.rounds, s.rounds) << s.file;
      EXPECT_EQ(p.outcome.result, s.result) << s.file;
    }
  }
  // The records are loaded by now; two battles at once share them.
  std::vector<std::uint64_t> digests[2];
  // Each thread appends to its own vector, so the digests need no lock. The index t is captured by
  // value, as the loop changes it while the first thread may still be starting.
  std::thread threads[2];
  for (int t = 0; t < 2; ++t)
    threads[t] = std::thread([&, t] {
      for (const Stored& s : kStored) digests[t].push_back(play(*session_, s.file).outcome.digest);
    });
  // Joined before the digests are read; a thread still joinable when destroyed would also end the
  // program.
  for (auto& th : threads) th.join();
  // The comparison waits until both threads are done. at() throws if a thread left fewer digests
  // than there are fixtures, instead of reading past the end.
  for (std::size_t i = 0; i < std::size(kStored); ++i) {
    EXPECT_EQ(digests[0].at(i), kStored[i].digest) << kStored[i].file;
    EXPECT_EQ(digests[1].at(i), kStored[i].digest) << kStored[i].file;
  }
}

// Without the outcome's lines the digest comes from the log's text round
// by round: the same digest, line count and log file.
TEST_F(BattleRuns, DigestWithoutKeptLinesIsTheSame) {
  // One file serves all the fixtures in turn. As the whole file is compared with a single battle's
  // text below, Play has to replace the old content, not append to it.
  const std::string logFile =
      ::testing::TempDir() + "battle_kept_" + std::to_string(static_cast<long long>(::getpid()));
  for (const Stored& s : kStored) {
    SCOPED_TRACE(s.file);
    const Played kept = play(*session_, s.file);
    ASSERT_EQ(kept.code, 0) << kept.err;
    EXPECT_EQ(kept.outcome.lineCount, kept.outcome.lines.size());
    EXPECT_EQ(digestOf(kept.outcome.lines), s.digest);
    // The log as one text, with a newline after each line, the last one included. Its digest must
    // equal the one taken over the list of lines.
    std::string text;
    for (const std::string& l : kept.outcome.lines) text += l + "\n";
    EXPECT_EQ(digestOf(text), s.digest);
    // The digest can be taken in pieces: the first half's digest goes in as the start value for
    // the second. The cut is by bytes and may fall inside a line; a text of 101 bytes splits into
    // 50 and 51.
    const std::size_t half = text.size() / 2;
    EXPECT_EQ(digestOf(std::string_view(text).substr(half), digestOf(std::string_view(text).substr(0, half))),
              s.digest);

    // Filled by hand because play() has no parameter for the log file.
    Options o;
    o.file = kBattles + s.file;
    o.root = kBattles;
    o.keepLines = false;
    o.logOut = logFile;
    Outcome outcome;
    std::ostringstream out, err;
    ASSERT_EQ(session_->Play(o, out, err, &outcome), 0) << err.str();
    EXPECT_TRUE(outcome.lines.empty());
    // The lines are dropped but still counted.
    EXPECT_EQ(outcome.lineCount, kept.outcome.lines.size());
    EXPECT_EQ(outcome.digest, s.digest);
    // The printed report must not differ when lines are dropped or a log file is written.
    EXPECT_EQ(out.str(), kept.out);
    // Binary, so that the bytes are compared as written, without newline translation.
    std::ifstream written(logFile, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), text);
  }
  std::filesystem::remove(logFile);
}

// With gathering off the result must still match the stored one. The digest is not compared, since
// it is made from the log.
TEST_F(BattleRuns, WithoutGatheringTheBattleEndsAlikeAndLogsNothing) {
  const Played p = play(*session_, "six_stacks", false);
  EXPECT_EQ(p.code, 0);
  EXPECT_TRUE(p.outcome.lines.empty());
  EXPECT_EQ(p.outcome.result, kStored[0].result);
  EXPECT_NE(p.out.find("log off"), std::string::npos);
}

// Each text breaks one thing, and err must be exactly one line: the file's name, the place in the
// file and the problem. List places count from 1, so the first defending team is def[1].
TEST_F(BattleRuns, BadTeamFilesAreNamedAndExitOne) {
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"{ maxTime = 90, seed = 1, atk = {1}, def = {1} }", "bad: map: missing"},
      {"{ map = 999999, maxTime = 90, seed = 1, atk = {1}, def = {1} }", "bad: map: no battle map 999999"},
      {"{ map = 1001, maxTime = 0, seed = 1, atk = {1}, def = {1} }", "bad: maxTime: not a whole number from 1 to 600"},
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
  // The file's name "bad" is the prefix of each expected message, so the two must change together.
  const std::string path = (dir / "bad").string();
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before Play
    // reads it. Opening it also cuts the file to nothing, so a longer text of the case before
    // leaves no tail.
    std::ofstream(path) << c.text;
    Options o;
    o.file = path;
    o.root = GAME_SOURCE_DIR;
    std::ostringstream out, err;
    // The outcome pointer is left out here; only the exit code and the err text matter.
    EXPECT_EQ(session_->Play(o, out, err), 1) << c.text;
    EXPECT_EQ(err.str(), std::string(c.problem) + "\n") << c.text;
  }
  std::filesystem::remove_all(dir);
}

// What the runner refuses, as the command line runs it: each file (or
// folder, or log) is named with its problem and the exit code; nothing
// unbounded plays, no log is lost.
TEST(BattleRefusals, FilesFoldersAndLogsGiveTheirExitCodes) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("battle_refusals_" + std::to_string(static_cast<long long>(::getpid())));
  fs::create_directories(dir);
  const std::string stack = "{tmplId = 1101, count = 50, initpos = 1, level = 1, star = 0}";
  // Replaces the first match in a copy of the text. The searched part must be there, or replace
  // throws out_of_range. With several matches the first one counts: the hero stands before the
  // soldiers, so "level = 1, star = 0}, s" meets the hero's level and the trailing ", s" rules out
  // the stack's.
  const auto withStack = [](std::string s, const std::string& from, const std::string& to) {
    return s.replace(s.find(from), from.size(), to);
  };
  // Extra fields go in after def and need their own leading comma: ", rules = 77" with def "1"
  // ends the text in "def = {1}, rules = 77 }".
  const auto file = [&](const std::string& fields, const std::string& def) {
    return "{ map = 1001, maxTime = 90, seed = 1, atk = {1}, def = {" + def + "}" + fields + " }";
  };
  // A team written out as a record instead of an id, with one hero and the given stacks; a bad
  // stack is then reported under soldiers[1].
  const auto team = [&](const std::string& s) {
    return "{hero = {tmplId = 101, level = 1, star = 0}, soldiers = {" + s + "}}";
  };
  const std::string seedRange = "not a whole number from -2147483648 to 2147483647";
  struct Case {
    std::string name;  // the file's
    std::string text;
    std::string config;  // the root, when not the fixtures'
    std::string log;     // --log, when given
    int code;
    std::string problem;  // on err
  };
  // This folder is never made, so the config is missing and the log below it cannot be opened,
  // whatever rights the user running the tests has.
  const std::string missing = (dir / "no_such_folder").string();
  const std::string unwritable = (dir / "no_such_folder" / "log").string();
  // The limits are tested from both sides: "bounds_held" plays with 600, 10 and -2147483648, while
  // "seed_low" is refused for being one lower. A case's name is also its file name and so the
  // start of its expected message.
  const std::vector<Case> cases = {
      {"good", file("", "1"), "", (dir / "log").string(), 0, ""},
      {"bounds_held",
       withStack(withStack(file(", rules = 1, restarts = 10", "1"), "maxTime = 90", "maxTime = 600"), "seed = 1",
                 "seed = -2147483648"),
       "", "", 0, ""},
      {"restarts_huge", file(", restarts = 1e9", "1"), "", "", 1, "restarts: not a whole number from 0 to 10"},
      {"restarts_half", file(", restarts = 1.5", "1"), "", "", 1, "restarts: not a whole number from 0 to 10"},
      {"restarts_negative", file(", restarts = -1", "1"), "", "", 1, "restarts: not a whole number from 0 to 10"},
      {"maxtime_huge", withStack(file("", "1"), "maxTime = 90", "maxTime = 1e9"), "", "", 1,
       "maxTime: not a whole number from 1 to 600"},
      {"maxtime_half", withStack(file("", "1"), "maxTime = 90", "maxTime = 90.5"), "", "", 1,
       "maxTime: not a whole number from 1 to 600"},
      {"maxtime_negative", withStack(file("", "1"), "maxTime = 90", "maxTime = -5"), "", "", 1,
       "maxTime: not a whole number from 1 to 600"},
      {"seed_wide", withStack(file("", "1"), "seed = 1", "seed = 5000000000"), "", "", 1, "seed: " + seedRange},
      {"seed_low", withStack(file("", "1"), "seed = 1", "seed = -2147483649"), "", "", 1, "seed: " + seedRange},
      {"seed_half", withStack(file("", "1"), "seed = 1", "seed = 0.5"), "", "", 1, "seed: " + seedRange},
      {"rules_77", file(", rules = 77", "1"), "", "", 1, "rules: not a whole number from 1 to 2"},
      {"map_half", withStack(file("", "1"), "map = 1001", "map = 1001.5"), "", "", 1,
       "map: not a whole number from 1 to 2147483647"},
      {"team_id_half", file("", "1.5"), "", "", 1, "def[1]: not a whole team id from 1 to 2147483647"},
      {"count_negative", file("", team(withStack(stack, "count = 50", "count = -50"))), "", "", 1,
       "def[1]: soldiers[1]: count: not a whole number from 1 to 1000000"},
      {"count_missing", file("", team(withStack(stack, "count = 50, ", ""))), "", "", 1,
       "def[1]: soldiers[1]: count: missing"},
      {"hero_level_huge", file("", withStack(team(stack), "level = 1, star = 0}, s", "level = 1e9, star = 0}, s")), "",
       "", 1, "def[1]: hero: level: not a whole number from 1 to 9999"},
      {"skill_level_zero",
       file("", withStack(team(stack), "star = 0}, s", "star = 0, skills = {{tmplId = 9401, level = 0}}}, s")), "", "",
       1, "def[1]: hero: skills[1]: level: not a whole number from 1 to 9999"},
      {"level_unknown", file("", team(withStack(stack, "level = 1", "level = 999"))), "", "", 1,
       "def[1]: the records cannot build it: soldier: attrs 1 have no level 999"},
      {"star_unknown", file("", team(withStack(stack, "star = 0", "star = 50"))), "", "", 1,
       "def[1]: the records cannot build it: soldier: no fight power for level 1 star 50"},
      {"config_missing", file("", "1"), missing, "", 1, missing + ": no such folder"},
      {"log_unwritable", file("", "1"), "", unwritable, 1, unwritable + ": cannot be written"},
  };
  core::setConsoleLogging(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream((dir / c.name).string()) << c.text;
    Options o;
    o.file = (dir / c.name).string();
    o.root = c.config.empty() ? kBattles : c.config;
    if (!c.log.empty()) o.logOut = c.log;
    std::ostringstream out, err;
    // Unlike Play, run is given no session, only the options, so a missing root folder is also its
    // to report.
    EXPECT_EQ(run(o, out, err), c.code) << err.str();
    // A folder or a log is named by its path, a file by its name.
    const std::string named = c.problem.starts_with(dir.string()) ? c.problem : c.name + ": " + c.problem;
    EXPECT_EQ(err.str(), c.problem.empty() ? "" : named + "\n");
    // The battle that was played still shows its digest.
    EXPECT_EQ(out.str().find("digest") != std::string::npos, c.code == 0 || c.name == "log_unwritable") << out.str();
  }
  // Written by the "good" case; the cases after it must leave it in place.
  std::ifstream log((dir / "log").string());
  EXPECT_TRUE(log.good());
  core::setConsoleLogging(true);
  fs::remove_all(dir);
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
  // In the second case the stack of slot 19 is listed first, yet slot 7 comes out as soldier -1
  // and slot 19 as -2. Slot 7 stands on 6/0, the same hex slot 19 was given in the first case,
  // where it was free.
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
    // A wanted line may be found anywhere in the collected text, so the order of lines is not
    // checked. An entry that stops after "initpos" and its number leaves the hex open.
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
  // The empty last part gives the path a closing slash, like the one kBattles ends with.
  const fs::path shipped =
      fs::path(::testing::TempDir()) / ("battle_schema_" + std::to_string(static_cast<long long>(::getpid()))) / "";
  for (const char* file : {"config/datastruct/structs.json", "config/language/zh_cn.json"}) {
    fs::create_directories((shipped / file).parent_path());
    fs::copy_file(fs::path(GAME_SOURCE_DIR) / file, shipped / file, fs::copy_options::overwrite_existing);
  }
  core::setConsoleLogging(false);
  engine::FileUtils& files = engine::FileUtils::instance();
  // Kept so that the tests after this one, in the same process, find the game's files again.
  const std::vector<std::string> before = files.searchPaths();
  {
    // A session of its own, since the shared one may already hold records read from the game's
    // folder.
    Session session(kBattles);
    // Set after the session is made, so these two folders are what the battles start with. A
    // record missing from the fixtures can then no longer be found in the game's config.
    files.setSearchPaths({kBattles, shipped.string()});
    for (const Stored& s : kStored) {
      const Played p = play(session, s.file);
      ASSERT_EQ(p.code, 0) << s.file << ": " << p.err;
      EXPECT_EQ(p.outcome.digest, s.digest) << s.file;
    }
    Options o;
    o.file = std::string(GAME_SOURCE_DIR) + "/tests/fixtures/combat/replays/gate";
    o.root = kBattles;
    // Tells Play that the file is a recorded battle and not a team file.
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

// parseArgs returns an empty text when the arguments are good, else the problem to show. With no
// arguments at all the problem is the usage text.
TEST(BattleArgs, CommandLines) {
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  // 4294967296 is 2 to the power of 32, the first number that 32 bits cannot hold.
  const Case cases[] = {
      {{"f", "--seed", "7", "--config", "/c", "--log", "/l", "--no-log"}, ""},
      {{},
       "usage: battle (FILE | --replay RECORD) [--seed N] [--config DIR] [--log OUT] [--no-log] [--compare SERVERLOG]\n"
       "FILE: {map, maxTime (1 to 600), rules (1 best of three, 2 elimination), seed (32 bits), atk, def, restarts (0 "
       "to 10)}"},
      {{"f", "--seed"}, "--seed needs a number"},
      {{"f", "--seed", "x1"}, "--seed x1: not a 32-bit number"},
      {{"f", "--seed", "4294967296"}, "--seed 4294967296: not a 32-bit number"},
      {{"f", "g"}, "one team file only"},
      {{"f", "--fast"}, "unknown option --fast"},
  };
  for (const Case& c : cases) {
    // New options for each case, so nothing set by one command line reaches the next.
    Options o;
    EXPECT_EQ(parseArgs(c.args, o), c.problem);
  }
  Options o;
  // The "-7" after --seed must be read as its value and not as an unknown option. --log and
  // --no-log are accepted together, and both leave their mark.
  ASSERT_EQ(parseArgs({"f", "--seed", "-7", "--config", "/c", "--log", "/l", "--no-log"}, o), "");
  EXPECT_EQ(o.file, "f");
  EXPECT_EQ(o.seed, -7);
  EXPECT_EQ(o.root, "/c");
  EXPECT_EQ(o.logOut, "/l");
  EXPECT_FALSE(o.gather);
}

}  // namespace
}  // namespace battle
