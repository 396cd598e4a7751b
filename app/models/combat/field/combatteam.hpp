#pragma once
// One team on the battle field, built from a TeamInfo record: its hero,
// stacks and weapons, their placement on the deploy slots, and its standing
// in the battle. Unit creation, reset, skills, buffs and placement run in a
// fixed order, because each draws from the battle's generator and makes
// timers.

#include <memory>
#include <vector>

#include "app/models/combat/battlelog.hpp"
#include "app/models/combat/field/fieldview.hpp"
#include "core/value.hpp"

namespace combat {

class CombatField;
class CombatHero;
class CombatSoldier;
class CombatWeapon;

class CombatTeam {
 public:
  // Raises a script error for a record without a heroInfo: the hero unit
  // is built from it.
  static std::shared_ptr<CombatTeam> create(core::Value info, BattleLog* log);

  // asFieldTeam: this team has just been made one of the field's two.
  void Reset(bool asFieldTeam);
  void ReStart();
  CombatSoldier* GetSoldierByID(int id) const;
  bool CheckAllDead() const;
  void PreUpdate(double dt);
  void MiddleUpdate(double dt);
  void PostUpdate(double dt);
  // Attacking side only; a slot without a tile changes nothing.
  void ChangeSoldierInitPos(int from, int to, bool animate);
  void AddWinTimes() { winTimes += 1; }
  // Passive skills shown at the opening, in hero-then-stack order.
  std::vector<CombatEffectEntry> OpeningEffects() const;
  bool isDefendSide() const;

  core::Value info;
  std::shared_ptr<CombatHero> m_tHero;
  std::vector<std::shared_ptr<CombatSoldier>> m_tSoldiers;
  std::vector<std::shared_ptr<CombatWeapon>> m_tWeapons;
  CombatField* m_tField = nullptr;
  bool isOut = false;
  int winTimes = 0;
  int summonTag = 0;
  BattleLog* m_logFunc = nullptr;

 private:
  CombatTeam() = default;
  void PlaceStack(CombatSoldier& stack, int index, bool isDefend);
  bool SlotUsable(const CombatSoldier& stack, int slot, bool isDefend) const;
};

class CombatArmy {
 public:
  explicit CombatArmy(std::vector<std::shared_ptr<CombatTeam>> teams);

  void ReStart();
  std::shared_ptr<CombatTeam> GetCombatTeam() const;
  std::shared_ptr<CombatTeam> NextTeam(bool isBO3);
  bool IsAllDead() const { return m_tCombatQueue.empty(); }
  int livingCount() const { return static_cast<int>(m_tCombatQueue.size()); }
  int GetWinTimes() const;

  std::vector<std::shared_ptr<CombatTeam>> m_tTeamList;
  std::vector<std::shared_ptr<CombatTeam>> m_tCombatQueue;
  std::vector<std::shared_ptr<CombatTeam>> m_tDeadQueue;
  std::shared_ptr<CombatTeam> m_lastTeam;
};

}  // namespace combat
