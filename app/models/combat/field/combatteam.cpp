/*
 * Builds one side's team of hero, stacks and weapons from its battle record, and lines up several
 * such teams as an army. Creation only makes the objects; once the team has its field, Reset(true)
 * also hands out skills and buffs and puts the stacks on their start tiles. Losses carry over,
 * because a later Reset keeps the counts of existing stacks and ReStart reads them from the record
 * again. Stacks are matched to the record by position, so both must stay in the same sorted order.
 * The army takes teams from the front of its queue and either retires them or sends them to the
 * back.
 */
#include "app/models/combat/field/combatteam.hpp"

#include <algorithm>
#include <cstdlib>

#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combathero.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/fieldlog.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "core/error.hpp"
#include "core/whole.hpp"

namespace combat {
namespace {

// PlaceStack reads MAP_INIT_POS at slot - 1, so that table must hold at least this many cells.
constexpr int kSlots = 17;
constexpr double kTriggerKind = 2;

// The stacks of the record, sorted by sort in place.
std::vector<core::Value> sortedStacks(const core::Value& info) {
  const core::Value list = records::field(info, "soldiers");
  std::vector<core::Value> stacks = records::listOf(list);
  // The sort is stable, so stacks with equal sort values keep their order and the same index leads
  // to the same stack at each Reset and ReStart.
  std::stable_sort(stacks.begin(), stacks.end(), [](const core::Value& a, const core::Value& b) {
    return records::number(a, "sort") < records::number(b, "sort");
  });
  records::setList(list, stacks);
  return stacks;
}

}  // namespace

std::shared_ptr<CombatTeam> CombatTeam::create(core::Value info, BattleLog* log) {
  if (!records::field(info, "heroInfo").isTable()) core::raise("a battle team needs a heroInfo");
  std::shared_ptr<CombatTeam> team(new CombatTeam());
  team->info = std::move(info);
  team->m_logFunc = log;
  // The team has no field yet, so this pass makes hero, stacks and weapons but resets and places
  // none of them.
  team->Reset(false);
  return team;
}

// Without a field the answer is false, so such a team counts as attacking.
bool CombatTeam::isDefendSide() const { return m_tField && m_tField->m_tDefTeam.get() == this; }

// Existing objects are reused, and only missing ones are created. With asFieldTeam false it stops
// before skills, buffs and placement.
void CombatTeam::Reset(bool asFieldTeam) {
  if (!m_tHero) m_tHero = std::make_shared<CombatHero>(records::field(info, "heroInfo"), m_logFunc);
  if (m_tField) {
    m_tHero->field = m_tField;
    m_tHero->Reset();
  }
  summonTag = 0;
  const std::vector<core::Value> stacks = sortedStacks(info);
  for (std::size_t i = 0; i < stacks.size(); ++i) {
    const int index = static_cast<int>(i + 1);
    unitLog(m_logFunc, LogSite::TeamResetIndex, "reset team soldier index %.1f", static_cast<double>(index));
    const bool fresh = i >= m_tSoldiers.size();
    if (fresh) {
      const core::Value soldierInfo = records::field(stacks[i], "info");
      m_tSoldiers.push_back(std::make_shared<CombatSoldier>(index, soldierInfo, m_tHero.get(), m_logFunc));
      if (soldierInfo.isTable()) soldierInfo.asTable().set("id", core::Value(index));
    }
    CombatSoldier& stack = *m_tSoldiers[i];
    stack.field = m_tField;
    // Count and slot come from the record only the first time. Later rounds keep the survivors'
    // count and the slot chosen before.
    if (fresh) {
      stack.count = records::number(stacks[i], "count");
      // Not a slot: the first free one is taken.
      stack.initPos = core::wholeOr(records::number(stacks[i], "initpos"), 0);
    }
    // Survivors set the new ceiling for healing: a stack that began with 100 and kept 60 can be
    // healed to at most 60 in the next round.
    stack.initCount = stack.count;
    stack.isSummon = false;
    stack.summoneffectId = 0;
    stack.summonTag = 0;
    if (m_tField) {
      stack.Reset();
      if (stack.m_sprSoldier) stack.m_sprSoldier->Reset();
    }
  }
  // Stacks summoned in an earlier round.
  if (m_tSoldiers.size() > stacks.size()) m_tSoldiers.resize(stacks.size());
  const std::vector<core::Value> weapons = records::listOf(records::field(info, "weapons"));
  for (std::size_t j = 0; j < weapons.size(); ++j) {
    // Weapon numbers continue after the stacks: with 5 stacks in the record the first weapon gets
    // 6.
    if (j >= m_tWeapons.size())
      m_tWeapons.push_back(
          std::make_shared<CombatWeapon>(static_cast<int>(stacks.size() + j + 1), weapons[j], m_logFunc));
    m_tWeapons[j]->field = m_tField;
    if (m_tField) m_tWeapons[j]->Reset();
  }
  if (m_tWeapons.size() > weapons.size()) m_tWeapons.resize(weapons.size());
  if (!asFieldTeam || !m_tField) return;

  const bool isDefend = isDefendSide();
  m_tHero->isDefend = isDefend;
  m_tHero->InitSkill();
  for (const core::Value& buff : records::listOf(records::field(info, "heroBuffs")))
    m_tHero->CreateBuff(m_tHero.get(), records::number(buff, "tmplId"), records::number(buff, "level"));
  const std::vector<core::Value> soldierBuffs = records::listOf(records::field(info, "soldierBuffs"));
  for (std::size_t i = 0; i < m_tSoldiers.size(); ++i) {
    CombatSoldier& stack = *m_tSoldiers[i];
    // A stack wiped out in an earlier round stays in the list to keep the indexes aligned, but
    // gets no skills, buffs or tile.
    if (!(stack.count > 0)) continue;
    stack.setDefend(isDefend);
    // Defending stacks have negative ids and attacking ones positive, so number 3 exists as -3 and
    // 3. Taking the absolute value first keeps repeated resets from flipping the sign.
    stack.id = std::abs(stack.id) * (isDefend ? -1 : 1);
    stack.InitSkill();
    for (const core::Value& buff : soldierBuffs)
      stack.CreateBuff(&stack, records::number(buff, "tmplId"), records::number(buff, "level"));
    PlaceStack(stack, static_cast<int>(i + 1), isDefend);
  }
  for (const auto& weapon : m_tWeapons) {
    weapon->isDefend = isDefend;
    weapon->InitSkill();
  }
}

// The stack's own tile counts as free, so a repeated check does not push it out of its slot. The
// tile must also have a movement cost above zero for this stack, which can depend on whether it
// flies.
bool CombatTeam::SlotUsable(const CombatSoldier& stack, int slot, bool isDefend) const {
  const CombatMap& map = *m_tField->m_tMap;
  HexTile* tile = map.tileAt(map.GetStartPosCoord(isDefend, slot));
  if (!tile) return false;
  if (tile->m_tSoldier && tile->m_tSoldier != &stack) return false;
  return CombatMap::cost(*tile, stack.isFly()) > 0;
}

void CombatTeam::PlaceStack(CombatSoldier& stack, int index, bool isDefend) {
  if (!m_tField->m_tMap) return;
  CombatMap& map = *m_tField->m_tMap;
  unitLog(m_logFunc, LogSite::TeamCheckInitPos, "check soldier %d initPos %d", index, stack.initPos);
  if (stack.initPos <= 0 || !SlotUsable(stack, stack.initPos, isDefend)) {
    // Slots count from 1 and the lowest usable one wins. If none is usable, initPos keeps its old
    // value and the checks after the loop deal with it.
    for (int slot = 1; slot <= kSlots; ++slot) {
      // This cell is only for the log; the tile itself comes from GetStartPosCoord, which takes
      // the side into account.
      const OffsetCoord cell = MAP_INIT_POS[static_cast<std::size_t>(slot - 1)];
      unitLog(m_logFunc, LogSite::TeamCheckPos, "check pos:%d, coord(%d, %d)", slot, cell.col, cell.row);
      if (SlotUsable(stack, slot, isDefend)) {
        stack.initPos = slot;
        break;
      }
    }
  }
  unitLog(m_logFunc, LogSite::TeamAfterCheck, "after check soldier initPos:%d", stack.initPos);
  HexTile* tile = map.tileAt(map.GetStartPosCoord(isDefend, stack.initPos));
  if (!tile) {
    unitLog(m_logFunc, LogSite::TeamInitPosError, "soldier initpos %d is error!!", stack.initPos);
    return;
  }
  unitLog(m_logFunc, LogSite::TeamSetTile, "team reset set soldier to tile (%d, %d, %d)",
          static_cast<int>(tile->m_tCoord.q), static_cast<int>(tile->m_tCoord.r), static_cast<int>(tile->m_tCoord.s));
  // The tile keeps the stack that came first. The later one is only logged and given the position,
  // without being entered on the tile.
  if (tile->m_tSoldier && tile->m_tSoldier != &stack)
    unitLog(m_logFunc, LogSite::TeamDuplicate, "team isDefend:%s duplicate initPos:%.1f", isDefend ? "true" : "false",
            static_cast<double>(stack.initPos));
  else
    tile->SetSoldier(&stack);
  stack.SetPosition(HexLib::hex_to_pixel(map.m_Layout, tile->m_tCoord), false);
}

// Restores the counts but not initCount, status or tiles, which are left to the next Reset.
// Summoned stacks beyond the record are not touched.
void CombatTeam::ReStart() {
  const std::vector<core::Value> stacks = sortedStacks(info);
  for (std::size_t i = 0; i < stacks.size() && i < m_tSoldiers.size(); ++i)
    m_tSoldiers[i]->count = records::number(stacks[i], "count");
  isOut = false;
  winTimes = 0;
}

// The id must carry the sign of the side, as Reset gives it; an unknown id returns null.
CombatSoldier* CombatTeam::GetSoldierByID(int stackId) const {
  for (const auto& stack : m_tSoldiers)
    if (stack->id == stackId) return stack.get();
  return nullptr;
}

bool CombatTeam::CheckAllDead() const {
  // A stack with no soldiers that is still dying keeps the team in the fight, since it may yet
  // revive. A team without stacks counts as dead.
  for (const auto& stack : m_tSoldiers)
    if (stack->Alive() || !stack->IsDead()) return false;
  return true;
}

void CombatTeam::PreUpdate(double dt) {
  if (m_tHero) m_tHero->PreUpdate(dt);
  for (const auto& stack : m_tSoldiers) stack->PreUpdate(dt);
}

void CombatTeam::MiddleUpdate(double dt) {
  if (m_tHero) m_tHero->MiddleUpdate(dt);
  for (const auto& stack : m_tSoldiers) stack->MiddleUpdate(dt);
}

// The hero goes last here, while PreUpdate and MiddleUpdate take the hero first.
void CombatTeam::PostUpdate(double dt) {
  for (const auto& stack : m_tSoldiers) stack->PostUpdate(dt);
  if (m_tHero) m_tHero->PostUpdate(dt);
}

// Swaps two slots on the attacking side, which is why the start positions are asked for with false
// and defending stacks are skipped. Either slot may be empty: moving 3 to 7 also brings a stack on
// 7 back to 3.
void CombatTeam::ChangeSoldierInitPos(int from, int to, bool animate) {
  if (!m_tField || !m_tField->m_tMap) return;
  CombatMap& map = *m_tField->m_tMap;
  HexTile* fromTile = map.tileAt(map.GetStartPosCoord(false, from));
  HexTile* toTile = map.tileAt(map.GetStartPosCoord(false, to));
  // The deploy screen names only slots of the map; anything else is refused.
  if (!fromTile || !toTile) return;
  CombatSoldier* moving = nullptr;
  CombatSoldier* displaced = nullptr;
  for (const auto& stack : m_tSoldiers) {
    if (stack->isDefend()) continue;
    if (stack->initPos == from)
      moving = stack.get();
    else if (stack->initPos == to)
      displaced = stack.get();
    if (moving && displaced) break;
  }
  // Each tile is emptied before its new stack is entered, because SetSoldier can refuse, as
  // MoveOnto shows. Both stacks were looked up beforehand by initPos, so clearing the tiles loses
  // neither.
  fromTile->SetSoldier(nullptr);
  if (displaced) {
    fromTile->SetSoldier(displaced);
    displaced->initPos = from;
    displaced->SetPosition(HexLib::hex_to_pixel(map.m_Layout, fromTile->m_tCoord), animate);
  }
  toTile->SetSoldier(nullptr);
  if (moving) {
    toTile->SetSoldier(moving);
    unitLog(m_logFunc, LogSite::TeamChangeInitPos, "change orig soldier init pos to %.1f", static_cast<double>(to));
    moving->initPos = to;
    moving->SetPosition(HexLib::hex_to_pixel(map.m_Layout, toTile->m_tCoord), animate);
  }
}

// Lists the hero's skills first, then those soldier skills that aim at a hero. A skill needs an
// icon above zero to appear.
std::vector<CombatEffectEntry> CombatTeam::OpeningEffects() const {
  std::vector<CombatEffectEntry> out;
  for (const core::Value& entry : records::listOf(records::field(records::field(info, "heroInfo"), "skills"))) {
    const auto tmpl = records::skillOf(entry);
    if (!tmpl || tmpl->icon <= 0 || (tmpl->type != 1 && tmpl->type != 3)) continue;
    // A numeric exLevel replaces the plain level, even when it is 0.
    const core::Value exLevel = records::field(entry, "exLevel");
    out.push_back({records::field(entry, "template"),
                   exLevel.isNumber() ? exLevel.asNumber() : records::number(entry, "level"),
                   records::number(entry, "speType")});
  }
  // Soldier skills are judged by effect templates, which only the field can supply, so without one
  // just the hero's entries are returned.
  if (!m_tField) return out;
  for (const auto& stack : m_tSoldiers) {
    for (const core::Value& entry : records::listOf(records::field(stack->info, "skills"))) {
      const auto tmpl = records::skillOf(entry);
      if (!tmpl || tmpl->icon <= 0 || tmpl->type < 1 || tmpl->type > 3) continue;
      // One matching effect is enough, and the skill is still listed once. A missing effect type
      // reads as -1 and so cannot match.
      const bool aimsAtHero = std::any_of(tmpl->bufflist.begin(), tmpl->bufflist.end(), [&](int effectId) {
        const core::Value effect = m_tField->templates().GetEffectTmpl(effectId);
        const core::Value params = records::field(effect, "params");
        return records::number(effect, "type", -1) == kTriggerKind && records::number(params, "type") == 2 &&
               records::number(params, "team") == 1 && records::number(params, "unittype") == 2;
      });
      if (aimsAtHero) out.push_back({records::field(entry, "template"), records::number(entry, "level"), 0});
    }
  }
  return out;
}

// The queue is copied from m_tTeamList and not from the emptied parameter, so m_tTeamList must
// stay declared before m_tCombatQueue in the class.
CombatArmy::CombatArmy(std::vector<std::shared_ptr<CombatTeam>> teams)
    : m_tTeamList(std::move(teams)), m_tCombatQueue(m_tTeamList) {}

void CombatArmy::ReStart() {
  m_tCombatQueue = m_tTeamList;
  m_tDeadQueue.clear();
  for (const auto& team : m_tTeamList) team->ReStart();
}

std::shared_ptr<CombatTeam> CombatArmy::GetCombatTeam() const {
  return m_tCombatQueue.empty() ? nullptr : m_tCombatQueue.front();
}

// Takes the front team out and returns the one now in front. From A, B, C, a team A that is not
// out goes to the back, giving B, C, A; with isBO3 set or A out it is retired, leaving B, C. A
// lone team that is not out comes up again, and null means nobody is left.
std::shared_ptr<CombatTeam> CombatArmy::NextTeam(bool isBO3) {
  if (m_tCombatQueue.empty()) return nullptr;
  std::shared_ptr<CombatTeam> team = m_tCombatQueue.front();
  m_tCombatQueue.erase(m_tCombatQueue.begin());
  if (isBO3 || team->isOut)
    m_tDeadQueue.push_back(team);
  else
    m_tCombatQueue.push_back(team);
  m_lastTeam = team;
  return GetCombatTeam();
}

// Sums over the full list and not the queue, so the wins of retired teams still count.
int CombatArmy::GetWinTimes() const {
  int wins = 0;
  for (const auto& team : m_tTeamList) wins += team->winTimes;
  return wins;
}

}  // namespace combat
