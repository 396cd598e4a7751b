/*
 * Answers the questions about units that the target selections share: who can be chosen, which
 * team is opposed, how far apart two units are, and who is ranged or marked.
 */
#include "app/models/combat/skill/targetterms.hpp"

#include "app/models/combat/buff/bufffield.hpp"

namespace combat::targetterms {

bool Eligible(const BuffOwner* unit) {
  const StackUnit* stack = asStack(unit);
  return stack && unit->Count() > 0 && stack->TileCoord();
}

OwnerList OpposingSide(const BuffOwner& owner) {
  if (!owner.field) return {};
  const bool soldier = owner.m_nType == CombatEnum::SOLDIER;
  // Confusion turns a soldier against its own team; other owner types are not tested for it.
  const bool confused = soldier && IsConfused(owner);
  return owner.field->TeamSoldiers(confused ? owner.isDefend : !owner.isDefend);
}

OwnerList OwnSide(const BuffOwner& owner) {
  if (!owner.field) return {};
  return owner.field->TeamSoldiers(owner.isDefend);
}

bool IsConfused(const BuffOwner& unit) { return unit.m_tSPCondition.Count(CombatEnum::SP_CONDITION::CONFUSED) > 0; }

double Distance(const BuffOwner& a, const BuffOwner& b) {
  const StackUnit* sa = asStack(&a);
  const StackUnit* sb = asStack(&b);
  const std::optional<Hex> ha = sa ? sa->TileCoord() : std::nullopt;
  const std::optional<Hex> hb = sb ? sb->TileCoord() : std::nullopt;
  // A missing tile gives 0, which counts as within reach, so the selections check Eligible before
  // they measure.
  if (!ha || !hb) return 0;
  return HexLib::hex_distance(*ha, *hb);
}

double SoldierType(const BuffOwner& unit) {
  const StackUnit* stack = asStack(&unit);
  return stack ? stack->SoldierType() : 0;
}

bool IsRanged(const BuffOwner& unit) { return SoldierType(unit) == kRanged; }

bool RangedFirstReplaces(const BuffOwner* choice, double choiceDistance, const BuffOwner& candidate, double distance) {
  if (!choice) return true;
  if (!IsRanged(*choice) && IsRanged(candidate)) return true;
  // A ranged choice at 4 stays against a plain stack at 1, while a plain choice at 4 gives way to
  // it. Equal distances keep the earlier one.
  return (SoldierType(*choice) == SoldierType(candidate) || !IsRanged(*choice)) && distance < choiceDistance;
}

bool IsMarked(const BuffOwner& candidate, const BuffOwner& seeker, double distance) {
  const StackUnit* stack = asStack(&candidate);
  return stack && stack->IsMarked(SoldierType(seeker), distance);
}

}  // namespace combat::targetterms
