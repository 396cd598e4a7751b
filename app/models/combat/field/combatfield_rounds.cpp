// How a round ends and is scored, when the battle ends and with which
// result, restarting, resetting and summoning.
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "app/models/combat/diagnostics.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combathero.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"

namespace combat {

// The time limit is tested first, so a round that runs out of time is flagged as timed out even if
// a team falls in the same step. A team that is not set never ends the round.
bool CombatField::CheckCombatEnd() {
  if (m_fCombatLogicTime >= m_fMaxTime) {
    m_bAllTimeOut = true;
    return true;
  }
  return (m_tAtkTeam && m_tAtkTeam->CheckAllDead()) || (m_tDefTeam && m_tDefTeam->CheckAllDead());
}

// Settles the round in a fixed order: who is out, who won, the next teams, then whether the battle
// goes on. When time is up both teams are out, so neither is given a win.
void CombatField::CombatEnd() {
  const bool timeUp = m_fCombatLogicTime >= m_fMaxTime;
  if (m_tDefTeam) m_tDefTeam->isOut = m_tDefTeam->CheckAllDead() || timeUp;
  if (m_tAtkTeam) m_tAtkTeam->isOut = m_tAtkTeam->CheckAllDead() || timeUp;
  if (m_tDefTeam && !m_tDefTeam->isOut) m_tDefTeam->AddWinTimes();
  if (m_tAtkTeam && !m_tAtkTeam->isOut) m_tAtkTeam->AddWinTimes();
  m_bCombatEnd = true;
  m_nFieldStatus = COMBATEND;
  // Round times add up in whole milliseconds, each rounded up: 12.3451 s adds 12346.
  m_nCombatUseTime += std::ceil(m_fCombatUseTime * 1000);
  printInfo("combat total use time %f", m_fCombatUseTime);
  // Keep these in the order of DebugTag; the assert below compares only the number of names, not
  // their order.
  static constexpr const char* kTagNames[] = {"soldierFindMoveTarget", "soldierWaitCheckSkill", "soldierWaitTryMove",
                                              "teamMidUpdate"};
  static_assert(std::size(kTagNames) == static_cast<std::size_t>(DebugTag::Count));
  // Only the sections that ran this round, as a table keyed by tag would hold them.
  for (std::size_t i = 0; i < m_debugInfo.size(); ++i)
    if (const DebugEntry& entry = m_debugInfo[i]; entry.count > 0)
      printInfo("combat debug %s time %f count %d", kTagNames[i], entry.total, entry.count);
  RemoveEntry();
  if (m_bSyncRecord && m_control) m_control->CombatEnd();
  // Raised before BattleEnd can run, which takes round 1 to mean that no round was finished.
  m_nCurRound += 1;
  const bool bo3 = m_rules == RULES_BO3;
  if (m_tAtkArmy) m_tAtkArmy->NextTeam(bo3);
  if (m_tDefArmy) m_tDefArmy->NextTeam(bo3);
  if (CheckBattleEnd()) {
    BattleEnd(false);
    return;
  }
  CombatRoundResult();
}

bool CombatField::CheckBattleEnd() const {
  const bool emptied = m_tAtkArmy->IsAllDead() || m_tDefArmy->IsAllDead();
  if (m_rules == RULES_BO3) return m_tAtkArmy->GetWinTimes() >= 2 || m_tDefArmy->GetWinTimes() >= 2 || emptied;
  return emptied;
}

void CombatField::BattleEnd(bool giveup, bool notStartArg) {
  if (giveup) {
    m_nResult = RESULT_GIVEUP;
  } else if (m_rules == RULES_BO3) {
    // Rounds won, plus those the attacker's remaining teams would win
    // without an opponent.
    const int wins = m_tAtkArmy->GetWinTimes() + std::max(0, m_tAtkArmy->livingCount() - m_tDefArmy->livingCount());
    // With 1 win and 3 living teams against 2, wins is 1 + 1 = 2 and the attacker takes the
    // battle; with 2 against 3 the difference counts as 0 and the 1 win is not enough.
    m_nResult = wins >= 2 ? RESULT_WIN : RESULT_LOSE;
  } else {
    // If both armies are dead, the attacker loses.
    m_nResult = m_tAtkArmy->IsAllDead() ? RESULT_LOSE : RESULT_WIN;
  }
  notStart = notStartArg;
  m_bBattleEnd = true;
  // CombatEnd has raised the counter by the time it calls here, so this branch serves a battle
  // ended before its first round was over. It reports to the control and not to the scene.
  if (m_nCurRound == 1) {
    if (m_bAnimate && m_control) {
      if (m_bSyncRecord) m_control->BattleEnd();
      m_control->CombatResult();
    }
    return;
  }
  CombatResult();
}

void CombatField::CombatRoundResult() {
  if (animatedWithScene()) m_sceneCombat->SwitchToRoundEnd();
}

void CombatField::CombatResult(std::optional<core::Value> reward) {
  if (reward) m_tReward = *reward;
  if (animatedWithScene()) m_sceneCombat->SwitchToResult();
}

void CombatField::BackToRoundOne() {
  m_bCombatEnd = false;
  m_bBattleEnd = false;
  m_nCurRound = 1;
  m_nCombatUseTime = 0;
  m_timeAnimaFunc.reset();
  m_bAllTimeOut = false;
}

void CombatField::ReStart(bool notChangeSeed) {
  BackToRoundOne();
  m_nRestartCount += 1;
  // The new seed is stored as the initial one, so a later restart that keeps the seed repeats this
  // battle.
  if (!notChangeSeed) m_nInitSeed = Random::NextSeed(m_nInitSeed);
  m_random.m_nLastSeed = m_nInitSeed;
  m_nFieldStatus = IDLE;
  if (m_tAtkArmy) m_tAtkArmy->ReStart();
  if (m_tDefArmy) m_tDefArmy->ReStart();
  RemoveEntry();
}

void CombatField::Reset() {
  // A running round is first ended with its full scoring and reports, which is why the status is
  // put back to idle only afterwards.
  if (m_nFieldStatus == COMBAT) CombatEnd();
  BackToRoundOne();
  m_random.m_nLastSeed = m_nInitSeed;
  m_nFieldStatus = IDLE;
}

BuffOwner* CombatField::SummonStack(double tmplId, double star, double level, bool isDefend, double count,
                                    HexTile* tile) {
  // The team's list holds a share of the stack, so the bare pointer outlives this temporary; it is
  // null when the side has no team.
  return CreateSummonCreature(tmplId, star, level, isDefend, count, tile).get();
}

double CombatField::TeamSummonTag(bool isDefend) {
  const CombatTeam* team = GetTeam(isDefend);
  return team ? team->summonTag : 0;
}

std::shared_ptr<CombatSoldier> CombatField::CreateSummonCreature(double tmplId, double star, double level,
                                                                 bool isDefend, double count, HexTile* tile) {
  const core::Value info = GetSoldierInfo(tmplId, star, level);
  CombatTeam* team = GetTeam(isDefend);
  if (!team) return nullptr;
  const int id = static_cast<int>(team->m_tSoldiers.size()) + 1;
  // Without the battle log: its own lines go to the info log.
  auto stack = std::make_shared<CombatSoldier>(id, info, team->m_tHero.get(), nullptr);
  team->m_tSoldiers.push_back(stack);
  // Reset needs the field for its wait timer and the count to choose between waiting and dead, so
  // both are set before it. It also clears the skills, so InitSkill has to follow.
  stack->field = this;
  stack->count = count;
  stack->initCount = count;
  stack->Reset();
  stack->isSummon = true;
  stack->setDefend(isDefend);
  // The sign tells the sides apart: the sixth stack is 6 for the attacker and -6 for the defender.
  stack->id = id * (isDefend ? -1 : 1);
  stack->InitSkill();
  if (tile && !tile->SetSoldier(stack.get())) printError("create summon creature on occupied tile");
  ShapeChange();
  if (tile) stack->position = HexLib::hex_to_pixel(m_tMap->m_Layout, tile->m_tCoord);
  if (m_sceneCombat) {
    if (SoldierSpriteView* sprite = m_sceneCombat->CreateSoldierSprite(*stack, isDefend)) {
      stack->AttachWithView(sprite);
      sprite->ShowSkeleton(false);
      sprite->setOpacity(160);
    }
  }
  return stack;
}

}  // namespace combat
