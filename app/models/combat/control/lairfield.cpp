/*
 * Builds a CombatField from a lair template: the templates go in first, then the map record, then
 * an army for each side. A source that is unset or gives no table leaves its part of the field
 * unfilled, and building goes on with the rest.
 */
#include "app/models/combat/control/lairfield.hpp"

#include <vector>

#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace combat {
namespace {

// A template that is not a table reads as 0, so the sources may be asked for id 0.
double numberOf(const core::Value& t, const char* name) { return t.isTable() ? t.asTable().get(name).numberOr(0) : 0; }

}  // namespace

std::shared_ptr<CombatField> buildLairField(const core::Value& lairTmpl, const LairSources& sources) {
  auto f = std::make_shared<CombatField>(false);
  if (sources.templates) f->SetTemplates(sources.templates);

  const double mapId = numberOf(lairTmpl, "mapid");
  const core::Value map = sources.map ? sources.map(mapId) : core::Value();
  // The map id as the field knows it: a fraction drops, as it always did.
  if (map.isTable()) f->SetMap(std::make_shared<CombatMap>(core::clampWhole(mapId, 0), map));

  // Gives null when no team could be made, so no army ever holds a null team.
  auto side = [&](const char* field) -> std::shared_ptr<CombatArmy> {
    const double teamId = numberOf(lairTmpl, field);
    const core::Value info = sources.teamInfo ? sources.teamInfo(teamId) : core::Value();
    std::shared_ptr<CombatTeam> team;
    if (info.isTable() && !core::guarded([&] { team = CombatTeam::create(info, f->GetLogFunc()); }))
      core::printError("lair team %g not built", teamId);
    if (!team) return nullptr;
    return std::make_shared<CombatArmy>(std::vector<std::shared_ptr<CombatTeam>>{team});
  };
  f->SetAtkArmy(side("playerteamid"));
  f->SetDefArmy(side("teamid"));
  return f;
}

}  // namespace combat
