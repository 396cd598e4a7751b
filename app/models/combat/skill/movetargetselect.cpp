/*
 * Scans the opposing side for a stack to approach, using the shared eligibility, distance and mark
 * tests; an empty result means no move target.
 */
#include "app/models/combat/skill/movetargetselect.hpp"

#include "app/models/combat/skill/targetterms.hpp"

namespace combat::MoveTargetSelect {

using namespace targetterms;

double BaseReach(const BuffOwner& seeker) {
  // A seeker that is not a stack has a base range of 0, leaving the special parameter alone.
  const StackUnit* stack = asStack(&seeker);
  return (stack ? stack->baseRange() : 0) + seeker.GetSPParam(CombatEnum::SP_PARAMS::SKILL_RANGE);
}

BuffOwner* NearestEnemy(BuffOwner& seeker) {
  if (!Eligible(&seeker)) return nullptr;
  const double reach = BaseReach(seeker);
  BuffOwner* choice = nullptr;
  double best = 0;
  for (BuffOwner* c : OpposingSide(seeker)) {
    if (!Eligible(c)) continue;
    const double d = Distance(seeker, *c);
    // Someone can be struck from here already.
    if (d <= reach) return nullptr;
    const bool marked = IsMarked(*c, seeker, d);
    // A marked stack replaces even a nearer choice, and stacks after it are not tested for reach.
    if (!choice || d < best || marked) {
      choice = c;
      best = d;
    }
    if (marked) return c;
  }
  return choice;
}

BuffOwner* LongRangeEnemy(BuffOwner& seeker) {
  if (!Eligible(&seeker)) return nullptr;
  BuffOwner* choice = nullptr;
  double best = 0;
  for (BuffOwner* c : OpposingSide(seeker)) {
    if (!Eligible(c)) continue;
    const double d = Distance(seeker, *c);
    if (IsMarked(*c, seeker, d)) return c;
    if (RangedFirstReplaces(choice, best, *c, d)) {
      choice = c;
      best = d;
    }
  }
  // Reach is compared with the final choice, not with each candidate; a marked stack has returned
  // before this.
  if (!choice || best <= BaseReach(seeker)) return nullptr;
  return choice;
}

}  // namespace combat::MoveTargetSelect
