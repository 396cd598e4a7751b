#pragma once
// A battle unit as record formulas see it (the owner and source arguments
// of effect and skill formulas): read-only fields by name. The unit clears
// the link when it goes, and a formula that kept the value then gets an
// error instead of a dangling unit.

#include <string_view>

#include "core/bound.hpp"
#include "core/host.hpp"

namespace combat {

class BuffOwner;

class UnitScript final : public core::HostObject {
 public:
  explicit UnitScript(BuffOwner* unit) : m_unit(unit) {}

  std::string_view typeName() const override { return "CombatUnit"; }
  // id, isDefend, count, initCount, hp, damageDealt, attributes,
  // finalAttributes, template, info, level, star (what the unit has;
  // nothing otherwise). GetSurroundSoldierAmount (team bits, range): 0 for
  // a unit that is no stack.
  CORE_BOUND_MEMBERS(UnitScript, core::HostObject)
  void setMember(std::string_view name, const core::Value& v) override;

  BuffOwner* unit() const;
  void Detach() { m_unit = nullptr; }

 private:
  BuffOwner* m_unit;
};

}  // namespace combat
