#pragma once
// The battle simulator's model ("editor.simulator"): one battle field and
// the page's settings (map id, the two army texts, the automatic test's
// skip count and seed), from which it builds the field's map and armies
// through the battle subsystem's builders. The page seeds, prepares and
// starts the field itself.

#include <functional>
#include <memory>
#include <string>

#include "app/models/combat/field/combatfield.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace editor {

class CombatSimulator final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "editor.simulator";

  CombatSimulator(app::MyApp& app, std::string key) : ManagerBase(app, std::move(key)) {}
  std::string_view typeName() const override { return "CombatSimulator"; }
  // The field gathers its log (echoed as "fight log:[place] line"), is not
  // animated, and fights for at most 300 s.
  void init() override;

  // The map record m_nMapID on the field; without a record the field keeps
  // its map. Notifies the settings panel either way.
  void SetMap();
  // Both armies from their texts: team record ids split at every comma,
  // blanks trimmed, in text order. A piece that is empty, not a number,
  // names no team record or a record that gives no battle team (no hero,
  // no soldier stack) raises a script error naming it; nothing is handed to
  // the field then.
  void SetArmy();
  // One team each from team records held in memory.
  void SetRandomArmy(const core::Value& atkRecord, const core::Value& defRecord);
  bool IsFieldValid() const;

  std::unique_ptr<combat::CombatField> m_tField;
  // What the page's measurements read (tests step them): processor seconds,
  // the allocator's kilobytes in use and the clock's whole seconds.
  std::function<double()> cpuClock, memoryInUse, nowSeconds;
  // No value (an emptied row) reads as map 0.
  core::Value m_nMapID = 1001;
  std::string m_sAtkArmy = "300001", m_sDefArmy = "300001";
  core::Value m_sAutoTestSkip = 0, m_sAutoTestSeed = 0;

  // By name: the settings fields and the operations
  // (combatsimulator_binding.cpp).
  CORE_BOUND_WRITABLE_MEMBERS(CombatSimulator, ManagerBase)

 private:
  std::shared_ptr<combat::CombatArmy> army(const std::string& text, const char* side);
};

void registerCombatSimulator();

}  // namespace editor
