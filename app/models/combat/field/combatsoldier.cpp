/*
 * Runs one stack of soldiers as a state machine driven by timers on the field's frame clock. A
 * waiting stack polls for a skill to use and, failing that, for a step to take; a finished skill
 * leads back to waiting, and a finished step leads to a skill, another step or waiting.
 * SwitchStatus leaves the old status, drops its timer and enters the new one, so m_statusTimer and
 * moveParam belong to the current status only. Skill choices draw from the field's shared
 * generator, so the order of tests and draws is part of the battle's outcome. The field and the
 * count must be set before Reset, and InitSkill comes after it.
 */
#include "app/models/combat/field/combatsoldier.hpp"

#include <algorithm>
#include <cmath>

#include "app/models/combat/buff/triggerhandle.hpp"
#include "app/models/combat/diagnostics.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combathero.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combat/field/movetargets.hpp"
#include "app/models/combat/field/unitskills.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"

namespace combat {
namespace {

// Clock value in milliseconds at which held timers are parked: 16777215, over four and a half
// hours, far beyond the default round of 90 s.
constexpr double kDazeHoldTime = 0xffffff;
// Battle values the enums do not name.
constexpr double kDefaultSearchCold = 2000;

Point add(const Point& a, const Point& b) { return {a.x + b.x, a.y + b.y}; }
Point scale(const Point& a, double k) { return {a.x * k, a.y * k}; }

// Anything but a boolean prints as nil, so the log tells a missing flag from a false one.
const char* boolText(const core::Value& v) {
  if (!v.isBool()) return "nil";
  return v.asBool() ? "true" : "false";
}

}  // namespace

// The hero may be null and is not owned; Reset reads its attributes through this pointer, so it
// must still exist then.
CombatSoldier::CombatSoldier(int stackId, core::Value soldierInfo, CombatHero* teamHero, BattleLog* log)
    : BuffOwner(CombatEnum::SOLDIER, log), info(std::move(soldierInfo)), hero(teamHero) {
  id = stackId;
  tmpl = records::field(info, "template");
  m_stackSelf = this;
  m_templateId = templateNumber("tmplid");
  m_soldierType = templateNumber("type");
  m_baseRange = core::clampWhole(records::number(tmpl, "baseRange"), 0);
}

core::Value CombatSoldier::AsScriptValue() {
  if (!m_script) m_script = core::Ref<UnitScript>(new UnitScript(this));
  return core::Value(m_script);
}

CombatField& CombatSoldier::combatField() const { return *static_cast<CombatField*>(field); }

std::optional<double> CombatSoldier::GetAttribute(std::string_view name) const {
  return tableAttribute(attributes, name);
}
void CombatSoldier::SetAttribute(std::string_view name, std::optional<double> value) {
  setTableAttribute(attributes, name, value);
}
int CombatSoldier::TemplateRace() const { return core::wholeOr(records::number(tmpl, "race"), 0); }

// The reference keeps the skill alive even if the skill list is emptied, and m_curSkill is the
// bare view of the same object. Change them only through here, or the two can part.
void CombatSoldier::SetCurSkill(CombatSkillRef skill) {
  m_curSkillRef = std::move(skill);
  m_curSkill = m_curSkillRef.get();
}

CombatSoldier::~CombatSoldier() {
  if (m_script) m_script->Detach();
  DetachView();
  // The tile is freed only if it still names this stack; another may have taken it since.
  if (tile && tile->m_tSoldier == this) tile->SetSoldier(nullptr);
}

bool CombatSoldier::isFly() const { return records::field(tmpl, "isfly").truthy(); }
double CombatSoldier::now() const { return field->CombatTime(); }
double CombatSoldier::attr(std::string_view key) const { return records::attr(attributes, key); }

void CombatSoldier::AttachWithView(SoldierSpriteView* sprite) {
  m_sprSoldier = sprite;
  if (!sprite) return;
  sprite->m_tSoldier = this;
  sprite->Reset();
}

// Clears both ends of the link, so the sprite is not left pointing at a stack that is gone.
void CombatSoldier::DetachView() {
  if (!m_sprSoldier) return;
  m_sprSoldier->m_tSoldier = nullptr;
  m_sprSoldier = nullptr;
}

void CombatSoldier::Reset() {
  skills.clear();
  purSkill.reset();
  enterSkillAry.clear();
  spentEnterSkills.clear();
  damageToApply = 0;
  // Dropped by hand because the branch for an empty stack below sets its status without
  // SwitchStatus.
  if (m_statusTimer) {
    field->RemoveTimer(m_statusTimer);
    m_statusTimer.reset();
    moveParam.reset();
  }
  if (count > 0) {
    // SwitchStatus ignores a change to the same status, so a stack that was already waiting would
    // get no new wait timer without this.
    m_eCurStatus = UNIT_STATUS_NONE;
    SwitchStatus(UNIT_STATUS_WAIT);
  } else {
    // Set directly, so the DEAD trigger does not fire for a stack that starts empty.
    m_eCurStatus = UNIT_STATUS_DEAD;
  }
  SetCurSkill(nullptr);
  m_skillUseCold.reset();
  // The field's shape count starts at 1, so 0 makes the first TryMove search for a target.
  moveTargetShape = 0;
  moveTargetSoldier = nullptr;
  moveTargetDirty = nullptr;
  m_pause.reset();
  ResetBuff();
  core::Value table = records::copy(records::field(info, "attributes"));
  if (!table.isTable()) table = core::Value(core::Table::make());
  const double own = records::attr(table, CombatEnum::ATTR_TYPE::DEF);
  Log(LogSite::SoldierDefence, "soldier defence: %.1f", own);
  const double heroAtk = hero ? records::attr(hero->attributes, CombatEnum::ATTR_TYPE::ATK) : 0;
  const double heroDef = hero ? records::attr(hero->attributes, CombatEnum::ATTR_TYPE::DEF) : 0;
  // The hero's attack and defence are added once, here: a defence of 20 with a hero's 15 gives 35.
  // Later changes to the hero's attributes do not reach the stack before its next Reset.
  records::setAttr(table, CombatEnum::ATTR_TYPE::ATK, records::attr(table, CombatEnum::ATTR_TYPE::ATK) + heroAtk);
  records::setAttr(table, CombatEnum::ATTR_TYPE::DEF, own + heroDef);
  Log(LogSite::SoldierHeroDefence, "hero defence: %.1f", heroDef);
  Log(LogSite::SoldierDefenceInCombat, "soldier defence in combat: %.1f", own + heroDef);
  // From here down, whatever info held under these keys is overwritten: accuracy and damage times
  // start at the full unit, the others at 0.
  records::setAttr(table, CombatEnum::ATTR_TYPE::ACCURACY, COMBAT_CALC_UNIT);
  records::setAttr(table, CombatEnum::ATTR_TYPE::DODGE, 0);
  records::setAttr(table, CombatEnum::ATTR_TYPE::DMGTIMES, COMBAT_CALC_UNIT);
  records::setAttr(table, CombatEnum::ATTR_TYPE::DRAIN, 0);
  records::setAttr(table, CombatEnum::ATTR_TYPE::COUNTER_RISIST, 0);
  records::setAttr(table, CombatEnum::ATTR_TYPE::REGEN, 0);
  records::setAttr(table, CombatEnum::ATTR_TYPE::CRITICAL_RISIST, 0);
  records::setAttr(table, CombatEnum::ATTR_TYPE::HEAL_AMP, 0);
  finalAttributes = table;
  // A separate copy, so changes made through SetAttribute leave finalAttributes at the starting
  // values.
  attributes = records::copy(table);
  hp = records::attr(attributes, CombatEnum::ATTR_TYPE::HP);
}

// Entry skills go to a list of their own in the order of info, since they are used up one by one.
// The rest are sorted by Compare, and the sort is stable so that equal skills keep their order and
// with it their order of draws.
void CombatSoldier::InitSkill() {
  if (!field) return;
  for (const core::Value& entry : records::listOf(records::field(info, "skills"))) {
    auto s = CombatSkill::Create(records::skillOf(entry), this, records::number(entry, "level"), m_logFunc);
    if (!s) continue;
    if (s->m_tTmpl->type == skill::SkillTmpl::kEntry)
      enterSkillAry.push_back(std::move(s));
    else
      skills.push_back(std::move(s));
  }
  std::stable_sort(skills.begin(), skills.end(),
                   [](const auto& a, const auto& b) { return CombatSkill::Compare(*a, *b); });
}

// Built on the first request and kept until Reset; while one is held, a different tmplId returns
// the same skill.
std::shared_ptr<CombatSkill> CombatSoldier::GetPurSkill(int tmplId) {
  if (!purSkill) purSkill = CombatSkill::Create(combatField().GetSoldierSkillTmpl(tmplId), this, 1, m_logFunc);
  return purSkill;
}

void CombatSoldier::OnBuffChange() {
  if (buffChangeTimer || !field) return;
  // Gathers the buff changes of one step into a single call. At clock 1000 the timer is due at
  // 1000.1, which the clock first passes at the next step, 1033. While the timer is set, further
  // changes book nothing.
  buffChangeTimer = field->AddTimer(now() + 0.1, [this] { ApplyBuffChange(); });
}

void CombatSoldier::ApplyBuffChange() {
  // The speed may have changed or a daze begun or ended, so the step is timed again from the
  // present position.
  if (m_eCurStatus == UNIT_STATUS_MOVE)
    StepTiming(0);
  else if (m_eCurStatus == UNIT_STATUS_USESKILL)
    DazeHold();
  // Cleared after the work, so a change raised by that work does not book another call.
  buffChangeTimer.reset();
}

// Freezes the timers of the running skill while the stack is dazed and later shifts them by the
// time held. A timer due at 1500, dazed at 1200 and released at 2000, is due at 2300: the 300 ms
// that were left are still left. m_pause marks the held state, so a further daze cannot overwrite
// the saved times with the parked ones.
void CombatSoldier::DazeHold() {
  if (!m_curSkill || !m_curSkill->m_timer) return;
  const TimerRef& use = m_curSkill->m_timer;
  const bool dazed = m_tSPCondition.Count(CombatEnum::SP_CONDITION::DAZE) > 0;
  if (dazed && !m_pause) {
    PauseParam held{now(), {use->m_nStartTime, use->m_nextTime}, {}};
    // The times have to be saved before the next loop parks the timers.
    for (const TimerRef& t : m_curSkill->m_tOtherTimer) held.others.push_back({t->m_nStartTime, t->m_nextTime});
    m_pause = held;
    for (const TimerRef& t : m_curSkill->m_tOtherTimer) {
      t->m_nStartTime = t->m_nextTime = kDazeHoldTime;
      field->UpdateTimer(t);
    }
    use->m_nStartTime = use->m_nextTime = kDazeHoldTime;
    field->UpdateTimer(use);
  } else if (!dazed && m_pause) {
    const double held = now() - m_pause->pauseTime;
    use->m_nStartTime = m_pause->use.first + held;
    use->m_nextTime = m_pause->use.second + held;
    field->UpdateTimer(use);
    const auto& others = m_curSkill->m_tOtherTimer;
    // Timers are matched by position, and the list may have changed length during the hold, so
    // both lengths bound the loop.
    for (std::size_t i = 0; i < others.size() && i < m_pause->others.size(); ++i) {
      others[i]->m_nStartTime = m_pause->others[i].first + held;
      others[i]->m_nextTime = m_pause->others[i].second + held;
      field->UpdateTimer(others[i]);
    }
    m_pause.reset();
  }
}

void CombatSoldier::MiddleUpdate(double) {
  // Serves the display alone; the step itself ends through its timer, with or without a sprite.
  if (!m_sprSoldier || m_eCurStatus != UNIT_STATUS_MOVE || !m_statusTimer || !moveParam) return;
  const Point p = CurrentPosition();
  m_sprSoldier->SetDirection(moveParam->direction.x);
  m_sprSoldier->SetPosition(p, false);
}

// The exit runs first, while the old status, timer and skill are still in place. The new status is
// stored before its entry runs, because starting a skill or firing a trigger there may switch the
// status again.
void CombatSoldier::SwitchStatus(int status, double lateness) {
  if (m_eCurStatus == status) return;
  ExitStatus(m_eCurStatus);
  if (m_statusTimer) {
    field->RemoveTimer(m_statusTimer);
    m_statusTimer.reset();
    moveParam.reset();
  }
  Log(LogSite::SoldierSwitchState, "soldier:%d switch state: from %d to %d", core::clampWhole(id, 0), m_eCurStatus,
      status);
  m_eCurStatus = status;
  EnterStatus(status, lateness);
}

void CombatSoldier::ExitStatus(int status) {
  switch (status) {
    // Passes no point, so the sprite is put at the position already stored.
    case UNIT_STATUS_MOVE: SetPosition(std::nullopt, false); break;
    case UNIT_STATUS_USESKILL:
    case UNIT_STATUS_USEENTERSKILL:
      // Stopped before the reference is released, which may be the last one to the skill.
      if (m_curSkill) m_curSkill->StopUse();
      SetCurSkill(nullptr);
      // The saved times belong to this skill's timers and must not be applied to those of the
      // next.
      m_pause.reset();
      break;
    default: break;
  }
}

void CombatSoldier::EnterStatus(int status, double lateness) {
  switch (status) {
    case UNIT_STATUS_WAIT:
      if (m_sprSoldier) m_sprSoldier->PlayAnimation("idle", true, 1);
      // The first check is due at the present clock, then one every 100 ms until the status
      // changes.
      m_statusTimer = field->AddTimer(
          now(), [this] { CheckWaitStatus(); }, 0xffffff, 100);
      break;
    case UNIT_STATUS_MOVE:
      if (m_sprSoldier) m_sprSoldier->PlayAnimation("walk", true, 1);
      StepTiming(lateness);
      break;
    case UNIT_STATUS_USESKILL:
      if (m_curSkill) m_curSkill->StartUse([this] { SwitchStatus(UNIT_STATUS_WAIT); });
      break;
    case UNIT_STATUS_USEENTERSKILL: StartEnterSkill(); break;
    case UNIT_STATUS_DYING: EnterDying(); break;
    case UNIT_STATUS_DEAD:
      CheckTrigger(TriggerHandle::DEAD);
      // The trigger may have brought the stack back, so the status is read again and the buffs are
      // cleared only if it is still dead.
      if (m_eCurStatus == UNIT_STATUS_DEAD) {
        ClearBuffs();
        if (m_sprSoldier && m_sprSoldier->m_sprCost) m_sprSoldier->m_sprCost->HideBar();
      }
      break;
    default: break;
  }
}

// Plays the entry skills as a chain. When one ends, FindEnterSkillToUse picks the next, but its
// SwitchStatus does nothing because the status is already UNIT_STATUS_USEENTERSKILL; hence the
// direct call here.
void CombatSoldier::StartEnterSkill() {
  if (!m_curSkill) return;
  m_curSkill->StartUse([this] {
    if (FindEnterSkillToUse())
      StartEnterSkill();
    else
      SwitchStatus(UNIT_STATUS_WAIT);
  });
}

void CombatSoldier::CheckWaitStatus() {
  if (combatField().m_eFrameStatus != FrameStatus::Fighting || m_eCurStatus != UNIT_STATUS_WAIT) return;
  combatField().DebugStart(DebugTag::SoldierWaitCheckSkill);
  const std::optional<bool> started = FindSkillToUse();
  combatField().DebugEnd(DebugTag::SoldierWaitCheckSkill);
  // An empty answer means the stack is not alive; it falls through to TryMove, which refuses it as
  // well.
  if (started && *started) return;
  combatField().DebugStart(DebugTag::SoldierWaitTryMove);
  TryMove();
  combatField().DebugEnd(DebugTag::SoldierWaitTryMove);
}

// Gives true when a skill was started, false when none was, and nothing when the stack is not
// alive. The first skill to win its draw is used and the rest are not drawn for.
std::optional<bool> CombatSoldier::FindSkillToUse() {
  if (m_tSPCondition.Count(CombatEnum::SP_CONDITION::REFUSE_ACTION) > 0) return false;
  if (!Alive()) return std::nullopt;
  if (m_skillUseCold && *m_skillUseCold >= now()) return false;
  // Charged before the search, so a search that finds nothing costs the same wait. With the
  // default 2000, a search at 1000 blocks those up to and including 3000. A stack that refuses to
  // act has already returned and pays nothing.
  m_skillUseCold = now() + records::number(tmpl, "atkcold", kDefaultSearchCold);
  const auto list = skills;
  for (const auto& s : list) {
    if (!s->isNormal && IsSPParamRef(CombatEnum::SP_PARAMS_REF::NO_SKILL)) continue;
    if (s->isNormal && IsSPParamRef(CombatEnum::SP_PARAMS_REF::NO_BASE_SKILL)) continue;
    if (!s->IsAvailable() || !s->CheckPreReq()) continue;
    const double chance = useChance(*s, *this);
    // Only skills that pass the tests above use up a draw; moving a test below this line would
    // change the sequence for the whole battle.
    const double r = field->GetRandom().RandomNum(COMBAT_CALC_UNIT);
    if (!(r < chance)) continue;
    Log(LogSite::SoldierUseSkill, "soldier:%d use skill %d", core::clampWhole(id, 0), s->m_tTmpl->id);
    SetCurSkill(s);
    // The bonus from the buffs is added to the template's cooldown; a skill without one gets no
    // timer and no bonus.
    if (s->m_tTmpl->atkcold)
      s->AddColdTimer(*s->m_tTmpl->atkcold + GetSPParam(s->isNormal ? CombatEnum::SP_PARAMS::BASE_SKILL_COLDTIME
                                                                    : CombatEnum::SP_PARAMS::SKILL_COLDTIME));
    // The skill has to be set by now, since entering this status starts m_curSkill.
    SwitchStatus(UNIT_STATUS_USESKILL);
    return true;
  }
  return false;
}

bool CombatSoldier::FindEnterSkillToUse() {
  while (!enterSkillAry.empty()) {
    // Taken out for good, whatever happens to it.
    const std::shared_ptr<CombatSkill> s = enterSkillAry.front();
    // A skill that is not ready or loses its draw is therefore not tried again before the lists
    // are rebuilt.
    enterSkillAry.erase(enterSkillAry.begin());
    if (!s->IsAvailable() || !s->CheckPreReq()) continue;
    const double chance = useChance(*s, *this);
    const double r = field->GetRandom().RandomNum(COMBAT_CALC_UNIT);
    if (!(r < chance)) continue;
    Log(LogSite::SoldierUseEnterSkill, "soldier:%d use skill %d", core::clampWhole(id, 0), s->m_tTmpl->id);
    SetCurSkill(s);
    if (s->m_tTmpl->atkcold) s->AddColdTimer(*s->m_tTmpl->atkcold);
    SwitchStatus(UNIT_STATUS_USEENTERSKILL);
    return true;
  }
  return false;
}

bool CombatSoldier::TryMove(double lateness) {
  if (m_tSPCondition.Count(CombatEnum::SP_CONDITION::DAZE) > 0 ||
      m_tSPCondition.Count(CombatEnum::SP_CONDITION::STOP) > 0 || !Alive())
    return false;
  // The target is searched again only when the shape count has moved on. Finding none is
  // remembered too, so a stack without a target does not search at every poll.
  if (moveTargetShape != combatField().m_nShapeCount) {
    combatField().DebugStart(DebugTag::SoldierFindMoveTarget);
    moveTargetSoldier = FindMoveTarget();
    moveTargetShape = combatField().m_nShapeCount;
    combatField().DebugEnd(DebugTag::SoldierFindMoveTarget);
  }
  if (!moveTargetSoldier) return false;
  HexTile* next = FindMoveDirection(*moveTargetSoldier);
  if (!next || next == tile) return false;
  if (Logging())
    Log(LogSite::SoldierMoveSet, "move set soldier %s isFly:%s to tile(%d, %d, %d) target %s",
        core::formatNumber(id).c_str(), boolText(records::field(tmpl, "isfly")), static_cast<int>(next->m_tCoord.q),
        static_cast<int>(next->m_tCoord.r), static_cast<int>(next->m_tCoord.s),
        core::formatNumber(moveTargetSoldier->id).c_str());
  // The next tile is claimed before the walk begins, so other stacks find it taken, and StepTiming
  // uses the stack's tile as its goal.
  next->SetSoldier(this);
  combatField().ShapeChange();
  // SwitchStatus would ignore a change from moving to moving, so a following step is timed
  // directly.
  if (m_eCurStatus == UNIT_STATUS_MOVE)
    StepTiming(lateness);
  else
    SwitchStatus(UNIT_STATUS_MOVE, lateness);
  return true;
}

// Starts a step towards the stack's tile, or times the running one again from where the stack now
// stands. With a daze or a speed of 0 the stack stays in the moving status without a timer, and
// the next buff change calls this again to carry on.
void CombatSoldier::StepTiming(double lateness) {
  const double speed = std::max(0.0, attr(CombatEnum::ATTR_TYPE::SPEED));
  const Point goal = HexLib::hex_to_pixel(combatField().m_tMap->m_Layout, tile->m_tCoord);
  if (m_statusTimer && moveParam) {
    // A step that is already due is left to OnMoveComplete. This also keeps useTime above 0 in the
    // division below.
    if (now() >= m_statusTimer->m_nextTime) return;
    moveEndTime = now();
    const double elapsed = now() - moveParam->startTime;
    // Nothing has been walked and the speed is the same, so the timer in place is still right.
    if (elapsed == 0 && moveParam->startSpeed == speed) return;
    if (elapsed != 0) position = add(moveParam->startPos, scale(moveParam->direction, elapsed / moveParam->useTime));
    field->RemoveTimer(m_statusTimer);
    m_statusTimer.reset();
    moveParam.reset();
  }
  if (m_tSPCondition.Count(CombatEnum::SP_CONDITION::DAZE) > 0 || speed == 0) return;
  MoveParam step;
  // Dated back by the delay of the step before: if that was due at 1000 and noticed at 1033, this
  // one starts at 1000 and a long walk loses no time.
  step.startTime = now() - lateness;
  step.startPos = position;
  step.startSpeed = speed;
  step.direction = HexLib::point_sub(goal, step.startPos);
  const double distance = HexLib::point_distance(step.startPos, goal);
  // Speed is distance per field step, so a distance of 60 at speed 4 takes 15 steps of 1/30 s, or
  // 500 ms.
  step.useTime = std::floor(distance / speed * FIELD_CONFIG::UPDATE_DT * 1000);
  moveParam = step;
  m_statusTimer = field->AddTimer(step.startTime + step.useTime, [this] { OnMoveComplete(); });
}

void CombatSoldier::OnMoveComplete() {
  if (m_eCurStatus != UNIT_STATUS_MOVE || !m_statusTimer) return;
  // A step's timer runs once, so its start time is the moment it was due.
  const double lateness = now() - m_statusTimer->m_nStartTime;
  m_statusTimer.reset();
  moveParam.reset();
  // Placed exactly on the tile's point, so rounding does not add up from step to step.
  position = HexLib::hex_to_pixel(combatField().m_tMap->m_Layout, tile->m_tCoord);
  const std::optional<bool> started = FindSkillToUse();
  if (started && *started) return;
  // Another step keeps the stack in the moving status, without a spell of waiting between tiles.
  if (!TryMove(lateness)) {
    Log(LogSite::SoldierNoWay, "No Way To Move!");
    SwitchStatus(UNIT_STATUS_WAIT);
  }
}

CombatSoldier* CombatSoldier::FindMoveTarget() {
  const MoveTargetTable& table = combatField().m_moveTargets;
  // A kind the table does not know falls back to the nearest enemy; if that is missing too, there
  // is no target and the stack stays where it is.
  auto it = table.find(core::wholeOr(records::number(tmpl, "moveTarget"), int{MOVE_TARGET_NEAREST_ENEMY}));
  if (it == table.end()) it = table.find(MOVE_TARGET_NEAREST_ENEMY);
  return it == table.end() ? nullptr : it->second(*this);
}

HexTile* CombatSoldier::FindMoveDirection(CombatSoldier& target) {
  return combatField().m_tMap->FindMoveDirection(*this, target);
}

// Also stores what it works out, although it is const. With a start at 1000 and 500 ms to walk, a
// call at 1125 gives a quarter of the way.
Point CombatSoldier::CurrentPosition() const {
  if (m_statusTimer && moveParam) {
    // A step of no length is at its goal at once.
    const double part = moveParam->useTime > 0 ? (now() - moveParam->startTime) / moveParam->useTime : 1;
    position = add(moveParam->startPos, scale(moveParam->direction, part));
  }
  return position;
}

void CombatSoldier::SetPosition(std::optional<Point> p, bool animate) {
  if (p) position = *p;
  if (m_sprSoldier) m_sprSoldier->SetPosition(position, animate);
}

// A moving stack already owns the tile it is heading for but does not stand on it yet.
bool CombatSoldier::IsAlignToTile() const { return tile && m_eCurStatus != UNIT_STATUS_MOVE; }

void CombatSoldier::SkillHit() {
  if (m_curSkill) m_curSkill->Hit();
}

bool CombatSoldier::IsMarked(double soldierType, double range) const {
  const auto best = markedRange(soldierType);
  return best && *best >= range;
}

int CombatSoldier::GetSurroundSoldierAmount(int teamBits, double range) const {
  if (!tile || !field) return 0;
  bool own = BuffOwner::isDefend;
  if (IsConfused()) own = !own;
  int amount = 0;
  for (CombatTeam* team : {combatField().GetTeam(own), combatField().GetTeam(!own)}) {
    // Both lists test the same bit.
    if (!team || !(teamBits & 1)) continue;
    for (const auto& other : team->m_tSoldiers) {
      // The stack itself, the dead and those on no tile are left out; the range is inclusive, so a
      // neighbour at distance 1 counts for range 1.
      if (other.get() == this || !other->Alive() || !other->tile) continue;
      if (HexLib::hex_distance(other->tile->m_tCoord, tile->m_tCoord) <= range) ++amount;
    }
  }
  return amount;
}

void CombatSoldier::PlayEffect(int effect, int anchor) {
  if (m_sprSoldier) m_sprSoldier->PlayEffect(effect, anchor);
}
void CombatSoldier::PlayLoopEffect(int effect, int anchor, double buffId) {
  if (m_sprSoldier) m_sprSoldier->PlayLoopEffect(effect, anchor, buffId);
}
void CombatSoldier::StopLoopEffect(int effect, double buffId) {
  if (m_sprSoldier) m_sprSoldier->StopLoopEffect(effect, buffId);
}

}  // namespace combat

namespace combat {

// The record maps a soldier type to a table of ranges, each with a count. The result is the
// largest range whose count is above 0: counts of 1 for range 2, 2 for range 3 and 0 for range 5
// give 3. No result means no mark, which IsMarked keeps apart from a mark of range 0.
std::optional<double> CombatSoldier::markedRange(double soldierType) const {
  const auto it = m_tSPCondition.records.find(CombatEnum::SP_CONDITION::MARKED);
  if (it == m_tSPCondition.records.end() || !it->second.isTable()) return std::nullopt;
  const core::Value ranges = it->second.asTable().get(soldierType);
  if (!ranges.isTable()) return std::nullopt;
  std::optional<double> best;
  ranges.asTable().forEach([&](const core::Value& range, const core::Value& count) {
    if (range.isNumber() && count.numberOr(0) > 0 && (!best || range.asNumber() > *best)) best = range.asNumber();
  });
  return best;
}

}  // namespace combat
