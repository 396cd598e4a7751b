// Physical hits of a stack on a stack, with counter-attacks; a hero's magic
// damage and magic heal on a stack. Every draw, trigger timing and log line
// is in the order the server plays them.
#include <cmath>
#include <set>
#include <string>

#include "app/controls/common/localization.hpp"
#include "app/models/combat/buff/bufffield.hpp"
#include "app/models/combat/buff/buffhandle.hpp"
#include "app/models/combat/buff/corrections.hpp"
#include "app/models/combat/buff/effectkinds.hpp"
#include "app/models/combat/buff/recordutil.hpp"
#include "app/models/combat/buff/stackunit.hpp"
#include "app/models/combat/buff/triggerhandle.hpp"
#include "app/models/combat/combatmap.hpp"
#include "app/models/combat/hexlib.hpp"
#include "app/models/combat/magicnumber.hpp"
#include "app/models/combat/skill/skill.hpp"
#include "core/format.hpp"
#include "core/host.hpp"
#include "core/table.hpp"

namespace combat {
namespace {

using kinds::U;
using Key = CombatEnum::SP_CONDITION;
using T = TriggerHandle::TRIG_TIMING;

std::string num(double n) { return core::formatNumber(n); }

// Stands in for an attacker with no critical record; like every times value here it is divided by
// U when applied, so it is a rate and not a plain factor.
constexpr double kDefaultCriticalTimes = 15000;

// The parties of one damage computation: each the other's enemy, and their
// roles while it runs.
struct Parties {
  // Held by reference, so both units must outlive the computation.
  BuffOwner& atk;
  BuffOwner& def;
  Parties(BuffOwner& a, BuffOwner& d) : atk(a), def(d) {
    a.enemy = &d;
    d.enemy = &a;
    setRole(a, static_cast<int>(CombatEnum::ROLE::ATK));
    setRole(d, static_cast<int>(CombatEnum::ROLE::DEF));
  }
  // No destructor does this, so the links and roles last until a caller clears them. Triggers
  // fired after this point no longer find an enemy or a role set here.
  void clear() {
    atk.enemy = nullptr;
    def.enemy = nullptr;
    setRole(atk, 0);
    setRole(def, 0);
  }
  static void setRole(BuffOwner& u, int role) {
    // A role is kept by stacks only; for a hero, as in magic damage, this does nothing.
    if (StackUnit* s = asStack(&u)) s->role = role;
  }
  // The timing on the attacker, then its defending twin on the defender.
  void check(int atkTiming, int defTiming) const {
    // The order matters, since what the attacker's triggers change is already in force when the
    // defender's run. For the same reason callers read attributes after the check that precedes
    // them, not before.
    atk.CheckTrigger(atkTiming);
    def.CheckTrigger(defTiming);
  }
};

// A unit without a field spends no draw and gets 0, which passes any positive chance and rolls the
// lowest base damage.
double draw(BuffOwner& unit, double n) { return unit.field ? unit.field->GetRandom().RandomNum(n) : 0; }

// The attacker's {prob, times} critical record, if it has one.
core::Value criticalOf(const BuffOwner& unit) {
  const auto it = unit.m_tSPCondition.records.find(Key::CRITICAL);
  return it == unit.m_tSPCondition.records.end() ? core::Value() : it->second;
}

double recordNumber(const core::Value& rec, const char* key) { return record::numberOr(rec, key, 0); }

// Chance of a critical hit of attacker on defender, with the special
// parameter of the skill in use (none without a current skill).
double criticalChance(const BuffOwner& atk, const BuffOwner& def) {
  // Resistance can push this to zero or below, so callers test for a positive chance before they
  // draw. A prob of 3000 against a resistance of 1000, with a skill parameter of 500, gives 2500.
  double chance = recordNumber(criticalOf(atk), "prob") - kinds::attrOf(def, CombatEnum::ATTR_TYPE::CRITICAL_RISIST);
  if (atk.m_curSkill)
    chance += atk.GetSPParam(atk.m_curSkill->isNormal ? CombatEnum::SP_PARAMS::BASE_SKILL_CRITICALPROB
                                                      : CombatEnum::SP_PARAMS::SKILL_CRITICALPROB);
  return chance;
}

double criticalTimes(const BuffOwner& atk) {
  // The default is for a missing record only; a record that lacks times counts as 0 and does not
  // fall back to it.
  const core::Value rec = criticalOf(atk);
  return rec.isTable() ? recordNumber(rec, "times") : kDefaultCriticalTimes;
}

// Attack over defence in 0.25 to 4; both 0 is even.
double attackRatio(double attack, double defence) {
  // Dividing by a zero defence is allowed: a positive attack then gives infinity, which is cut to
  // 4. An attack of 300 on a defence of 100 gives 3, and 100 on 1000 gives 0.1, raised to 0.25.
  if (attack == 0 && defence == 0) return 1;
  const double r = attack / defence;
  if (std::isnan(r)) return 1;
  return r < 0.25 ? 0.25 : r > 4 ? 4 : r;
}

// What a physical hit reads of its record, read once.
struct NormalParams {
  explicit NormalParams(const BuffEffect& e)
      : subtype(e.Param("type").numberOr(0)),
        extraFactor(e.Param("extrafactor")),
        criticalSkillType(e.Param("criticalskilltype")),
        reducePercent(e.Param("reducepercent")) {}
  // Kept as a double because it comes from a script number; the correction matching takes it as a
  // bit mask.
  double subtype;
  core::Value extraFactor, criticalSkillType, reducePercent;
};

// A criticalskilltype of 0 admits normal skills only and 1 admits other skills only; both need a
// current skill, so they rule out criticals during a counter-attack. Any other value, or none,
// admits every hit.
bool criticalEligible(const NormalParams& params, const BuffOwner& atk) {
  const core::Value& kind = params.criticalSkillType;
  if (kind.isNumber() && kind.asNumber() == 0) return atk.m_curSkill && atk.m_curSkill->isNormal;
  if (kind.isNumber() && kind.asNumber() == 1) return atk.m_curSkill && !atk.m_curSkill->isNormal;
  return true;
}

// The joined corrections of key, dumped under title, matched as damage of
// kind with the subtype bits.
std::vector<double> damageCorrections(Parties& p, Key key, const char* title, LogSite origin, int damageKind,
                                      double subtype) {
  // The join must happen even when nothing is logged, because it can merge the defender's entries
  // into the attacker's stored map. Only the dump depends on the log.
  const core::Value joined = corrections::Joined(p.atk, p.def, key);
  if (p.atk.m_logFunc)
    p.atk.m_logFunc->CombatDump(joined, core::Value(title), core::Value(7), p.atk.m_logFunc->siteText(origin));
  return corrections::Matching(
      joined, [damageKind, subtype](double t) { return corrections::MatchesDamage(t, damageKind, subtype); });
}

// Here c is the stack that strikes back and t the one that hit it first. The answer is made by
// creating the buffs of c's first normal skill on t, so a damage record among them comes back
// through the handlers below with the sides swapped.
void counterAttack(BuffOwner& c, BuffOwner& t, double times) {
  StackUnit* counter = asStack(&c);
  StackUnit* target = asStack(&t);
  CombatSkill* skill = counter ? counter->FirstNormalSkill() : nullptr;
  if (!skill || !target) return;
  // Its hits count as hits without a skill: they provoke no counter in turn.
  CombatSkill* const held = c.m_curSkill;
  // Kept as an optional so that an attribute that was unset is put back as unset, not as 0.
  const std::optional<double> heldTimes = c.GetAttribute(CombatEnum::ATTR_TYPE::DMGTIMES);
  c.m_curSkill = nullptr;
  c.SetAttribute(CombatEnum::ATTR_TYPE::DMGTIMES, times);
  const HexTile* from = counter->tile;
  const HexTile* to = target->tile;
  // Out of range, no hit timing fires and no buff is made, but the restoring lines after this
  // block still run. Keep them outside it, or c would stay without its skill and with the
  // counter's times.
  if (from && to && HexLib::hex_distance(from->m_tCoord, to->m_tCoord) <= skill->m_tTmpl->range) {
    c.CheckTrigger(T::BEFORE_HIT);
    t.CheckTrigger(T::BEFORE_HIT_DEF);
    int k = 0;
    for (int id : skill->m_tTmpl->bufflist) {
      c.Log(LogSite::DamageCounterBuff, "counter attack create buff index %d", ++k);
      t.CreateBuff(&c, id, skill->m_nLevel);
    }
    c.CheckTrigger(T::AFTER_HIT);
    t.CheckTrigger(T::AFTER_HIT_DEF);
  }
  c.SetAttribute(CombatEnum::ATTR_TYPE::DMGTIMES, heldTimes);
  c.m_curSkill = held;
}

void floatOver(StackUnit& unit, const char* key) {
  unit.FloatText(core::toDisplayText(app::Localization::GetDesc(key)));
}

// Success is reported for trigger kinds other than EFFECT without doing anything; failure means a
// side is no stack or the hit missed. Draws come in the order accuracy, base damage, critical,
// counter, and each is skipped when its outcome is already settled. Moving or adding a draw shifts
// the results of all later ones from the same generator.
bool NormalDamage(BuffEffect& e, TRIG_TYPE kind) {
  if (kind != TRIG_TYPE::EFFECT) return true;
  StackUnit* a = asStack(e.m_tSource);
  StackUnit* d = asStack(&e.m_tOwner);
  if (!a || !d) return false;
  const NormalParams& params = e.KindParams<NormalParams>();
  BuffOwner& A = *e.m_tSource;
  BuffOwner& D = e.m_tOwner;
  A.Log(LogSite::DamageNormal, "normal damage");
  Parties p(A, D);
  p.check(T::BEFORE_ACCURACY, T::BEFORE_ACCURACY_DEF);

  const double accuracy =
      kinds::attrOf(A, CombatEnum::ATTR_TYPE::ACCURACY) - kinds::attrOf(D, CombatEnum::ATTR_TYPE::DODGE);
  // At U or more the hit is certain and no draw is spent. At three quarters of U, a draw in the
  // top quarter misses; at zero or below every draw misses.
  if (accuracy < U) {
    A.Log(LogSite::DamageAccuracy, "accuracy percent:%s", num(accuracy).c_str());
    if (draw(A, U) >= accuracy) {
      // A miss leaves both parties set, as the server has it.
      D.CheckTrigger(T::DODGE);
      floatOver(*a, "未命中");
      return false;
    }
  }
  p.check(T::AFTER_ACCURACY, T::AFTER_ACCURACY_DEF);

  // Read only now, so that changes made by the accuracy triggers count in this hit.
  const double initCount = A.InitCount();
  const double count = A.Count();
  const double attack = kinds::attrOf(A, CombatEnum::ATTR_TYPE::ATK);
  const double defence = kinds::attrOf(D, CombatEnum::ATTR_TYPE::DEF);
  const double minimum = kinds::attrOf(A, CombatEnum::ATTR_TYPE::DMG_MIN);
  const double maximum = kinds::attrOf(A, CombatEnum::ATTR_TYPE::DMG_MAX);
  const double ratio = attackRatio(attack, defence);
  // Equals the square root of initCount × count, so losses weaken a stack less than in proportion:
  // 25 left of 100 strike as 50.
  const double stack = initCount * std::sqrt(count / initCount);
  const double low = std::floor(minimum * ratio * stack + 0.5);
  const double high = std::floor(maximum * ratio * stack + 0.5);
  // The + 1 keeps the upper bound within reach: with low 10 and high 14 the draw is below 5. A
  // MAX_DMG condition takes high outright and spends no draw.
  double damage = A.m_tSPCondition.Count(Key::MAX_DMG) > 0 ? high : low + draw(A, high - low + 1);
  if (A.Logging()) {
    A.Log(LogSite::DamageCount, "attack soldier count:%s", num(count).c_str());
    A.Log(LogSite::DamageInfoCount, "attack soldier infoCount:%s", num(stack).c_str());
    A.Log(LogSite::DamageMinMax, "min damage:%s max damage:%s", num(minimum).c_str(), num(maximum).c_str());
    A.Log(LogSite::DamageAtkDef, "attack:%s defence:%s", num(attack).c_str(), num(defence).c_str());
    A.Log(LogSite::DamageBase, "base damage:%s", num(damage).c_str());
  }

  const double subtype = params.subtype;
  const int physic = static_cast<int>(CombatEnum::DAMAGE_TYPE::PHYSIC);
  // Additive corrections are summed before they apply, multiplicative ones compound. Two values of
  // a tenth of U turn 100 into 120 here, but into 121 in the next step.
  damage = corrections::ApplyAdditive(
      damage, damageCorrections(p, Key::DMG_ADD, "add correction", LogSite::DamageAddDump, physic, subtype));
  damage = corrections::ApplyMultiplicative(
      damage, damageCorrections(p, Key::DMG_MUL, "multiply correction", LogSite::DamageMulDump, physic, subtype));
  // Without an extra factor the hit counts twice, as the records expect.
  const double extra = kinds::callNumber(params.extraFactor, U, e.m_nLevel);
  // An extra of 0 leaves the damage as it is, and U doubles it. Only a formula is evaluated, so a
  // plain number in the field also counts as U.
  damage = damage * (U + extra) / U;

  bool critical = false;
  if (criticalEligible(params, A)) {
    const double chance = criticalChance(A, D);
    if (chance > 0) {
      A.Log(LogSite::DamageCriticalPercent, "critical percent:%s", num(chance).c_str());
      if (draw(A, U) < chance) {
        A.Log(LogSite::DamagePreCritical, "pre!!! damage:%s", num(damage).c_str());
        damage = damage * criticalTimes(A) / U;
        A.Log(LogSite::DamageCritical, "critical!!! damage:%s", num(damage).c_str());
        critical = true;
        // Runs before the hit is dealt, but the damage is already a local number, so attribute
        // changes made by these triggers do not alter it.
        p.check(T::AFTER_CRITICAL, T::AFTER_CRITICAL_DEF);
        floatOver(*a, "暴击");
      }
    }
  }

  // Works in percent, not in parts of U, and after the critical: 200 with a reducepercent of 30
  // becomes 140. It needs an attacker whose template type is 2, standing next to the target.
  const core::Value& reduce = params.reducePercent;
  if (reduce.isNumber() && record::numberOr(a->TemplateRecord(), "type", 0) == 2 && a->tile && d->tile &&
      HexLib::hex_distance(a->tile->m_tCoord, d->tile->m_tCoord) == 1)
    damage = damage - damage * reduce.asNumber() / 100;

  // Rounded half up and never below 1: 7.5 gives 8, and 0.2 still gives 1.
  const double final = kinds::atLeastOne(damage);
  // A negative amount takes hit points and a positive one gives them back, as drain and
  // regeneration do below.
  d->Damage(-final, critical);
  A.Log(LogSite::DamageFinal, "final damage:%s", num(final).c_str());
  // Both figures are stored before the AFTER_DAMAGE check, so its triggers can read this hit's
  // damage.
  d->SetDamageTaken(final);
  a->SetDamageDealt(final);
  p.check(T::AFTER_DAMAGE, T::AFTER_DAMAGE_DEF);

  // Drain is a share of the rounded hit, cut down to a whole number, so a small hit may give back
  // 0.
  if (const double drain = kinds::attrOf(A, CombatEnum::ATTR_TYPE::DRAIN); drain > 0)
    a->Damage(std::floor(final * drain / U));
  double counterTest = final;
  if (const double regen = kinds::attrOf(D, CombatEnum::ATTR_TYPE::REGEN); regen > 0) {
    // The counter test below uses the net loss: a hit of 100 with a regeneration of a quarter of U
    // restores 25 and leaves 75.
    const double r = std::floor(final * regen / U);
    d->Damage(r);
    counterTest = final - r;
  }
  // Cleared before the counter-attack, whose hits set up their own pairing with the roles
  // reversed.
  p.clear();

  if (A.m_curSkill && A.m_curSkill->isNormal && !d->CanBeKill(counterTest)) {
    const core::Value counter = [&] {
      const auto it = D.m_tSPCondition.records.find(Key::COUNTER);
      return it == D.m_tSPCondition.records.end() ? core::Value() : it->second;
    }();
    // Without a counter record prob is 0, so unless the resistance is negative no draw is spent.
    const double chance = recordNumber(counter, "prob") - kinds::attrOf(A, CombatEnum::ATTR_TYPE::COUNTER_RISIST);
    if (chance > 0 && draw(A, U) < chance) counterAttack(D, A, recordNumber(counter, "times"));
  }
  return true;
}

// ---- Magic.

bool isHero(const BuffOwner* u) { return u && u->m_nType == CombatEnum::HERO; }

// Unlike attrOf, this keeps an unset attribute apart from one that is 0.
std::optional<double> attrIfAny(BuffOwner* unit, std::string_view name) {
  return unit ? unit->GetAttribute(name) : std::nullopt;
}

core::Value valueOr(std::optional<double> v) { return v ? core::Value(*v) : core::Value(); }

// What a spell's damage or heal reads of its record, read once.
struct MagicParams {
  // Shared by damage and heal; the heal reads only subtype and value.
  explicit MagicParams(const BuffEffect& e)
      : subtype(e.Param("type").numberOr(0)),
        attr(e.Param("attrtype").textOr("")),
        value(e.Param("value")),
        extraFactor(e.Param("extrafactor")),
        raceBonus(e.Param("extraracefactor")),
        races(kinds::numberList(e.Param("racelist"))),
        types(kinds::numberList(e.Param("typelist"))),
        stackMax(e.Param("valuestackmax").numberOr(0)) {}
  double subtype;
  std::string attr;
  core::Value value, extraFactor, raceBonus;
  std::vector<double> races, types;
  // 0 means no ceiling on the soldiers counted.
  double stackMax;
};

// f + extraracefactor per soldier of the side's current team counted by
// race: racelist soldiers each, then typelist soldiers of templates not yet
// counted.
double raceFactor(const MagicParams& params, BuffOwner& soldier, double f) {
  // Both lists are compared with a soldier's race; template ids serve only to avoid counting
  // twice. The team is that of the spell's target, and without a field it is empty, so f comes
  // back unchanged.
  const std::vector<double>& races = params.races;
  const std::vector<double>& types = params.types;
  const auto has = [](const std::vector<double>& list, double v) {
    for (double x : list)
      if (x == v) return true;
    return false;
  };
  const OwnerList team = soldier.field ? soldier.field->TeamSoldiers(soldier.isDefend) : OwnerList{};
  double count = 0;
  // The first loop counts every match, the second each template at most once. Two soldiers of
  // template 7 in racelist count 2, while two of template 9 in typelist add only 1.
  std::set<double> counted;
  const auto tmplId = [](BuffOwner* u) {
    const StackUnit* s = asStack(u);
    return s ? record::numberOr(s->TemplateRecord(), "tmplid", 0) : 0.0;
  };
  for (BuffOwner* u : team)
    if (has(races, u->TemplateRace())) {
      count += 1;
      counted.insert(tmplId(u));
    }
  for (BuffOwner* u : team)
    if (has(types, u->TemplateRace()) && !counted.count(tmplId(u))) {
      count += 1;
      counted.insert(tmplId(u));
    }
  const double most = params.stackMax;
  if (most != 0 && count > most) count = most;
  // With a bonus of 500, four soldiers counted and a ceiling of 3, f grows by 1500. A bonus that
  // is not a plain number adds nothing.
  if (const core::Value& bonus = params.raceBonus; bonus.isNumber()) f = f + bonus.asNumber() * count;
  return f;
}

// A spell never misses: the accuracy timings fire, but nothing is rolled between them. It also has
// no drain and no counter-attack, and records damage taken on the target only.
bool MagicDamage(BuffEffect& e, TRIG_TYPE kind) {
  if (kind != TRIG_TYPE::EFFECT) return true;
  StackUnit* s = asStack(&e.m_tOwner);
  if (!isHero(e.m_tSource) || !s) return false;
  BuffOwner& H = *e.m_tSource;
  BuffOwner& S = e.m_tOwner;
  H.Log(LogSite::MagicTitle, "magic damage");
  const MagicParams& params = e.KindParams<MagicParams>();
  const double subtype = params.subtype;
  const std::string& attr = params.attr;
  Parties p(H, S);
  p.check(T::BEFORE_ACCURACY, T::BEFORE_ACCURACY_DEF);
  p.check(T::AFTER_ACCURACY, T::AFTER_ACCURACY_DEF);

  const double magic = attr.empty() ? 0 : attrIfAny(&H, attr).value_or(0);
  const core::Value comparison =
      attr.empty() || !S.field ? core::Value() : valueOr(attrIfAny(S.field->TeamHero(false), attr));
  const double level = H.InfoLevel();
  const double grow = kinds::attrOf(H, "magicgrow") / 1000;
  // Formulas take their arguments by position, and the heal passes a shorter list without the
  // comparison, so a formula written for one does not fit the other. A value that is no formula
  // gives a base of 0.
  const double base = kinds::callNumber(params.value, 0, e.m_nLevel, magic, MagicNumber::GetNum(level),
                                        kinds::scriptOf(&S), comparison, level, grow);
  H.Log(LogSite::MagicPower, "magic:%s", num(magic).c_str());
  H.Log(LogSite::MagicBase, "base damage:%s", num(base).c_str());

  const int magical = static_cast<int>(CombatEnum::DAMAGE_TYPE::MAGIC);
  double amount = corrections::ApplyAdditive(
      base, damageCorrections(p, Key::DMG_ADD, "add correction", LogSite::MagicAddDump, magical, subtype));
  amount = corrections::ApplyMultiplicative(
      amount, damageCorrections(p, Key::DMG_MUL, "multiply correction", LogSite::MagicMulDump, magical, subtype));
  // Here a missing extra factor means U, which leaves the amount unchanged, because f itself is
  // the rate and is not added to U as in a physical hit.
  const double f = raceFactor(params, S, kinds::callNumber(params.extraFactor, U, e.m_nLevel));
  amount = amount * f / U;

  bool critical = false;
  // No criticalskilltype is consulted; every spell with a positive chance may be critical.
  const double chance = criticalChance(H, S);
  if (chance > 0) {
    H.Log(LogSite::MagicCriticalPercent, "critical percent:%s", num(chance).c_str());
    if (draw(H, U) < chance) {
      amount = amount * criticalTimes(H) / U;
      H.Log(LogSite::MagicCritical, "critical!!! damage:%s", num(amount).c_str());
      critical = true;
      p.check(T::AFTER_CRITICAL, T::AFTER_CRITICAL_DEF);
    }
  }
  const double damage = kinds::atLeastOne(amount);
  s->Damage(-damage, critical);
  H.Log(LogSite::MagicFinal, "final damage:%s", num(damage).c_str());
  s->SetDamageTaken(damage);
  p.check(T::AFTER_DAMAGE, T::AFTER_DAMAGE_DEF);
  if (const double regen = kinds::attrOf(S, CombatEnum::ATTR_TYPE::REGEN); regen > 0)
    s->Damage(std::floor(damage * regen / U));
  p.clear();
  return true;
}

// No pairing is set up and no timing fires directly from here, nor is there a critical. The hero
// still takes the dealing role and the target the receiving one when corrections are joined.
bool MagicHeal(BuffEffect& e, TRIG_TYPE kind) {
  if (kind != TRIG_TYPE::EFFECT) return true;
  StackUnit* s = asStack(&e.m_tOwner);
  if (!isHero(e.m_tSource) || !s) return false;
  BuffOwner& H = *e.m_tSource;
  BuffOwner& S = e.m_tOwner;
  // A blocked heal counts as success, and it is neither logged nor computed.
  if (S.IsSPParamRef(CombatEnum::SP_PARAMS_REF::NO_HEAL)) return true;
  H.Log(LogSite::HealTitle, "magic damage");
  const MagicParams& params = e.KindParams<MagicParams>();
  const double type = params.subtype;
  const double magic = kinds::attrOf(H, CombatEnum::ATTR_TYPE::MAG);
  const double level = H.InfoLevel();
  const double base = kinds::callNumber(params.value, 0, e.m_nLevel, magic, MagicNumber::GetNum(level),
                                        kinds::scriptOf(&S), level, kinds::attrOf(H, "magicgrow") / 1000);
  H.Log(LogSite::HealMagic, "magic:%s", num(magic).c_str());
  H.Log(LogSite::HealBase, "base damage:%s", num(base).c_str());
  const core::Value joined = corrections::Joined(H, S, Key::HEAL_ADD);
  // The type must be equal to the correction's type; damage corrections are matched by bits
  // instead.
  const double amount =
      corrections::ApplyAdditive(base, corrections::Matching(joined, [type](double t) { return t == type; }));
  // Even a base of 0 restores 1 hit point.
  const double heal = kinds::atLeastOne(amount);
  s->Damage(heal);
  H.Log(LogSite::HealFinal, "final heal:%s", num(heal).c_str());
  return true;
}

}  // namespace

// The handlers are local to this source, so other code reaches them through the table alone.
void registerDamageKinds(BuffHandleTable& table) {
  table.Register(BUFFDEFINES::NORMAL_DAMAGE, NormalDamage);
  table.Register(BUFFDEFINES::MAGIC_DAMAGE, MagicDamage);
  table.Register(BUFFDEFINES::MAGIC_HEAL, MagicHeal);
}

}  // namespace combat
