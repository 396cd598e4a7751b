/*
 * Turns one use of a skill into timers on the owner's field: use steps, hits and a completion.
 * Normal and Weapon first roll their strikes: RollStreak walks the owner's STREAK record, then
 * RollPursuits splits the strikes into runs with pursuit strikes between them. They spread the
 * strikes over anilength, while Skill, Magic and MulTimes make one use step at once and queue one
 * hit. The rolls work on the owner's condition records, which triggers may change midway, so
 * records are fetched again instead of being kept.
 */
#include "app/models/combat/skill/skillusage.hpp"

#include <cmath>
#include <memory>

#include "app/models/combat/buff/bufffield.hpp"
#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/buff/triggerhandle.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace combat {
namespace {

using CombatEnum::COMBAT_CALC_UNIT;
using CombatEnum::SP_CONDITION;

constexpr int kMaxStrikes = 1024;

// Null when the key is absent or holds something other than a table. The pointer leads into the
// owner's own records, so fetch it again after a trigger has run.
const core::Value* record(const BuffOwner& owner, SP_CONDITION key) {
  const auto it = owner.m_tSPCondition.records.find(key);
  return it == owner.m_tSPCondition.records.end() || !it->second.isTable() ? nullptr : &it->second;
}

// The highest positive whole-number key of a streak table below bound (0
// when none): the walk goes from key to key, so a record with a huge key
// costs no more than one with a small one.
double highestKeyBelow(const core::Table& streaks, double bound) {
  // With keys 1, 2.5, 3 and the text key streak, a bound of HUGE_VAL gives 3, a bound of 3 gives 1
  // and a bound of 1 gives 0, which ends the walk in RollStreak.
  double best = 0;
  streaks.forEach([&](const core::Value& key, const core::Value&) {
    if (!key.isNumber()) return;
    const double k = key.asNumber();
    if (k >= 1 && k < bound && k > best && std::floor(k) == k) best = k;
  });
  return best;
}

// Stores value at position (from 1), moving later entries up; a position
// past the end leaves the positions between without a value.
void insertAt(StrikeTimes& times, std::size_t position, std::optional<double> value) {
  const std::size_t index = position - 1;
  if (index <= times.size()) {
    times.insert(times.begin() + static_cast<std::ptrdiff_t>(index), value);
    return;
  }
  // For position 4 in a list of one, the resize to 3 leaves the entry and two empty positions, and
  // the value becomes the fourth.
  times.resize(index);
  times.push_back(value);
}

// The chance is in parts of COMBAT_CALC_UNIT. A number is drawn even for a chance of 0 or less, so
// the generator advances whatever the chance is.
bool wins(BuffOwner& owner, double chance) { return owner.field->GetRandom().RandomNum(COMBAT_CALC_UNIT) < chance; }

// Held weakly: a timer that outlives its skill calls nothing.
template <class F>
TimerCall onSkill(CombatSkill& skill, F fn) {
  return [weak = skill.weak_from_this(), fn = std::move(fn)] {
    // The lock keeps the skill alive until fn returns. A skill that no shared_ptr owns gives an
    // empty weak pointer, and its timers then do nothing.
    if (const std::shared_ptr<CombatSkill> held = weak.lock()) fn(*held);
  };
}

void addStep(CombatSkill& skill, double start, TimerCall call, double calls = 1, double interval = 1) {
  skill.m_tOtherTimer.push_back(skill.m_tOwner.field->AddTimer(start, std::move(call), calls, interval));
}

void addCompletion(CombatSkill& skill, double at) {
  skill.m_timer = skill.m_tOwner.field->AddTimer(at, onSkill(skill, [](CombatSkill& s) { s.Complete(); }));
}

SkillUseUnit* useUnit(BuffOwner& owner) { return dynamic_cast<SkillUseUnit*>(&owner); }

void drawStep(CombatSkill& skill, double speed, std::optional<int> index, const TargetPick* pick) {
  if (!skill.m_tOwner.field->HasScene()) return;
  if (SkillUseUnit* unit = useUnit(skill.m_tOwner)) unit->DrawUseStep(skill, speed, index, pick);
}

// A stack's use step selects its targets shown or not: the selection may
// draw and may switch a dead owner's status.
void soldierUseStep(CombatSkill& skill, double speed, std::optional<int> index) {
  // Selection comes before the scene check in drawStep, so a battle without a scene still makes
  // the selection's random draws.
  const std::optional<TargetPick> pick = skill.SelectTargets();
  drawStep(skill, speed, index, pick ? &*pick : nullptr);
}

bool serves(const CombatSkill& skill, bool isBreak, int ownerType) {
  return !isBreak && skill.m_tOwner.m_nType == ownerType && skill.m_tOwner.field;
}

void logStreak(CombatSkill& skill, double strikes, int run, bool weapon) {
  BuffOwner& owner = skill.m_tOwner;
  const std::string id = core::formatNumber(owner.id);
  const double steps = run;
  if (!weapon) {
    owner.Log(LogSite::SkillUseStreak, "soldier:%suse skill streak:%.1f, curstreak:%.1f", id.c_str(), strikes, steps);
    return;
  }
  owner.Log(LogSite::WeaponUseSoldier, "soldier:%suse skill streak:%.1f, curstreak:%.1f", id.c_str(), strikes, steps);
  owner.Log(LogSite::WeaponUseStreak, "weapon use skill streak:%.1f, curstreak:%.1f", strikes, steps);
}

// One use timer of c calls and one hit timer of c calls; a hit's
// multiplier follows the use steps already run when it fires.
void plainSchedule(CombatSkill& skill, const StreakRoll& streak, double now, bool weapon) {
  const double c = streak.strikes;
  // A streak buff may leave the count below one strike: no step then (the
  // intervals would divide by zero).
  if (!(c >= 1)) return;
  const skill::SkillTmpl& t = *skill.m_tTmpl;
  // With anilength 30, hitdelay 12 and 4 strikes the interval is 7: use steps run at +0, +7, +14
  // and +21, hits at +3, +10, +17 and +24.
  const double interval = std::floor(t.anilength / c);
  // Both timers share this counter: the use step raises it, and the hit reads it as the position
  // of its multiplier.
  auto run = std::make_shared<int>(0);
  addStep(skill, now,
          onSkill(skill,
                  [run, c, weapon](CombatSkill& s) {
                    if (*run >= c) return;
                    *run += 1;
                    logStreak(s, c, *run, weapon);
                    if (weapon)
                      drawStep(s, c, *run, nullptr);
                    else
                      soldierUseStep(s, c, *run);
                  }),
          c, interval);
  addStep(skill, now + t.hitdelay / c,
          onSkill(skill,
                  [run, times = streak.times](CombatSkill& s) {
                    if (*run > 1)
                      s.Hit(TimesAt(times, *run));
                    else
                      s.Hit();
                  }),
          c, interval);
}

void segmentedSchedule(CombatSkill& skill, CombatSkill& pursuitSkill, const PursuitRoll& roll, double now) {
  const skill::SkillTmpl& t = *skill.m_tTmpl;
  // This schedule needs a pursuit, so total is at least 2 and the divisions below hold. With runs
  // of 2 plain, 1 pursuit and 1 plain strike, anilength 40 and hitdelay 20, use steps come at +0,
  // +10, +20 and +30 and each hit 5 later.
  const double total = roll.totalHits;
  const double share = t.hitdelay / total;
  const double slot = t.anilength / total;
  const double interval = std::floor(slot);
  double offset = 0;
  for (std::size_t k = 0; k < roll.segments.size(); ++k) {
    const UseSegment& segment = roll.segments[k];
    CombatSkill& user = segment.pursuit ? pursuitSkill : skill;
    const int index = static_cast<int>(k + 1);
    addStep(skill, now + offset, onSkill(user, [total, index](CombatSkill& s) { soldierUseStep(s, total, index); }),
            segment.strikes, interval);
    addStep(skill, now + offset + share, onSkill(user, [times = segment.times](CombatSkill& s) { s.Hit(times); }),
            segment.strikes, interval);
    // Runs start on the unrounded slot, so the loss from flooring does not add up: anilength 50
    // over three one-strike runs starts them at 0, 16.67 and 33.33, not at 0, 16 and 32.
    offset += slot * segment.strikes;
  }
}

void Normal(CombatSkill& skill, bool isBreak) {
  if (!serves(skill, isBreak, CombatEnum::SOLDIER)) return;
  BuffOwner& owner = skill.m_tOwner;
  const double now = owner.field->CombatTime();
  const StreakRoll streak = RollStreak(owner);
  const PursuitRoll pursuit = RollPursuits(owner, streak, false);
  addCompletion(skill, now + skill.m_tTmpl->anilength + 1);
  CombatSkill* pursuitSkill = nullptr;
  // Without a pursuit skill the use falls back to the plain schedule, although the pursuit draws
  // and triggers have already happened.
  if (pursuit.pursued && pursuit.pursuitId > 0)
    if (SkillUseUnit* unit = useUnit(owner)) pursuitSkill = unit->PursuitSkill(pursuit.pursuitId);
  if (pursuitSkill)
    segmentedSchedule(skill, *pursuitSkill, pursuit, now);
  else
    plainSchedule(skill, streak, now, false);
}

void Weapon(CombatSkill& skill, bool isBreak) {
  if (!serves(skill, isBreak, CombatEnum::WEAPON)) return;
  BuffOwner& owner = skill.m_tOwner;
  const double now = owner.field->CombatTime();
  const StreakRoll streak = RollStreak(owner);
  // Called for its effects: it advances the generator and may raise PURSUIT on the owner. The
  // segments are not used, since a weapon keeps the plain schedule.
  RollPursuits(owner, streak, true);
  addCompletion(skill, now + skill.m_tTmpl->anilength + 1);
  plainSchedule(skill, streak, now, true);
}

void Skill(CombatSkill& skill, bool isBreak) {
  if (!serves(skill, isBreak, CombatEnum::SOLDIER)) return;
  const double now = skill.m_tOwner.field->CombatTime();
  addCompletion(skill, now + skill.m_tTmpl->anilength);
  soldierUseStep(skill, 1, std::nullopt);
  addStep(skill, now + skill.m_tTmpl->hitdelay, onSkill(skill, [](CombatSkill& s) { s.Hit(); }));
}

void Magic(CombatSkill& skill, bool isBreak) {
  if (!serves(skill, isBreak, CombatEnum::HERO)) return;
  const double now = skill.m_tOwner.field->CombatTime();
  addCompletion(skill, now + skill.m_tTmpl->anilength);
  drawStep(skill, 1, std::nullopt, nullptr);
  addStep(skill, now + skill.m_tTmpl->hitdelay, onSkill(skill, [](CombatSkill& s) {
            // Set only while the hit runs; afterwards it is null, not its earlier value.
            s.m_tOwner.m_curSkill = &s;
            s.Hit();
            s.m_tOwner.m_curSkill = nullptr;
          }));
}

std::optional<std::vector<double>> usageTimes(const skill::SkillTmpl& t) {
  if (!t.usage || !t.usage->params.isTable()) return std::nullopt;
  const core::Value list = t.usage->params.asTable().get("dmgtimes");
  // No list and an empty list stay different: without a dmgtimes table Hit gets nullopt, with an
  // empty one a vector of size 0.
  if (!list.isTable()) return std::nullopt;
  std::vector<double> times;
  // A position that is not a number hits at 1x.
  for (const core::Value& v : list.asTable().arrayPart()) times.push_back(v.numberOr(COMBAT_CALC_UNIT));
  return times;
}

void MulTimes(CombatSkill& skill, bool isBreak) {
  if (!serves(skill, isBreak, CombatEnum::SOLDIER)) return;
  const double now = skill.m_tOwner.field->CombatTime();
  addCompletion(skill, now + skill.m_tTmpl->anilength);
  soldierUseStep(skill, 1, std::nullopt);
  addStep(skill, now + skill.m_tTmpl->hitdelay,
          onSkill(skill, [times = usageTimes(*skill.m_tTmpl)](CombatSkill& s) { s.Hit(times); }));
}

}  // namespace

StreakRoll RollStreak(BuffOwner& owner) {
  StreakRoll roll;
  if (!record(owner, SP_CONDITION::STREAK) || !owner.field) return roll;
  // Read once, so STREAK triggers do not change it during the walk. It lowers the prob of each
  // entry: 3000 less 500 wins on draws below 2500.
  const double shackles = owner.m_tSPCondition.Count(SP_CONDITION::SHACKLES);
  const auto below = [&](double bound) {
    const core::Value* streaks = record(owner, SP_CONDITION::STREAK);
    return streaks ? highestKeyBelow(streaks->asTable(), bound) : 0;
  };
  for (double key = below(HUGE_VAL); key >= 1; key = below(key)) {
    // Read anew at every step: the STREAK triggers' buffs may change it.
    const auto entry = [&]() -> core::Value {
      const core::Value* streaks = record(owner, SP_CONDITION::STREAK);
      return streaks ? streaks->asTable().get(key) : core::Value();
    };
    const auto counter = [&]() -> core::Table* {
      const core::Value* streaks = record(owner, SP_CONDITION::STREAK);
      return streaks ? &streaks->asTable() : nullptr;
    };
    if (!entry().isTable()) continue;
    // The running count sits beside the entries under a text key, where the trigger's buffs can
    // change it. It is read back after this key's draws.
    if (core::Table* c = counter()) c->set("streak", core::Value(static_cast<double>(roll.strikes)));
    // Fixed before the draws, so a strike won under this key is not tried again under it. One win
    // under key 3 and two under key 1 take the strikes from 1 to 2 to 4.
    const double bound = roll.strikes;
    for (double j = 1; j <= bound; ++j) {
      const core::Value now = entry();
      if (!now.isTable()) continue;
      const core::Value prob = now.asTable().get("prob");
      if (!prob.isNumber()) continue;
      if (!wins(owner, prob.asNumber() - shackles)) continue;
      if (core::Table* c = counter()) c->set("streak", core::Value(c->get("streak").numberOr(0) + 1));
      owner.CheckTrigger(TriggerHandle::STREAK);
      const core::Value after = entry();
      const core::Value times = after.isTable() ? after.asTable().get("times") : core::Value();
      // A strike won from strike j goes right after it: when strike 1 of [1x, a] wins b, the list
      // becomes [1x, b, a].
      insertAt(roll.times, static_cast<std::size_t>(j) + 1,
               times.isNumber() ? std::optional<double>(times.asNumber()) : std::nullopt);
    }
    if (core::Table* c = counter()) {
      const double count = std::floor(c->get("streak").numberOr(roll.strikes));
      // A streak buff's count must not make the next key draw for ever.
      if (!(count <= kMaxStrikes))
        throw core::ScriptError(
            core::strprintf("streak count %s over %d", core::formatNumber(count).c_str(), kMaxStrikes));
      roll.strikes = core::clampWhole(count, 0);
    }
  }
  return roll;
}

PursuitRoll RollPursuits(BuffOwner& owner, const StreakRoll& streak, bool isWeapon) {
  PursuitRoll roll;
  roll.totalHits = streak.strikes;
  if (!owner.field || owner.IsSPParamRef(CombatEnum::SP_PARAMS_REF::NO_SKILL) ||
      (!isWeapon && owner.IsSPParamRef(CombatEnum::SP_PARAMS_REF::NO_PURSUIT)))
    return roll;
  int run = 0;
  for (int h = 1; h <= streak.strikes; ++h) {
    run += 1;
    // Fetched again for each strike, because the PURSUIT trigger below may change the record. The
    // skill id is read before that trigger for the same reason.
    const core::Value* pursuit = record(owner, SP_CONDITION::PURSUIT);
    const core::Value prob = pursuit ? pursuit->asTable().get("prob") : core::Value();
    if (!prob.isNumber() || !wins(owner, prob.asNumber())) continue;
    const std::optional<int> id = core::wholeIn<int>(pursuit->asTable().get("skillid"));
    roll.pursuitId = id.value_or(0);
    roll.pursued = true;
    // Three strikes with a pursuit after the second give a plain run of 2, a pursuit run of 1 and
    // a plain run of 1, with totalHits 4. The first run carries only the multiplier of strike 2,
    // the one that drew the pursuit.
    roll.segments.push_back({false, run, TimesAt(streak.times, h)});
    owner.CheckTrigger(TriggerHandle::PURSUIT);
    roll.segments.push_back({true, 1, std::nullopt});
    roll.totalHits += 1;
    run = 0;
  }
  if (run > 0) roll.segments.push_back({false, run, std::vector<double>{}});
  return roll;
}

std::vector<double> TimesAt(const StrikeTimes& times, int position) {
  if (position < 1 || static_cast<std::size_t>(position) > times.size() || !times[position - 1]) return {};
  return {*times[position - 1]};
}

// CHARGE (3) has no operation, kept as the server simulates it: a stack
// that chose such a skill raised BEFORE_SKILL_USE and stays in its skill
// status, since no completion brings it back to waiting.
std::map<int, SkillUsageFn> SkillUsageKinds() {
  return {{SkillUsage::NORMAL, Normal},
          {SkillUsage::SKILL, Skill},
          {SkillUsage::MAGIC, Magic},
          {SkillUsage::MUL_TIMES, MulTimes},
          {SkillUsage::WEAPON, Weapon}};
}

}  // namespace combat
