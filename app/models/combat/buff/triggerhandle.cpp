/*
 * Decides whether a trigger's condition holds at the moment it is asked. Find turns the condition
 * number into one of the functions in a fixed table, and that function reads the trigger's parsed
 * conditions together with its owner, the owner's current enemy or the field's teams. The buff
 * conditions end in GetOwnerBuffAmount and the skill conditions in IsUsingSkill, so owner and
 * enemy are judged by the same rules. The result of these checks is false when the enemy, the
 * field or the needed condition value is missing.
 */
#include "app/models/combat/buff/triggerhandle.hpp"

#include <array>
#include <cmath>

#include "app/models/combat/buff/buffeffect.hpp"
#include "app/models/combat/buff/bufffield.hpp"
#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/buff/bufftrigger.hpp"
#include "app/models/combat/buff/recordutil.hpp"
#include "app/models/combat/skill/skill.hpp"
#include "core/callable.hpp"
#include "core/whole.hpp"

namespace combat::TriggerHandle {
namespace {

using record::listHas;

// Whether unit's group count for the trigger's "grouplist" reaches its
// "buffnum"; a condition without a number never holds.
bool enoughBuffs(const BuffOwner& unit, const BuffTrigger& trigger) {
  const core::Value& need = trigger.Conditions().buffnum;
  // One effect and one trigger from the listed groups meet a "buffnum" of 2. A "buffnum" of 0
  // holds even for a unit without buffs.
  return need.isNumber() && GetOwnerBuffAmount(unit, trigger.Conditions().grouplist) >= need.asNumber();
}

bool Default(BuffTrigger&, int) { return true; }

bool OwnerBuff(BuffTrigger& trigger, int) { return enoughBuffs(trigger.m_tOwner, trigger); }

bool OwnerSkill(BuffTrigger& trigger, int) {
  return IsUsingSkill(&trigger.m_tOwner, trigger.Conditions().skilltype, trigger.Conditions().subtype);
}

bool EnemySkill(BuffTrigger& trigger, int) {
  return IsUsingSkill(trigger.m_tOwner.enemy, trigger.Conditions().skilltype, trigger.Conditions().subtype);
}

bool EnemyBuff(BuffTrigger& trigger, int) {
  return trigger.m_tOwner.enemy && enoughBuffs(*trigger.m_tOwner.enemy, trigger);
}

// Gives the hero of the owner's own side or of the opposite one, and null when the owner has no
// field.
BuffOwner* heroOf(const BuffOwner& owner, bool own) {
  return owner.field ? owner.field->TeamHero(own ? owner.isDefend : !owner.isDefend) : nullptr;
}

core::Value scriptOf(BuffOwner* unit) { return unit ? unit->AsScriptValue() : core::Value(); }

// The function from the record gets the own hero first and the other second. A missing hero is
// passed as nil, so that function has to cope with it.
bool HeroFunc(BuffTrigger& trigger, int) {
  const core::Value& compare = trigger.Conditions().compareFunc;
  if (!compare.isCallable()) return false;
  const core::Value own = scriptOf(heroOf(trigger.m_tOwner, true));
  const core::Value other = scriptOf(heroOf(trigger.m_tOwner, false));
  return compare.asCallable().invoke(own, other).truthy();
}

bool EnemyHeroHasMagic(BuffTrigger& trigger, int) {
  const BuffOwner* other = heroOf(trigger.m_tOwner, false);
  return other && other->GetAttribute(CombatEnum::ATTR_TYPE::MAG).value_or(0) >= 1;
}

// One living or dead soldier of a listed race is enough, as long as the team lists it.
bool TeamHasSoldier(BuffTrigger& trigger, int) {
  const core::Value& races = trigger.Conditions().racelist;
  if (!races.isTable() || !trigger.m_tOwner.field) return false;
  for (const BuffOwner* soldier : trigger.m_tOwner.field->TeamSoldiers(trigger.m_tOwner.isDefend))
    if (soldier && listHas(races, soldier->TemplateRace())) return true;
  return false;
}

// The position in this array is the condition number, so reordering it changes what existing
// records mean. A new function belongs at the end; Find takes its upper bound from the size.
constexpr std::array<ConditionFn, 8> kConditions = {
    Default, OwnerBuff, OwnerSkill, EnemySkill, EnemyBuff, HeroFunc, EnemyHeroHasMagic, TeamHasSoldier,
};

}  // namespace

// Gives null for a missing, negative, fractional or too large number, so the caller must test the
// result. 2 finds OwnerSkill, while 2.5 and 8 find nothing. The range is checked before the cast,
// as casting a double that does not fit is undefined.
ConditionFn Find(const std::optional<double>& type) {
  if (!type || !(*type >= 0 && *type < static_cast<double>(kConditions.size())) || std::floor(*type) != *type)
    return nullptr;
  return kConditions[static_cast<std::size_t>(*type)];
}

// Each effect and each trigger counts once, whatever its level. Those without a group are left
// out.
int GetOwnerBuffAmount(const BuffOwner& unit, const core::Value& groups) {
  int amount = 0;
  for (const auto& [tmplid, effect] : unit.m_tBuffs)
    if (const auto group = effect->Group(); group && listHas(groups, *group)) ++amount;
  for (const auto& [timing, byId] : unit.m_tTriggers)
    for (const auto& [tid, trigger] : byId)
      if (const auto group = trigger->Group(); group && listHas(groups, *group)) ++amount;
  return amount;
}

// A soldier without a current skill matches COUNTER, while NORMAL and SKILL need one. MAGIC needs
// a hero: a nil subtype accepts any school, a number must equal the skill's school, and another
// type of value fails.
bool IsUsingSkill(const BuffOwner* unit, const core::Value& skillType, const core::Value& subType) {
  const std::optional<int> type = core::wholeIn<int>(skillType);
  if (!unit || !type) return false;
  const CombatSkill* skill = unit->m_curSkill;
  const bool soldier = unit->m_nType == CombatEnum::SOLDIER;
  switch (*type) {
    case NORMAL: return soldier && skill && skill->isNormal;
    case SKILL: return soldier && skill && !skill->isNormal;
    case MAGIC:
      return unit->m_nType == CombatEnum::HERO && skill &&
             (subType.isNil() || (subType.isNumber() && skill->m_tTmpl->school == subType.asNumber()));
    case COUNTER: return soldier && !skill;
    default: return false;
  }
}

}  // namespace combat::TriggerHandle
