#pragma once
// Walks the effect chains from skill records: a skill's lists name effects,
// a TRIGGER effect names its trigger, a trigger lists the effects it fires.
// Each id is followed once; reaching an id that is still on the path is a
// cycle, reported, and the walk goes on with the next branch.

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/serialize.hpp"
#include "app/models/buff/buffmanager.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "tests/support/trigger_records.hpp"

namespace buff {

inline constexpr double kTriggerKind = 2;

struct ChainWalk {
  std::set<double> effects, triggers;   // reached
  std::vector<std::string> missing;     // "effect N (named by ...)"
  std::vector<std::string> cycles;      // "trigger T -> effect E"
  std::map<double, std::string> lines;  // skill -> "skill -> effect -> trigger -> payloads"
};

inline std::vector<double> idList(const core::Value& list) {
  std::vector<double> out;
  for (std::size_t i = 1; list.isTable() && i <= list.asTable().length(); ++i)
    out.push_back(list.asTable().get(static_cast<double>(i)).numberOr(0));
  return out;
}

class ChainWalker {
 public:
  explicit ChainWalker(app::FileReader reader) : reader_(std::move(reader)) {}

  // Walks skill sid's bufflist, spebufflist and userbufflist.
  void skill(double sid, ChainWalk& w) {
    const core::Value r = read("config/skills/" + core::formatNumber(sid));
    std::ostringstream line;
    line << core::formatNumber(sid);
    for (const char* key : {"bufflist", "spebufflist", "userbufflist"})
      for (double e : idList(testsupport::recordField(r, key))) {
        line << " -> ";
        effect(e, "skill " + core::formatNumber(sid), w, line);
      }
    w.lines[sid] = line.str();
  }

 private:
  core::Value read(const std::string& name) const { return app::Serialize::unserialize(reader_(name).value_or("")); }

  // The record to follow, or nothing: its id is on the path (a cycle), was
  // followed before, or names no file.
  core::Value visit(double key, const char* kind, double id, const std::string& from, std::set<double>& seen,
                    ChainWalk& w) {
    if (path_.contains(key)) {
      w.cycles.push_back(from + " -> " + kind + " " + core::formatNumber(id));
      return {};
    }
    if (!seen.insert(id).second) return {};
    const core::Value r = read(key < 0 ? triggerFileName(id) : effectFileName(id));
    if (!r.isTable())
      w.missing.push_back(std::string(kind) + " " + core::formatNumber(id) + " (named by " + from + ")");
    return r.isTable() ? r : core::Value();
  }

  void effect(double id, const std::string& from, ChainWalk& w, std::ostringstream& line) {
    line << core::formatNumber(id);
    const core::Value r = visit(id, "effect", id, from, w.effects, w);
    if (testsupport::recordField(r, "type").numberOr(-1) != kTriggerKind) return;
    const double t = testsupport::recordField(testsupport::recordField(r, "params"), "triggerid").numberOr(0);
    path_.insert(id);
    line << " -> [" << core::formatNumber(t);
    trigger(t, "effect " + core::formatNumber(id), w, line);
    line << "]";
    path_.erase(id);
  }

  void trigger(double id, const std::string& from, ChainWalk& w, std::ostringstream& line) {
    const double key = -id;  // triggers share the path with effects by sign
    const core::Value r = visit(key, "trigger", id, from, w.triggers, w);
    if (!r.isTable()) return;
    path_.insert(key);
    for (double e : idList(testsupport::recordField(r, "effectlist"))) {
      line << " ";
      effect(e, "trigger " + core::formatNumber(id), w, line);
    }
    path_.erase(key);
  }

  app::FileReader reader_;
  std::set<double> path_;
};

}  // namespace buff
