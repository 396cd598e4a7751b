/*
 * Keeps what a unit carries in battle: its effects by template id, its triggers by timing and id,
 * the effects waiting to be applied and its special conditions. CreateBuff and ApplyBuff hand over
 * to BuffEffect::Create, which comes back through GetBuff and AddBuff. CheckTrigger walks the
 * triggers of one timing while their checks may add or remove others, so lists and maps are looked
 * up again rather than held across calls.
 */
#include "app/models/combat/buff/buffowner.hpp"

#include <cstdarg>
#include <utility>

#include "app/models/combat/buff/buffeffect.hpp"
#include "app/models/combat/buff/bufffield.hpp"
#include "app/models/combat/buff/bufftrigger.hpp"
#include "app/models/combat/buff/nestguard.hpp"
#include "app/models/combat/diagnostics.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace combat {

double SPConditionTable::Count(CombatEnum::SP_CONDITION key) const {
  const auto it = counts.find(key);
  return it == counts.end() ? 0 : it->second;
}

void SPConditionTable::AddCount(CombatEnum::SP_CONDITION key, double delta) { counts[key] += delta; }

void SPConditionTable::clear() {
  params.clear();
  refs.clear();
  immune.reset();
  counts.clear();
  records.clear();
}

BuffOwner::BuffOwner(int ownerType, BattleLog* logFunc) : m_nType(ownerType), m_logFunc(logFunc) {}

BuffOwner::~BuffOwner() = default;

bool BuffOwner::Logging() const { return m_logFunc ? m_logFunc->gathering() : infoLogged(); }

// The arguments are worked out by the caller before this test, so callers with costly ones ask
// Logging first.
void BuffOwner::Log(LogSite site, const char* fmt, ...) const {
  if (!Logging()) return;
  va_list args;
  va_start(args, fmt);
  if (m_logFunc)
    m_logFunc->vwrite(site, fmt, args);
  else
    printInfo("%s", core::vstrprintf(fmt, args).c_str());
  va_end(args);
}

int BuffOwner::PopTriggerId() { return ++m_triggerIdSeq; }

// Runs no EXIT calls; ClearBuffs does that first. The tables taken out keep their effects and
// triggers alive until the function returns.
void BuffOwner::ResetBuff() {
  // Taken out first: a timer's reset must not find half-emptied tables.
  auto buffs = std::exchange(m_tBuffs, {});
  m_tBuffsToApply.clear();
  for (auto& [tmplid, effect] : buffs) effect->Reset();
  auto triggers = std::exchange(m_tTriggers, {});
  m_tTriggerCheckList.clear();
  for (auto& [timing, byId] : triggers)
    for (auto& [tid, trigger] : byId) trigger->Reset();
  m_tSPCondition.clear();
  m_triggerIdSeq = 0;
}

void BuffOwner::ClearBuffs() {
  // Ascending template id: the map's own order.
  std::vector<std::shared_ptr<BuffEffect>> ending;
  ending.reserve(m_tBuffs.size());
  // Copied because an EXIT handler may remove effects and so break a walk over the map itself. An
  // effect removed by an earlier handler still gets its own EXIT, and one added meanwhile is
  // dropped by ResetBuff without it.
  for (const auto& [tmplid, effect] : m_tBuffs) ending.push_back(effect);
  for (const auto& effect : ending) effect->Trig(TRIG_TYPE::EXIT);
  ResetBuff();
}

bool BuffOwner::IsSPParamRef(const core::Value& key) const { return key.isText() && IsSPParamRef(key.asText()); }

// A key counts as a reference only while its count is above 0; an entry that has fallen back to 0
// reads like a missing one.
bool BuffOwner::IsSPParamRef(std::string_view key) const {
  const auto it = m_tSPCondition.refs.find(key);
  return it != m_tSPCondition.refs.end() && it->second > 0;
}

double BuffOwner::GetSPParam(const core::Value& key) const { return key.isText() ? GetSPParam(key.asText()) : 0; }

double BuffOwner::GetSPParam(std::string_view key) const {
  const auto it = m_tSPCondition.params.find(key);
  return it == m_tSPCondition.params.end() ? 0 : it->second;
}

// The pointer is borrowed: it holds only while the owner keeps the effect, so callers that go on
// to run handlers take a shared reference first.
BuffEffect* BuffOwner::GetBuff(double tmplid) const {
  const auto it = m_tBuffs.find(tmplid);
  return it == m_tBuffs.end() ? nullptr : it->second.get();
}

void BuffOwner::AddBuff(std::shared_ptr<BuffEffect> effect) {
  // Read before the effect is moved into the map.
  const double tmplid = effect->TmplId();
  m_tBuffs[tmplid] = std::move(effect);
  OnBuffChange();
}

void BuffOwner::RemoveBuff(double tmplid) {
  const auto it = m_tBuffs.find(tmplid);
  if (it == m_tBuffs.end()) return;
  // Out of the map before Reset and OnBuffChange run, so neither can find the effect there, while
  // this reference keeps it alive to the end.
  const std::shared_ptr<BuffEffect> effect = std::move(it->second);
  m_tBuffs.erase(it);
  effect->Reset();
  OnBuffChange();
}

void BuffOwner::AddTrigger(std::shared_ptr<BuffTrigger> trigger) {
  const int timing = trigger->Timing();
  const int tid = trigger->m_nId;
  m_tTriggers[timing][tid] = std::move(trigger);
  // The list sets the order in which CheckTrigger visits triggers: the order of adding.
  m_tTriggerCheckList[timing].push_back(tid);
}

void BuffOwner::RemoveTrigger(const BuffTrigger& trigger) {
  Log(LogSite::BuffOwnerRemoveTrigger, "remove trigger:%d", core::clampWhole(trigger.TmplId(), 0));
  const auto byTiming = m_tTriggers.find(trigger.Timing());
  if (byTiming == m_tTriggers.end()) return;
  const auto it = byTiming->second.find(trigger.m_nId);
  if (it == byTiming->second.end()) return;
  // Whatever is registered under the id goes; its list id stays for the
  // next walk to drop.
  const std::shared_ptr<BuffTrigger> removed = std::move(it->second);
  byTiming->second.erase(it);
  removed->Reset();
  if (!trigger.m_tTmpl.isTable() || !trigger.m_tTmpl.asTable().get("rmeffect").truthy()) return;
  const core::Value list = trigger.m_tTmpl.asTable().get("effectlist");
  if (!list.isTable()) return;
  for (const core::Value& id : list.asTable().arrayPart()) {
    if (!id.isNumber()) continue;
    BuffEffect* held = GetBuff(id.asNumber());
    if (!held) continue;
    const std::shared_ptr<BuffEffect> effect = held->shared_from_this();
    // EXIT comes while the owner still holds the effect, as when its life runs out. RemoveBuff
    // itself would not run it.
    effect->Trig(TRIG_TYPE::EXIT);
    effect->m_tOwner.RemoveBuff(id.asNumber());
  }
}

void BuffOwner::CheckTrigger(int timing) {
  if (Logging())
    Log(LogSite::BuffOwnerCheckTrigger, "owner:%s, check trigger timing:%d", core::formatNumber(id).c_str(), timing);
  if (m_tTriggerCheckList.find(timing) == m_tTriggerCheckList.end()) return;
  // The live list and map, read again at every step: entries added during
  // the walk are reached, removed ones are dropped where the walk meets
  // them, and a nested walk's drops shift this walk's position.
  const WorkScope walk(triggerChecks());
  std::size_t index = 0;
  while (true) {
    const auto list = m_tTriggerCheckList.find(timing);
    if (list == m_tTriggerCheckList.end() || index >= list->second.size()) return;
    // Triggers that keep adding triggers would make this walk endless; the count raises an error
    // instead.
    triggerChecks().count(BuffField::kMaxWalkChecks, "trigger walk steps");
    const int tid = list->second[index];
    // A shared copy, so a trigger that is removed during its own check lives until the check
    // returns.
    std::shared_ptr<BuffTrigger> trigger;
    if (const auto byTiming = m_tTriggers.find(timing); byTiming != m_tTriggers.end()) {
      if (const auto it = byTiming->second.find(tid); it != byTiming->second.end()) trigger = it->second;
    }
    if (!trigger) {
      // The index stays put because the next id slides into its place. With ids 4, 7, 9 and
      // trigger 7 gone, index 1 drops 7 and then finds 9; stepping on would skip it.
      list->second.erase(list->second.begin() + static_cast<std::ptrdiff_t>(index));
      continue;
    }
    ++index;
    trigger->CheckTrigger(timing);
  }
}

void BuffOwner::CreateBuff(BuffOwner* source, double tmplid, double level) {
  BuffEffect::Create(*this, source, tmplid, level, m_logFunc);
}

void BuffOwner::ApplyBuff() {
  // Taken out before the loop, so effects queued while these are created go into the emptied list
  // and wait for the next call. The source pointers are not owned and must still be valid here.
  const auto pending = std::exchange(m_tBuffsToApply, {});
  for (const PendingBuff& entry : pending) CreateBuff(entry.source, entry.tmplid, entry.level);
}

std::shared_ptr<BuffTrigger> BuffOwner::CreateBuffTrigger(BuffOwner* source, double tmplid, double level) {
  return BuffTrigger::Create(this, source, tmplid, level, m_logFunc);
}

}  // namespace combat
