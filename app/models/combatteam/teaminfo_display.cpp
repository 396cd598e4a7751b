// Display TeamInfo records of other players' armies: an army snapshot and
// a war city lord's teams. They serve the prepare screen's enemy column and
// fight power only: no teamId, stacks keyed by their stored position with
// a bare soldier template, hero skills as stored.

#include <algorithm>

#include "app/models/combatteam/combatteam_detail.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"

namespace combatteam {
namespace {

using detail::field;
using detail::number;

// The tables of one snapshot family.
struct Family {
  // Names the army table. displayTeams never reads it, because the two public methods fetch the
  // army record themselves and pass it in.
  const char* army;       // "dsArmy"
  // Null where the army record is looked up by its own id and not by a field, as
  // GetTeamInfoListByDsarmy does.
  const char* armyKey;    // field of the army record the teams name
  const char* team;       // "dsArmyteam"
  const char* teamArmy;   // field of a team naming its army
  const char* teamOrder;  // field ordering the teams
  const char* soldier;    // stacks by teamId
  const char* heroSkill;  // hero skills by teamId
};

// armyKey is null because detail::record finds this army directly by the id the caller gives.
constexpr Family kDsArmy{"dsArmy", nullptr, "dsArmyteam", "armyId", "pos", "dsArmyteamsoldier", "dsArmyteamheroskill"};
// Reached in two steps: cityId finds the lord's record, and the teams then name that record's id
// in castellanId, not the city. The last table is read as the hero's skills, whatever its name
// suggests.
constexpr Family kCastellan{"warcastellan",
                            "cityId",
                            "warcastellanteam",
                            "castellanId",
                            "teamPos",
                            "warcastellanteamsoldier",
                            "warcastellanteamsoldierskill"};

// Builds one team. teamDataId is the id of the team's own record, the value that both the stack
// and the skill records carry in teamId. The parts must be complete before the fight power is
// worked out, since that is computed from the finished info table.
core::Value displayTeam(app::MyApp& app, const Family& f, double teamDataId, const core::Value& team,
                        const core::Value& playerId) {
  core::Ref<core::Table> stacks = core::Table::make();
  for (const auto& [key, s] : detail::records(app, f.soldier, "teamId", teamDataId)) {
    auto tmpl = core::Table::map({{core::Value("tmplid"), field(s, "tmplId")}});
    auto info = core::Table::map({{core::Value("template"), core::Value(tmpl)},
                                  {core::Value("level"), field(s, "level")},
                                  {core::Value("star"), field(s, "star")}});
    // Keyed by position, not appended: stacks stored at pos 2 and 5 land under 2 and 5 and leave
    // gaps. If two records share a pos, the later one replaces the earlier.
    stacks->set(field(s, "pos"), core::Value(core::Table::map({{core::Value("info"), core::Value(info)},
                                                               {core::Value("count"), field(s, "amount")}})));
  }
  const double heroTmplId = number(team, "heroTmplId"), star = number(team, "heroStar"),
               level = number(team, "heroLevel");
  core::Ref<hero::HeroManager> heroes = app.managerIfAny<hero::HeroManager>();
  core::Value attrs = heroes ? core::Value(heroes->GetHeroAttrs(0, heroTmplId, star, level, false)) : core::Value();
  // Without a hero manager, or when it gives no table, the sums below still need a table to write
  // into.
  if (!attrs.isTable()) attrs = core::Value(core::Table::make());
  // The team's stored figures are added on top of the attributes worked out from template, star
  // and level: a computed attack of 120 and a stored one of 30 give 150. Attributes outside these
  // four stay as the hero manager returned them.
  for (const char* name : {"attack", "defence", "magic", "soldiers"})
    attrs.asTable().set(name, core::Value(number(attrs, name) + number(team, name)));
  std::vector<core::Value> skills;
  for (const auto& [key, s] : detail::records(app, f.heroSkill, "teamId", teamDataId))
    skills.push_back(
        core::Value(core::Table::map({{core::Value("level"), field(s, "level")},
                                      {core::Value("pos"), field(s, "pos")},
                                      {core::Value("template"), detail::skillTemplate(app, number(s, "tmplId"))}})));
  auto hero = core::Table::map({{core::Value("template"), heroes ? heroes->GetHeroTemplate(heroTmplId) : core::Value()},
                                {core::Value("tmplId"), core::Value(heroTmplId)},
                                {core::Value("star"), core::Value(star)},
                                {core::Value("level"), core::Value(level)},
                                {core::Value("attributes"), attrs},
                                {core::Value("skills"), core::Value(detail::listValue(skills))}});
  core::Value info(core::Table::map({{core::Value("playerId"), playerId},
                                     {core::Value("heroInfo"), core::Value(hero)},
                                     {core::Value("soldiers"), core::Value(stacks)}}));
  core::Ref<soldier::SoldierManager> soldiers = app.managerIfAny<soldier::SoldierManager>();
  // Set last, because the soldier manager reads the hero and stacks out of info. Without that
  // manager the team is still listed, with a power of 0.
  info.asTable().set("fightPower", core::Value(soldiers ? soldiers->GetTeamInfoFightPower(info) : 0.0));
  return info;
}

// Joins an army to its teams through f.teamArmy, which must hold armyDataId, the id of the army's
// record. A nil army gives an empty list, so callers need not test the lookup first.
std::vector<core::Value> displayTeams(app::MyApp& app, const Family& f, const core::Value& army, double armyDataId) {
  std::vector<core::Value> out;
  if (army.isNil()) return out;
  std::vector<std::pair<double, core::Value>> teams = detail::records(app, f.team, f.teamArmy, armyDataId);
  // Stable, so teams with equal order values keep the order in which the records came. Orders 3,
  // 1, 2 come out as 1, 2, 3.
  std::stable_sort(teams.begin(), teams.end(), [&](const auto& a, const auto& b) {
    return number(a.second, f.teamOrder) < number(b.second, f.teamOrder);
  });
  for (const auto& [id, team] : teams) out.push_back(displayTeam(app, f, id, team, field(army, "armyPlayerId")));
  return out;
}

}  // namespace

std::vector<core::Value> CombatTeamMgr::GetTeamInfoListByDsarmy(double armyId) {
  return displayTeams(getApp(), kDsArmy, detail::record(getApp(), kDsArmy.army, armyId), armyId);
}

std::vector<core::Value> CombatTeamMgr::GetTeamInfoListByWarcastellan(double cityId) {
  const std::vector<std::pair<double, core::Value>> lords =
      detail::records(getApp(), kCastellan.army, kCastellan.armyKey, cityId);
  if (lords.empty()) return {};
  // Only the first record found for the city is used. Its id, not cityId, is what the teams are
  // matched against.
  return displayTeams(getApp(), kCastellan, lords.front().second, lords.front().first);
}

}  // namespace combatteam
