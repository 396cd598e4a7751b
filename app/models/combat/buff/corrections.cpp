// The correction store, the reading rule and the five correction writers.
#include "app/models/combat/buff/corrections.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "app/models/combat/buff/bufffield.hpp"
#include "app/models/combat/buff/buffhandle.hpp"
#include "app/models/combat/buff/bufftrigger.hpp"
#include "app/models/combat/buff/effectkinds.hpp"
#include "app/models/combat/buff/recordutil.hpp"
#include "app/models/combat/buff/stackunit.hpp"
#include "app/models/combat/combatmap.hpp"
#include "app/models/combat/diagnostics.hpp"
#include "app/models/combat/hexlib.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace combat::corrections {

// Finds the map from template id to correction for one key and role, nested as key, role, id. With
// create, missing levels are made and stored, so writes through the returned value reach the
// owner's record. Without it the owner is left untouched, and callers must test the result with
// isTable.
core::Value RoleMap(BuffOwner& owner, Key key, int role, bool create) {
  auto& records = owner.m_tSPCondition.records;
  auto it = records.find(key);
  if (it == records.end() || !it->second.isTable()) {
    if (!create) return {};
    it = records.insert_or_assign(key, core::Value(core::Table::make())).first;
  }
  core::Table& byRole = it->second.asTable();
  core::Value map = byRole.get(static_cast<double>(role));
  if (!map.isTable() && create) {
    map = core::Value(core::Table::make());
    byRole.set(core::Value(static_cast<double>(role)), map);
  }
  return map;
}

namespace {

// Record ids of a map in ascending order.
std::vector<double> sortedIds(const core::Value& map) {
  // Ascending order fixes the order in which values are later added or multiplied, so
  // floating-point rounding does not depend on the table's own walk order.
  std::vector<double> ids;
  if (!map.isTable()) return ids;
  map.asTable().forEach([&](const core::Value& k, const core::Value&) {
    if (k.isNumber()) ids.push_back(k.asNumber());
  });
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace

// On equal ids the defender's correction wins. With ids 5 and 7 under the attacker's ATK role and
// 7 and 9 under the defender's DEF role, the result has 5 from the attacker and 7 and 9 from the
// defender.
core::Value Joined(BuffOwner& attacker, BuffOwner& defender, Key key) {
  core::Value joined = RoleMap(attacker, key, static_cast<int>(CombatEnum::ROLE::ATK), false);
  if (!joined.isTable()) joined = core::Value(core::Table::make());
  const core::Value theirs = RoleMap(defender, key, static_cast<int>(CombatEnum::ROLE::DEF), false);
  for (double id : sortedIds(theirs)) joined.asTable().set(core::Value(id), theirs.asTable().get(id));
  return joined;
}

// Returns the values in ascending id order. Entries that are no table are skipped; a type or value
// that is no number is read as 0.
std::vector<double> Matching(const core::Value& joined, const std::function<bool(double)>& match) {
  std::vector<double> values;
  for (double id : sortedIds(joined)) {
    const core::Value c = joined.asTable().get(id);
    if (!c.isTable()) continue;
    if (match(c.asTable().get("type").numberOr(0))) values.push_back(c.asTable().get("value").numberOr(0));
  }
  return values;
}

bool MatchesDamage(double type, int damageKind, double subtype) {
  // Bits that are no whole number match no damage.
  const std::optional<std::int64_t> t = core::wholeIn<std::int64_t>(type);
  const std::optional<std::int64_t> s = core::wholeIn<std::int64_t>(subtype);
  // Bit 0 of type is the damage kind, and the bits above it are a mask that must hold all bits of
  // subtype. Type 7 has kind 1 and mask 3: it matches kind 1 with subtype 2, but not with subtype
  // 4, nor kind 0 at all. Subtype 0 passes the mask test for any type.
  return t && s && (*t & 1) == damageKind && ((*t >> 1) & *s) == *s;
}

// Values are shares of U and are summed before they apply: two values of U/10 turn 100 into 120.
// An empty list leaves the amount as it is.
double ApplyAdditive(double amount, const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return amount * (kinds::U + sum) / kinds::U;
}

// Each value scales the result of the one before: two values of U/10 turn 100 into 121, where the
// additive rule gives 120.
double ApplyMultiplicative(double amount, const std::vector<double>& values) {
  double factor = 1;
  for (double v : values) factor = factor * (kinds::U + v) / kinds::U;
  return amount * factor;
}

}  // namespace combat::corrections

namespace combat {
namespace {

using corrections::Key;

// The dot and heal keys are open only to callers that pass dotAndHeal, which is DamageCorrect
// here. Any other text, or a value that is no text, gives nothing and makes the handler return
// false.
std::optional<Key> keyOf(const core::Value& optype, bool dotAndHeal) {
  const std::string_view op = optype.textOr("");
  if (op == "add") return Key::DMG_ADD;
  if (op == "multiply") return Key::DMG_MUL;
  if (dotAndHeal && op == "dotadd") return Key::DOT_ADD;
  if (dotAndHeal && op == "healadd") return Key::HEAL_ADD;
  return std::nullopt;
}

// The map of the effect's (key, role), made as every writer does first.
struct Slot {
  core::Value map;
  // The effect's template id, the key of its correction in the map; a repeated write therefore
  // replaces the value and does not add to it.
  double id;
  double type;
};

// What the correction kinds read of their records, read once.
struct CorrectionParams {
  // One reading serves all five kinds, though each uses only a part: owner belongs to
  // DamageByBuff, team to DamageByBuffedSoldier, filter to DmgByTargetTmpl. A missing owner or
  // team reads as 0, which selects no unit or side.
  explicit CorrectionParams(const BuffEffect& e)
      : optype(e.Param("optype")),
        value(e.Param("value")),
        role(core::wholeOr(e.Param("role"), 0)),
        dmgtype(e.Param("dmgtype").numberOr(0)),
        owner(e.Param("owner").numberOr(0)),
        team(e.Param("team").numberOr(0)),
        groups(kinds::numberList(e.Param("grouplist"))) {
    if (const core::Value f = e.Param("filter"); f.isTable())
      f.asTable().forEach([this](const core::Value& name, const core::Value& want) {
        filter.push_back({std::string(core::toDisplayText(name)), want});
      });
  }
  core::Value optype, value;
  int role;
  double dmgtype, owner, team;
  std::vector<double> groups;
  // The template fields a target must hold, in the filter table's order.
  struct Wanted {
    std::string name;
    core::Value value;
  };
  std::vector<Wanted> filter;
};

// Makes the role map even if the handler then writes nothing, so write and erase can take it as a
// table without a test.
Slot slotOf(BuffEffect& e, const CorrectionParams& params, Key key) {
  return {corrections::RoleMap(e.m_tOwner, key, params.role, true), e.TmplId(), params.dmgtype};
}

// The correction of this record, or a new one, with type and value set;
// stored unless keep is false, when it is taken off the map.
void write(const Slot& slot, double value, bool keep) {
  core::Table& map = slot.map.asTable();
  core::Value c = map.get(slot.id);
  if (!c.isTable()) c = core::Value(core::Table::make());
  c.asTable().set("type", core::Value(slot.type));
  c.asTable().set("value", core::Value(value));
  if (keep)
    map.set(core::Value(slot.id), c);
  else
    map.set(core::Value(slot.id), core::Value());
}

void erase(const Slot& slot) { slot.map.asTable().set(core::Value(slot.id), core::Value()); }

bool DamageCorrect(BuffEffect& e, TRIG_TYPE kind) {
  if (kinds::isGrid(&e.m_tOwner)) return false;
  const CorrectionParams& params = e.KindParams<CorrectionParams>();
  const auto key = keyOf(params.optype, true);
  if (!key) return false;
  // The value is computed, and the correction rewritten, on every call.
  const double value = kinds::callNumber(params.value, 0, e.m_nLevel, kinds::scriptOf(&e.m_tOwner));
  const Slot slot = slotOf(e, params, *key);
  write(slot, value, true);
  // EXIT comes after the write, so the value formula also runs when the effect ends, unlike in the
  // kinds that go through writer.
  if (kind == TRIG_TYPE::EXIT) erase(slot);
  return true;
}

// The common steps of the writers but DamageCorrect, after the owner test:
// the key (else false), the map made, EXIT's removal; then set writes.
bool writer(BuffEffect& e, TRIG_TYPE kind, const std::function<bool(const Slot&, const CorrectionParams&)>& set) {
  const CorrectionParams& params = e.KindParams<CorrectionParams>();
  const auto key = keyOf(params.optype, false);
  if (!key) return false;
  const Slot slot = slotOf(e, params, *key);
  // Handled before set, so removal needs neither an enemy nor a formula call and also works when
  // no damage is being computed.
  if (kind == TRIG_TYPE::EXIT) return erase(slot), true;
  return set(slot, params);
}

void notInDamage() { printError("BuffHandle.BUFFDEFINES.DMG_BY_RANGE can be trigger at damage calculate process."); }

bool DamageByRange(BuffEffect& e, TRIG_TYPE kind) {
  if (e.m_tOwner.m_nType != CombatEnum::SOLDIER) return false;
  return writer(e, kind, [&e](const Slot& slot, const CorrectionParams& params) {
    // The enemy is known only while damage is computed, so this kind has to be raised from a
    // timing within that process.
    BuffOwner* enemy = e.m_tOwner.enemy;
    if (!enemy) return notInDamage(), false;
    // A hero enemy (a spell's caster) has no tile: the range is 0.
    double range = 0;
    const StackUnit* self = asStack(&e.m_tOwner);
    const StackUnit* other = asStack(enemy);
    // The distance needs two living stacks that both stand on a tile; in all other cases the
    // formula gets 0.
    if (self && other && self->Alive() && other->Alive() && self->tile && other->tile)
      range = HexLib::hex_distance(self->tile->m_tCoord, other->tile->m_tCoord);
    write(slot, kinds::callNumber(params.value, 0, e.m_nLevel, range), true);
    return true;
  });
}

// Effects, then triggers, of unit whose group is listed.
double groupCount(const BuffOwner& unit, const std::vector<double>& groups, bool stopAtOne) {
  double n = 0;
  for (const auto& [id, effect] : unit.m_tBuffs) n += kinds::groupIn(effect->Group(), groups);
  // With stopAtOne the trigger walk is skipped once an effect matched. The result can still exceed
  // 1, so such callers may only test it against 0.
  if (stopAtOne && n > 0) return n;
  for (const auto& [timing, byId] : unit.m_tTriggers)
    for (const auto& [tid, trigger] : byId) n += kinds::groupIn(trigger->Group(), groups);
  return n;
}

bool DamageByBuff(BuffEffect& e, TRIG_TYPE kind) {
  if (kinds::isGrid(&e.m_tOwner)) return false;
  return writer(e, kind, [&e](const Slot& slot, const CorrectionParams& params) {
    const double which = params.owner;
    // 1 selects the effect's owner, 2 its current enemy; any other number, or a missing enemy,
    // fails the call.
    BuffOwner* unit = which == 1 ? &e.m_tOwner : which == 2 ? e.m_tOwner.enemy : nullptr;
    if (!unit) return false;
    const double count = groupCount(*unit, params.groups, false);
    // The formula gets the number of matching effects and triggers together: one effect and two
    // triggers of listed groups give 3. At 0 the correction is taken off, so a formula with a
    // constant part adds nothing.
    write(slot, kinds::callNumber(params.value, 0, e.m_nLevel, count), count > 0);
    return true;
  });
}

bool DamageByBuffedSoldier(BuffEffect& e, TRIG_TYPE kind) {
  if (kinds::isGrid(&e.m_tOwner)) return false;
  return writer(e, kind, [&e](const Slot& slot, const CorrectionParams& params) {
    const double team = params.team;
    if (team != 1 && team != 2) return false;
    // Team 1 is the owner's own side and 2 the opposing one: for a defending owner, team 2 gives
    // side false, the attackers.
    const bool side = team == 1 ? e.m_tOwner.isDefend : !e.m_tOwner.isDefend;
    const std::vector<double>& groups = params.groups;
    double count = 0;
    if (e.m_tOwner.field)
      for (BuffOwner* s : e.m_tOwner.field->TeamSoldiers(side)) count += groupCount(*s, groups, true) > 0;
    write(slot, kinds::callNumber(params.value, 0, e.m_nLevel, count), count > 0);
    return true;
  });
}

bool DmgByTargetTmpl(BuffEffect& e, TRIG_TYPE kind) {
  if (e.m_tOwner.m_nType != CombatEnum::SOLDIER) return false;
  return writer(e, kind, [&e](const Slot& slot, const CorrectionParams& params) {
    BuffOwner* enemy = e.m_tOwner.enemy;
    if (!enemy) return notInDamage(), false;
    const StackUnit* target = asStack(enemy);
    const core::Value tmpl = target ? target->TemplateRecord() : core::Value();
    // All listed fields must equal the target's template; an empty filter accepts any enemy. An
    // enemy that is no stack has no template record to compare with.
    for (const CorrectionParams::Wanted& wanted : params.filter)
      if (!(record::field(tmpl, wanted.name.c_str()) == wanted.value)) return false;
    write(slot, kinds::callNumber(params.value, 0, e.m_nLevel), true);
    return true;
  });
}

}  // namespace

// The handlers have internal linkage, so code outside reaches them through the table filled here.
void registerCorrectionKinds(BuffHandleTable& table) {
  table.Register(BUFFDEFINES::DMG_CORRECT, DamageCorrect);
  table.Register(BUFFDEFINES::DMG_BY_RANGE, DamageByRange);
  table.Register(BUFFDEFINES::DMG_BY_BUFF, DamageByBuff);
  table.Register(BUFFDEFINES::DMG_BY_BUFFED_SOLDIER, DamageByBuffedSoldier);
  table.Register(BUFFDEFINES::DMG_BY_TARGET_TEMPLATE, DmgByTargetTmpl);
}

}  // namespace combat
