#pragma once
// The battle map records as a manager ("combatmap.combatmapmgr"), so that
// battle control, the monster lair and the editor ask one keeper by key.

#include "app/models/combat/combatmapmgr.hpp"
#include "core/bound.hpp"
#include "packages/mvc/managerbase.hpp"

namespace combat {

class CombatMapManager final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "combatmap.combatmapmgr";
  using ManagerBase::ManagerBase;

  core::Value GetMapTemplate(double id) { return maps_.GetMapTemplate(id); }

  std::string_view typeName() const override { return "CombatMapMgr"; }
  CORE_BOUND_MEMBERS(CombatMapManager, ManagerBase)

 private:
  CombatMapMgr maps_;
};

}  // namespace combat
