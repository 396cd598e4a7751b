// Fight power: one computation over stacks and a hero, fed either from the
// player's records or from a battle team description, so both agree.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "app/controls/common/listed.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/logicglobaldef.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/soldier/talentmatch.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace soldier {
namespace {

constexpr const char* kPowerFile = "config/soldier/fightpower";
constexpr const char* kStarPowerFile = "config/soldier/starpower";

using app::eachListed;

}  // namespace

// The table is keyed by level, then by star. A missing entry raises an error naming both, whereas
// GetSoldierStarPower reads a missing star as 0.
double SoldierManager::GetSoldierFightPower(double level, double star) {
  const core::Value row = heldTable(kPowerFile, fightPowers_).get(level);
  const core::Value power = row.isTable() ? row.asTable().get(star) : core::Value();
  if (!power.isNumber())
    core::raise("soldier: no fight power for level " + core::formatNumber(level) + " star " + core::formatNumber(star));
  return power.asNumber();
}

double SoldierManager::GetSoldierStarPower(double star) {
  return heldTable(kStarPowerFile, starPowers_).get(star).numberOr(0);
}

// Sums the stacks, multiplies by the hero's power, then by each matching talent, and ends with a
// division by 10 and a floor. Without a hero the plain sum is returned, neither divided nor
// floored. Both GetTeamFightPower and GetTeamInfoFightPower end here, so a change to the formula
// reaches both.
double SoldierManager::fightPower(const std::vector<PowerStack>& stacks, const PowerHero* hero) {
  double sum = 0;
  for (const PowerStack& s : stacks) {
    // Skipped before the lookup, because an empty stack may carry a level or star without a table
    // entry and GetSoldierFightPower would raise.
    if (s.amount == 0) continue;
    // The slots count the unite skills at levels 1, 2 and 3. Two at level 1 and one at level 3
    // give 0.04 + 0.1 = 0.14, so the stack counts 1.14 times.
    const double unite = s.unites[0] / 50.0 + s.unites[1] / 20.0 + s.unites[2] / 10.0;
    sum += GetSoldierFightPower(s.level, s.star) * s.amount * (1 + unite);
  }
  if (!hero) return sum;

  // Skills in position order, so both feeds add in the same order.
  std::vector<PowerSkill> skills = hero->skills;
  // Floating-point sums depend on the order of adding. The sort is stable, so skills sharing a
  // position keep the order they were fed in.
  std::stable_sort(skills.begin(), skills.end(), [](const auto& a, const auto& b) { return a.pos < b.pos; });
  // s0 gathers skills of type 0 and later scales the magic part; s1 gathers all other types and
  // scales the attack and defence part.
  double s0 = 0, s1 = 0;
  for (const PowerSkill& k : skills) {
    if (!k.tmpl) continue;
    // A skill of quality 3 at level 10 adds 0.06 * 1.5 = 0.09.
    const double add = ratioOf(LogicGlobalDef::FightPower_SkillRatio(), k.tmpl->quality) * (1 + k.level / 20);
    (k.tmpl->type == 0 ? s0 : s1) += add;
  }
  // With attack 600, defence 400, magic 500, s1 0.2 and s0 0.1 this is 2 * 1.2 + 2 * 1.1 = 4.6. A
  // hero with no attributes and no skills still gives 2.
  double power = (1 + (hero->attack + hero->defence) / 1000) * (1 + s1) + (1 + hero->magic / 500) * (1 + s0);

  // A number in the hero's template, even 0, takes precedence over the weight by quality.
  const core::Value ownRatio = app::recordField(hero->tmpl, "talentRatio");
  const double ratio = ownRatio.isNumber()
                           ? ownRatio.asNumber()
                           : ratioOf(LogicGlobalDef::FightPower_TalentRatio(), num(hero->tmpl, "quality"));
  std::vector<PowerTalent> talents = hero->talents;
  // The product below rounds at each step too, so talents need a fixed order just as skills do.
  std::stable_sort(talents.begin(), talents.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
  std::vector<MatchStack> matchable;
  for (const PowerStack& s : stacks)
    if (s.matched) matchable.push_back({s.tmpl, s.level, s.star});
  for (const PowerTalent& t : talents) {
    if (!t.tmpl) continue;
    const std::optional<double> matches =
        talentMatches(t.tmpl->soldierMatch.get(), t.tmpl->soldierMatchMax, t.level, matchable, MatchTruth::OnlyTrue);
    // Talents compound. Two matches at ratio 0.03 multiply by 1.06, and a second talent with the
    // same result brings the factor to 1.1236.
    if (matches) power *= 1 + *matches * ratio;
  }
  // A sum of 1234 with power 4.6 gives 567.64, returned as 567.
  return std::floor(sum * power / 10);
}

double SoldierManager::GetTeamFightPower(double teamId) {
  core::Ref<core::HostObject> team = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("team", teamId);
  // An unknown team counts as 0 rather than raising, so GetTotalFightPower can add it up.
  if (!team) return 0;
  std::vector<PowerStack> stacks;
  for (const auto& r : records("teamsoldier", "teamId", teamId)) {
    PowerStack s;
    const double tmplId = r->member("tmplId").numberOr(0);
    s.level = r->member("level").numberOr(0);
    s.amount = r->member("amount").numberOr(0);
    // Level and amount come from the team's record, but star and unite skills from the player's
    // own record of that soldier kind. Without such a record the stack keeps its default star and
    // counts no unite skills.
    if (core::Ref<core::HostObject> own = GetSoldierDataByTmplId(tmplId)) {
      s.star = own->member("star").numberOr(0);
      for (const auto& u : records("soldierUniteSkill", "soldierId", own->member("dataId").numberOr(0))) {
        const double lv = u->member("level").numberOr(0);
        // Only whole levels 1 to 3 have a slot: level 2 goes to unites[1], while 0, 2.5 or 4 is
        // ignored. The range check also keeps the index inside the array.
        if (const std::optional<int> n = core::wholeIn<int>(lv, {1, 3})) ++s.unites[*n - 1];
      }
    }
    // Talents look only at stacks with soldiers whose template loads.
    if (s.amount > 0) s.tmpl = findSoldierTemplate(tmplId);
    s.matched = !s.tmpl.isNil();
    stacks.push_back(std::move(s));
  }
  core::Ref<core::HostObject> heroRecord =
      getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("hero", team->member("heroId").numberOr(0));
  core::Ref<hero::HeroManager> heroes = getApp().managerIfAny<hero::HeroManager>();
  // Without the hero's record or a hero manager, the team is worth its stacks alone.
  if (!heroRecord || !heroes) return fightPower(stacks, nullptr);

  const core::Value rec(heroRecord);
  const double dataId = num(rec, "dataId"), tmplId = num(rec, "tmplId");
  const double star = num(rec, "star"), level = num(rec, "level");
  PowerHero h;
  h.tmpl = heroes->GetHeroTemplate(tmplId);
  const core::Value attrs(heroes->GetHeroAttrs(dataId, tmplId, star, level, true));
  h.attack = num(attrs, "attack");
  h.defence = num(attrs, "defence");
  h.magic = num(attrs, "magic");
  // Extra levels are added on top of the filed level of each skill. GetTeamInfoFightPower adds
  // none and takes the levels in the description as they stand.
  const auto exLevel = [&](double skillId) { return heroes->GetHeroSkillExLevel(skillId, tmplId, star, dataId); };
  const double exSkill = num(rec, "exSkillTmplId");
  // This skill gets position 0x300; 768 / 256 = 3 is one of the two groups GetTeamInfoFightPower
  // counts as skills.
  if (exSkill > 0) {
    if (auto t = getApp().manager<skill::SkillManager>()->skillTmplOf(exSkill))
      h.skills.push_back({0x300, t, num(rec, "exSkillLv") + exLevel(exSkill)});
  }
  for (const auto& k : records("heroskill", "heroId", dataId)) {
    const double skillId = k->member("tmplId").numberOr(0);
    if (auto t = getApp().manager<skill::SkillManager>()->skillTmplOf(skillId))
      h.skills.push_back({k->member("pos").numberOr(0), t, k->member("level").numberOr(0) + exLevel(skillId)});
  }
  // All talents of the hero share this one level, found from the template's quality and the hero's
  // star.
  const double talentLv = heroes->growth.GetTalentLv(num(h.tmpl, "quality"), star);
  // The place in the template's list becomes the talent's index, which fightPower sorts by.
  eachListed(app::recordField(h.tmpl, "talent"), [&](double i, const core::Value& e) {
    const core::Value id = app::recordField(e, "skill");
    if (!id.isNumber()) return;
    if (auto t = getApp().manager<skill::SkillManager>()->skillTmplOf(id)) h.talents.push_back({i, t, talentLv});
  });
  return fightPower(stacks, &h);
}

double SoldierManager::GetTeamInfoFightPower(const core::Value& teamInfo) {
  std::vector<PowerStack> stacks;
  eachListed(app::recordField(teamInfo, "soldiers"), [&](double, const core::Value& soldier) {
    const core::Value info = app::recordField(soldier, "info");
    PowerStack s;
    s.tmpl = app::recordField(info, "template");
    s.level = num(info, "level");
    s.star = num(info, "star");
    s.amount = num(soldier, "count");
    const core::Value unites = app::recordField(s.tmpl, "uniteSkills");
    if (unites.isTable()) {
      // The description does not mark which skills are unite skills, so this maps skill id and
      // skill level back to the unite level. An entry with skId 501 and skLv 2 filed under level 3
      // becomes "501_2" -> 3.
      std::map<std::string, double> byKey;
      eachListed(unites, [&](double, const core::Value& levels) {
        eachListed(levels, [&](double lv, const core::Value& entry) {
          // A missing skLv counts as 1, the same default GetSoldierActiveSkills writes into its
          // answer.
          const core::Value skLv = app::recordField(entry, "skLv");
          byKey[core::formatNumber(num(entry, "skId")) + "_" +
                core::formatNumber(skLv.isNumber() ? skLv.asNumber() : 1)] = lv;
        });
      });
      eachListed(app::recordField(info, "skills"), [&](double, const core::Value& k) {
        const std::string key =
            core::formatNumber(num(app::recordField(k, "template"), "id")) + "_" + core::formatNumber(num(k, "level"));
        auto it = byKey.find(key);
        // A skill not found in the map is one of the soldier's other skills and adds nothing here.
        if (it == byKey.end()) return;
        if (const std::optional<int> n = core::wholeIn<int>(it->second, {1, 3})) ++s.unites[*n - 1];
      });
    }
    stacks.push_back(std::move(s));
  });
  const core::Value heroInfo = app::recordField(teamInfo, "heroInfo");
  core::Ref<hero::HeroManager> heroes = getApp().managerIfAny<hero::HeroManager>();
  if (heroInfo.isNil() || !heroes) return fightPower(stacks, nullptr);

  PowerHero h;
  // The hero's template is looked up again by its id; the description supplies only that id, the
  // attributes and the skills.
  h.tmpl = heroes->GetHeroTemplate(num(app::recordField(heroInfo, "template"), "tmplid"));
  const core::Value attrs = app::recordField(heroInfo, "attributes");
  h.attack = num(attrs, "attack");
  h.defence = num(attrs, "defence");
  h.magic = num(attrs, "magic");
  eachListed(app::recordField(heroInfo, "skills"), [&](double, const core::Value& k) {
    const double pos = num(k, "pos");
    // The part above the low 8 bits tells the groups apart. Position 5 gives 0 and 0x300 gives 3,
    // both skills; 0x102 gives 1, a talent with index 2. Other groups are left out.
    const double source = std::floor(pos / 256);
    auto t = getApp().manager<skill::SkillManager>()->skillTmplOf(num(app::recordField(k, "template"), "id"));
    if (!t) return;
    if (source == 0 || source == 3)
      h.skills.push_back({pos, t, num(k, "level")});
    else if (source == 1)
      h.talents.push_back({pos - 0x100, t, num(k, "level")});
  });
  return fightPower(stacks, &h);
}

double SoldierManager::GetTotalFightPower() {
  double total = 0;
  for (double pos = 1; pos <= 3; ++pos) {
    // A position without a team adds nothing; where several teams share one, the first record
    // counts.
    const auto teams = records("team", "pos", pos);
    if (!teams.empty()) total += GetTeamFightPower(teams.front()->member("dataId").numberOr(0));
  }
  return total;
}

}  // namespace soldier
