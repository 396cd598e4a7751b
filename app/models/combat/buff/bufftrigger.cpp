/*
 * Turns a trigger record into a live trigger on a unit and runs its checks. Create builds the
 * trigger, lets UpdateLevel set its life timer and chance, registers it on the owner, and then
 * checks it at once or puts it on a repeating logic timer, depending on its timing. Each check
 * passes the gates in CheckTrigger before it creates effects through the owner. Owner and timers
 * can drop a trigger in the middle of a call, so timer callbacks hold weak pointers and the
 * running methods keep a shared pointer to themselves.
 */
#include "app/models/combat/buff/bufftrigger.hpp"

#include <cmath>

#include "app/models/combat/buff/bufffield.hpp"
#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/buff/nestguard.hpp"
#include "app/models/combat/buff/recordutil.hpp"
#include "app/models/combat/buff/triggerhandle.hpp"
#include "app/models/combat/diagnostics.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"

namespace combat {
namespace {

using record::field;
using record::numberOr;

// A formula of the level, or nothing when the record has none.
std::optional<double> ofLevel(const core::Value& formula, double level) {
  // Nothing and 0 differ for callers: without a life formula no life timer is set, while a formula
  // whose result is not a number counts as 0 and gives a timer due at once.
  if (!formula.isCallable()) return std::nullopt;
  return formula.asCallable().invoke(level).numberOr(0);
}

}  // namespace

NestCounter& triggerChecks() {
  // A battle runs on one thread; two battles on two threads count apart.
  thread_local NestCounter counter;
  return counter;
}

// Members are initialized in the header's declaration order, which matters here: params reads
// tmpl, groupTimeKey reads group, and conditions reads params. An absent maxtimes becomes -1, the
// mark for unlimited firings.
TriggerRecord::TriggerRecord(core::Value record)
    : tmpl(std::move(record)),
      params(field(tmpl, "params")),
      tmplId(numberOr(tmpl, "tmplid", 0)),
      timing(core::wholeOr(numberOr(tmpl, "timing", 0), 0)),
      type(record::number(field(tmpl, "type"))),
      group(record::number(field(tmpl, "group"))),
      groupTimeKey(group ? record::groupTimeKey(*group) : std::string()),
      effects(field(tmpl, "effectlist")),
      lifeFormula(field(tmpl, "lasttimefunc")),
      chanceFormula(field(tmpl, "trigprobfunc")),
      maxTimes(numberOr(tmpl, "maxtimes", -1)),
      delay(numberOr(tmpl, "delay", 0)),
      interval(numberOr(tmpl, "inverval", 0)),
      conditions{field(params, "buffnum"), field(params, "grouplist"),   field(params, "skilltype"),
                 field(params, "subtype"), field(params, "compareFunc"), field(params, "racelist")} {}

// With a field the reading is shared between triggers of one record; an owner without a field gets
// a reading of its own.
BuffTrigger::BuffTrigger(int id, core::Value tmpl, BuffOwner& owner, BuffOwner* source, BattleLog* logFunc)
    : m_nId(id),
      m_record(owner.field ? owner.field->TriggerRecordOf(tmpl) : std::make_shared<const TriggerRecord>(tmpl)),
      m_tTmpl(m_record->tmpl),
      m_tOwner(owner),
      m_tSource(source),
      m_logFunc(logFunc) {}

core::Value BuffTrigger::Param(const char* key) const { return field(m_record->params, key); }

std::shared_ptr<BuffTrigger> BuffTrigger::Create(BuffOwner* owner, BuffOwner* source, double tmplid, double level,
                                                 BattleLog* logFunc) {
  const auto log = [&](LogSite site, const std::string& text) {
    if (owner)
      owner->Log(site, "%s", text.c_str());
    else
      printInfo("%s", text.c_str());
  };
  // Formatted only for a log that takes it.
  if (owner ? owner->Logging() : infoLogged())
    log(LogSite::TriggerCreate, core::strprintf("create buff trigger owner %.1f, source %.1f, tmplid %.1f, level %.1f",
                                                owner ? owner->id : 0.0, source ? source->id : 0.0, tmplid, level));
  core::Value tmpl;
  if (owner && owner->field && owner->field->m_BuffGetter.GetTriggerTmpl)
    tmpl = owner->field->m_BuffGetter.GetTriggerTmpl(tmplid);
  // A table here also proves that the owner has a field, since tmpl is filled only through it; the
  // dereference below rests on that.
  if (!owner || !source || !tmpl.isTable()) {
    log(LogSite::TriggerTmplMissing, "buff trigger tmpl " + core::formatNumber(tmplid) + " not exist");
    return nullptr;
  }
  BuffField& battle = *owner->field;
  auto trigger = std::make_shared<BuffTrigger>(owner->PopTriggerId(), tmpl, *owner, source, logFunc);
  const double maxtimes = trigger->m_record->maxTimes;
  // -1 is kept apart so that the group bonus cannot turn unlimited into a count. Otherwise the
  // bonus adds up: maxtimes 2 with a bonus of 1 allows 3 firings.
  if (maxtimes == -1) {
    trigger->m_nRemainTimes = -1;
  } else {
    const TriggerRecord& rec = *trigger->m_record;
    trigger->m_nRemainTimes = maxtimes + (rec.group ? owner->GetSPParam(rec.groupTimeKey) : 0);
  }
  trigger->UpdateLevel(level);
  // Must follow UpdateLevel, which clears the cold time. With a delay of 100 at time 1000, checks
  // are refused up to and including 1100.
  if (const double delay = trigger->m_record->delay; delay > 0) trigger->m_coldTime = battle.CombatLogicTime() + delay;
  owner->AddTrigger(trigger);
  const int timing = trigger->Timing();
  if (timing == TriggerHandle::IMMEDIATE) {
    trigger->CheckTrigger(TriggerHandle::IMMEDIATE);
  } else if (timing == TriggerHandle::UPDATE) {
    // The trigger owns this timer, so a strong pointer in the callback would keep both alive in a
    // cycle.
    std::weak_ptr<BuffTrigger> weak = trigger;
    trigger->updateTimer = battle.AddLogicTimer(
        battle.CombatLogicTime(),
        [weak] {
          if (const auto self = weak.lock()) self->OnTriggerTimingUpdate();
        },
        0xffffff, std::floor(battle.UpdateDt() * 1000));
  }
  return trigger;
}

void BuffTrigger::UpdateLevel(double level) {
  m_nLevel = level;
  BuffField& battle = *m_tOwner.field;
  // A new level restarts the life from now, so the old timer goes first; otherwise it would still
  // end the trigger at the old time.
  if (m_timer) {
    battle.RemoveLogicTimer(m_timer);
    m_timer->m_callBack = nullptr;
    m_timer.reset();
  }
  if (const auto life = ofLevel(m_record->lifeFormula, level)) {
    // A timer due at no time would stall the logic queue for good.
    if (std::isnan(*life)) core::raise("buff trigger " + core::formatNumber(TmplId()) + ": life is not a number");
    // weak_from_this needs a trigger already held by a shared pointer, which is why Create calls
    // this after make_shared and not from the constructor.
    std::weak_ptr<BuffTrigger> weak = weak_from_this();
    m_timer = battle.AddLogicTimer(battle.CombatLogicTime() + *life, [weak] {
      if (const auto self = weak.lock()) self->OnTriggerEnd();
    });
  }
  m_coldTime.reset();
  m_nTrigProb = ofLevel(m_record->chanceFormula, level).value_or(0);
}

void BuffTrigger::Reset() {
  BuffField* battle = m_tOwner.field;
  for (TimerRef* timer : {&m_timer, &updateTimer}) {
    if (!*timer) continue;
    if (battle) battle->RemoveLogicTimer(*timer);
    // Also ends the calls of a pass already under way (UPDATE calls piled
    // up in one pass): a removed trigger is checked no more.
    (*timer)->m_callBack = nullptr;
    timer->reset();
  }
}

void BuffTrigger::OnTriggerEnd() {
  // Removal may drop the owner's reference, the last one besides this.
  const std::shared_ptr<BuffTrigger> keep = shared_from_this();
  m_timer.reset();
  m_tOwner.RemoveTrigger(*this);
}

void BuffTrigger::OnTriggerTimingUpdate() {
  const std::shared_ptr<BuffTrigger> keep = shared_from_this();
  CheckTrigger(Timing());
}

void BuffTrigger::CheckTrigger(int timing) {
  const NestGuard depth(triggerChecks(), BuffField::kMaxTriggerDepth, BuffField::kMaxWalkChecks, "trigger checks");
  m_tOwner.Log(LogSite::TriggerCheck, "check trigger:%d, timing:%d", core::clampWhole(TmplId(), 0), timing);
  BuffField& battle = *m_tOwner.field;
  // The tests run from cold time to count, condition and chance. The chance is drawn last, so a
  // refused check takes no number from the battle's generator; moving the draw would shift later
  // results.
  if (m_coldTime && *m_coldTime >= battle.CombatLogicTime()) return;
  m_coldTime.reset();
  if (m_nRemainTimes == 0) return;
  const TriggerHandle::ConditionFn condition = TriggerHandle::Find(ConditionType());
  if (!condition || !condition(*this, timing)) return;
  if (battle.GetRandom().RandomNum(CombatEnum::COMBAT_CALC_UNIT) >= m_nTrigProb) return;

  // An effect may remove this trigger. Holding it also holds the record, whose id list is being
  // walked below.
  const std::shared_ptr<BuffTrigger> keep = shared_from_this();
  // Effects first, the count and cold time after: a nested raise of this
  // timing from one of them sees the old count and may fire again.
  if (const core::Value& list = m_record->effects; list.isTable()) {
    const auto& ids = list.asTable().arrayPart();
    for (std::size_t i = 0; i < ids.size(); ++i) {
      m_tOwner.Log(LogSite::TriggerCreateBuff, "check trigger %d create buff index %d", core::clampWhole(TmplId(), 0),
                   static_cast<int>(i + 1));
      if (ids[i].isNumber()) m_tOwner.CreateBuff(m_tSource, ids[i].asNumber(), m_nLevel);
    }
  }
  // Reads the count as nested firings left it: from 2, a nested firing leaves 1, and the outer one
  // then removes the trigger. Unlimited triggers, at -1, pass both branches.
  if (m_nRemainTimes > 1) {
    m_nRemainTimes -= 1;
  } else if (m_nRemainTimes == 1) {
    m_tOwner.RemoveTrigger(*this);
    return;
  }
  if (const double interval = m_record->interval; interval > 0) m_coldTime = battle.CombatLogicTime() + interval;
}

}  // namespace combat
