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

using Mgr = CombatManager;

// A request number that is not whole, or is missing, is passed on as 0.
core::Value doStartCombat(Mgr& m, core::Args a) {
  m.DoStartCombat(core::wholeOr(core::arg(a, 0), 0), records::listOf(core::arg(a, 1)), core::arg(a, 2));
  return {};
}

core::Value setAtkArmy(Mgr& m, core::Args a) {
  core::Value cb = core::arg(a, 1);
  // The callback is optional: without one the outcome of the upload is simply not passed on.
  m.CombatSetAtkArmy(records::listOf(core::arg(a, 0)), [cb](bool ok) {
    if (cb.isCallable()) cb.asCallable().invoke(ok);
  });
  return {};
}

// Gives nil until a pair has been cached, then a list of two lists: the own teams first, the enemy
// teams second.
core::Value cachedBattleTeam(Mgr& m, core::Args) {
  auto cached = m.GetCachedBattleTeam();
  if (!cached) return {};
  return core::Value(core::Table::list({listValue(cached->first), listValue(cached->second)}));
}

// The record comes back completed.
core::Value initTemplate(Mgr&, core::Args a) {
  core::Value record = core::arg(a, 0);
  InitTemplate(record);
  return record;
}

// Changes the record in place and also returns it, so a caller may go on with either. Arguments
// that are no numbers count as 0.
core::Value applyPlayerLvMonster(Mgr& m, core::Args a) {
  core::Value record = core::arg(a, 0);
  m.ApplyPlayerLvMonster(record, core::arg(a, 1).numberOr(0), core::arg(a, 2).numberOr(0));
  return record;
}

// (city) pops the city's first battle, (city, attacker, defender) that one.
core::Value popWatchCombat(Mgr& m, core::Args a) {
  const double city = core::arg(a, 0).numberOr(0);
  // The exact battle needs all three arguments. With two, the attacker is ignored and the city's
  // first battle is popped.
  core::Ref<core::Table> r = a.size() >= 3
                                 ? m.PopWatchCombat(city, core::arg(a, 1).numberOr(0), core::arg(a, 2).numberOr(0))
                                 : m.PopWatchCombat(city);
  // A null reference, meaning no battle was found, becomes nil for the caller.
  return r ? core::Value(r) : core::Value();
}

// The table is built on the first call and then shared by all managers. That works because its
// entries capture nothing and are handed the manager they act on.
const core::MemberTable<Mgr>& members() {
  static const auto table = [] {
    core::MemberTable<Mgr> t;
    // This entry is bound to the member itself, while the fields after it are computed anew on
    // each read.
    t.field("callback", &Mgr::callback)
        .field("hasField", [](Mgr& m) { return core::Value(m.field != nullptr); })
        // What the tutorial's tests read of the battle: its source and rules.
        .field("field",
               [](Mgr& m) {
                 // Gives nil outside a battle. Otherwise the table is a fresh copy of two numbers,
                 // so writing to it does not change the battle.
                 if (!m.field) return core::Value();
                 return core::Value(core::Table::map(
                     {{"m_source", core::Value(m.field->m_source)}, {"m_rules", core::Value(m.field->m_rules)}}));
               })
        .field("waitStart", [](Mgr& m) { return core::Value(m.waitStartField != nullptr); })
        .method("DoStartCombat", doStartCombat)
        .method("CombatSetAtkArmy", setAtkArmy)
        .method("SetCallback",
                [](Mgr& m, core::Args a) {
                  // Replaces whatever callback was waiting; CombatResult runs it once and then
                  // clears it.
                  m.callback = core::arg(a, 0);
                  return core::Value();
                })
        .method("BattleEnd",
                [](Mgr& m, core::Args a) {
                  // Picks the overload that takes a callback; with no argument it is nil, and
                  // OnCombatEnd then calls nothing.
                  m.BattleEnd(core::arg(a, 0));
                  return core::Value();
                })
        .method("CombatResult",
                [](Mgr& m, core::Args) {
                  m.CombatResult();
                  return core::Value();
                })
        .method("CacheBattleTeam",
                [](Mgr& m, core::Args a) {
                  m.CacheBattleTeam(records::listOf(core::arg(a, 0)), records::listOf(core::arg(a, 1)));
                  return core::Value();
                })
        .method("GetCachedBattleTeam", cachedBattleTeam)
        .method("CacheBattleBuilding",
                [](Mgr& m, core::Args a) {
                  m.CacheBattleBuilding(core::arg(a, 0));
                  return core::Value();
                })
        .method("GetCachedBattleBuilding", [](Mgr& m, core::Args) { return m.GetCachedBattleBuilding(); })
        .method("InitTemplate", initTemplate)
        .method("ApplyPlayerLvMonster", applyPlayerLvMonster)
        .method("PlayerLvMonsterHeroLv",
                [](Mgr& m, core::Args a) {
                  // The answer is 0 when the table is missing or no entry fits the level.
                  return core::Value(m.PlayerLvMonsterHeroLv(core::arg(a, 0).numberOr(0), core::arg(a, 1).numberOr(0)));
                })
        .method("PlayCombatCamera",
                [](Mgr& m, core::Args a) {
                  m.PlayCombatCamera(core::arg(a, 0));
                  return core::Value();
                })
        .method("PopWatchCombat", popWatchCombat)
        .method("IsWatchCombatExist",
                [](Mgr& m, core::Args a) { return core::Value(m.IsWatchCombatExist(core::arg(a, 0).numberOr(0))); });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<CombatManager>& CombatManager::memberTable() { return members(); }

}  // namespace combat
