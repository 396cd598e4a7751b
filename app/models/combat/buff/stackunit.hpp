#pragma once
// What the effect kinds, target kinds and control kinds need of a soldier
// stack beyond a buff owner and its place on the map: hit points, the last
// hits, status, template, marks, skills, moves, summons and floating texts.
// The field's stacks implement it once; tests use fakes. Heroes and
// weapons are no stacks.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/combatmap.hpp"
#include "app/models/combat/hexlib.hpp"
#include "core/value.hpp"

namespace combat {

class CombatSkill;

class StackUnit : public MapSoldier {
 public:
  // Hit points. A negative amount is a loss, a positive one a gain; every
  // change of a timer pass is applied once, a moment later.
  virtual void Damage(double amount, bool critical = false, bool kill = false) = 0;
  virtual bool CanBeKill(double amount) const = 0;
  virtual bool Revivable() const = 0;
  // Hit points of the front soldier.
  virtual double FrontHp() const = 0;
  virtual void SetFrontHp(double hp) = 0;
  virtual void SetInitCount(double initCount) = 0;
  // Hit points a dying stack comes back with.
  virtual void AddRevive(double amount) = 0;
  // The final damage of the last hit taken and dealt; nothing before the
  // first.
  virtual std::optional<double> DamageTaken() const = 0;
  virtual std::optional<double> DamageDealt() const = 0;
  virtual void SetDamageTaken(double damage) = 0;
  virtual void SetDamageDealt(double damage) = 0;

  // The attributes the stack entered the round with; nothing when unset.
  virtual std::optional<double> FinalAttribute(std::string_view name) const = 0;
  // The soldier template record (tmplid, type, race, isfly, grade, ...).
  virtual core::Value TemplateRecord() const = 0;
  // A stack whose template never changes may keep these two.
  virtual double TemplateId() const { return templateNumber("tmplid"); }
  // The template's soldier type: 1 ground, 2 ranged, 3 flying.
  virtual double SoldierType() const { return templateNumber("type"); }
  virtual double UnitStar() const = 0;

  // The cube coordinate of the tile it stands on; nothing off the grid.
  virtual std::optional<Hex> TileCoord() const {
    if (!tile) return std::nullopt;
    return tile->m_tCoord;
  }
  // Nothing when it never died.
  virtual HexTile* DeathTile() const = 0;
  // Its status (UNIT_STATUS values of the field).
  virtual int Status() const = 0;
  virtual void SwitchStatus(int status, double lateness = 0) = 0;
  // The tile takes the stack, the field's shape changes and the stack
  // stands at the tile's centre. False when the tile refused it (held by
  // another stack); it then keeps tile and position.
  virtual bool MoveOnto(HexTile& tile) = 0;
  // The stack it would walk towards now; nothing when none.
  virtual BuffOwner* FindMoveTarget() = 0;
  // It chooses its move target anew at its next move.
  virtual void ShapeChange() = 0;
  // True when a mark it carries taunts that soldier type at that distance.
  virtual bool IsMarked(double soldierType, double range) const = 0;

  // Its skills in list order, and the first normal attack of them.
  virtual std::vector<CombatSkill*> UnitSkills() = 0;
  virtual CombatSkill* FirstNormalSkill() const = 0;
  // Floats a text over the sprite in a shown battle; nothing otherwise.
  virtual void FloatText(const std::string& text) = 0;

  // Summons: its marks, and a new stack of its kind, star and level for a
  // side on a tile.
  struct SummonMarks {
    bool isSummon = false;
    double summoneffectId = 0;
    std::optional<double> summonTag;  // nothing unless summoned
  };
  virtual SummonMarks Summoned() const = 0;
  bool IsSummon() const { return Summoned().isSummon; }
  virtual void MarkSummon(double effectId, double tag) = 0;
  virtual void SummonCopy(double count, bool isDefend, HexTile* tile) = 0;

  // CombatEnum::ROLE of the damage being computed, 0 outside one.
  int role = 0;

 protected:
  // A number of the template, a table or a record object; 0 when absent.
  double templateNumber(std::string_view key) const { return app::recordField(TemplateRecord(), key).numberOr(0); }
};

// The stack behind a soldier owner; nothing for heroes, weapons and any
// owner that is no stack.
inline StackUnit* asStack(BuffOwner* owner) {
  if (!owner || owner->m_nType != CombatEnum::SOLDIER) return nullptr;
  return owner->m_stackSelf ? owner->m_stackSelf : dynamic_cast<StackUnit*>(owner);
}
inline const StackUnit* asStack(const BuffOwner* owner) { return asStack(const_cast<BuffOwner*>(owner)); }

}  // namespace combat
