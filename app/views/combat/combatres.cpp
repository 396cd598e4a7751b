#include "app/views/combat/combatres.hpp"

#include <set>

#include "app/models/combat/buff/buffhandle.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combathero.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/skill/skilltmpl.hpp"
#include "core/format.hpp"

namespace combatview {

namespace {

using combat::records::field;
using combat::records::number;

void add(std::vector<std::string>& items, std::string name) {
  for (const std::string& have : items)
    if (have == name) return;
  items.push_back(std::move(name));
}

void addEffect(std::vector<std::string>& items, double id) {
  if (id > 0) add(items, "skeleton/effect/" + core::formatNumber(id));
}

struct Walk {
  const EffectSource& source;
  std::vector<std::string>& items;
  std::set<double> effects, triggers;

  void effect(double id) {
    if (!effects.insert(id).second || !source.effect) return;
    const core::Value tmpl = source.effect(id);
    if (!tmpl.isTable()) return;
    const core::Value params = field(tmpl, "params");
    addEffect(items, number(params, "triganima"));
    addEffect(items, number(params, "exitanima"));
    if (number(tmpl, "type") != static_cast<int>(combat::BUFFDEFINES::TRIGGER)) return;
    const double triggerId = number(params, "triggerid");
    if (!triggers.insert(triggerId).second || !source.trigger) return;
    const core::Value trig = source.trigger(triggerId);
    for (const core::Value& next : combat::records::listOf(field(trig, "effectlist")))
      if (next.isNumber()) effect(next.asNumber());
  }
};

void skillItems(const skill::SkillTmpl& t, const EffectSource& source, std::vector<std::string>& items) {
  addEffect(items, t.useeffect);
  addEffect(items, t.fieldeffect);
  WalkBuffEffects(t.bufflist, source, items);
}

}  // namespace

void WalkBuffEffects(const std::vector<int>& buffList, const EffectSource& source, std::vector<std::string>& items) {
  Walk walk{source, items, {}, {}};
  for (int id : buffList) walk.effect(id);
}

std::vector<std::string> TeamResourceItems(combat::CombatField& f) {
  std::vector<std::string> items;
  const EffectSource source{f.m_BuffGetter.GetEffectTmpl, f.m_BuffGetter.GetTriggerTmpl};
  for (bool isDefend : {false, true}) {
    combat::CombatTeam* team = f.GetTeam(isDefend);
    if (!team) continue;
    for (const auto& stack : team->m_tSoldiers) {
      const std::string resid = core::formatNumber(number(stack->tmpl, "resid"));
      add(items, "skeleton/soldier/" + resid);
      add(items, "icon/head/" + resid);
      for (const auto& s : stack->skills)
        if (s && s->m_tTmpl) skillItems(*s->m_tTmpl, source, items);
    }
    if (combat::CombatHero* hero = f.GetTeamHero(isDefend))
      for (const auto& s : hero->skills) {
        if (!s || !s->m_tTmpl) continue;
        skillItems(*s->m_tTmpl, source, items);
        add(items, "icon/skill/" + core::formatNumber(s->m_tTmpl->icon));
      }
  }
  return items;
}

}  // namespace combatview
