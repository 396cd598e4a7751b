#pragma once
// One buff effect record put on one unit by a source at a level: created
// through BuffEffect::Create (the immunity draw, the owner-kind test, a new
// effect or a stacking onto the one held), run through the handler of its
// kind, and ended once, by its life timer or by whoever removes it.

#include <memory>
#include <optional>
#include <string>

#include "app/models/combat/tinytimer.hpp"
#include "core/value.hpp"

namespace combat {

class BattleLog;
class BuffOwner;

// Call kinds of an effect's handler.
enum class TRIG_TYPE : int { EFFECT = 1, EXIT = 2, STACK = 3 };

// Stacking modes of a record's stack key.
enum class STACK_TYPE : int { ADD = 1, MAX = 2, REPLACE = 3 };

// The params every kind's effect reads, read once a record (with the
// defaults of the by-key reads: a missing or odd entry reads as the
// default).
struct EffectCommonParams {
  double lifeBase = 0, lifeGrowth = 0;
  // Positive animation ids, else 0; anchors default to 1.
  int loopAnima = 0, trigAnima = 0, exitAnima = 0;
  int loopAnchor = 1, trigAnchor = 1, exitAnchor = 1;
  // The stacking mode's whole value; nothing when "stack" is no number.
  std::optional<int> stack;
};

// What an effect reads of its record, read once: a field reads each record
// once and its effects share the reading (records do not change while a
// battle runs).
struct EffectRecord {
  explicit EffectRecord(core::Value record);
  core::Value tmpl, params;
  double tmplId;
  // The tmplid entry when it is a number (the key the owner holds it by).
  std::optional<double> ownId;
  std::optional<double> kind, group;
  // The special parameter of the group's time bonus; empty without a group.
  std::string groupTimeKey;
  // The params' ownertype entry.
  core::Value ownerType;
  EffectCommonParams common;
  // The typed params of the record's kind, made at the kind's first call.
  mutable std::shared_ptr<const void> kindParams;
  mutable const void* kindTag = nullptr;
};

class BuffEffect : public std::enable_shared_from_this<BuffEffect> {
 public:
  // Nothing when no effect was created or stacked: a missing record, a
  // resisted application, an owner outside the record's ownertype, or a
  // held effect that the stacking mode left alone (that one is returned).
  static std::shared_ptr<BuffEffect> Create(BuffOwner& owner, BuffOwner* source, double tmplid, double level,
                                            BattleLog* logFunc);

  BuffEffect(std::shared_ptr<const EffectRecord> record, double level, BuffOwner& owner, BuffOwner* source,
             BattleLog* logFunc);

  // Runs the kind's handler and shows the record's animations; true when
  // the handler took hold.
  bool Trig(TRIG_TYPE kind);
  // The life timer's callback: EXIT, then off the owner.
  void OnBuffEnd();
  // Takes the life timer off the logic queue.
  void Reset();

  // Record fields, read once a record.
  double TmplId() const { return m_record->tmplId; }
  // The kind; nothing when the record has none.
  std::optional<double> Kind() const { return m_record->kind; }
  // Nothing for a record without a group.
  std::optional<double> Group() const { return m_record->group; }
  // The record's params table entry (nothing when absent).
  core::Value Param(const char* key) const;

  using CommonParams = EffectCommonParams;
  const CommonParams& Common() const { return m_record->common; }

  // The typed params of a kind: a P made from the record's params (P(const
  // BuffEffect&), reading nothing but Param) at the kind's first call on an
  // effect of the record, and kept with the record.
  template <class P>
  const P& KindParams() {
    const EffectRecord& r = *m_record;
    if (r.kindTag == tagOf<P>()) return *static_cast<const P*>(r.kindParams.get());
    if (!r.kindTag) {
      r.kindParams = std::make_shared<const P>(*this);
      r.kindTag = tagOf<P>();
      return *static_cast<const P*>(r.kindParams.get());
    }
    // The record's set is of another type: this effect keeps its own, and a
    // set of a third type leaves the last alive for whoever holds it.
    if (m_kindTag != tagOf<P>()) {
      m_oldKindParams = std::move(m_kindParams);
      m_kindParams = std::make_shared<const P>(*this);
      m_kindTag = tagOf<P>();
    }
    return *static_cast<const P*>(m_kindParams.get());
  }

  double m_nLevel;
  double m_nOldLevel;

 private:
  // Declared first: the record fields below are read from it.
  std::shared_ptr<const EffectRecord> m_record;

 public:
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
  template <class P>
  static const void* tagOf() {
    static constexpr char kTag = 0;
    return &kTag;
  }
  std::shared_ptr<const void> m_kindParams, m_oldKindParams;
  const void* m_kindTag = nullptr;
};

}  // namespace combat
