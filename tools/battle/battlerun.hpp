#pragma once
// A headless battle from a team file: the records loaded from a config
// root, the teams built as the editor's simulator builds them, every round
// played to its end, and the log's digest.
//
// The team file is a table file {map, maxTime, rules, seed, atk, def,
// restarts}: atk and def list teams, each an enemy team id or an
// enemy-team-form record; restarts (0 when absent) replays the battle that
// many times after its end, as a restart does. Its numbers are whole and
// bounded (below), so no file plays for ever.

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app {
class MyApp;
}
namespace combat {
class CombatField;
}

namespace battle {

// Bounds of a team file's numbers (and a replay record's maxTime).
inline constexpr std::int64_t kLongestRound = 600;  // maxTime, seconds a round
inline constexpr std::int64_t kMostRestarts = 10;
// Of a team record: a stack's soldiers, slot, and every level and star.
inline constexpr std::int64_t kMostSoldiers = 1000000;
inline constexpr std::int64_t kHighestSlot = 99;
inline constexpr std::int64_t kHighestLevel = 9999;
inline constexpr std::int64_t kHighestStar = 99;

struct Options {
  std::string file;
  std::optional<std::int32_t> seed;  // over the file's seed
  // Holds config/; its records come before the game's own.
  std::string root;
  std::optional<std::string> logOut;
  bool gather = true;
  bool replay = false;                 // file is a replay record
  std::optional<std::string> compare;  // a server's log to compare with
  bool keepLines = true;               // the outcome's lines filled
};

// A team file or replay record that does not read, and why.
struct BadFile {
  std::string problem;
};

struct FieldOptions {
  bool gather = true;                               // the log's lines kept
  bool animate = false;                             // for a scene that draws it
  std::optional<std::int32_t> seed = std::nullopt;  // over the file's seed
};

// The field of a team file's text over the app's records (the battle
// managers registered, as Session registers them), and how often the file
// restarts it; a file out of the bounds above throws BadFile.
struct TeamFileField {
  std::shared_ptr<combat::CombatField> field;
  std::int64_t restarts = 0;
};
TeamFileField teamFileField(app::MyApp& app, const std::string& text, const FieldOptions& options);

// Problems of the command line; empty when it is good.
std::string parseArgs(const std::vector<std::string>& args, Options& options);

struct Outcome {
  int result = 0;  // RESULT_VALUES
  int rounds = 0;
  // Frame-clock time of every round played, in seconds.
  double battleSeconds = 0;
  std::vector<std::string> lines;  // with Options::keepLines
  std::size_t lineCount = 0;
  std::uint64_t digest = 0;
};

// The records of one config root: the app and the managers that read
// them. Records read by one battle stay cached, so battles on several
// threads share them once one battle has read them.
class Session {
 public:
  explicit Session(const std::string& root);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // 0 on success, 1 for a bad file (named on err; a team the records cannot
  // build too) or a log that cannot be written, 2 for a failed step, 3 for a
  // log that differs from the server's.
  int Play(const Options& options, std::ostream& out, std::ostream& err, Outcome* outcome = nullptr);

 private:
  struct Records;
  std::unique_ptr<Records> records_;
};

// A session for options.root, one battle; 1 when the root is no folder.
int run(const Options& options, std::ostream& out, std::ostream& err, Outcome* outcome = nullptr);

// The first line (from 1) where the two texts' lines differ, a missing
// line differing from every line; nothing when they agree.
std::optional<std::size_t> firstDifference(const std::vector<std::string>& svr, const std::vector<std::string>& clt);
// Text lines of the log lines (a dump is one log line of several).
std::vector<std::string> textLines(const std::vector<std::string>& logLines);

// The digest of lines, each followed by "\n".
std::uint64_t digestOf(const std::vector<std::string>& lines);
// The digest of lines given as their text, each line followed by "\n", in
// pieces: digestOf(a + b) == digestOf(b, digestOf(a)).
std::uint64_t digestOf(std::string_view text, std::uint64_t seed = digestOf(std::vector<std::string>{}));

}  // namespace battle
