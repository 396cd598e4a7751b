#pragma once
// What the effect kinds need of a soldier stack beyond a buff owner: its hit
// points and their one entry, its base attributes, template, tiles, normal
// attack, floating texts and the summon of a copy. The field's stacks
// implement it; tests use fakes.

#include <optional>
#include <string>
#include <string_view>

#include "app/models/combat/buff/buffowner.hpp"
#include "core/value.hpp"

namespace combat {

class HexTile;
class CombatSkill;

class StackUnit {
 public:
  virtual ~StackUnit() = default;

  // A negative amount is a loss, a positive one a gain; every change of a
  // timer pass is applied once, a moment later.
  virtual void Damage(double amount, bool critical = false, bool kill = false) = 0;
  virtual bool CanBeKill(double amount) const = 0;
  virtual bool Alive() const = 0;
  virtual bool Revivable() const = 0;
  // Hit points of the front soldier.
  virtual double FrontHp() const = 0;
  virtual void SetFrontHp(double hp) = 0;
  // The attributes the stack entered the round with; nothing when unset.
  virtual std::optional<double> FinalAttribute(std::string_view name) const = 0;
  // The soldier template record (type, race, isfly, grade, ...).
  virtual core::Value TemplateRecord() const = 0;
  virtual double UnitLevel() const = 0;
  virtual double UnitStar() const = 0;
  // Nothing when the stack holds no tile (dying, dead) or never died.
  virtual HexTile* StackTile() const = 0;
  virtual HexTile* DeathTile() const = 0;
  // The first normal attack of the skill list.
  virtual CombatSkill* FirstNormalSkill() const = 0;
  // Floats a text over the sprite in a shown battle; nothing otherwise.
  virtual void FloatText(const std::string& text) = 0;
  // A new stack of this kind, star and level for a side on a tile.
  virtual void SummonCopy(double count, bool isDefend, HexTile* tile) = 0;

  // The final damage of the last hit taken and dealt.
  virtual void SetDamageTaken(double damage) = 0;
  virtual void SetDamageDealt(double damage) = 0;
  // CombatEnum::ROLE of the damage being computed, 0 outside one.
  int role = 0;
};

// The stack behind a soldier owner; nothing for other owners.
inline StackUnit* asStack(BuffOwner* owner) {
  return owner && (owner->m_nType & CombatEnum::SOLDIER) ? dynamic_cast<StackUnit*>(owner) : nullptr;
}

}  // namespace combat
