#include "app/models/combat/field/combathero.hpp"

#include "app/models/combat/diagnostics.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/fieldlog.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combat/field/unitskills.hpp"

namespace combat {

void CastingUnit::StartCycle() {
  // An earlier cycle timer went with the queue the field emptied.
  m_skillUseTimer = field->AddTimer(field->m_nCombatTime, [this] { UseSkill(); }, 0xffffff, m_cycle);
}

void CastingUnit::InitSkill() {
  if (!field) return;
  for (const core::Value& entry : records::listOf(records::field(info, "skills"))) {
    const core::Ref<const skill::SkillTmpl> tmpl = records::skillOf(entry);
    if (!tmpl || tmpl->type == skill::SkillTmpl::kSchoolLevelBonus) continue;
    const core::Value exLevel = records::field(entry, "exLevel");
    const double level = exLevel.isNumber() ? exLevel.asNumber() : records::number(entry, "level");
    if (auto s = CombatSkill::Create(tmpl, *this, level, m_logFunc)) skills.push_back(std::move(s));
  }
}

void CastingUnit::UseSkill() {
  if (field->m_nFrameStatus != -1) return;
  if (spCount(SP_DISABLE) > 0) {
    DisabledLine();
    return;
  }
  const double p0 = GetSPParam(SP_SKILL_PROB);
  // A copy: a started skill may change the list's owner state, not the list.
  const auto list = skills;
  for (const auto& s : list) {
    if (!s->IsAvailable() || !s->CheckPreReq().first) continue;
    const double chance = useChance(*s, *this) + p0 + schoolParam(*this, s->m_tTmpl->school);
    BeforeDraw(chance);
    const double r = field->random().RandomNum(COMBAT_CALC_UNIT);
    if (r < chance) {
      AfterStart();
      s->StartUse(nullptr);
      if (field->m_bAnimate && field->m_sceneCombat)
        field->m_sceneCombat->PlaySound("audio/sound/combat/skill/" + std::to_string(s->m_tTmpl->soundid) + ".mp3");
    }
  }
}

CombatHero::CombatHero(core::Value heroInfo, BattleLog* log)
    : CastingUnit(BUFF_OWNER_HERO, 0, std::move(heroInfo), log, kCycleMs) {
  tmpl = records::field(info, "template");
}

void CombatHero::Reset() {
  skills.clear();
  ResetBuff();
  finalAttributes = records::copy(records::field(info, "attributes"));
  attributes = records::copy(records::field(info, "attributes"));
  StartCycle();
}

void CombatHero::DisabledLine() { unitLog(m_logFunc, LogSite::HeroDisabled, "hero %d disabled!!! can't use magid", id); }

void CombatHero::BeforeDraw(double chance) {
  printInfo("hero skill prob %d count %d/%d", static_cast<int>(chance), checkUseCount, checkCount);
  checkCount += 1;
}

CombatWeapon::CombatWeapon(int weaponId, core::Value weaponInfo, BattleLog* log)
    : CastingUnit(BUFF_OWNER_WEAPON, weaponId, std::move(weaponInfo), log, kCycleMs) {}

void CombatWeapon::Reset() {
  skills.clear();
  ResetBuff();
  StartCycle();
}

void CombatWeapon::DisabledLine() {
  unitLog(m_logFunc, LogSite::WeaponDisabled, "weapon %d disabled!!! can't use magid", id);
}

}  // namespace combat
