/*
 * Plays a battle to its end without drawing it, from a team file or a replay record, and reports
 * the result with a digest of the log. run opens a Session, whose Play reads the input, has
 * teamFileField or replayField build the field and hands it to playRounds. Bad input is thrown as
 * BadFile; the callers in between put its place in front, and Play turns it into code 1, other
 * exceptions into 2. The Session comes first, since it sets the search paths and registers the
 * managers the builders use. The kept log text then goes to the log file and the comparison.
 */
#include "tools/battle/battlerun.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/serialize.hpp"
#include "app/models/buff/registration.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/combat/control/replayrecord.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/fieldenum.hpp"
#include "app/models/combat/field/gametemplates.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/registration.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/text.hpp"
#include "core/whole.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"

namespace battle {
namespace {

// A value that is no table reads as one without the key, so a list entry 5 where a record belongs
// is reported as "tmplId: missing" instead of failing inside asTable.
core::Value fieldOf(const core::Value& t, const char* key) {
  return t.isTable() ? t.asTable().get(key) : core::Value();
}

// The fallback stands in for an absent key alone: a key present with another type, such as a text
// "3", still throws.
double number(const core::Value& file, const char* key, std::optional<double> fallback = std::nullopt) {
  const core::Value v = fieldOf(file, key);
  if (v.isNumber()) return v.asNumber();
  if (v.isNil() && fallback) return *fallback;
  throw BadFile{std::string(key) + ": " + (v.isNil() ? "missing" : "not a number")};
}

// The field key of t as a whole number from lo to hi, else the file is bad.
std::int64_t whole(const core::Value& t, const char* key, std::int64_t lo, std::int64_t hi,
                   std::optional<double> fallback = std::nullopt) {
  // The fallback passes through the same range check as a number from the file, so a default has
  // to lie within lo to hi as well.
  if (const auto n = core::wholeIn<std::int64_t>(number(t, key, fallback), {lo, hi})) return *n;
  throw BadFile{std::string(key) + ": not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi)};
}

// Ids, levels, stars, counts and slots of an enemy-team-form record; the
// records then decide which of them exist.
void checkTeamRecord(const core::Value& record) {
  // Places count from 1. Each level puts its own in front as the exception passes: a second skill
  // without a level ends up as "atk[1]: hero: skills[2]: level: missing" once buildTeams has added
  // the team.
  const auto part = [](const char* key, std::size_t i) { return std::string(key) + "[" + std::to_string(i) + "]: "; };
  const auto checked = [](const std::string& where, const auto& check) {
    try {
      check();
    } catch (const BadFile& bad) {
      throw BadFile{where + bad.problem};
    }
  };
  const core::Value hero = fieldOf(record, "hero");
  checked("hero: ", [&] {
    if (!hero.isTable()) throw BadFile{"not a record"};
    whole(hero, "tmplId", 1, INT32_MAX);
    whole(hero, "level", 1, kHighestLevel);
    whole(hero, "star", 0, kHighestStar);
  });
  // Skills are optional: a hero without a skills table passes, while a record without soldiers
  // does not.
  const core::Value skills = fieldOf(hero, "skills");
  if (skills.isTable())
    for (std::size_t i = 0; i < skills.asTable().arrayPart().size(); ++i)
      checked("hero: " + part("skills", i + 1), [&] {
        whole(skills.asTable().arrayPart()[i], "tmplId", 1, INT32_MAX);
        whole(skills.asTable().arrayPart()[i], "level", 1, kHighestLevel);
      });
  const core::Value stacks = fieldOf(record, "soldiers");
  if (!stacks.isTable() || stacks.asTable().arrayPart().empty()) throw BadFile{"soldiers: no list of stacks"};
  for (std::size_t i = 0; i < stacks.asTable().arrayPart().size(); ++i)
    checked(part("soldiers", i + 1), [&] {
      const core::Value& stack = stacks.asTable().arrayPart()[i];
      whole(stack, "tmplId", 1, INT32_MAX);
      whole(stack, "count", 1, kMostSoldiers);
      whole(stack, "initpos", 1, kHighestSlot);
      whole(stack, "level", 1, kHighestLevel);
      whole(stack, "star", 0, kHighestStar);
    });
}

// An empty list is refused like a missing one, so each side of a team file starts with at least
// one team.
std::vector<core::Value> teamsOf(const core::Value& file, const char* side) {
  const core::Value list = fieldOf(file, side);
  if (!list.isTable() || list.asTable().arrayPart().empty()) throw BadFile{std::string(side) + ": no list of teams"};
  return list.asTable().arrayPart();
}

// Team records as the editor's simulator builds them. A team the records
// cannot build (a level or star they lack) is the file's fault.
std::vector<std::shared_ptr<combat::CombatTeam>> buildTeams(combatteam::CombatTeamMgr& teams,
                                                            const std::vector<core::Value>& list, const char* side,
                                                            combat::BattleLog* log) {
  std::vector<std::shared_ptr<combat::CombatTeam>> out;
  // Counted from 1 and raised before any check, so where names the right entry on every way out of
  // the loop.
  int index = 0;
  for (const core::Value& entry : list) {
    ++index;
    const std::string where = std::string(side) + "[" + std::to_string(index) + "]";
    core::Value info;
    try {
      // A number is a team id looked up in the records, a table is a team written out in the file.
      // Either is range-checked before the manager sees it.
      if (entry.isNumber()) {
        if (!core::wholeIn<std::int64_t>(entry.asNumber(), {1, INT32_MAX}))
          throw BadFile{"not a whole team id from 1 to 2147483647"};
        info = teams.GetTeamInfoByTmpl(entry);
      } else if (entry.isTable()) {
        checkTeamRecord(entry);
        info = teams.CreateTestTeam(entry);
      } else {
        throw BadFile{"neither a team id nor a team record"};
      }
      // Both ways meet here: whatever the manager gave back has to be a table before a team is
      // created from it.
      if (!info.isTable()) throw BadFile{"no such team, or a team without a hero or a stack"};
      out.push_back(combat::CombatTeam::create(info, log));
    } catch (const BadFile& bad) {
      // BadFile does not derive from std::exception, so it needs its own handler; the one below
      // would not catch it.
      throw BadFile{where + ": " + bad.problem};
    } catch (const std::exception& e) {
      // Turned into BadFile so that Play answers 1, a fault of the file, and not 2, a failed step.
      throw BadFile{where + ": the records cannot build it: " + e.what()};
    }
  }
  return out;
}

// Nothing means the file did not open; an empty file gives an empty string. Binary mode keeps the
// bytes as they are, which the line-by-line comparison depends on.
std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const char* resultText(int result) {
  switch (result) {
    case combat::RESULT_WIN: return "WIN";
    case combat::RESULT_LOSE: return "LOSE";
    case combat::RESULT_GIVEUP: return "GIVEUP";
    default: return "NONE";
  }
}

// Sums the counts of the living stacks. A null team gives 0, which lets playRounds pass a side's
// last team without a check of its own.
double survivors(const combat::CombatTeam* team) {
  double n = 0;
  if (team)
    for (const auto& s : team->m_tSoldiers)
      if (s->Alive()) n += s->count;
  return n;
}

std::string hex16(std::uint64_t v) {
  // Sixteen digits and the closing zero byte. Small values are padded, 255 giving
  // 00000000000000ff, so digests have one width.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// A "\n" ends a line and does not start another: "a\n\nb\n" gives "a", "" and "b", and the same
// text without its last "\n" gives the same three. An empty text has no lines.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without "\n" runs to the end of the text; start then passes the size and the
    // loop stops.
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

std::vector<std::string> textLines(const std::vector<std::string>& logLines) {
  std::vector<std::string> out;
  // The added "\n" makes an empty log line count as one empty text line; without it splitLines
  // would return none and later line numbers would shift.
  for (const std::string& l : logLines)
    for (std::string& part : splitLines(l + "\n")) out.push_back(std::move(part));
  return out;
}

std::optional<std::size_t> firstDifference(const std::vector<std::string>& svr, const std::vector<std::string>& clt) {
  for (std::size_t i = 0; i < std::max(svr.size(), clt.size()); ++i)
    if (i >= svr.size() || i >= clt.size() || svr[i] != clt[i]) return i + 1;
  return std::nullopt;
}

namespace {

// The weight maps of the battle maps played on this thread, by record
// text: the same text makes the same map, so its weights carry over from
// battle to battle.
std::shared_ptr<combat::MapWeightCache> weightsFor(const std::string& record) {
  // Bounds the memory of a long run over many maps. With 64 texts held, a 65th empties the whole
  // map first, while a text already held clears nothing. Whoever still has a shared pointer to a
  // dropped cache keeps it alive.
  constexpr std::size_t kMostMaps = 64;
  thread_local std::map<std::string, std::shared_ptr<combat::MapWeightCache>> caches;
  if (caches.size() >= kMostMaps && !caches.count(record)) caches.clear();
  // The lookup inserts a null pointer for a new text, and the next line fills it in through the
  // reference.
  std::shared_ptr<combat::MapWeightCache>& cache = caches[record];
  if (!cache) cache = std::make_shared<combat::MapWeightCache>();
  return cache;
}

}  // namespace

std::uint64_t digestOf(const std::vector<std::string>& lines) {
  std::size_t h = core::hashBytes("");
  // The "\n" is hashed after each line, so the line breaks count: {"a", "b"} feeds "a\nb\n" and
  // {"ab"} feeds "ab\n".
  for (const std::string& l : lines) h = core::hashBytes("\n", core::hashBytes(l, h));
  return static_cast<std::uint64_t>(h);
}

std::uint64_t digestOf(std::string_view text, std::uint64_t seed) {
  return static_cast<std::uint64_t>(core::hashBytes(text, static_cast<std::size_t>(seed)));
}

const std::string kUsage =
    "usage: battle (FILE | --replay RECORD) [--seed N] [--config DIR] [--log OUT] [--no-log] [--compare SERVERLOG]\n"
    "FILE: {map, maxTime (1 to " +
    std::to_string(kLongestRound) +
    "), rules (1 best of three, 2 elimination), seed (32 bits), atk, def, restarts (0 to " +
    std::to_string(kMostRestarts) + ")}";

std::string parseArgs(const std::vector<std::string>& args, Options& o) {
  // Set before the loop, so --config can replace it; a root the caller had put into the options is
  // overwritten.
  o.root = BATTLE_DEFAULT_ROOT;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like and moves i past it. That is how "--seed -5"
    // works: the -5 does not reach the test for unknown options.
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (a == "--seed") {
      const auto v = value();
      if (!v) return "--seed needs a number";
      char* end = nullptr;
      const long long n = std::strtoll(v->c_str(), &end, 10);
      // end must stand at the closing zero, which refuses "12x"; an empty text needs its own test,
      // as end stands there too. A number beyond long long is clamped by strtoll and so still
      // falls outside the 32-bit range.
      if (!end || *end || v->empty() || n < INT32_MIN || n > INT32_MAX) return "--seed " + *v + ": not a 32-bit number";
      o.seed = static_cast<std::int32_t>(n);
    } else if (a == "--config") {
      const auto v = value();
      if (!v) return "--config needs a folder";
      o.root = *v;
    } else if (a == "--log") {
      const auto v = value();
      if (!v) return "--log needs a file";
      o.logOut = *v;
    } else if (a == "--no-log") {
      o.gather = false;
    } else if (a == "--replay") {
      const auto v = value();
      if (!v) return "--replay needs a record file";
      // --replay fills the same field as a plain FILE, so giving both is refused in either order,
      // here or in the last branch.
      if (!o.file.empty()) return "one team file or replay record only";
      o.file = *v;
      o.replay = true;
    } else if (a == "--compare") {
      const auto v = value();
      if (!v) return "--compare needs a server log";
      o.compare = *v;
    } else if (!a.empty() && a[0] == '-') {
      return "unknown option " + a;
    } else if (o.file.empty()) {
      o.file = a;
    } else {
      return "one team file only";
    }
  }
  // Tested after the loop, so it holds whichever of the two options came first.
  if (o.compare && !o.gather) return "--compare needs the log: leave out --no-log";
  if (o.file.empty()) return kUsage;
  return {};
}

// Defined here so that the header needs no more than a forward declaration of MyApp.
struct Session::Records {
  std::string root;
  core::Ref<app::MyApp> app;
};

Session::Session(const std::string& root) : records_(std::make_unique<Records>()) {
  records_->root = root;
  // Records of the given root come first; the game's fill in the rest.
  std::vector<std::string> paths{root};
  // The default root is added as a second place to look unless it is the given root already, which
  // would list it twice.
  if (root != BATTLE_DEFAULT_ROOT) paths.push_back(BATTLE_DEFAULT_ROOT);
  // Set on the shared FileUtils, not on this session: sessions with different roots are not
  // independent of each other.
  engine::FileUtils::instance().setSearchPaths(paths);
  playerdata::registerPlayerDataMgr();
  skill::registerSkillModels();
  soldier::registerSoldierModels();
  buff::registerBuffModels();
  hero::registerHeroModels();
  combatteam::registerCombatTeamModels();
  combat::registerCombatControlModels();
  // Created after the registrations above; the field builders later ask this app for their
  // managers by type.
  records_->app = app::MyApp::create();
}

// Defined where Records is complete, as the unique_ptr has to delete it; a default in the header
// would not compile for its users.
Session::~Session() = default;

int run(const Options& options, std::ostream& out, std::ostream& err, Outcome* outcome) {
  std::error_code error;
  // The overload with an error code does not throw, so a root that cannot be looked up is reported
  // like one that is missing.
  if (!std::filesystem::is_directory(options.root, error)) {
    err << options.root << ": no such folder\n";
    return 1;
  }
  Session session(options.root);
  return session.Play(options, out, err, outcome);
}

namespace {

// The field of a replay record. Data only: a record holding a function
// does not read.
std::shared_ptr<combat::CombatField> replayField(app::MyApp& application, const std::string& text, const Options& o) {
  // A null record means the text did not read as one.
  core::Ref<core::Table> record = combat::readPiece(text);
  if (!record) throw BadFile{"not a replay record"};
  // Checked before battle control reads them, --seed or not.
  whole(core::Value(record), "maxTime", 1, kLongestRound);
  // The result is dropped: the call is there for its throw. The record's own seed must be valid
  // even when an option replaces it below, unlike in a team file.
  whole(core::Value(record), "seed", INT32_MIN, INT32_MAX);
  auto& control = *application.manager<combat::CombatManager>();
  std::shared_ptr<combat::CombatField> built =
      control.BuildFieldFromCamera(core::Value(record), {.gather = o.gather, .animate = false});
  // The map can be judged once the field is built. An absent fieldId is shown as 0, and one that
  // is not a number throws its own BadFile while this message is put together.
  if (!built->m_tMap)
    throw BadFile{"fieldId: no battle map " + core::formatNumber(number(core::Value(record), "fieldId", 0))};
  if (built->m_tAtkArmy->m_tTeamList.empty() || built->m_tDefArmy->m_tTeamList.empty())
    throw BadFile{"atkTeam, defTeam: a side without teams"};
  // Replaces the seed after the build, so the option has the last word over the record.
  if (o.seed) built->SetRandomSeed(*o.seed);
  return built;
}

}  // namespace

TeamFileField teamFileField(app::MyApp& application, const std::string& text, const FieldOptions& o) {
  TeamFileField built;
  // Made before the teams, because buildTeams hands them this field's log to write to.
  built.field = std::make_shared<combat::CombatField>(o.gather, o.animate);
  combat::CombatField& field = *built.field;
  core::Value file;
  try {
    file = app::Serialize::unserialize(text);
  } catch (const std::exception& e) {
    throw BadFile{std::string("not a table file: ") + e.what()};
  }
  if (!file.isTable()) throw BadFile{"not a table file"};
  const std::int64_t mapId = whole(file, "map", 1, INT32_MAX);
  // The id is the name of the file, looked for along the session's search paths, so a map in the
  // given root hides the game's map of the same id.
  const auto mapText = engine::FileUtils::instance().getStringFromFile("config/combatmap/" + std::to_string(mapId));
  if (!mapText) throw BadFile{"map: no battle map " + std::to_string(mapId)};
  // The weights are keyed by the map's text, not its id: two ids with the same text share them,
  // and an edited map starts afresh.
  field.SetMap(std::make_shared<combat::CombatMap>(static_cast<int>(mapId), app::Serialize::unserialize(*mapText),
                                                   weightsFor(*mapText)));
  field.m_fMaxTime = static_cast<double>(whole(file, "maxTime", 1, kLongestRound));
  field.m_rules =
      static_cast<int>(whole(file, "rules", combat::RULES_BO3, combat::RULES_ELIMINATION, combat::RULES_ELIMINATION));
  // With a seed option the file's seed is not read at all, so it may be missing or out of range.
  const std::int64_t seed = o.seed ? *o.seed : whole(file, "seed", INT32_MIN, INT32_MAX);
  built.restarts = whole(file, "restarts", 0, kMostRestarts, 0);
  field.SetTemplates(combat::gameTemplates(application, app::gameFileReader()));
  auto& teams = *application.manager<combatteam::CombatTeamMgr>();
  field.SetAtkArmy(
      std::make_shared<combat::CombatArmy>(buildTeams(teams, teamsOf(file, "atk"), "atk", field.GetLogFunc())));
  field.SetDefArmy(
      std::make_shared<combat::CombatArmy>(buildTeams(teams, teamsOf(file, "def"), "def", field.GetLogFunc())));
  field.SetRandomSeed(static_cast<std::int32_t>(seed));  // within 32 bits, checked above
  return built;
}

namespace {

// The battle and its restarts, round by round: a line each on out, the
// log digested into result and, with keep, its text kept.
void playRounds(combat::CombatField& field, std::int64_t restarts, const Options& o, bool keep, std::ostream& out,
                Outcome& result, std::string& kept) {
  // The first pass is the battle itself, so restarts = 2 plays it three times.
  for (std::int64_t attempt = 0; attempt <= restarts; ++attempt) {
    if (attempt > 0) {
      field.ReStart(false);
      out << "restart " << attempt << "\n";
    }
    // Every round ends a team, or both; a battle has no more rounds
    // than teams.
    const std::size_t most = field.m_tAtkArmy->m_tTeamList.size() + field.m_tDefArmy->m_tTeamList.size() + 3;
    // A guard against a battle that hangs: 2 attacking and 3 defending teams allow 8 rounds, and a
    // ninth throws, which Play reports as a failed step. The count begins again with each restart.
    for (std::size_t round = 0; !field.m_bBattleEnd; ++round) {
      if (round >= most) throw std::runtime_error("the battle does not end");
      field.PrepareCombat();
      field.StartCombat(false);
      result.battleSeconds += field.m_nCombatTime / 1000;
      const auto& atk = field.m_tAtkArmy->m_lastTeam;
      const auto& def = field.m_tDefArmy->m_lastTeam;
      // Rounds are numbered on through the restarts, giving lines such as "round 4 atk in 120 def
      // out 0". A side without a last team prints as in with 0.
      out << "round " << ++result.rounds << " atk " << (atk && atk->isOut ? "out" : "in") << " "
          << core::formatNumber(survivors(atk.get())) << " def " << (def && def->isOut ? "out" : "in") << " "
          << core::formatNumber(survivors(def.get())) << "\n";
      const combat::BattleLog& log = field.log();
      // Feeding the last digest in as the seed chains the rounds, so the result is that of the
      // whole run's text hashed in one piece.
      result.digest = digestOf(log.text(), result.digest);
      result.lineCount += log.lineCount();
      if (keep) kept += log.text();
      if (o.keepLines)
        for (std::size_t i = 0; i < log.lineCount(); ++i) result.lines.emplace_back(log.line(i));
    }
  }
}

// 1 when the file cannot be written.
int writeLog(const std::string& path, const std::string& kept, std::ostream& err) {
  std::ofstream log(path, std::ios::binary);
  log << kept;
  // Closed before the test, since buffered text may not be written until then; the one test covers
  // a failed open, write or close.
  log.close();
  if (!log) {
    err << path << ": cannot be written\n";
    return 1;
  }
  return 0;
}

// 1 when the server's log cannot be read, 3 when the logs differ.
int compareWithServer(const std::string& path, const std::string& kept, std::ostream& out, std::ostream& err) {
  const auto server = readFile(path);
  if (!server) {
    err << path << ": cannot be read\n";
    return 1;
  }
  const std::vector<std::string> svr = splitLines(*server);
  // Split from the text and not taken from the log's own lines, so a log line holding several text
  // lines is compared line by line with the server's.
  const std::vector<std::string> clt = splitLines(kept);
  if (const auto i = firstDifference(svr, clt)) {
    auto at = [](const std::vector<std::string>& lines, std::size_t n) {
      return n <= lines.size() ? lines[n - 1] : std::string("nil");
    };
    out << "first difference at line " << *i << " of " << svr.size() << "/" << clt.size() << " svr/clt\n"
        << "svr: " << at(svr, *i) << "\nclt: " << at(clt, *i) << "\n";
    return 3;
  }
  out << "no difference in " << clt.size() << " lines\n";
  return 0;
}

}  // namespace

int Session::Play(const Options& o, std::ostream& out, std::ostream& err, Outcome* outcome) {
  // Without a '/' find_last_of gives npos, and adding 1 wraps it to 0, so the whole path is the
  // name.
  const std::string name = o.file.substr(o.file.find_last_of('/') + 1);
  const auto text = readFile(o.file);
  if (!text) {
    err << o.file << ": cannot be read\n";
    return 1;
  }
  app::MyApp& application = *records_->app;

  std::shared_ptr<combat::CombatField> built;
  Outcome result;
  // The digest of no text, where the chain in playRounds starts; the field's default of 0 would
  // give other digests.
  result.digest = digestOf(std::string_view());
  // All rounds' lines, each followed by "\n", where anything reads them.
  const bool keep = o.keepLines || o.logOut || o.compare;
  std::string kept;
  try {
    // Stays 0 for a replay record, which is played once.
    std::int64_t restarts = 0;
    if (o.replay) {
      built = replayField(application, *text, o);
    } else {
      TeamFileField fromFile = teamFileField(application, *text, {.gather = o.gather, .seed = o.seed});
      built = std::move(fromFile.field);
      restarts = fromFile.restarts;
    }
    playRounds(*built, restarts, o, keep, out, result, kept);
  } catch (const BadFile& bad) {
    // Round lines already printed stay on out, but the caller's outcome is left untouched on this
    // and the other early returns.
    err << name << ": " << bad.problem << "\n";
    return 1;
  } catch (const std::exception& e) {
    err << name << ": step failed: " << e.what() << "\n";
    return 2;
  }
  // Read after the last restart, so it is the final battle's result, while rounds and the digest
  // cover all of them.
  result.result = built->m_nResult;
  out << "result " << resultText(result.result) << " rounds " << result.rounds << "\n";
  if (o.gather)
    out << "log " << result.lineCount << " lines digest " << hex16(result.digest) << "\n";
  else
    out << "log off\n";
  // Written before the comparison, so a log that differs from the server's is on disk to look
  // into.
  if (o.logOut)
    if (const int code = writeLog(*o.logOut, kept, err)) return code;
  int code = 0;
  if (o.compare) code = compareWithServer(*o.compare, kept, out, err);
  // A server log that cannot be read leaves the outcome unset; a differing one, code 3, still
  // fills it, since the battle itself was played.
  if (code == 1) return 1;
  if (outcome) *outcome = std::move(result);
  return code;
}

}  // namespace battle
