// Kinds that work on the buff machinery: buff lives moved (33), per-group
// time parameters (34) and reference flags (31).
#include <string>

#include "app/models/combat/buff/bufffield.hpp"
#include "app/models/combat/buff/buffhandle.hpp"
#include "app/models/combat/buff/bufftrigger.hpp"
#include "app/models/combat/buff/kindutil.hpp"
#include "app/models/combat/buff/recordutil.hpp"
#include "core/whole.hpp"

namespace combat::kinds {
namespace {

bool inGroups(const core::Value& groups, std::optional<double> group) {
  return group && record::listHas(groups, *group);
}

void moveTimer(BuffField& field, const TimerRef& timer, double time) {
  timer->m_nStartTime += time;
  timer->m_nextTime += time;
  field.UpdateLogicTimer(timer);
}

bool ModifyBuffTime(BuffEffect& effect, TRIG_TYPE kind) {
  BuffOwner& owner = effect.m_tOwner;
  if (isGrid(owner) || kind != TRIG_TYPE::EFFECT || !owner.field) return false;
  const bool side = sideOf(owner);
  const double team = effect.Param("team").numberOr(0);
  const core::Value groups = effect.Param("grouplist");
  const double time = numberOrFormula(effect, "time", 0, effect.m_nLevel).value_or(0);
  std::vector<BuffOwner*> soldiers;
  const int bits = core::wholeOr(team, 0);
  if (bits & 1)
    for (BuffOwner* s : owner.field->TeamSoldiers(side)) soldiers.push_back(s);
  if (bits & 2)
    for (BuffOwner* s : owner.field->TeamSoldiers(!side)) soldiers.push_back(s);
  for (BuffOwner* soldier : soldiers) {
    for (const auto& [id, held] : soldier->m_tBuffs)
      if (held->m_timer && inGroups(groups, held->Group())) moveTimer(*owner.field, held->m_timer, time);
    for (const auto& [timing, triggers] : soldier->m_tTriggers)
      for (const auto& [id, trigger] : triggers)
        if (trigger->m_timer && inGroups(groups, trigger->Group())) moveTimer(*owner.field, trigger->m_timer, time);
  }
  return true;
}

bool BuffGroupTime(BuffEffect& effect, TRIG_TYPE kind) {
  BuffOwner& owner = effect.m_tOwner;
  if (isGrid(owner)) return false;
  const double t = numberOrFormula(effect, "time", 0, effect.m_nLevel).value_or(0);
  const bool absolute = effect.Param("operate") == core::Value("absolute");
  const core::Value groups = effect.Param("grouplist");
  if (!groups.isTable()) return true;
  auto& params = owner.m_tSPCondition.params;
  for (const core::Value& group : groups.asTable().arrayPart()) {
    if (!group.isNumber()) continue;
    const std::string name = record::groupTimeKey(group.asNumber());
    const auto it = params.find(name);
    const double v = it == params.end() ? 0 : it->second;
    const double change = absolute ? t : v * t / CombatEnum::COMBAT_CALC_UNIT;
    // A "percent" EXIT takes a share of the value it finds, so it does not
    // undo its own rise (v, 1.5 v, 0.75 v): the server plays it so.
    params[name] = kind == TRIG_TYPE::EXIT ? v - change : v + change;
  }
  return true;
}

bool SPParamsRef(BuffEffect& effect, TRIG_TYPE kind) {
  BuffOwner& owner = effect.m_tOwner;
  const core::Value key = effect.Param("refKey");
  if (!isSoldier(&owner) || !key.isText()) return false;
  auto& refs = owner.m_tSPCondition.refs;
  const std::string name(key.asText());
  if (kind == TRIG_TYPE::EXIT) {
    const auto it = refs.find(name);
    if (it != refs.end() && it->second > 1)
      it->second -= 1;
    else if (it != refs.end())
      refs.erase(it);
  } else {
    refs[name] += 1;
  }
  return true;
}

}  // namespace

void registerTimeKinds(BuffHandleTable& table) {
  table.Register(BUFFDEFINES::SP_PARAMS_REF, SPParamsRef);
  table.Register(BUFFDEFINES::MODIFY_BUFF_TIME, ModifyBuffTime);
  table.Register(BUFFDEFINES::BUFF_GROUP_TIME, BuffGroupTime);
}

}  // namespace combat::kinds
