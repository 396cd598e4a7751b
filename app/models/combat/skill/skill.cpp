/*
 * Carries a battle skill from creation through use to its effect on targets. StartUse hands
 * control to the usage function found in the kind tables; Hit selects targets and leads to RealHit
 * for each, directly or when a projectile lands. Complete ends a use by way of StopUse and then
 * calls the stored completion callback. Cooldown and running timers live in the instance and
 * decide whether it is available. Hit, RealHit and Complete call shared_from_this, so an instance
 * must be owned by a shared_ptr, as Create arranges.
 */
#include "app/models/combat/skill/skill.hpp"

#include <algorithm>

#include "app/models/combat/buff/buffeffect.hpp"
#include "app/models/combat/buff/bufffield.hpp"
#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/buff/triggerhandle.hpp"
#include "app/models/combat/skill/prereqcheck.hpp"
#include "app/models/combat/skill/skillkinds.hpp"
#include "core/format.hpp"

namespace combat {
namespace {

using CombatEnum::FIELD_EFF_TARGET;
using CombatEnum::FIELD_EFF_TIMING;

std::string num(double n) { return core::formatNumber(n); }

bool isPassive(int type) { return skill::SkillTmpl::PassiveKind(type); }

// A missile flies the fixed 0.4 s from a hero's or weapon's slot; a stack's
// flight time follows from the distance.
std::optional<double> fixedFlight(const BuffOwner& owner) {
  if (owner.m_nType == CombatEnum::SOLDIER) return std::nullopt;
  return 0.4;
}

// The owner's current skill is the hitting one while its hit runs.
class CurrentSkill {
 public:
  CurrentSkill(BuffOwner& owner, CombatSkill* skill) : owner_(owner), previous_(owner.m_curSkill) {
    owner.m_curSkill = skill;
  }
  // Puts back the skill that was current before rather than clearing it, so a hit set off inside
  // another hit leaves the outer one in place.
  ~CurrentSkill() { owner_.m_curSkill = previous_; }
  CurrentSkill(const CurrentSkill&) = delete;
  CurrentSkill& operator=(const CurrentSkill&) = delete;

 private:
  BuffOwner& owner_;
  CombatSkill* previous_;
};

}  // namespace

// The later initialisers read m_tTmpl because tmpl has been moved from by then; this relies on
// m_tTmpl being declared before isNormal and probSchoolKey.
CombatSkill::CombatSkill(core::Ref<const skill::SkillTmpl> tmpl, BuffOwner& owner, double level, BattleLog* logFunc)
    : m_tTmpl(std::move(tmpl)),
      m_nLevel(level),
      m_tOwner(owner),
      isNormal(m_tTmpl->usage && m_tTmpl->usage->type == SkillUsage::NORMAL),
      probSchoolKey(CombatEnum::SP_PARAMS::SKILL_PROB_SCHOOL(m_tTmpl->school)),
      m_logFunc(logFunc) {}

std::shared_ptr<CombatSkill> CombatSkill::Create(core::Ref<const skill::SkillTmpl> tmpl, BuffOwner* owner, double level,
                                                 BattleLog* logFunc) {
  if (!tmpl || !owner) return nullptr;
  owner->Log(LogSite::SkillCreate, "create combat skill id:%d tOwnerType:%d nLevel:%s", tmpl->id, owner->m_nType,
             num(level).c_str());
  if (isPassive(tmpl->type)) {
    for (const int id : tmpl->bufflist) BuffEffect::Create(*owner, owner, id, level, logFunc);
    return nullptr;
  }
  // An active skill's spebufflist goes on the owner right at creation, before any use; its
  // bufflist waits for RealHit.
  for (const int id : tmpl->spebufflist) BuffEffect::Create(*owner, owner, id, level, logFunc);
  auto made = std::make_shared<CombatSkill>(std::move(tmpl), *owner, level, logFunc);
  owner->Log(LogSite::SkillCreated, "create combatskill success");
  return made;
}

// Priority 5 with id 20 comes before priority 3 with id 10; at equal priority id 10 comes first.
bool CombatSkill::Compare(const CombatSkill& a, const CombatSkill& b) {
  if (a.m_tTmpl->priority != b.m_tTmpl->priority) return a.m_tTmpl->priority > b.m_tTmpl->priority;
  return a.m_tTmpl->id < b.m_tTmpl->id;
}

bool CombatSkill::IsAvailable() const {
  // A cooldown ending exactly now no longer blocks. Without a field there is no clock, and only
  // the timer test below decides.
  if (m_tOwner.field && m_nCold > m_tOwner.field->CombatTime()) return false;
  return !m_timer;
}

void CombatSkill::AddColdTimer(double betaTime) {
  const double now = m_tOwner.field ? m_tOwner.field->CombatTime() : 0;
  // A cooldown still running is extended: at time 4 with m_nCold 10, adding 3 gives 13. At time 12
  // the old end has passed and the result is 15.
  m_nCold = std::max(m_nCold, now) + betaTime;
}

bool CombatSkill::CheckPreReq() {
  const int kind = m_tTmpl->prereq ? m_tTmpl->prereq->type : SkillPreReq::ALLWAYS;
  const SkillPreReq::PreReqFn test = SkillPreReq::Find(kind);
  // A template without a prerequisite passes, while a kind that Find does not know makes the skill
  // unusable.
  return test && test(*this);
}

const SkillKindTables& CombatSkill::Kinds() const {
  const SkillKindTables* tables = m_tOwner.field ? m_tOwner.field->SkillKinds() : nullptr;
  return tables ? *tables : DefaultSkillKinds();
}

void CombatSkill::StartUse(TimerCall completeFunc) {
  // Stored before the trigger and the usage function run, so a Complete reached from either finds
  // the new callback.
  m_completeFunc = std::move(completeFunc);
  m_tOwner.CheckTrigger(TriggerHandle::BEFORE_SKILL_USE);
  if (!m_tTmpl->usage) return;
  if (const SkillUsageFn* usage = Kinds().FindUsage(m_tTmpl->usage->type)) (*usage)(*this, false);
}

void CombatSkill::StopUse() {
  // The usage function is told to stop, by the true flag, before the timers are dropped.
  if (m_tTmpl->usage)
    if (const SkillUsageFn* usage = Kinds().FindUsage(m_tTmpl->usage->type)) (*usage)(*this, true);
  BuffField* battle = m_tOwner.field;
  // Cleared callbacks also end calls due in a pass already under way.
  for (const TimerRef& timer : std::exchange(m_tOtherTimer, {})) {
    if (battle) battle->RemoveTimer(timer);
    timer->m_callBack = nullptr;
  }
  if (m_timer) {
    if (battle) battle->RemoveTimer(m_timer);
    m_timer->m_callBack = nullptr;
    m_timer.reset();
  }
}

void CombatSkill::Complete() {
  // Holds the skill until the end, since the completion callback may release the last outside
  // reference.
  const std::shared_ptr<CombatSkill> keep = shared_from_this();
  // Dropped before StopUse, which would otherwise clear the callback of the very timer that led
  // here.
  m_timer.reset();
  StopUse();
  if (m_completeFunc) {
    // Works on a copy, because the callback may start this skill again and thereby replace
    // m_completeFunc while it runs.
    const TimerCall done = m_completeFunc;
    done();
  }
}

std::optional<TargetPick> CombatSkill::SelectTargets() {
  if (!m_tTmpl->target) return std::nullopt;
  const TargetSelectFn* select = Kinds().FindTarget(m_tTmpl->target->type);
  if (!select) return std::nullopt;
  return (*select)(*this);
}

void CombatSkill::Hit(const std::optional<std::vector<double>>& dmgTimes) {
  const int targetType = m_tTmpl->target ? m_tTmpl->target->type : 0;
  m_tOwner.Log(LogSite::SkillHit, "skill %d hit! targetType:%d", m_tTmpl->id, targetType);
  const TargetSelectFn* select = m_tTmpl->target ? Kinds().FindTarget(targetType) : nullptr;
  if (!select) return;
  const std::optional<TargetPick> pick = (*select)(*this);
  if (!pick) {
    m_tOwner.Log(LogSite::SkillNoTarget, "skill get no target amount");
    return;
  }
  m_tOwner.Log(LogSite::SkillTargetAmount, "skill get target amount%d", static_cast<int>(pick->targets.size()));

  BuffField* battle = m_tOwner.field;
  const auto playAt = [&](const BuffOwner* unit) {
    battle->PlayFieldEffect(m_tTmpl->fieldeffect, unit->GetPosition().value_or(Point{}), m_tTmpl->fieldEffLayer());
  };
  if (battle && battle->HasScene() && m_tTmpl->fieldeffect > 0 &&
      m_tTmpl->fieldEffTiming() == static_cast<int>(FIELD_EFF_TIMING::USE)) {
    if (m_tTmpl->fieldEffTarget() == static_cast<int>(FIELD_EFF_TARGET::SINGLE)) {
      if (pick->main) playAt(pick->main);
    } else if (m_tTmpl->fieldEffTarget() == static_cast<int>(FIELD_EFF_TARGET::EACH)) {
      for (const BuffOwner* unit : pick->targets) playAt(unit);
    }
  }

  // Captured by the hit function, so a missile landing after the use has ended still finds its
  // skill alive. The owner and the target are not kept alive this way and must outlast the flight.
  const std::shared_ptr<CombatSkill> self = shared_from_this();
  const auto hitOne = [self, dmgTimes, main = pick->main](BuffOwner* unit, std::size_t position) {
    BuffOwner& owner = self->m_tOwner;
    const bool withAttributes = owner.HasAttributes();
    if (dmgTimes && withAttributes) {
      // Past the list's end the last entry holds; an empty list leaves none.
      const std::size_t entry = std::min(dmgTimes->size(), position);
      owner.SetAttribute(CombatEnum::ATTR_TYPE::DMGTIMES,
                         entry == 0 ? std::nullopt : std::optional<double>((*dmgTimes)[entry - 1]));
    }
    self->RealHit(*unit, main);
    // Reset after each target, so one multiplier does not carry over into the next hit. Setting it
    // at impact rather than at launch keeps several missiles in flight from overwriting each
    // other's value.
    if (withAttributes) owner.SetAttribute(CombatEnum::ATTR_TYPE::DMGTIMES, CombatEnum::COMBAT_CALC_UNIT);
  };
  for (std::size_t k = 0; k < pick->targets.size(); ++k) {
    BuffOwner* unit = pick->targets[k];
    // A skipped entry still uses up its position, so the remaining targets keep their own
    // multipliers.
    if (!unit) continue;
    if (m_tTmpl->projectile && battle) {
      const Point start = m_tOwner.SkillMissileStart(*this).value_or(Point{});
      // The aim point is taken at launch. Without a field the projectile is left out and the hit
      // lands at once.
      const Point target = unit->GetPosition().value_or(Point{});
      battle->LaunchProjectile(
          start, target, *m_tTmpl->projectile, m_tOwner.isDefend, [hitOne, unit, k] { hitOne(unit, k + 1); },
          fixedFlight(m_tOwner));
    } else {
      hitOne(unit, k + 1);
    }
  }
}

void CombatSkill::RealHit(BuffOwner& unit, BuffOwner* mainTarget) {
  if (m_tTmpl->projectile) m_tOwner.Log(LogSite::SkillProjectileHit, "projectile real hit!");
  BuffField* battle = m_tOwner.field;
  if (battle && battle->HasScene() && m_tTmpl->fieldeffect > 0 &&
      m_tTmpl->fieldEffTiming() == static_cast<int>(FIELD_EFF_TIMING::HIT)) {
    const int placement = m_tTmpl->fieldEffTarget();
    // Hit handles effects timed at use; here SINGLE plays for the main target alone, so the other
    // targets of the same hit show none.
    if ((placement == static_cast<int>(FIELD_EFF_TARGET::SINGLE) && &unit == mainTarget) ||
        placement == static_cast<int>(FIELD_EFF_TARGET::EACH))
      battle->PlayFieldEffect(m_tTmpl->fieldeffect, unit.GetPosition().value_or(Point{}), m_tTmpl->fieldEffLayer());
  }
  const std::shared_ptr<CombatSkill> keep = shared_from_this();
  // Set before the first trigger, so triggers and buffs raised during the hit see this skill as
  // the owner's current one.
  const CurrentSkill current(m_tOwner, this);
  m_tOwner.CheckTrigger(TriggerHandle::BEFORE_HIT);
  unit.CheckTrigger(TriggerHandle::BEFORE_HIT_DEF);
  // The owner's own buffs come before the target's, so they are in place when those are created.
  // This runs once per target: three targets create the user buffs three times.
  for (std::size_t i = 0; i < m_tTmpl->userbufflist.size(); ++i) {
    m_tOwner.Log(LogSite::SkillUserBuff, "skill create user buff index %d", static_cast<int>(i + 1));
    m_tOwner.CreateBuff(&m_tOwner, m_tTmpl->userbufflist[i], m_nLevel);
  }
  for (std::size_t i = 0; i < m_tTmpl->bufflist.size(); ++i) {
    m_tOwner.Log(LogSite::SkillTargetBuff, "skill real hit create buff index %d", static_cast<int>(i + 1));
    unit.CreateBuff(&m_tOwner, m_tTmpl->bufflist[i], m_nLevel);
  }
  m_tOwner.CheckTrigger(TriggerHandle::AFTER_HIT);
  unit.CheckTrigger(TriggerHandle::AFTER_HIT_DEF);
}

}  // namespace combat
