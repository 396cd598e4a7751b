// What data and views reach by name on the battle control.
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combat/templates.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace combat {

namespace {

core::Value listValue(const std::vector<core::Value>& items) {
  auto t = core::Table::make();
  for (const auto& v : items) t->push(v);
  return core::Value(t);
}

}  // namespace

core::Value CombatManager::member(std::string_view name) {
  if (name == "callback") return callback;
  if (name == "hasField") return core::Value(field != nullptr);
  if (name == "waitStart") return core::Value(waitStartField != nullptr);
  return ManagerBase::member(name);
}

core::Value CombatManager::call(std::string_view method, core::Args args) {
  const core::Value& a0 = core::arg(args, 0);
  const core::Value& a1 = core::arg(args, 1);
  const core::Value& a2 = core::arg(args, 2);
  if (method == "DoStartCombat") {
    DoStartCombat(core::wholeOr(a0, 0), records::listOf(a1), a2);
    return {};
  }
  if (method == "CombatSetAtkArmy") {
    core::Value cb = a1;
    CombatSetAtkArmy(records::listOf(a0), [cb](bool ok) {
      if (cb.isCallable()) cb.asCallable().invoke(ok);
    });
    return {};
  }
  if (method == "SetCallback") {
    callback = a0;
    return {};
  }
  if (method == "BattleEnd") {
    BattleEnd(a0);
    return {};
  }
  if (method == "CombatResult") {
    CombatResult();
    return {};
  }
  if (method == "CacheBattleTeam") {
    CacheBattleTeam(records::listOf(a0), records::listOf(a1));
    return {};
  }
  if (method == "GetCachedBattleTeam") {
    auto cached = GetCachedBattleTeam();
    if (!cached) return {};
    return core::Value(core::Table::list({listValue(cached->first), listValue(cached->second)}));
  }
  if (method == "CacheBattleBuilding") {
    CacheBattleBuilding(a0);
    return {};
  }
  if (method == "GetCachedBattleBuilding") return GetCachedBattleBuilding();
  if (method == "InitTemplate") {
    core::Value record = a0;
    InitTemplate(record);
    return record;
  }
  if (method == "ApplyPlayerLvMonster") {
    core::Value record = a0;
    ApplyPlayerLvMonster(record, a1.numberOr(0), a2.numberOr(0));
    return record;
  }
  if (method == "PlayerLvMonsterHeroLv") return core::Value(PlayerLvMonsterHeroLv(a0.numberOr(0), a1.numberOr(0)));
  if (method == "PlayCombatCamera") {
    PlayCombatCamera(a0);
    return {};
  }
  if (method == "PopWatchCombat") {
    core::Ref<core::Table> r = args.size() >= 3 ? PopWatchCombat(a0.numberOr(0), a1.numberOr(0), a2.numberOr(0))
                                                : PopWatchCombat(a0.numberOr(0));
    return r ? core::Value(r) : core::Value();
  }
  if (method == "IsWatchCombatExist") return core::Value(IsWatchCombatExist(a0.numberOr(0)));
  return ManagerBase::call(method, args);
}

}  // namespace combat
