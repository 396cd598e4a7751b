#pragma once
// Which enemy stack a soldier walks towards when it cannot strike from
// where it stands, by its template's moveTarget. Reach is the stack's base
// attack range plus SKILL_RANGE. A search draws nothing and changes
// nothing.

namespace combat {

class BuffOwner;

namespace MoveTargetSelect {

enum TARGET_TYPE : int { NEAREST_ENEMY = 1, LONGRANGE_ENEMY = 2 };

// None when an enemy is already within reach; else the nearest, the first
// marked one met ending the search.
BuffOwner* NearestEnemy(BuffOwner& seeker);
// Ranged stacks first, then the nearer; a marked one ends the search; none
// when the choice is within reach.
BuffOwner* LongRangeEnemy(BuffOwner& seeker);

double BaseReach(const BuffOwner& seeker);

}  // namespace MoveTargetSelect
}  // namespace combat
