/*
 * Lets units that stand beside the map cast skills from a repeating timer. Reset empties the skill
 * list and books the timer, and InitSkill then fills the list from the unit's info, so the field
 * must be set before either and InitSkill has to come second. Each firing walks the list and draws
 * from the field's shared generator, which ties the order of skills and tests to the battle's
 * seed. The two concrete units supply their own log line, HUD point and draw counters.
 */
#include "app/models/combat/field/combathero.hpp"

#include "app/models/combat/diagnostics.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combat/field/unitskills.hpp"
#include "core/whole.hpp"

namespace combat {

CastingUnit::CastingUnit(int type, int unitId, core::Value unitInfo, BattleLog* log, double cycleMs)
    : BuffOwner(type, log), info(std::move(unitInfo)), m_cycle(cycleMs) {
  id = unitId;
}

CastingUnit::~CastingUnit() {
  // The wrapper is reference counted and a script may still hold it after the unit is gone, so its
  // link to this unit is cut here.
  if (m_script) m_script->Detach();
}

core::Value CastingUnit::AsScriptValue() {
  if (!m_script) m_script = core::Ref<UnitScript>(new UnitScript(this));
  return core::Value(m_script);
}

std::optional<Point> CastingUnit::SkillMissileStart(const CombatSkill& skill) const {
  const CombatField& f = combatField();
  if (!f.HasScene()) return std::nullopt;
  return HudPoint(*f.m_sceneCombat, skill);
}

// Holds only while the unit's field is set and really is a CombatField; neither is tested.
CombatField& CastingUnit::combatField() const { return *static_cast<CombatField*>(field); }

void CastingUnit::StartCycle() {
  // An earlier cycle timer went with the queue the field emptied.
  m_skillUseTimer = field->AddTimer(
      field->CombatTime(), [this] { UseSkill(); }, 0xffffff, m_cycle);
}

// Adds to the list without clearing it, so a second call without Reset would double the skills. A
// numeric exLevel replaces level, even when it is lower: level 3 with exLevel 5 gives 5.
void CastingUnit::InitSkill() {
  if (!field) return;
  for (const core::Value& entry : records::listOf(records::field(info, "skills"))) {
    const core::Ref<const skill::SkillTmpl> tmpl = records::skillOf(entry);
    if (!tmpl || tmpl->type == skill::SkillTmpl::kSchoolLevelBonus) continue;
    const core::Value exLevel = records::field(entry, "exLevel");
    const double level = exLevel.isNumber() ? exLevel.asNumber() : records::number(entry, "level");
    if (auto s = CombatSkill::Create(tmpl, this, level, m_logFunc)) skills.push_back(std::move(s));
  }
}

void CastingUnit::UseSkill() {
  if (combatField().m_eFrameStatus != FrameStatus::Fighting) return;
  if (m_tSPCondition.Count(CombatEnum::SP_CONDITION::DISABLE) > 0) {
    DisabledLine();
    return;
  }
  // A copy: a started skill may reach back into this unit.
  const auto list = skills;
  for (const auto& s : list) {
    if (!s->IsAvailable() || !s->CheckPreReq()) continue;
    const double chance = useChance(*s, *this);
    BeforeDraw(chance);
    // One draw for each skill that passed the tests above, even at a chance of zero; leaving one
    // out would shift the later draws and the seed would no longer repeat the battle.
    const double r = field->GetRandom().RandomNum(COMBAT_CALC_UNIT);
    if (!(r < chance)) continue;
    AfterStart();
    // No completion callback: this unit has no status to return to, and the loop goes on to the
    // next skill.
    s->StartUse(nullptr);
    CombatField& f = combatField();
    if (f.HasScene())
      f.m_sceneCombat->PlaySound("audio/sound/combat/skill/" + std::to_string(s->m_tTmpl->soundid) + ".mp3");
  }
}

CombatHero::CombatHero(core::Value heroInfo, BattleLog* log)
    : CastingUnit(CombatEnum::HERO, 0, std::move(heroInfo), log, kCycleMs) {
  tmpl = records::field(info, "template");
}

// SetAttribute writes to attributes alone, so info and finalAttributes keep the starting values.
// Stacks add the hero's attack and defence in their own Reset, so the hero must be reset before
// them.
void CombatHero::Reset() {
  skills.clear();
  ResetBuff();
  finalAttributes = records::copy(records::field(info, "attributes"));
  attributes = records::copy(records::field(info, "attributes"));
  StartCycle();
}

std::optional<double> CombatHero::GetAttribute(std::string_view name) const { return tableAttribute(attributes, name); }
void CombatHero::SetAttribute(std::string_view name, std::optional<double> value) {
  setTableAttribute(attributes, name, value);
}

void CombatHero::DisabledLine() {
  Log(LogSite::HeroDisabled, "hero %d disabled!!! can't use magid", core::clampWhole(id, 0));
}

// Finds the skill by identity and passes its place counted from 1, so the third skill asks for
// point 3.
std::optional<Point> CombatHero::HudPoint(CombatSceneView& scene, const CombatSkill& skill) const {
  for (std::size_t i = 0; i < skills.size(); ++i)
    if (skills[i].get() == &skill) return scene.HeroSkillInitPos(isDefend, static_cast<int>(i + 1));
  return std::nullopt;
}

void CombatHero::BeforeDraw(double chance) {
  // Printed before the count rises: the very first draw shows 0/0.
  printInfo("hero skill prob %d count %d/%d", core::clampWhole(chance, 0), checkUseCount, checkCount);
  checkCount += 1;
}

CombatWeapon::CombatWeapon(int weaponId, core::Value weaponInfo, BattleLog* log)
    : CastingUnit(CombatEnum::WEAPON, weaponId, std::move(weaponInfo), log, kCycleMs) {}

void CombatWeapon::Reset() {
  skills.clear();
  ResetBuff();
  StartCycle();
}

std::optional<Point> CombatWeapon::HudPoint(CombatSceneView& scene, const CombatSkill&) const {
  return scene.WeaponSkillInitPos(isDefend, core::wholeOr(records::number(info, "pos"), 0));
}

void CombatWeapon::DisabledLine() {
  Log(LogSite::WeaponDisabled, "weapon %d disabled!!! can't use magid", core::clampWhole(id, 0));
}

}  // namespace combat
