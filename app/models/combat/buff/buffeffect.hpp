#pragma once
// One buff effect record put on one unit by a source at a level: created
// through BuffEffect::Create (the immunity draw, the owner-kind test, a new
// effect or a stacking onto the one held), run through the handler of its
// kind, and ended once, by its life timer or by whoever removes it.

#include <memory>
#include <optional>

#include "app/models/combat/tinytimer.hpp"
#include "core/value.hpp"

namespace combat {

class BattleLog;
class BuffOwner;

// Call kinds of an effect's handler.
enum class TRIG_TYPE : int { EFFECT = 1, EXIT = 2, STACK = 3 };

// Stacking modes of a record's stack key.
enum class STACK_TYPE : int { ADD = 1, MAX = 2, REPLACE = 3 };

class BuffEffect : public std::enable_shared_from_this<BuffEffect> {
 public:
  // Nothing when no effect was created or stacked: a missing record, a
  // resisted application, an owner outside the record's ownertype, or a
  // held effect that the stacking mode left alone (that one is returned).
  static std::shared_ptr<BuffEffect> Create(BuffOwner& owner, BuffOwner* source, double tmplid, double level,
                                            BattleLog* logFunc);

  BuffEffect(core::Value tmpl, double level, BuffOwner& owner, BuffOwner* source, BattleLog* logFunc);

  // Runs the kind's handler and shows the record's animations; true when
  // the handler took hold.
  bool Trig(TRIG_TYPE kind);
  // The life timer's callback: EXIT, then off the owner.
  void OnBuffEnd();
  // Takes the life timer off the logic queue.
  void Reset();

  // Record fields, read once when the effect is made.
  double TmplId() const { return m_tmplId; }
  // The kind; nothing when the record has none.
  std::optional<double> Kind() const { return m_kind; }
  // Nothing for a record without a group.
  std::optional<double> Group() const { return m_group; }
  // The record's params table entry (nothing when absent).
  core::Value Param(const char* key) const;

  double m_nLevel;
  double m_nOldLevel;
  const core::Value m_tTmpl;
  // The record's params table, found once: handlers ask it many times a step.
  const core::Value m_params;
  BuffOwner* m_tSource;
  BuffOwner& m_tOwner;
  TimerRef m_timer;
  BattleLog* m_logFunc;
  // Handler state kept on the instance, under names of the handlers' own.
  core::Value m_state;

 private:
  void SetLife(double level);
  double m_tmplId;
  std::optional<double> m_kind, m_group;
};

}  // namespace combat
