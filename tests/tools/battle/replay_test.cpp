// Replays in the battle runner: a record played twice gives one digest and
// is not changed by playing; a log compared with the server's names its
// first difference; records that are not data or lack a side are named.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/log.hpp"
#include "tools/battle/battlerun.hpp"

namespace battle {
namespace {

const std::string kFixtures = std::string(GAME_SOURCE_DIR) + "/tests/fixtures/combat/";
const std::string kRecord = kFixtures + "replays/gate";
// The digest test also expects this value as hex text in the printed summary, so both places
// change together when the record's log changes.
constexpr std::uint64_t kGateDigest = 0x4109473380d69ca2;

// What one call of play() gave. The code starts at -1, which matches none of the exit codes
// checked here: 0 for success, 1 for a bad file, 3 for a differing log.
struct Played {
  int code = -1;
  Outcome outcome;
  std::string out, err;
};

// One session, built once for the suite, serves every test of this fixture, so a play must not
// depend on what an earlier test played. Each test gets its own scratch directory, removed
// afterwards.
class Replays : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    core::setConsoleLogging(false);
    session_ = new Session(kFixtures + "battles");
  }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
    core::setConsoleLogging(true);
  }
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's files.
    // Tests within one process reuse the name, which works because TearDown empties it between
    // them.
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("battle_replay_" + std::to_string(static_cast<long long>(::getpid())));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Plays the file as a replay on the shared session and catches both streams as text, so tests
  // can match whole messages. Options left out stay empty.
  Played play(const std::string& file, std::optional<std::string> compare = std::nullopt,
              std::optional<std::string> logOut = std::nullopt, std::optional<std::int32_t> seed = std::nullopt) {
    Options o;
    o.file = file;
    o.replay = true;
    o.seed = seed;
    o.root = kFixtures + "battles";
    o.compare = std::move(compare);
    o.logOut = std::move(logOut);
    Played p;
    std::ostringstream out, err;
    p.code = session_->Play(o, out, err, &p.outcome);
    p.out = out.str();
    p.err = err.str();
    return p;
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  static Session* session_;
  std::filesystem::path dir_;
};
Session* Replays::session_ = nullptr;

// Reads in binary, so the before and after comparison of the record covers each byte. A file that
// cannot be opened gives an empty string.
std::string readAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(Replays, ARecordPlayedTwiceGivesOneDigestAndStaysAsItWas) {
  const std::string before = readAll(kRecord);
  const Played one = play(kRecord);
  const Played two = play(kRecord);
  ASSERT_EQ(one.code, 0) << one.err;
  EXPECT_EQ(one.outcome.digest, kGateDigest);
  EXPECT_EQ(two.outcome.digest, one.outcome.digest);
  EXPECT_EQ(two.out, one.out);
  EXPECT_NE(one.out.find("result WIN rounds 1\nlog 3102 lines digest 4109473380d69ca2\n"), std::string::npos)
      << one.out;
  EXPECT_EQ(readAll(kRecord), before);
}

TEST_F(Replays, ComparingWithTheServersLogNamesTheFirstDifference) {
  const std::string svr = path("svr.log");
  // The runner's own log stands in for the server's, so the comparison that follows must find
  // nothing.
  ASSERT_EQ(play(kRecord, std::nullopt, svr).code, 0);
  const Played same = play(kRecord, svr);
  EXPECT_EQ(same.code, 0);
  EXPECT_NE(same.out.find("no difference in "), std::string::npos) << same.out;

  // One line changed mid-battle, then the server's log cut short.
  std::vector<std::string> lines;
  {
    std::istringstream in(readAll(svr));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  // Stops the test before index 1499 is touched if the log is too short.
  ASSERT_GT(lines.size(), 1500u);
  auto write = [&](const std::vector<std::string>& ls) {
    std::ofstream out(svr, std::ios::binary);
    for (const std::string& l : ls) out << l << "\n";
  };
  std::vector<std::string> changed = lines;
  changed[1499] = "a line the server wrote";
  write(changed);
  const Played differ = play(kRecord, svr);
  EXPECT_EQ(differ.code, 3);
  EXPECT_NE(differ.out.find("first difference at line 1500 of " + std::to_string(lines.size()) + "/" +
                            std::to_string(lines.size()) +
                            " svr/clt\nsvr: a line the server wrote\nclt: " + lines[1499] + "\n"),
            std::string::npos)
      << differ.out;
  write(std::vector<std::string>(lines.begin(), lines.begin() + 10));
  const Played shorter = play(kRecord, svr);
  EXPECT_EQ(shorter.code, 3);
  EXPECT_NE(shorter.out.find("first difference at line 11 of 10/"), std::string::npos);
  EXPECT_NE(shorter.out.find("svr: nil\n"), std::string::npos);
  EXPECT_EQ(shorter.outcome.digest, kGateDigest) << "a differing log still hands back the outcome";

  // No server log to read: a bad file, and no outcome.
  const Played missing = play(kRecord, path("none.log"));
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, path("none.log") + ": cannot be read\n");
  EXPECT_EQ(missing.outcome.rounds, 0);
}

TEST_F(Replays, RecordsThatAreNotDataOrLackASideAreNamed) {
  struct Case {
    const char* text;
    const char* problem;
    std::optional<std::int32_t> seed = std::nullopt;  // --seed
  };
  // Rows without teams still expect only their field's problem, so fieldId, maxTime and seed must
  // be reported before missing sides. The seed 4294967296 is 2^32: cut to 32 bits it would become
  // 0 and pass unnoticed.
  const Case cases[] = {
      {"{source = 513, fieldId = 1001, maxTime = 60, seed = 1, atkTeam = {}, defTeam = {}, f = function() end}",
       "bad: not a replay record"},
      {"{source = 513, fieldId = 999999, maxTime = 60, seed = 1}", "bad: fieldId: no battle map 999999"},
      {"{source = 513, fieldId = 1001, seed = 1}", "bad: maxTime: missing"},
      {"{source = 513, fieldId = 1001, maxTime = 1e9, seed = 1}", "bad: maxTime: not a whole number from 1 to 600"},
      {"{source = 513, fieldId = 1001, maxTime = 60, seed = 4294967296}",
       "bad: seed: not a whole number from -2147483648 to 2147483647"},
      // Battle control reads the record's seed before --seed replaces it.
      {"{source = 513, fieldId = 1001, maxTime = 60, seed = 4294967296}",
       "bad: seed: not a whole number from -2147483648 to 2147483647", 5},
      {"{source = 513, fieldId = 1001, maxTime = 60, seed = 1}", "bad: atkTeam, defTeam: a side without teams"},
  };
  const std::string file = path("bad");
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // play() reads it. Opening it again drops the previous case's text.
    std::ofstream(file) << c.text;
    const Played p = play(file, std::nullopt, std::nullopt, c.seed);
    EXPECT_EQ(p.code, 1) << c.text;
    // Matching the whole error text also proves that just one problem is printed.
    EXPECT_EQ(p.err, std::string(c.problem) + "\n") << c.text;
  }
}

TEST(ReplayArgs, ReplayAndCompareOptions) {
  Options o;
  // parseArgs returns an empty string on success and the problem's text otherwise.
  ASSERT_EQ(parseArgs({"--replay", "r", "--compare", "s"}, o), "");
  EXPECT_TRUE(o.replay);
  EXPECT_EQ(o.file, "r");
  EXPECT_EQ(o.compare, "s");
  for (const auto& [args, problem] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--replay"}, "--replay needs a record file"},
           {{"f", "--replay", "r"}, "one team file or replay record only"},
           {{"f", "--compare"}, "--compare needs a server log"},
           {{"f", "--compare", "s", "--no-log"}, "--compare needs the log: leave out --no-log"}}) {
    // Fresh options for each row, so nothing parsed from one row reaches the next.
    Options bad;
    EXPECT_EQ(parseArgs(args, bad), problem);
  }
}

TEST(ReplayArgs, FirstDifferenceCountsAMissingLineAsDifferent) {
  EXPECT_EQ(firstDifference({"a", "b"}, {"a", "b"}), std::nullopt);
  // The result counts from one, so a difference at index 1 gives 2; equal lists, even empty ones,
  // give no value.
  EXPECT_EQ(firstDifference({"a", "b"}, {"a", "c"}), 2u);
  EXPECT_EQ(firstDifference({"a"}, {"a", "b"}), 2u);
  EXPECT_EQ(firstDifference({}, {}), std::nullopt);
  // An entry holding a line break becomes two lines, as it would when read back from a file, so
  // line numbers on both sides agree.
  EXPECT_EQ(textLines({"one", "dump\nof two"}), (std::vector<std::string>{"one", "dump", "of two"}));
}

}  // namespace
}  // namespace battle
