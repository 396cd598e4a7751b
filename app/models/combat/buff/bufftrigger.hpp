#pragma once
// One trigger record placed on one unit: it waits for its timing, tests its
// condition, draws its chance and creates the effects of its list on its
// owner, within its start delay, cool-down, firing count and life.

#include <memory>
#include <optional>
#include <string>

#include "app/models/combat/tinytimer.hpp"
#include "core/value.hpp"

namespace combat {

class BattleLog;
class BuffOwner;

// What a trigger reads of its record, read once: a field reads each record
// once and its triggers share the reading.
struct TriggerRecord {
  explicit TriggerRecord(core::Value record);
  // The params the conditions read (nothing where absent).
  struct ConditionParams {
    core::Value buffnum, grouplist, skilltype, subtype, compareFunc, racelist;
  };
  core::Value tmpl, params;
  double tmplId;
  int timing;
  std::optional<double> type, group;
  // The special parameter of the group's time bonus; empty without a group.
  std::string groupTimeKey;
  // The list of effect ids, the life and chance formulas of the level.
  core::Value effects, lifeFormula, chanceFormula;
  double maxTimes, delay, interval;
  ConditionParams conditions;
};

class BuffTrigger : public std::enable_shared_from_this<BuffTrigger> {
 public:
  // Nothing for a missing owner, source or record. Registered on the owner
  // before an IMMEDIATE trigger's one check; returned also when that check
  // already fired and removed it.
  static std::shared_ptr<BuffTrigger> Create(BuffOwner* owner, BuffOwner* source, double tmplid, double level,
                                             BattleLog* logFunc);

  BuffTrigger(int id, core::Value tmpl, BuffOwner& owner, BuffOwner* source, BattleLog* logFunc);

  // Timers off the logic queue.
  void Reset();
  void OnTriggerEnd();
  void OnTriggerTimingUpdate();
  // Stores the level; the life timer, the chance and the cold time follow.
  void UpdateLevel(double level);
  void CheckTrigger(int timing);

  // Record fields, read once a record.
  double TmplId() const { return m_record->tmplId; }
  int Timing() const { return m_record->timing; }
  // The condition kind; nothing when the record has none.
  std::optional<double> ConditionType() const { return m_record->type; }
  std::optional<double> Group() const { return m_record->group; }
  // The condition's parameter (nothing when absent).
  core::Value Param(const char* key) const;
  using ConditionParams = TriggerRecord::ConditionParams;
  const ConditionParams& Conditions() const { return m_record->conditions; }

  int m_nId;

 private:
  // Declared first: m_tTmpl is read from it.
  std::shared_ptr<const TriggerRecord> m_record;

 public:
  const core::Value m_tTmpl;
  BuffOwner& m_tOwner;
  BuffOwner* m_tSource;
  double m_nLevel = 0;
  double m_nRemainTimes = -1;
  double m_nTrigProb = 0;
  std::optional<double> m_coldTime;
  TimerRef m_timer;
  TimerRef updateTimer;
  BattleLog* m_logFunc;
};

}  // namespace combat
