// How the units of a shown battle draw the use steps of their skills. The
// usage kinds call these only while the field is shown with a scene; none
// of them draws a number or moves a timer.

#include "app/controls/common/localization.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combathero.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "core/whole.hpp"

namespace combat {
namespace {

// The floating text of a strike after the first.
constexpr std::string_view kStreakText = "连击";

std::string streakText() { return app::Localization::GetDescText(kStreakText); }

}  // namespace

void CombatSoldier::DrawUseStep(CombatSkill& skill, double speed, std::optional<int> index, const TargetPick* pick) {
  const skill::SkillTmpl& t = *skill.m_tTmpl;
  if (m_sprSoldier) {
    std::optional<std::string> text;
    if (purSkill.get() == &skill)
      text = t.name;
    else if (index && *index > 1)
      text = streakText();
    else if (!skill.isNormal)
      text = t.name;
    if (text && m_sprSoldier->m_sprCost) m_sprSoldier->m_sprCost->PlayString(*text);
    m_sprSoldier->PlayAnimation(t.hitanimate, false, speed);
    if (pick && pick->main)
      if (const std::optional<Point> at = pick->main->GetPosition())
        m_sprSoldier->SetDirection(at->x - CurrentPosition().x);
  }
  if (t.useeffect > 0) PlayEffect(t.useeffect, t.useeffanchor);
  if (t.fielduseeffect)
    combatField().m_sceneCombat->CreateFieldAnima(*t.fielduseeffect, t.fielduseeffectname, isDefend());
}

void CombatHero::DrawUseStep(CombatSkill& skill, double, std::optional<int>, const TargetPick*) {
  for (std::size_t i = 0; i < skills.size(); ++i)
    if (skills[i].get() == &skill)
      combatField().m_sceneCombat->PlayHeroSkillUseEffect(skill.m_tTmpl->useeffect, isDefend, static_cast<int>(i + 1));
}

void CombatWeapon::DrawUseStep(CombatSkill& skill, double, std::optional<int> index, const TargetPick*) {
  CombatSceneView& scene = *combatField().m_sceneCombat;
  const int slot = core::wholeOr(records::number(info, "pos"), 0);
  if (index && *index > 1)
    scene.FloatWeaponMsg(streakText(), isDefend, slot);
  else if (!skill.isNormal)
    scene.FloatWeaponMsg(skill.m_tTmpl->name, isDefend, slot);
  scene.PlayWeaponSkillUseEffect(skill.m_tTmpl->useeffect, skill.m_tTmpl->hitanimate, isDefend, slot);
}

}  // namespace combat
