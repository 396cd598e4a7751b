/*
 * Compares the effect files on disk with a hand-written id list and sums up what the listed
 * records contain. The list is parsed first, then each finished family is walked: its ids are
 * checked against the other sets and the files, and the records that exist are read and counted by
 * kind, group and animation. Files left over are looked for after that. The counts are printed
 * before the problems, which are held back until the end and decide the status.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/buff/buffmanager.hpp"
#include "app/models/buff/effectkindnames.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "tools/datacheck/datacheck.hpp"
#include "tools/datacheck/effectids.hpp"

namespace datacheck {
namespace {

namespace fs = std::filesystem;

// The effect records of this census are those of ids 10 to 356342.
constexpr double kFirst = 10, kLast = 356342;

const std::map<double, const char*>& kindNames() { return buff::effectKindNames(); }

constexpr double kTrigger = 2, kNormalDamage = 0, kDefenceShield = 43;

std::string num(double d) { return core::formatNumber(d); }

core::Value field(const core::Value& v, const char* name) {
  return v.isTable() ? v.asTable().get(name) : core::Value();
}

// Names that are not plain numbers are skipped without a report, schema.json among them. The
// result is ordered, which the range walk over a waiting family relies on.
std::set<double> numberedFiles(const fs::path& folder) {
  std::set<double> ids;
  if (!fs::is_directory(folder)) return ids;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (!name.empty() && name.size() < 10 &&
        std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
      ids.insert(std::stod(name));
  }
  return ids;
}

// A family's shared hit animation: an id of the same first three digits
// ending in 00 (210100 for the human records, 250100 for the rare ones).
bool familyHit(double id, double anima) {
  // Effect 210137 with animation 210100 passes: 210100 % 100 is 0 and both divide by 1000 to 210.
  // Animation 250100 fails for it, 250 against 210. Ids under 100000 do not count as family
  // records, and the -1 of a missing animation fails the remainder test.
  const auto n = static_cast<long long>(id), a = static_cast<long long>(anima);
  return id >= 100000 && a % 100 == 0 && a / 1000 == n / 1000;
}

// Keeps references to the id list and the output stream, so both must outlive it. The counters add
// up over a single run().
class EffectCensus {
 public:
  EffectCensus(const std::string& configDir, const EffectIdList& list, std::ostream& out)
      : configDir_(configDir), list_(list), out_(out), reader_(app::configFolderReader(configDir)) {}

  int run() {
    const std::set<double> files = numberedFiles(fs::path(configDir_) / "buff" / "effects");
    const std::set<double> triggers = numberedFiles(fs::path(configDir_) / "buff" / "triggers");
    const std::set<double> old(list_.old.begin(), list_.old.end());
    const std::set<double> oldTriggers(list_.oldTriggers.begin(), list_.oldTriggers.end());

    std::set<double> listed;
    int done = 0, waiting = 0;
    for (const EffectFamily& f : list_.families) {
      // A waiting family adds its planned count to the total and its gaps are not reported. A file
      // already lying in its range is a problem unless some list or the old ids hold it.
      if (f.waiting) {
        waiting += f.count;
        out_ << "waiting " << f.name << ": " << f.count << " records not written yet\n";
        for (auto it = files.lower_bound(f.from); it != files.end() && *it <= f.to; ++it)
          if (!old.contains(*it) && !listedAnywhere(*it))
            problem("effect " + num(*it) + ": a file of waiting family " + f.name + " (list its ids)");
        continue;
      }
      done += static_cast<int>(f.ids.size());
      out_ << "family " << f.name << ": " << f.ids.size() << " ids";
      if (static_cast<int>(f.ids.size()) != f.count) out_ << " (its table gives " << f.count << ")";
      out_ << "\n";
      if (static_cast<int>(f.ids.size()) != f.count) problem("family " + f.name + ": count differs");
      for (double id : f.ids) {
        // An id met a second time is reported, yet it is still read and counted again below.
        if (!listed.insert(id).second) problem("effect " + num(id) + ": in two lists");
        if (old.contains(id)) problem("effect " + num(id) + ": listed and old");
        // An effect and a trigger may share an id just when that trigger is among the old ones.
        if (triggers.contains(id) && !oldTriggers.contains(id)) problem("effect " + num(id) + ": also a trigger id");
        if (!files.contains(id)) {
          problem("effect " + num(id) + ": no file (gap)");
          continue;
        }
        record(id, files);
      }
    }
    // Catches files that nothing accounts for. Ids outside 10 to 356342 are not this census's
    // concern, and those in a waiting range were dealt with in the loop above, so they are not
    // reported twice.
    for (double id : files)
      if (id >= kFirst && id <= kLast && !listed.contains(id) && !old.contains(id) && !listedAnywhere(id) &&
          !inWaitingRange(id))
        problem("effect " + num(id) + ": a file no list holds (surplus)");
    int oldPresent = 0;
    // Old ids without a file are not a problem; this just counts how many are still there.
    for (double id : old) oldPresent += files.contains(id) ? 1 : 0;

    print("kinds", kinds_);
    print("groups", groups_);
    out_ << "triganima: " << triganima_ << "\nloopanima: " << loopanima_ << "\n";
    print("hit animations", hits_);
    print("trigger named", named_);
    out_ << "old records outside the lists: " << oldPresent << "\n";
    out_ << done << " records of " << (done + waiting) << " written, " << waiting << " waiting\n";
    for (const std::string& p : problems_) out_ << p << "\n";
    out_ << done << " effect records checked, " << problems_.size() << " problems\n";
    return problems_.empty() ? 0 : 1;
  }

 private:
  bool listedAnywhere(double id) const {
    for (const EffectFamily& f : list_.families)
      if (std::find(f.ids.begin(), f.ids.end(), id) != f.ids.end()) return true;
    return false;
  }
  bool inWaitingRange(double id) const {
    for (const EffectFamily& f : list_.families)
      if (f.waiting && id >= f.from && id <= f.to) return true;
    return false;
  }

  // Reads one listed effect and adds it to the counters. A wrong tmplid is noted and the census
  // goes on, but a record that does not load or has an unknown kind returns early and is left out
  // of the counts.
  void record(double id, const std::set<double>& files) {
    core::Value r;
    try {
      r = buff::readBuffRecord(reader_, buff::RecordKind::Effect, id);
    } catch (const core::ScriptError& e) {
      problem(std::string(e.what()));
      return;
    }
    if (!r.isTable()) {
      problem("effect " + num(id) + ": reads as nothing");
      return;
    }
    if (field(r, "tmplid").numberOr(-1) != id) problem("effect " + num(id) + ": tmplid is not the file id");
    const double kind = field(r, "type").numberOr(-1);
    const auto name = kindNames().find(kind);
    if (name == kindNames().end()) {
      problem("effect " + num(id) + ": kind " + num(kind) + " is none of the record kinds");
      return;
    }
    ++kinds_[name->second];
    const core::Value params = field(r, "params");
    if (field(r, "group").isNumber()) ++groups_[num(field(r, "group").asNumber())];
    if (field(params, "triganima").isNumber()) ++triganima_;
    if (field(params, "loopanima").isNumber()) ++loopanima_;
    if (kind == kNormalDamage) {
      // Sorts the hit animation into own id, family 00 or an entry of its own. Effect 210137 gives
      // "own id" for 210137 and "family 00" for 210100; with no animation it is listed as 210137
      // -> -1.
      const double anima = field(params, "triganima").numberOr(-1);
      if (anima == id)
        ++hits_["own id"];
      else if (familyHit(id, anima))
        ++hits_["family 00"];
      else
        ++hits_[num(id) + " -> " + num(anima)];
    }
    if (kind == kTrigger) {
      // The usual pairing gets one shared counter: effect 300 naming trigger 301 is "own id + 1",
      // while naming 305 is listed as 300 -> 305. A missing triggerid becomes 0 and is looked up
      // like any other.
      const double t = field(params, "triggerid").numberOr(0);
      if (t == id + 1)
        ++named_["own id + 1"];
      else
        ++named_[num(id) + " -> " + num(t)];
      if (!reader_(buff::triggerFileName(t))) problem("effect " + num(id) + ": trigger " + num(t) + " does not exist");
    }
    if (kind == kDefenceShield) {
      const double d = field(params, "damagebuffid").numberOr(0);
      // Looks in the set of effect files from the folder, so the named effect need not be in the
      // id list.
      if (!files.contains(d)) problem("effect " + num(id) + ": damagebuffid " + num(d) + " does not exist");
    }
  }

  // The keys are text and come out in text order, group 10 before group 9.
  void print(const char* what, const std::map<std::string, int>& counts) {
    out_ << what << ":";
    for (const auto& [k, n] : counts) out_ << " " << k << " " << n << ",";
    out_ << "\n";
  }
  void problem(std::string p) { problems_.push_back(std::move(p)); }

  std::string configDir_;
  const EffectIdList& list_;
  std::ostream& out_;
  app::FileReader reader_;
  std::vector<std::string> problems_;
  std::map<std::string, int> kinds_, groups_, hits_, named_;
  int triganima_ = 0, loopanima_ = 0;
};

}  // namespace

int checkEffects(const std::string& configDir, const std::string& idList, std::ostream& out, std::ostream& err) {
  std::ifstream in(idList, std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  // An empty file leaves in good, since the failed insertion marks read instead, so the parser
  // gets to judge the empty text. The error here is for a file that could not be opened.
  const std::optional<std::string> text = in ? std::optional<std::string>(read.str()) : std::nullopt;
  if (!text) {
    err << "datacheck: can not read the id list " << idList << "\n";
    return 2;
  }
  std::string why;
  const std::optional<EffectIdList> list = parseEffectIdList(*text, why);
  if (!list) {
    err << "datacheck: " << idList << ": " << why << "\n";
    return 2;
  }
  // The config folder itself is not tested: if it is missing, both file sets are empty and the ids
  // of the finished families are reported as gaps, with status 1.
  return EffectCensus(configDir, *list, out).run();
}

}  // namespace datacheck
