/*
 * Follows the references between battle records and lists those that lead nowhere. Skills, teams
 * and heroes are read from their folders, while buff effects and triggers are read as something
 * names them: a skill's bufflist starts the queue, and records taken from it add the ids they name
 * in turn. Problems are gathered instead of ending the run, so one run shows them together. They
 * go to out followed by a count, and err is used just for a missing config folder.
 */
#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/serialize.hpp"
#include "app/models/buff/buffmanager.hpp"
#include "app/models/skill/skilltemplates.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "tools/datacheck/datacheck.hpp"

namespace datacheck {
namespace {

namespace fs = std::filesystem;

// Files of a folder named by a whole number, ascending; others are problems.
std::vector<double> folderIds(const fs::path& folder, std::vector<std::string>& problems) {
  // Ids are doubles, the form in which script numbers arrive, so they compare directly with ids
  // found inside records. Nine digits are held exactly.
  std::vector<double> ids;
  // A missing folder means no records of that family and is not a problem.
  if (!fs::is_directory(folder)) return ids;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().filename() == "schema.json") continue;
    const std::string name = entry.path().filename().string();
    const bool digits = !name.empty() && name.size() < 10 &&
                        std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits)
      ids.push_back(std::stod(name));
    else
      problems.push_back(entry.path().string() + ": a record's file is named by its id");
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Every number of a list value, in list order.
std::vector<double> numbers(const core::Value& list) {
  // Script lists count from 1. Entries that are not numbers are left out without a word.
  std::vector<double> out;
  if (!list.isTable()) return out;
  const core::Table& t = list.asTable();
  for (std::size_t i = 1; i <= t.length(); ++i)
    if (t.get(static_cast<double>(i)).isNumber()) out.push_back(t.get(static_cast<double>(i)).asNumber());
  return out;
}

// Gives nil when v is no table, so lookups can be chained: params.triggerid of a record without
// params comes out as nil instead of failing.
core::Value field(const core::Value& v, const char* name) {
  return v.isTable() ? v.asTable().get(name) : core::Value();
}

// Buff effect kinds whose params name a trigger (TRIGGER, JUMP) and the one
// naming an effect (DEFENCESHIELD).
constexpr double kTrigger = 2, kJump = 7, kDefenceShield = 43;

// Holds the state of one run: a cache of skill results, the queue of wanted buff records and the
// problems found. It is meant for a single call of run(), since the count and the problem list are
// not reset.
class CombatCheck {
 public:
  explicit CombatCheck(const std::string& configDir)
      : configDir_(configDir), reader_(app::configFolderReader(configDir)), skills_({reader_, true}) {}

  // Skills go first: they fill the cache that the team and hero checks ask, and they put the first
  // effects in the queue. walkBuffs goes last because it works on what is queued by then.
  void run() {
    for (double id : folderIds(fs::path(configDir_) / "skills", problems_)) checkSkill(id);
    for (double id : folderIds(fs::path(configDir_) / "combatteam", problems_)) checkTeam(id);
    for (double id : folderIds(fs::path(configDir_) / "heros", problems_)) checkHero(id);
    walkBuffs();
  }

  int checked() const { return checked_; }
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  using Kind = buff::RecordKind;

  // Tells whether a skill loads without errors, so a file that is there but fails to load counts
  // as false. Both answers are cached, and a skill named by many teams is read once.
  bool skillExists(double id) {
    if (auto it = knownSkills_.find(id); it != knownSkills_.end()) return it->second;
    // An id that is not a whole int names no skill file.
    const std::optional<int> n = core::wholeIn<int>(id);
    if (!n) return knownSkills_[id] = false;
    skill::SkillRead r = skills_.read(*n);
    return knownSkills_[id] = r.tmpl != nullptr && r.errors.empty();
  }

  void checkSkill(double id) {
    ++checked_;
    // Folder ids are nine digits at most.
    const int n = core::wholeOr(id, 0);
    const std::string file = skill::skillFileName(n);
    skill::SkillRead r = skills_.read(n);
    for (const std::string& e : r.errors) problems_.push_back(e);
    // Said just when the loader gave no error of its own, so one bad file is not reported twice.
    if (r.missing && r.errors.empty()) problems_.push_back(file + ": the file holds no record");
    knownSkills_[id] = r.tmpl != nullptr && r.errors.empty();
    if (!r.tmpl) return;
    // A template that loaded with errors still has its bufflist followed, so problems in the
    // effects behind it show up in the same run.
    for (int e : r.tmpl->bufflist) want(Kind::Effect, e, file + ": bufflist");
  }

  void checkTeam(double id) {
    ++checked_;
    const std::string file = "config/combatteam/" + core::formatNumber(id);
    core::Value record = app::Serialize::unserialize(reader_(file).value_or(""));
    if (!record.isTable()) {
      problems_.push_back(file + ": the file holds no record");
      return;
    }
    const core::Value hero = field(record, "hero");
    if (!hero.isTable()) problems_.push_back(file + ": hero: no hero part");
    // When the hero part is missing, the lookup gives nil and this adds a second problem, the
    // missing template id. The skill list after it accepts nil quietly.
    recordExists("config/heros/", field(hero, "tmplId"), file + ": hero.tmplId", "hero");
    skillList(field(hero, "skills"), file + ": hero.skills");
    const core::Value weapons = field(record, "weapons");
    // Weapons may be absent, whereas a team needs at least one soldier stack. Positions in the
    // messages count from 1, as in the record.
    if (weapons.isTable())
      for (std::size_t i = 1; i <= weapons.asTable().length(); ++i)
        skillList(field(weapons.asTable().get(static_cast<double>(i)), "skills"),
                  file + ": weapons[" + std::to_string(i) + "].skills");
    const core::Value soldiers = field(record, "soldiers");
    if (!soldiers.isTable() || soldiers.asTable().length() == 0) problems_.push_back(file + ": soldiers: no stack");
    if (soldiers.isTable())
      for (std::size_t i = 1; i <= soldiers.asTable().length(); ++i)
        recordExists("config/soldiers/", field(soldiers.asTable().get(static_cast<double>(i)), "tmplId"),
                     file + ": soldiers[" + std::to_string(i) + "].tmplId", "soldier");
  }

  // A hero template's talents: each fixed skill and each skill of a random
  // group must have its record.
  void checkHero(double id) {
    ++checked_;
    const std::string file = "config/heros/" + core::formatNumber(id);
    core::Value record = app::Serialize::unserialize(reader_(file).value_or(""));
    if (!record.isTable()) {
      problems_.push_back(file + ": the file holds no record");
      return;
    }
    const core::Value talents = field(record, "talent");
    if (!talents.isTable()) return;
    for (std::size_t i = 1; i <= talents.asTable().length(); ++i) {
      const core::Value slot = talents.asTable().get(static_cast<double>(i));
      const std::string where = file + ": talent[" + std::to_string(i) + "]";
      // A slot may hold a fixed skill, a random group, both or neither. Each part present is
      // checked, and an empty slot passes.
      if (const core::Value skill = field(slot, "skill"); skill.isNumber() && !skillExists(skill.asNumber()))
        problems_.push_back(where + ".skill: skill " + core::formatNumber(skill.asNumber()) + " does not exist");
      const core::Value group = field(slot, "skillGrp");
      if (!group.isNumber()) continue;
      // Group files are read here as they are named and do not add to the count of checked
      // records.
      const std::string groupFile = "config/herorandskill/" + core::formatNumber(group.asNumber());
      const core::Value rows = app::Serialize::unserialize(reader_(groupFile).value_or(""));
      if (!rows.isTable()) {
        problems_.push_back(where + ".skillGrp: " + groupFile + " holds no list");
        continue;
      }
      for (std::size_t k = 1; k <= rows.asTable().length(); ++k)
        if (const core::Value s = field(rows.asTable().get(static_cast<double>(k)), "skillId");
            s.isNumber() && !skillExists(s.asNumber()))
          problems_.push_back(groupFile + ": [" + std::to_string(k) + "].skillId: skill " +
                              core::formatNumber(s.asNumber()) + " does not exist");
    }
  }

  // Checks that the file can be read, not what it holds. For the folder config/heros/ and the id
  // 12 it asks the reader for config/heros/12; the path starts with config/ whatever folder was
  // given on the command line.
  void recordExists(const std::string& folder, const core::Value& id, const std::string& where, const char* what) {
    if (!id.isNumber()) {
      problems_.push_back(where + ": no " + what + " template id");
      return;
    }
    if (!reader_(folder + core::formatNumber(id.asNumber())))
      problems_.push_back(where + ": " + what + " " + core::formatNumber(id.asNumber()) + " does not exist");
  }

  // A missing list is accepted, but an entry without a tmplId is not. The second entry of a hero's
  // list is reported as hero.skills[2].
  void skillList(const core::Value& list, const std::string& where) {
    if (!list.isTable()) return;
    for (std::size_t i = 1; i <= list.asTable().length(); ++i) {
      const core::Value id = field(list.asTable().get(static_cast<double>(i)), "tmplId");
      if (!id.isNumber())
        problems_.push_back(where + "[" + std::to_string(i) + "]: no tmplId");
      else if (!skillExists(id.asNumber()))
        problems_.push_back(where + "[" + std::to_string(i) + "]: skill " + core::formatNumber(id.asNumber()) +
                            " does not exist");
    }
  }

  // Queues a buff record the first time it is asked for. Marking it as seen here, before it is
  // read, is what ends the walk when records form a loop, such as an effect naming a trigger whose
  // effectlist names that effect again. Later requests are dropped, so a dangling id is reported
  // once, under the first record that named it.
  void want(Kind kind, double id, std::string from) {
    if (!seen_.insert({kind == Kind::Trigger, id}).second) return;
    queue_.push_back({kind, id, std::move(from)});
  }

  void walkBuffs() {
    while (!queue_.empty()) {
      // The binding is a copy, so the values outlive the pop on the next line and the pushes that
      // want() makes into the same queue.
      const auto [kind, id, from] = queue_.front();
      queue_.pop_front();
      // Counted before the read, so ids that turn out to be missing or broken are part of the
      // total.
      ++checked_;
      const bool trigger = kind == Kind::Trigger;
      const std::string file = trigger ? buff::triggerFileName(id) : buff::effectFileName(id);
      core::Value record;
      try {
        record = buff::readBuffRecord(reader_, kind, id);
      } catch (const core::ScriptError& e) {
        problems_.push_back(e.what());
        continue;
      }
      // Nil means there is no such record, and the message names the record that asked for it. A
      // record that fails to load is reported above with the loader's own text instead.
      if (record.isNil()) {
        problems_.push_back(from + ": " + (trigger ? "trigger " : "effect ") + core::formatNumber(id) +
                            " does not exist");
        continue;
      }
      if (trigger) {
        for (double e : numbers(field(record, "effectlist"))) want(Kind::Effect, e, file + ": effectlist");
        continue;
      }
      // The fallback -1 matches none of the three kinds, so an effect without a type leads no
      // further.
      const double type = field(record, "type").numberOr(-1);
      const core::Value params = field(record, "params");
      const core::Value triggerId = field(params, "triggerid");
      // An effect of type 2 or 7 whose params.triggerid is 31 queues trigger 31. When the field is
      // absent nothing is queued and no problem is noted.
      if ((type == kTrigger || type == kJump) && triggerId.isNumber())
        want(Kind::Trigger, triggerId.asNumber(), file + ": params.triggerid");
      const core::Value damageBuff = field(params, "damagebuffid");
      if (type == kDefenceShield && damageBuff.isNumber())
        want(Kind::Effect, damageBuff.asNumber(), file + ": params.damagebuffid");
    }
  }

  struct Wanted {
    Kind kind;
    double id;
    std::string from;
  };

  std::string configDir_;
  // Must stay above skills_: members are built in the order they are declared, and skills_ is
  // built from this reader.
  app::FileReader reader_;
  skill::SkillTemplates skills_;
  std::map<double, bool> knownSkills_;
  // Keyed by trigger or not, then id, because the two families number their records separately:
  // trigger 7 and effect 7 are different entries.
  std::set<std::pair<bool, double>> seen_;
  std::deque<Wanted> queue_;
  std::vector<std::string> problems_;
  int checked_ = 0;
};

}  // namespace

int checkCombat(const std::string& configDir, std::ostream& out, std::ostream& err) {
  if (!fs::is_directory(configDir)) {
    err << "datacheck: " << configDir << " is not a folder\n";
    return 2;
  }
  // Has to come before the check starts reading, so that record texts pass the language hook.
  useLanguageOf(configDir);
  CombatCheck check(configDir);
  check.run();
  for (const std::string& p : check.problems()) out << p << "\n";
  out << check.checked() << " records checked, " << check.problems().size() << " problems\n";
  return check.problems().empty() ? 0 : 1;
}

}  // namespace datacheck
