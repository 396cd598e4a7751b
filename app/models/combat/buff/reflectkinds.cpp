// Kinds that turn a hit just taken or dealt into a second action: part of
// the damage sent back to enemy stacks (27), a heal for a wounded friend
// (28), a missile that puts an effect on the attacker (43).
#include <vector>

#include "app/models/combat/buff/kindparams.hpp"
#include "app/models/combat/buff/kindutil.hpp"
#include "app/models/combat/buff/otherkinds.hpp"
#include "app/models/combat/buff/recordutil.hpp"
#include "app/models/skill/skilltmpl.hpp"
#include "core/whole.hpp"

namespace combat::kinds {

// number falls back to 1, so a type 1 record without it hits a single stack. A reflectType that is
// no number becomes 0, which picks no target.
ReflectParams::ReflectParams(const BuffEffect& e)
    : percent(e.Param("percent")),
      range(e.Param("range")),
      reflectType(e.Param("reflectType").numberOr(0)),
      number(e.Param("number").numberOr(1)),
      anima(e) {}

// The fallback equals the divisor used in DmgToHeal, so the whole damage dealt becomes the heal.
DmgToHealParams::DmgToHealParams(const BuffEffect& e)
    : percent(e.Param("percent").numberOr(CombatEnum::COMBAT_CALC_UNIT)), anima(e) {}

ShieldMissileParams::ShieldMissileParams(const BuffEffect& e)
    : projectile(e.Param("projectile").numberOr(0)), damageBuff(e.Param("damagebuffid")) {}

namespace {

// Accepts a null stack, as asStack gives for units that are none, and answers false. The range is
// inclusive: a stack exactly range tiles away counts.
bool standsWithin(const MapSoldier* stack, const HexTile& from, double range) {
  return stack && stack->Alive() && stack->tile && HexLib::hex_distance(from.m_tCoord, stack->tile->m_tCoord) <= range;
}

// Type 1: living enemy stacks in range, cut to number by draws.
std::vector<BuffOwner*> randomTargets(BuffOwner& owner, const HexTile& from, double range, double number) {
  std::vector<BuffOwner*> targets;
  for (BuffOwner* s : owner.field->TeamSoldiers(!owner.isDefend))
    if (standsWithin(asStack(s), from, range)) targets.push_back(s);
  // Stacks are drawn out, not picked: with 5 in range and number 2, three draws of RandomNum(5),
  // RandomNum(4) and RandomNum(3) each remove one. When no more than number are in range, the
  // field's generator is not touched.
  while (static_cast<double>(targets.size()) > number) {
    const double draw = owner.field->GetRandom().RandomNum(static_cast<double>(targets.size()));
    targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(draw));
  }
  return targets;
}

void showOn(const Anima& anima, BuffOwner& target) { target.PlayEffect(anima.id, anima.anchor); }

// Splits a share of the damage taken evenly among the chosen targets. An unknown type or no stack
// in range still reports success, with nobody hurt.
bool DmgReflection(BuffEffect& effect, TRIG_TYPE kind) {
  BuffOwner& owner = effect.m_tOwner;
  const StackUnit* self = stackOnField(owner);
  if (!self) return false;
  if (kind != TRIG_TYPE::EFFECT) return true;
  // Without a hit taken, a share or a range there is nothing to send back.
  const auto taken = self->DamageTaken();
  const ReflectParams& params = effect.KindParams<ReflectParams>();
  // The percent formula runs even when no hit was taken. If it fails or gives no number, percent
  // is empty and the handler returns false below; an entry that is neither number nor formula
  // means the whole share.
  const auto percent = numberOrFormulaOf(effect, params.percent, CombatEnum::COMBAT_CALC_UNIT, effect.m_nLevel,
                                         owner.AsScriptValue(), unitValue(effect.m_tSource));
  const core::Value& range = params.range;
  if (!taken || !percent || !range.isNumber()) return false;
  const double amount = *taken * *percent / CombatEnum::COMBAT_CALC_UNIT;
  std::vector<BuffOwner*> targets;
  const double type = params.reflectType;
  if (type == 1 && self->tile) {
    targets = randomTargets(owner, *self->tile, range.asNumber(), params.number);
  } else if (type == 2 && self->tile && owner.enemy) {
    // Type 2 aims only at the owner's current enemy, and only while it lives and stands within
    // range.
    if (standsWithin(asStack(owner.enemy), *self->tile, range.asNumber())) targets.push_back(owner.enemy);
  }
  for (BuffOwner* target : targets) {
    // The share is divided, not repeated: 300 over three targets costs each 100. The minus sign
    // makes it a loss.
    asStack(target)->Damage(-(amount / static_cast<double>(targets.size())));
    showOn(params.anima, *target);
  }
  return true;
}

// Heals one stack of the owner's own side by a share of the damage just dealt. Finding nobody
// wounded still counts as success.
bool DmgToHeal(BuffEffect& effect, TRIG_TYPE kind) {
  BuffOwner& owner = effect.m_tOwner;
  const StackUnit* self = stackOnField(owner);
  if (!self) return false;
  if (kind != TRIG_TYPE::EFFECT) return true;
  const auto dealt = self->DamageDealt();
  if (!dealt) return false;
  const DmgToHealParams& params = effect.KindParams<DmgToHealParams>();
  const double amount = *dealt * params.percent / CombatEnum::COMBAT_CALC_UNIT;
  // The last wounded stack of the list, not the most wounded.
  BuffOwner* target = nullptr;
  for (BuffOwner* s : owner.field->TeamSoldiers(owner.isDefend)) {
    const StackUnit* stack = asStack(s);
    // Wounded means fewer soldiers than at the start; a stack with its full count is passed over.
    // The owner's own stack can be chosen too.
    if (stack && stack->Alive() && s->Count() < s->InitCount()) target = s;
  }
  if (target) {
    // Positive here, unlike in DmgReflection, so Damage restores instead of taking away.
    asStack(target)->Damage(amount);
    showOn(params.anima, *target);
  }
  return true;
}

// Launches a missile from the owner to its enemy that creates the damagebuffid effect on landing.
// EFFECT and STACK both launch; EXIT launches nothing.
bool DefenceShield(BuffEffect& effect, TRIG_TYPE kind) {
  BuffOwner& owner = effect.m_tOwner;
  const double call = static_cast<double>(kind);
  owner.Log(LogSite::KindShieldPursuit, "Pursuit Buff trigType:%.1f", call);
  owner.Log(LogSite::KindShieldCondition, "SP Condition %.1f Buff trigType:%.1f", kShieldConditionNumber, call);
  // The source must be a soldier even on EXIT, since this check comes first.
  if (!stackOnField(owner) || !isSoldier(effect.m_tSource)) return false;
  if (kind == TRIG_TYPE::EXIT) return true;
  BuffOwner* attacker = owner.enemy;
  if (!isSoldier(attacker)) return false;
  const ShieldMissileParams& params = effect.KindParams<ShieldMissileParams>();
  const double projectileId = params.projectile;
  const core::Value& damageBuff = params.damageBuff;
  const core::Value record = owner.field->GetProjectileTmpl(projectileId);
  if (!record.isTable() || !damageBuff.isNumber()) return true;
  owner.Log(LogSite::KindShieldCreate, "create defence shiledid protileid %d damageid:%d",
            core::clampWhole(projectileId, 0), core::clampWhole(damageBuff, 0));
  skill::ProjectileTmpl projectile;
  // The record's own tmplid wins over the id it was looked up by; a value that is not whole
  // becomes 0.
  projectile.tmplid = core::wholeOr(record::numberOr(record, "tmplid", projectileId), 0);
  projectile.resid = core::wholeOr(record::numberOr(record, "resid", 0), 0);
  projectile.record = record;
  const Point from = owner.GetPosition().value_or(Point{});
  // Both stacks are captured by address for the landing call, so they must still exist when the
  // missile arrives. The effect id is copied, so it does not depend on this effect's params.
  const Point to = attacker->GetPosition().value_or(Point{});
  // The effect lands whether or not either stack still lives.
  owner.field->LaunchProjectile(
      from, to, projectile, attacker->isDefend,
      [attacker, &owner, id = damageBuff.asNumber()] { attacker->CreateBuff(&owner, id, 1); }, std::nullopt);
  return true;
}

}  // namespace

void registerReflectKinds(BuffHandleTable& table) {
  table.Register(BUFFDEFINES::DMG_REFLECTION, DmgReflection);
  table.Register(BUFFDEFINES::DMG_TO_HEAL, DmgToHeal);
  table.Register(BUFFDEFINES::DEFENCESHIELD, DefenceShield);
}

}  // namespace combat::kinds
