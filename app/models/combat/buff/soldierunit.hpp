#pragma once
// What target choices and control effects need of a soldier stack beyond
// the buff owner: its tile, its template's soldier type, marks, status and
// skills. CombatSoldier implements it; tests use small fakes. Heroes and
// weapons are not soldier units.

#include <optional>
#include <vector>

#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/hexlib.hpp"

namespace combat {

class CombatSkill;

class SoldierUnit {
 public:
  virtual ~SoldierUnit() = default;

  // The cube coordinate of the tile it stands on; nothing off the grid.
  virtual std::optional<Hex> TileCoord() const = 0;
  // The soldier template's type: 1 ground, 2 ranged, 3 flying.
  virtual double SoldierType() const = 0;
  // The range of its base attack.
  virtual int baseRange() const = 0;
  virtual bool IsSummon() const = 0;
  // True when a mark it carries taunts that soldier type at that distance.
  virtual bool IsMarked(double soldierType, double range) const = 0;
  virtual void SwitchStatus(int status, double lateness = 0) = 0;
  // It chooses its move target anew at its next move.
  virtual void ShapeChange() = 0;
  // Its skills in list order.
  virtual std::vector<CombatSkill*> UnitSkills() = 0;
};

// The soldier side of a unit: nothing for heroes, weapons and any unit
// that is no stack.
inline SoldierUnit* asSoldier(BuffOwner* unit) {
  if (!unit || unit->m_nType != CombatEnum::SOLDIER) return nullptr;
  return dynamic_cast<SoldierUnit*>(unit);
}
inline const SoldierUnit* asSoldier(const BuffOwner* unit) { return asSoldier(const_cast<BuffOwner*>(unit)); }

}  // namespace combat
