// Damage and healing over time, and kills of whole soldiers.
#include <cmath>

#include "app/models/combat/buff/bufffield.hpp"
#include "app/models/combat/buff/buffhandle.hpp"
#include "app/models/combat/buff/corrections.hpp"
#include "app/models/combat/buff/effectkinds.hpp"
#include "app/models/combat/buff/kindparams.hpp"
#include "app/models/combat/buff/stackunit.hpp"

namespace combat {

kinds::OverTimeParams::OverTimeParams(const BuffEffect& e)
    : value(e.Param("value")), type(e.Param("type").numberOr(0)) {}

namespace {

bool decayed(const BuffOwner& owner) { return owner.m_tSPCondition.Count(CombatEnum::SP_CONDITION::DECAY) > 0; }

// Works out an amount, keeps it in m_state and applies it to the owner's stack. A positive amount
// hurts and a negative one heals, since Damage gets it with the sign turned.
bool DamageOverTime(BuffEffect& e, TRIG_TYPE kind) {
  StackUnit* target = asStack(&e.m_tOwner);
  if (!target) return false;
  if (kind == TRIG_TYPE::EXIT) return true;
  if (kind == TRIG_TYPE::STACK) {
    // The kept roll again: no draw, no correction.
    if (!e.m_state.isNumber()) return true;
    const double kept = e.m_state.asNumber();
    if (kept < 0 && decayed(e.m_tOwner)) return true;
    target->Damage(-kept);
    return true;
  }
  BuffOwner* source = e.m_tSource;
  const bool soldierSource = asStack(source) != nullptr;
  // A source that is no stack gives the formula empty values for damage and count, but the formula
  // still runs.
  const core::Value count = soldierSource ? core::Value(source->Count()) : core::Value();
  const auto damageAttr = [&](std::string_view name) {
    return soldierSource ? core::Value(kinds::attrOf(*source, name)) : core::Value();
  };
  const kinds::OverTimeParams& params = e.KindParams<kinds::OverTimeParams>();
  double amount = 0;
  if (const core::Value& formula = params.value; formula.isCallable()) {
    const core::Value owner = kinds::scriptOf(&e.m_tOwner);
    // The formula runs twice, with the source's least and greatest damage, each result rounded
    // half up: 10.5 becomes 11.
    const double lo = std::floor(
        kinds::callNumber(formula, 0, e.m_nLevel, damageAttr(CombatEnum::ATTR_TYPE::DMG_MIN), count, owner) + 0.5);
    const double hi = std::floor(
        kinds::callNumber(formula, 0, e.m_nLevel, damageAttr(CombatEnum::ATTR_TYPE::DMG_MAX), count, owner) + 0.5);
    amount = lo;
    // With lo 10 and hi 14 this adds RandomNum(5) to 10. When hi is below lo, or the owner has no
    // field, lo stands and no draw is taken.
    if (hi >= lo && e.m_tOwner.field) amount = lo + e.m_tOwner.field->GetRandom().RandomNum(hi - lo + 1);
  }
  if (source) {
    // Only DOT_ADD corrections whose type equals the record's own type change the amount.
    const double type = params.type;
    const core::Value joined = corrections::Joined(*source, e.m_tOwner, CombatEnum::SP_CONDITION::DOT_ADD);
    amount = corrections::ApplyAdditive(amount, corrections::Matching(joined, [type](double t) { return t == type; }));
  }
  // Decay stops heals only. It returns before m_state is written, so a stopped heal is not kept
  // for later STACK calls; the draw has been spent by then.
  if (amount < 0 && decayed(e.m_tOwner)) return true;
  target->Damage(-amount);
  e.m_state = core::Value(amount);
  return true;
}

bool Kill(BuffEffect& e, TRIG_TYPE kind) {
  StackUnit* target = asStack(&e.m_tOwner);
  if (!target) return false;
  if (kind != TRIG_TYPE::EFFECT) return true;
  const core::Value& formula = e.KindParams<kinds::FormulaParams>().value;
  if (!formula.isCallable()) return true;
  // The formula gives a number of soldiers, turned into damage by the HP attribute: 3 soldiers at
  // 120 HP make 360. Zero or less does nothing.
  const double n = kinds::callNumber(formula, 0, e.m_nLevel, e.m_tOwner.Count(), e.m_tOwner.InitCount());
  const double amount = n * kinds::attrOf(e.m_tOwner, CombatEnum::ATTR_TYPE::HP);
  if (amount > 0) target->Damage(-amount);
  return true;
}

}  // namespace

void registerOverTimeKinds(BuffHandleTable& table) {
  // Both kinds share one handler because the sign of the amount alone tells damage from healing.
  table.Register(BUFFDEFINES::DOT, DamageOverTime);
  table.Register(BUFFDEFINES::HOT, DamageOverTime);
  table.Register(BUFFDEFINES::KILL, Kill);
}

}  // namespace combat
