#pragma once
// What the effect kinds that strike, move, summon, revive and shield ask of
// the battle's stacks and map. The buff library knows units only as buff
// owners; the field answers for its stacks through this interface
// (BuffField::Stacks). A field without it (the buff fakes) has no stacks to
// move or strike, and those kinds fail.

#include <optional>

#include "app/models/combat/combatmap.hpp"
#include "app/models/combat/hexlib.hpp"
#include "core/value.hpp"

namespace combat {

class BuffOwner;

class StackHost {
 public:
  virtual ~StackHost() = default;

  virtual CombatMap* Map() = 0;

  // The stack behind a soldier owner, as the map sees it (tile, alive,
  // flying, confused); nothing for other owners.
  virtual MapSoldier* AsStack(BuffOwner& owner) = 0;
  // The owner standing on a tile; nothing when the tile is empty.
  virtual BuffOwner* OwnerOf(MapSoldier& stack) = 0;

  // Hit points: a negative amount is a loss, queued as every damage is.
  virtual void Damage(BuffOwner& stack, double amount) = 0;
  virtual void SetInitCount(BuffOwner& stack, double initCount) = 0;
  virtual void SetHp(BuffOwner& stack, double hp) = 0;
  // The last hit taken and dealt; nothing before the first.
  virtual std::optional<double> DamageTaken(const BuffOwner& stack) = 0;
  virtual std::optional<double> DamageDealt(const BuffOwner& stack) = 0;
  virtual int Status(const BuffOwner& stack) = 0;
  virtual void AddRevive(BuffOwner& stack, double amount) = 0;

  // A unit's info.level (0 when absent) and a stack's template id.
  virtual double InfoLevel(const BuffOwner& unit) = 0;
  virtual double TemplateId(const BuffOwner& stack) = 0;

  // Summons: the marks of a stack, and the field's summon.
  struct SummonMarks {
    bool isSummon = false;
    double summoneffectId = 0;
    std::optional<double> summonTag;
  };
  virtual SummonMarks Summoned(const BuffOwner& stack) = 0;
  virtual void MarkSummon(BuffOwner& stack, double effectId, double tag) = 0;
  virtual double TeamSummonTag(bool isDefend) = 0;
  virtual core::Value GetSoldierInfo(double tmplId, double star, double level) = 0;
  virtual BuffOwner* CreateSummonCreature(double tmplId, double star, double level, bool isDefend, double count,
                                          HexTile* tile) = 0;

  // Moves: the tile takes the stack, the field's shape changes and the
  // stack stands at the tile's centre. False when the tile refused it (it
  // is held by another stack); the stack then keeps tile and position.
  virtual bool MoveOnto(BuffOwner& stack, HexTile& tile) = 0;
  virtual void Wait(BuffOwner& stack) = 0;
  virtual BuffOwner* FindMoveTarget(BuffOwner& stack) = 0;

  // A projectile record read anew; nil when absent.
  virtual core::Value GetProjectileTmpl(double id) = 0;
};

}  // namespace combat
