// Streaks and pursuits: extra strikes of the plain attack.
#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/buff/controlkinds.hpp"
#include "app/models/combat/buff/kindparams.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"

namespace combat::kinds {

AddStreakParams::AddStreakParams(const BuffEffect& e) : value(e, "probFunc", "value") {}

PursuitParams::PursuitParams(const BuffEffect& e)
    : prob(e, "probFunc", "prob"), skillId(e.Param("skillid").numberOr(0)) {}

}  // namespace combat::kinds

namespace combat::BuffHandle {
namespace {

using CombatEnum::SP_CONDITION;

}  // namespace

// Adds strikes to a running streak's shared counter. The plain attack sets
// that counter anew for every streak key, so only an addition fired from
// its STREAK timing counts; EXIT takes nothing back.
bool AddStreak(BuffEffect& effect, TRIG_TYPE kind) {
  BuffOwner& owner = effect.m_tOwner;
  if (owner.m_nType != CombatEnum::SOLDIER && owner.m_nType != CombatEnum::WEAPON) return false;
  const double n = effect.KindParams<kinds::AddStreakParams>().value.at(effect);
  if (kind == TRIG_TYPE::EXIT) return true;
  const auto it = owner.m_tSPCondition.records.find(SP_CONDITION::STREAK);
  if (it == owner.m_tSPCondition.records.end() || !it->second.isTable()) return true;
  core::Table& streak = it->second.asTable();
  streak.set("streak", core::Value(streak.get("streak").numberOr(0) + n));
  return true;
}

// The SHACKLES value the streak reads is left as it is.
bool Shackles(BuffEffect& effect, TRIG_TYPE kind) {
  BuffOwner& owner = effect.m_tOwner;
  owner.Log(LogSite::ControlShackles, "Shackles Buff trigType:%.1f", static_cast<double>(kind));
  return owner.m_nType == CombatEnum::SOLDIER;
}

// PURSUIT {prob, skillid}: the plain attack draws against prob at every
// strike for a pursuit by skillid.
bool Pursuit(BuffEffect& effect, TRIG_TYPE kind) {
  BuffOwner& owner = effect.m_tOwner;
  owner.Log(LogSite::ControlPursuit, "Pursuit Buff trigType:%.1f", static_cast<double>(kind));
  if (owner.m_nType != CombatEnum::SOLDIER) return false;
  // EXIT takes back the chance at the effect's present level, not what its
  // applications added (a level stacked by a formula gives back only the
  // last amount): kept, as the server simulates it.
  const kinds::PursuitParams& params = effect.KindParams<kinds::PursuitParams>();
  const double p = params.prob.at(effect);
  const double skillId = params.skillId;
  auto& records = owner.m_tSPCondition.records;
  if (kind != TRIG_TYPE::EXIT) {
    core::Value& held = records[SP_CONDITION::PURSUIT];
    if (!held.isTable())
      held = core::Value(
          core::Table::map({{core::Value("prob"), core::Value(0)}, {core::Value("skillid"), core::Value(skillId)}}));
    core::Table& record = held.asTable();
    if (skillId != 0) record.set("skillid", core::Value(skillId));
    record.set("prob", core::Value(record.get("prob").numberOr(0) + p));
    return true;
  }
  const auto it = records.find(SP_CONDITION::PURSUIT);
  if (it == records.end() || !it->second.isTable()) return true;
  core::Table& record = it->second.asTable();
  if (skillId != 0 && record.get("skillid").numberOr(0) == skillId) record.set("skillid", core::Value(0));
  record.set("prob", core::Value(record.get("prob").numberOr(0) - p));
  return true;
}

}  // namespace combat::BuffHandle
