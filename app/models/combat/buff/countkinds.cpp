// Kinds that strike a stack by a number of soldiers and lower its ceiling:
// by a formula of the owner (44) and of both armies' sizes (45).
#include <cmath>

#include "app/models/combat/buff/kindparams.hpp"
#include "app/models/combat/buff/kindutil.hpp"

namespace combat::kinds {

FormulaParams::FormulaParams(const BuffEffect& e) : value(e.Param("value")) {}

namespace {

// floor(n) soldiers, never the last of the ceiling: initCount falls at
// once, the hit points follow on the frame clock.
void strike(StackUnit& stack, BuffOwner& owner, double n) {
  const double whole = std::floor(n);
  if (!(whole > 0)) return;
  const double initCount = owner.InitCount();
  const double struck = whole < initCount ? whole : initCount - 1;
  if (!(struck > 0)) return;
  stack.SetInitCount(initCount - struck);
  stack.Damage(-(struck * hpOf(owner)));
}

// Both kinds: stacks only, and only on creation; without a formula
// nothing is struck, a formula without a number strikes nobody and fails.
template <class Compute>
bool strikeBy(BuffEffect& effect, TRIG_TYPE kind, Compute compute) {
  BuffOwner& owner = effect.m_tOwner;
  StackUnit* stack = stackOnField(owner);
  if (!stack) return false;
  if (kind != TRIG_TYPE::EFFECT) return true;
  const core::Value& value = effect.KindParams<FormulaParams>().value;
  if (!value.isCallable()) return true;
  const std::optional<double> n = compute(owner, value);
  if (n) strike(*stack, owner, *n);
  return n.has_value();
}

bool InitCountDmg(BuffEffect& effect, TRIG_TYPE kind) {
  return strikeBy(effect, kind, [&](BuffOwner& owner, const core::Value& value) {
    return formula(effect, value, effect.m_nLevel, owner.AsScriptValue());
  });
}

// The formula's random factor: one draw below (max - min) x 1000, cut to
// three decimals.
core::Value randomFunc(BuffField& field) {
  return core::Value(core::function([&field](core::Args args) -> core::Value {
    const double min = core::arg(args, 0).numberOr(0), max = core::arg(args, 1).numberOr(0);
    const double bound = max * 1000 - min * 1000;
    const double r = field.GetRandom().RandomNum(bound) / 1000 + min;
    return core::Value(std::floor(r * 1000) / 1000);
  }));
}

bool SoldierCount(BuffEffect& effect, TRIG_TYPE kind) {
  return strikeBy(effect, kind, [&](BuffOwner& owner, const core::Value& value) {
    const bool side = sideOf(owner);
    double soldiers = 0;
    for (const BuffOwner* s : owner.field->TeamSoldiers(!side)) soldiers += s->Count();
    const double survive = static_cast<double>(owner.field->TeamSoldiers(side).size());
    return formula(effect, value, effect.m_nLevel, soldiers, survive, randomFunc(*owner.field));
  });
}

}  // namespace

void registerCountKinds(BuffHandleTable& table) {
  table.Register(BUFFDEFINES::INITCOUNTDMG, InitCountDmg);
  table.Register(BUFFDEFINES::SOLDIERCOUNT, SoldierCount);
}

}  // namespace combat::kinds
