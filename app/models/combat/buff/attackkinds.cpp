// Attack modifiers: critical and counter chances, streak layers, and the
// jump of a trigger to nearby teammates.
#include "app/models/combat/buff/bufffield.hpp"
#include "app/models/combat/buff/buffhandle.hpp"
#include "app/models/combat/buff/effectkinds.hpp"
#include "app/models/combat/buff/kindparams.hpp"
#include "app/models/combat/buff/stackunit.hpp"
#include "app/models/combat/combatmap.hpp"
#include "app/models/combat/hexlib.hpp"
#include "core/table.hpp"

namespace combat {

namespace kinds {

// Both values are kept as parameters and turned into numbers only when SPConditionBuff calls
// at(e), so they can follow the effect's state at that moment.
ChanceParams::ChanceParams(const BuffEffect& e) : prob(e, "probFunc", "prob"), times(e, "times", "times") {}

// An effect without a streakKey goes to layer 1. Streak evaluates prob by effect level, while
// times is already a plain number here.
StreakParams::StreakParams(const BuffEffect& e)
    : streakKey(e.Param("streakKey").numberOr(1)), prob(e, "prob", 0), times(e.Param("times").numberOr(0)) {}

JumpParams::JumpParams(const BuffEffect& e)
    : distance(e.Param("distance").numberOr(0)),
      number(e.Param("number").numberOr(1)),
      triggerid(e.Param("triggerid").numberOr(0)) {}

}  // namespace kinds

namespace {

using Key = CombatEnum::SP_CONDITION;

// The {prob, times} record at key, made when asked.
core::Value chanceRecord(core::Value& slot, bool create) {
  if (!slot.isTable() && create)
    slot =
        core::Value(core::Table::map({{core::Value("prob"), core::Value(0)}, {core::Value("times"), core::Value(0)}}));
  return slot;
}

// Changes the table behind rec in place. Negative amounts take an earlier share off again: adding
// 20 and 1, then 10 and 1, gives 30 and 2, and adding -20 and -1 leaves 10 and 1.
void addChance(const core::Value& rec, double p, double t) {
  core::Table& r = rec.asTable();
  r.set("prob", core::Value(r.get("prob").numberOr(0) + p));
  r.set("times", core::Value(r.get("times").numberOr(0) + t));
}

// Keeps one running sum per key on the owner: EXIT subtracts the effect's amounts and any other
// kind adds them. The log line comes before the soldier check, so it is written for other owners
// too; moving it would break the line by line match with the server.
bool SPConditionBuff(BuffEffect& e, TRIG_TYPE kind, Key key) {
  BuffOwner& owner = e.m_tOwner;
  owner.Log(LogSite::KindSPCondition, "SP Condition %.1f Buff trigType:%.1f", static_cast<double>(key),
            static_cast<double>(kind));
  if (owner.m_nType != CombatEnum::SOLDIER) return false;
  const kinds::ChanceParams& params = e.KindParams<kinds::ChanceParams>();
  const double p = params.prob.at(e);
  const double t = params.times.at(e);
  auto& records = owner.m_tSPCondition.records;
  if (kind == TRIG_TYPE::EXIT) {
    // Uses find rather than records[key], so that an EXIT does not create a record where none was.
    const auto it = records.find(key);
    if (it != records.end() && it->second.isTable()) addChance(it->second, -p, -t);
    return true;
  }
  // chanceRecord returns a copy of the value, so this relies on the copy sharing its table with
  // the stored record.
  addChance(chanceRecord(records[key], true), p, t);
  owner.Log(LogSite::KindSPConditionAdded, "SP Condition %.1f buff added prob %.1f times %.1f",
            static_cast<double>(key), p, t);
  return true;
}

bool Critical(BuffEffect& e, TRIG_TYPE kind) {
  // The critical kind logs the counter kind's line, as the server does.
  e.m_tOwner.Log(LogSite::KindCritical, "Counter Buff trigType:%.1f", static_cast<double>(kind));
  return SPConditionBuff(e, kind, Key::CRITICAL);
}

bool Counter(BuffEffect& e, TRIG_TYPE kind) {
  e.m_tOwner.Log(LogSite::KindCounter, "Counter Buff trigType:%.1f", static_cast<double>(kind));
  return SPConditionBuff(e, kind, Key::COUNTER);
}

// Works like SPConditionBuff with one more level: the STREAK record is a map from streakKey to a
// {prob, times} layer, so effects with the same key add up and those with different keys stay
// apart. Weapons are accepted here as well as soldiers.
bool Streak(BuffEffect& e, TRIG_TYPE kind) {
  BuffOwner& owner = e.m_tOwner;
  owner.Log(LogSite::KindStreak, "Streak Buff trigType:%.1f", static_cast<double>(kind));
  if (owner.m_nType != CombatEnum::SOLDIER && owner.m_nType != CombatEnum::WEAPON) return false;
  const kinds::StreakParams& params = e.KindParams<kinds::StreakParams>();
  const double k = params.streakKey;
  const double p = params.prob.at(e.m_nLevel);
  const double t = params.times;
  auto& records = owner.m_tSPCondition.records;
  if (kind == TRIG_TYPE::EXIT) {
    const auto it = records.find(Key::STREAK);
    if (it == records.end() || !it->second.isTable()) return true;
    const core::Value layer = it->second.asTable().get(k);
    if (layer.isTable()) addChance(layer, -p, -t);
    return true;
  }
  core::Value& map = records[Key::STREAK];
  if (!map.isTable()) map = core::Value(core::Table::make());
  core::Value layer = map.asTable().get(k);
  if (!layer.isTable()) {
    layer = chanceRecord(layer, true);
    // The layer was fetched as a copy, so a new one must be put into the map before addChance, or
    // its sums would be lost.
    map.asTable().set(core::Value(k), layer);
  }
  addChance(layer, p, t);
  return true;
}

// Gives the trigger to up to number other living stacks of the owner's team within distance tiles,
// the limit included. Only EFFECT does this, so STACK and EXIT place nothing.
bool Jump(BuffEffect& e, TRIG_TYPE kind) {
  BuffOwner& owner = e.m_tOwner;
  owner.Log(LogSite::KindJump, "Trig Buff Jump! trigType:%.1f", static_cast<double>(kind));
  if (kinds::isGrid(&owner) || kind != TRIG_TYPE::EFFECT) return false;
  const kinds::JumpParams& params = e.KindParams<kinds::JumpParams>();
  const double d = params.distance;
  const double n = params.number;
  const double id = params.triggerid;
  // Without a tile of its own the owner has no neighbours to pass it to.
  const StackUnit* self = asStack(&owner);
  const HexTile* from = self ? self->tile : nullptr;
  if (!from || !owner.field) return true;
  std::vector<BuffOwner*> candidates;
  for (BuffOwner* unit : owner.field->TeamSoldiers(owner.isDefend)) {
    const StackUnit* s = asStack(unit);
    if (unit == &owner || !s || !s->Alive() || !s->tile) continue;
    if (HexLib::hex_distance(s->tile->m_tCoord, from->m_tCoord) <= d) candidates.push_back(unit);
  }
  // Draws without repeats: with 3 candidates and number 2 the generator is asked for 3, then for
  // 2. Each draw is logged, so the candidate order, the number of draws and the order kept by
  // erase all affect the match with the server.
  for (double picked = 0; picked < n && !candidates.empty(); picked += 1) {
    const auto i = static_cast<std::size_t>(owner.field->GetRandom().RandomNum(static_cast<double>(candidates.size())));
    // The new trigger's source is the effect's own source, not the unit it jumps from.
    candidates[i]->CreateBuffTrigger(e.m_tSource, id, e.m_nLevel);
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return true;
}

}  // namespace

void registerAttackKinds(BuffHandleTable& table) {
  table.Register(BUFFDEFINES::STREAK, Streak);
  table.Register(BUFFDEFINES::CRITICAL, Critical);
  table.Register(BUFFDEFINES::COUNTER, Counter);
  table.Register(BUFFDEFINES::JUMP, Jump);
}

}  // namespace combat
