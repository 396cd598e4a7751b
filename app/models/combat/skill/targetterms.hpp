#pragma once
// The terms that skill targets and move targets share: which stacks count,
// which side is the enemy, distances, marks and the ranged type.

#include <optional>
#include <vector>

#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/buff/ownerlist.hpp"
#include "app/models/combat/buff/stackunit.hpp"

namespace combat::targetterms {

// Soldier template type of ranged stacks.
inline constexpr double kRanged = 2;

// Alive and standing on a tile.
bool Eligible(const BuffOwner* unit);
// A soldier's enemies are the other team, its own (itself included) while
// it is confused; a hero's or weapon's always the other team. Team order,
// dead stacks included.
OwnerList OpposingSide(const BuffOwner& owner);
// The owner's own team, whatever its confusion.
OwnerList OwnSide(const BuffOwner& owner);
bool IsConfused(const BuffOwner& unit);
// Hex distance between the tiles of two eligible stacks.
double Distance(const BuffOwner& a, const BuffOwner& b);
double SoldierType(const BuffOwner& unit);
bool IsRanged(const BuffOwner& unit);
// The long-range choice: a ranged stack beats a plain one, otherwise the
// strictly nearer wins (ties keep the earlier choice).
bool RangedFirstReplaces(const BuffOwner* choice, double choiceDistance, const BuffOwner& candidate, double distance);
// The candidate's marks taunt the seeker's soldier type at that distance.
bool IsMarked(const BuffOwner& candidate, const BuffOwner& seeker, double distance);

}  // namespace combat::targetterms
