// Confusion, decay and refused action: counters on a stack.
#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/buff/controlkinds.hpp"
#include "app/models/combat/buff/stackunit.hpp"

namespace combat::BuffHandle {
namespace {

using CombatEnum::SP_CONDITION;

bool isSoldier(const BuffOwner& unit) { return unit.m_nType == CombatEnum::SOLDIER; }

// One count more on EFFECT and STACK, one less on EXIT while above 0. A
// stacked effect thus ends leaving its stackings counted (a stacked
// Confuse stays confused): kept, as the server simulates it.
void countRule(BuffOwner& unit, SP_CONDITION key, TRIG_TYPE kind) {
  if (kind != TRIG_TYPE::EXIT)
    unit.m_tSPCondition.AddCount(key, 1);
  else if (unit.m_tSPCondition.Count(key) > 0)
    unit.m_tSPCondition.AddCount(key, -1);
}

// Only stacks choose move targets; a hero or weapon keeps its count and
// changes no shape.
void shapeChange(BuffOwner& unit) {
  if (StackUnit* stack = asStack(&unit)) stack->ShapeChange();
}

}  // namespace

bool Confuse(BuffEffect& effect, TRIG_TYPE kind) {
  BuffOwner& owner = effect.m_tOwner;
  if (!isSoldier(owner)) return false;
  countRule(owner, SP_CONDITION::CONFUSED, kind);
  shapeChange(owner);
  return true;
}

// Counts on the effect's source: a skill's user that decays its target
// gets no heals over time and no revival itself.
bool Decay(BuffEffect& effect, TRIG_TYPE kind) {
  if (!isSoldier(effect.m_tOwner) || !effect.m_tSource) return false;
  countRule(*effect.m_tSource, SP_CONDITION::DECAY, kind);
  shapeChange(*effect.m_tSource);
  return true;
}

bool RefuseAction(BuffEffect& effect, TRIG_TYPE kind) {
  if (!isSoldier(effect.m_tOwner) || !effect.m_tSource) return false;
  countRule(*effect.m_tSource, SP_CONDITION::REFUSE_ACTION, kind);
  return true;
}

}  // namespace combat::BuffHandle
