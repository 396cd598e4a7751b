/*
 * Create reads an effect record through the owner's field, draws against the owner's immunity,
 * then either stacks onto the effect already held or builds a new one. Both ways call Trig, which
 * runs the handler of the record's kind and plays its animations, and then SetLife, which puts one
 * timer on the logic queue. When that timer fires, OnBuffEnd runs the EXIT call and takes the
 * effect off its owner. Handlers can remove the effect they run on, so the methods hold a shared
 * reference across those calls.
 */
#include "app/models/combat/buff/buffeffect.hpp"

#include <cmath>

#include "app/models/combat/buff/bufffield.hpp"
#include "app/models/combat/buff/buffhandle.hpp"
#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/buff/nestguard.hpp"
#include "app/models/combat/buff/recordutil.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"

namespace combat {
namespace {

using record::field;
using record::numberOr;

std::string num(double n) { return core::formatNumber(n); }

// Effect creations on this thread.
thread_local NestCounter tCreations;

std::string sourceText(const BuffOwner* source) { return source ? num(source->id) : std::string("nil"); }

// A positive animation id of the record's params, or 0.
int anima(const core::Value& params, const char* key) {
  const double id = numberOr(params, key, 0);
  return core::wholeOr(id, 0, {.lo = 1});
}

int anchor(const core::Value& params, const char* key) { return core::wholeOr(numberOr(params, key, 1), 1); }

// A stack entry that is no number leaves the mode empty, which Create treats differently from an
// unknown number: the first leaves the held effect alone, the second still runs the STACK call and
// renews the life.
EffectCommonParams commonOf(const core::Value& params) {
  EffectCommonParams c;
  c.lifeBase = numberOr(params, "lifebase", 0);
  c.lifeGrowth = numberOr(params, "lifegrowth", 0);
  c.loopAnima = anima(params, "loopanima");
  c.trigAnima = anima(params, "triganima");
  c.exitAnima = anima(params, "exitanima");
  c.loopAnchor = anchor(params, "loopanchor");
  c.trigAnchor = anchor(params, "triganchor");
  c.exitAnchor = anchor(params, "exitanchor");
  if (const core::Value stack = field(params, "stack"); stack.isNumber()) c.stack = core::wholeOr(stack, 0);
  return c;
}

}  // namespace

// The members fill in the order they are declared, so tmpl and params must stay ahead of
// everything read from them. A missing tmplid reads as 0 in tmplId but stays empty in ownId, which
// lets Create tell the two cases apart.
EffectRecord::EffectRecord(core::Value record)
    : tmpl(std::move(record)),
      params(field(tmpl, "params")),
      tmplId(numberOr(tmpl, "tmplid", 0)),
      ownId(record::number(field(tmpl, "tmplid"))),
      kind(record::number(field(tmpl, "type"))),
      group(record::number(field(tmpl, "group"))),
      groupTimeKey(group ? record::groupTimeKey(*group) : std::string()),
      ownerType(field(params, "ownertype")),
      common(commonOf(params)) {}

BuffEffect::BuffEffect(std::shared_ptr<const EffectRecord> record, double level, BuffOwner& owner, BuffOwner* source,
                       BattleLog* logFunc)
    : m_nLevel(level),
      m_nOldLevel(level),
      m_record(std::move(record)),
      m_tTmpl(m_record->tmpl),
      m_params(m_record->params),
      m_tSource(source),
      m_tOwner(owner),
      m_logFunc(logFunc) {}

core::Value BuffEffect::Param(const char* key) const { return field(m_params, key); }

std::shared_ptr<BuffEffect> BuffEffect::Create(BuffOwner& owner, BuffOwner* source, double tmplid, double level,
                                               BattleLog* logFunc) {
  // Held until the call returns, so an effect created from inside a handler run by Trig counts as
  // nested in this one.
  const NestGuard depth(tCreations, BuffField::kMaxTriggerDepth, BuffField::kMaxWalkChecks, "effect creations");
  if (owner.Logging())
    owner.Log(LogSite::EffectCreate, "create buff owner:%s source:%s tmpl:%s level:%s", num(owner.id).c_str(),
              sourceText(source).c_str(), num(tmplid).c_str(), num(level).c_str());
  core::Value tmpl;
  if (owner.field && owner.field->m_BuffGetter.GetEffectTmpl) tmpl = owner.field->m_BuffGetter.GetEffectTmpl(tmplid);
  if (!tmpl.isTable()) {
    owner.Log(LogSite::EffectTmplMissing, "buff tmpl %s not exist", num(tmplid).c_str());
    return nullptr;
  }

  const std::shared_ptr<const EffectRecord> rec =
      owner.field ? owner.field->EffectRecordOf(tmpl) : std::make_shared<const EffectRecord>(tmpl);

  // The draw is made whenever a resisting chance exists, whatever the
  // record's group.
  if (const auto& immune = owner.m_tSPCondition.immune; immune && immune->prob > 0 && owner.field) {
    // A group resists only while its count is above 0 and the draw is below prob: with prob 3000 a
    // draw of 2999 resists and 3000 does not. Testing the count before drawing would change how
    // many numbers the field's generator gives out.
    double count = 0;
    if (const auto group = rec->group) {
      const auto it = immune->immuneList.find(*group);
      if (it != immune->immuneList.end()) count = it->second;
    }
    const double draw = owner.field->GetRandom().RandomNum(CombatEnum::COMBAT_CALC_UNIT);
    if (draw < immune->prob && count > 0) {
      owner.Log(LogSite::EffectImmune, "buff %s immune", num(tmplid).c_str());
      return nullptr;
    }
  }

  const double key = rec->ownId.value_or(tmplid);
  std::shared_ptr<BuffEffect> effect;
  if (BuffEffect* held = owner.GetBuff(key)) {
    owner.Log(LogSite::EffectStack, "stack effect");
    effect = held->shared_from_this();
    // For a held level of 3 and a new level of 2, ADD gives 5, REPLACE gives 2 and MAX returns
    // with 3 unchanged. The old level is 3 in each case.
    effect->m_nOldLevel = effect->m_nLevel;
    const std::optional<int> stack = effect->Common().stack;
    if (!stack) return effect;
    switch (*stack) {
      case static_cast<int>(STACK_TYPE::ADD):
        effect->m_nLevel += level;
        effect->m_tSource = source;
        break;
      case static_cast<int>(STACK_TYPE::MAX):
        // An equal level also returns here, so it neither changes the source nor lengthens the
        // life.
        if (!(effect->m_nLevel < level)) return effect;
        effect->m_nLevel = level;
        effect->m_tSource = source;
        break;
      case static_cast<int>(STACK_TYPE::REPLACE):
        effect->m_nLevel = level;
        effect->m_tSource = source;
        break;
      default: break;
    }
    effect->Trig(TRIG_TYPE::STACK);
  } else {
    owner.Log(LogSite::EffectNew, "create new effect");
    const core::Value& ownerType = rec->ownerType;
    // The ownertype is a bit mask: 3 admits an owner of type 2 (3 & 2 is 2), while 1 refuses it (1
    // & 2 is 0). A record without a numeric ownertype admits every owner. Only new effects are
    // tested, not stackings.
    if (ownerType.isNumber() && (core::wholeOr<long long>(ownerType, 0) & owner.m_nType) == 0) {
      owner.Log(LogSite::EffectOwnerType,
                "not commom owner type can't create buffeffect tOwner.m_nType:%d param nOwnerType:%s", owner.m_nType,
                num(ownerType.asNumber()).c_str());
      return nullptr;
    }
    effect = std::make_shared<BuffEffect>(rec, level, owner, source, logFunc);
    // The handler runs before the owner holds the effect.
    effect->Trig(TRIG_TYPE::EFFECT);
    // The result of Trig is not looked at, so an effect whose kind has no handler is still held
    // and timed.
    owner.AddBuff(effect);
  }
  // The life follows the level passed in, not the stacked one: adding 2 to a held level of 3 gives
  // level 5 with the life of level 2.
  effect->SetLife(level);
  return effect;
}

// With a base of 1000, a group bonus of 500 and a growth of 200, level 3 lives 1000 + 500 + 3 *
// 200 = 2100 ms. Started at logic time 10000, it ends at 12100.
void BuffEffect::SetLife(double level) {
  const double groupTime = Group() ? m_tOwner.GetSPParam(m_record->groupTimeKey) : 0;
  const double life = Common().lifeBase + groupTime + level * Common().lifeGrowth;
  // A timer due at no time would stall the logic queue for good.
  if (std::isnan(life)) core::raise("buff " + core::formatNumber(TmplId()) + ": life is not a number");
  // Leaves before the timer is touched, so one already running keeps its end. A life of exactly 0
  // goes on and gets a timer due now.
  if (life < 0) return;  // permanent
  BuffField* battle = m_tOwner.field;
  if (!battle) return;
  const double end = battle->CombatLogicTime() + life;
  if (m_timer) {
    // Life is only ever lengthened.
    if (m_timer->m_nextTime < end) {
      m_timer->m_nStartTime = end;
      m_timer->m_nextTime = end;
      battle->UpdateLogicTimer(m_timer);
    }
    return;
  }
  // The effect owns its timer, so a strong reference in the callback would make a cycle that keeps
  // both alive. If the effect is gone when the timer fires, nothing happens.
  std::weak_ptr<BuffEffect> weak = weak_from_this();
  m_timer = battle->AddLogicTimer(end, [weak] {
    if (const auto self = weak.lock()) self->OnBuffEnd();
  });
}

bool BuffEffect::Trig(TRIG_TYPE kind) {
  const int callKind = static_cast<int>(kind);
  if (m_tOwner.Logging())
    m_tOwner.Log(LogSite::EffectTrig, "Trig buff %s type:%d", core::formatNumber(TmplId()).c_str(), callKind);
  // A field without a table of its own falls back to the built-in handlers.
  const BuffHandleTable* table = m_tOwner.field ? m_tOwner.field->BuffHandlers() : nullptr;
  const BuffHandler* handler = (table ? *table : BuffHandle::Default()).Find(Kind());
  // The handler may drop the owner's reference, and the members are still read afterwards. This
  // needs an effect already owned by a shared_ptr, so Trig cannot run from the constructor.
  const std::shared_ptr<BuffEffect> keep = shared_from_this();
  const bool ok = handler && (*handler)(*this, kind);

  const CommonParams& c = m_record->common;
  const bool soldier = m_tOwner.m_nType == CombatEnum::SOLDIER;
  const int loop = c.loopAnima;
  if (kind == TRIG_TYPE::EFFECT || kind == TRIG_TYPE::STACK) {
    if (!ok) return false;
    if (c.trigAnima > 0 && soldier) m_tOwner.PlayEffect(c.trigAnima, c.trigAnchor);
    if (m_tOwner.Logging())
      m_tOwner.Log(LogSite::EffectTrigSucceed, "Trig buff %s type:%d succeed! loopanimation id %d",
                   core::formatNumber(TmplId()).c_str(), callKind, loop);
    if (loop > 0 && soldier) m_tOwner.PlayLoopEffect(loop, c.loopAnchor, TmplId());
  } else if (kind == TRIG_TYPE::EXIT) {
    if (ok && c.exitAnima > 0 && soldier) m_tOwner.PlayEffect(c.exitAnima, c.exitAnchor);
    // Unlike the exit animation, stopping the loop does not depend on the handler, so a failed
    // EXIT leaves no loop playing.
    if (loop > 0 && soldier) m_tOwner.StopLoopEffect(loop, TmplId());
  }
  return ok;
}

void BuffEffect::OnBuffEnd() {
  const std::shared_ptr<BuffEffect> keep = shared_from_this();
  Trig(TRIG_TYPE::EXIT);
  // Dropped before RemoveBuff, whose call to Reset then finds no timer and leaves the queue alone
  // while this callback is running.
  m_timer.reset();
  m_tOwner.RemoveBuff(TmplId());
}

// Runs no EXIT call; whoever removes an effect early must call Trig first if its handler has
// something to undo. A second call does nothing.
void BuffEffect::Reset() {
  if (!m_timer) return;
  if (m_tOwner.field) m_tOwner.field->RemoveLogicTimer(m_timer);
  m_timer->m_callBack = nullptr;
  m_timer.reset();
}

}  // namespace combat
