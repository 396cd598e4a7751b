// Kinds that move a stack at once, without walking: knocked away from the
// source or thrown behind it (32), set next to its move target (35).
#include <cmath>

#include "app/models/combat/buff/kindparams.hpp"
#include "app/models/combat/buff/kindutil.hpp"
#include "core/whole.hpp"

namespace combat::kinds {

CollideParams::CollideParams(const BuffEffect& e)
    : power(e.Param("power").numberOr(0)), powermax(e.Param("powermax").numberOr(0)) {}

TransParams::TransParams(const BuffEffect& e)
    : effect(e.Param("effect").numberOr(0)), effectId(core::wholeOr(effect, 0)) {}

namespace {

bool freeOfLiving(const HexTile& tile) { return !tile.m_tSoldier || !tile.m_tSoldier->Alive(); }

// Onto the tile, then waiting. A tile held by a stack waiting to revive
// refuses the move: the stack keeps its tile and place, and waits all the
// same.
void moveThenWait(StackUnit& stack, HexTile& tile) {
  stack.MoveOnto(tile);
  stack.SwitchStatus(static_cast<int>(CombatEnum::UNIT_STATUS::WAIT));
}

double knockDistance(BuffField& field, double power, double powermax) {
  if (power > 0 && powermax > power) return power + field.GetRandom().RandomNum(powermax - power + 1);
  if (power < 0 && powermax < power)
    return power - field.GetRandom().RandomNum(std::fabs(powermax) - std::fabs(power) + 1);
  return power;
}

bool Collide(BuffEffect& effect, TRIG_TYPE kind) {
  BuffOwner& owner = effect.m_tOwner;
  owner.Log(LogSite::KindCollide, "Trig Buff Collide! trigType:%.1f", static_cast<double>(kind));
  StackUnit* defender = stackOnField(owner);
  StackUnit* attacker = asStack(effect.m_tSource);
  if (!defender || !attacker || kind != TRIG_TYPE::EFFECT) return false;
  CombatMap* map = owner.field->Map();
  if (!defender->Alive() || !attacker->Alive() || !defender->tile || !attacker->tile || !map) return false;

  const CollideParams& params = effect.KindParams<CollideParams>();
  const double power = knockDistance(*owner.field, params.power, params.powermax);
  const Hex from = attacker->tile->m_tCoord;
  const double oldDistance = HexLib::hex_distance(defender->tile->m_tCoord, from);
  const int direction = power > 0 ? HexLib::get_direction(from, defender->tile->m_tCoord)
                                  : HexLib::get_direction(defender->tile->m_tCoord, from);
  if (direction == 0) return false;

  // Blocked and held tiles are walked over; the edge stops the walk.
  HexTile* reached = attacker->tile;
  const double steps = std::floor(std::fabs(power)) + 1;
  for (double i = 0; i < steps; ++i) {
    HexTile* next = map->tileAt(HexLib::hex_neighbor(reached->m_tCoord, direction));
    if (!next) break;
    reached = next;
  }
  // The move cost is the reached tile's, not the landing tile's.
  if (CombatMap::cost(*reached, defender->isFly()) <= 0) return true;
  for (HexTile* n : map->neighbors(*reached))
    if (HexLib::hex_distance(n->m_tCoord, from) > oldDistance && freeOfLiving(*n)) {
      moveThenWait(*defender, *n);
      break;
    }
  return true;
}

bool Trans(BuffEffect& effect, TRIG_TYPE kind) {
  BuffOwner& owner = effect.m_tOwner;
  StackUnit* stack = stackOnField(owner);
  if (!stack || kind != TRIG_TYPE::EFFECT) return false;
  CombatMap* map = owner.field->Map();
  if (!stack->Alive() || !map) return false;
  const StackUnit* targetStack = asStack(stack->FindMoveTarget());
  if (!targetStack || !targetStack->tile) return false;
  HexTile* landing = nullptr;
  for (HexTile* n : map->neighbors(*targetStack->tile))
    if (CombatMap::cost(*n, stack->isFly()) > 0 && freeOfLiving(*n)) {
      landing = n;
      break;
    }
  if (!landing) return false;
  const TransParams& params = effect.KindParams<TransParams>();
  auto play = [&] {
    if (owner.field->HasScene() && params.effect > 0)
      if (const auto at = owner.GetPosition()) owner.field->PlayFieldEffect(params.effectId, *at, 0);
  };
  play();
  stack->MoveOnto(*landing);
  play();
  stack->SwitchStatus(static_cast<int>(CombatEnum::UNIT_STATUS::WAIT));
  return true;
}

}  // namespace

void registerMoveKinds(BuffHandleTable& table) {
  table.Register(BUFFDEFINES::COLLIDE, Collide);
  table.Register(BUFFDEFINES::TRANS, Trans);
}

}  // namespace combat::kinds
