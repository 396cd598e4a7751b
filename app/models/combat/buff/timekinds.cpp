// Kinds that work on the buff machinery: buff lives moved (33), per-group
// time parameters (34) and reference flags (31).
#include <string>

#include "app/models/combat/buff/bufffield.hpp"
#include "app/models/combat/buff/buffhandle.hpp"
#include "app/models/combat/buff/bufftrigger.hpp"
#include "app/models/combat/buff/effectkinds.hpp"
#include "app/models/combat/buff/kindparams.hpp"
#include "app/models/combat/buff/kindutil.hpp"
#include "app/models/combat/buff/recordutil.hpp"
#include "core/whole.hpp"

namespace combat::kinds {

// Bit 1 of "team" stands for the owner's side and bit 2 for the other, so 3 means both. With 0 no
// soldier is touched, though ModifyBuffTime still succeeds.
BuffTimeParams::BuffTimeParams(const BuffEffect& e)
    : teamBits(core::wholeOr(e.Param("team").numberOr(0), 0)),
      groups(numberList(e.Param("grouplist"))),
      time(e.Param("time")) {}

// Group numbers are turned into parameter names here once, so BuffGroupTime only has to look the
// names up.
GroupTimeParams::GroupTimeParams(const BuffEffect& e)
    : time(e.Param("time")), absolute(e.Param("operate") == core::Value("absolute")) {
  for (double group : numberList(e.Param("grouplist"))) names.push_back(record::groupTimeKey(group));
}

// The key stays unset when "refKey" is no text, and SPParamsRef then fails.
RefParams::RefParams(const BuffEffect& e) {
  if (const core::Value k = e.Param("refKey"); k.isText()) key = std::string(k.asText());
}

namespace {

bool inGroups(const std::vector<double>& groups, std::optional<double> group) {
  if (!group) return false;
  for (double g : groups)
    if (g == *group) return true;
  return false;
}

// Both times move by the same amount, which keeps the gap between them: start 10 and next 12 moved
// by 3 become 13 and 15. A negative time moves the timer earlier. The field is told only after
// both have changed.
void moveTimer(BuffField& field, const TimerRef& timer, double time) {
  timer->m_nStartTime += time;
  timer->m_nextTime += time;
  field.UpdateLogicTimer(timer);
}

// Only EFFECT moves timers; STACK and EXIT return false, so a shift is not taken back when the
// effect ends.
bool ModifyBuffTime(BuffEffect& effect, TRIG_TYPE kind) {
  BuffOwner& owner = effect.m_tOwner;
  if (isGrid(owner) || kind != TRIG_TYPE::EFFECT || !owner.field) return false;
  const bool side = sideOf(owner);
  const BuffTimeParams& params = effect.KindParams<BuffTimeParams>();
  const std::vector<double>& groups = params.groups;
  // Evaluated once before the loops, so every matching timer moves by the same time.
  const double time = numberOrFormulaOf(effect, params.time, 0, effect.m_nLevel).value_or(0);
  std::vector<BuffOwner*> soldiers;
  const int bits = params.teamBits;
  if (bits & 1)
    for (BuffOwner* s : owner.field->TeamSoldiers(side)) soldiers.push_back(s);
  if (bits & 2)
    for (BuffOwner* s : owner.field->TeamSoldiers(!side)) soldiers.push_back(s);
  for (BuffOwner* soldier : soldiers) {
    // Effects and triggers without a timer have nothing to move and are skipped.
    for (const auto& [id, held] : soldier->m_tBuffs)
      if (held->m_timer && inGroups(groups, held->Group())) moveTimer(*owner.field, held->m_timer, time);
    for (const auto& [timing, triggers] : soldier->m_tTriggers)
      for (const auto& [id, trigger] : triggers)
        if (trigger->m_timer && inGroups(groups, trigger->Group())) moveTimer(*owner.field, trigger->m_timer, time);
  }
  return true;
}

// Writes to the same parameter table that the SPParams handler adds to. A name not yet present
// counts as 0, so an absolute change of 5 stores 5 on EFFECT, while a percentage of 0 stores 0.
// EFFECT and STACK both raise the value, and an absolute EXIT takes off the time as evaluated at
// that call.
bool BuffGroupTime(BuffEffect& effect, TRIG_TYPE kind) {
  BuffOwner& owner = effect.m_tOwner;
  if (isGrid(owner)) return false;
  const GroupTimeParams& params = effect.KindParams<GroupTimeParams>();
  const double t = numberOrFormulaOf(effect, params.time, 0, effect.m_nLevel).value_or(0);
  auto& held = owner.m_tSPCondition.params;
  for (const std::string& name : params.names) {
    const auto it = held.find(name);
    const double v = it == held.end() ? 0 : it->second;
    const double change = params.absolute ? t : v * t / CombatEnum::COMBAT_CALC_UNIT;
    // A "percent" EXIT takes a share of the value it finds, so it does not
    // undo its own rise (v, 1.5 v, 0.75 v): the server plays it so.
    held[name] = kind == TRIG_TYPE::EXIT ? v - change : v + change;
  }
  return true;
}

// Counts how many calls hold a name. Two calls make 2, one EXIT makes 1 and the next erases the
// name, so a name present here has a count of at least 1. An EXIT for an absent name changes
// nothing but still succeeds.
bool SPParamsRef(BuffEffect& effect, TRIG_TYPE kind) {
  BuffOwner& owner = effect.m_tOwner;
  const RefParams& params = effect.KindParams<RefParams>();
  if (!isSoldier(&owner) || !params.key) return false;
  auto& refs = owner.m_tSPCondition.refs;
  const std::string& name = *params.key;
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
