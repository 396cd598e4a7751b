#pragma once
// The one figure builder of the city battle's team sprites: on a bound
// team layout it draws the hero skeleton (its own, else "skeleton/hero/0")
// mirrored by the side, the star, the one-character country tag, the name
// at x 40, the friendly colours for the player's own team or country, and
// the soldiers' skeletons in their slots; and it gives the team hint's
// arguments. A team is a "warbattleteam" record (told by its heroTmplId)
// or a team built from a team template.

#include <string>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

struct FigureHint {
  core::Value owner;  // name, level, countryId, playerId[, dropkeyId]
  core::Value teams;  // the hint's team list
  std::string prefix;
};

struct FigureOptions {
  bool livingOnly = false;  // soldier rows with amount above deadAmt only
  bool shadowName = false;  // "幻影" before a shadow team's name
};

// Draws the team on the view's bound nodes; side 1 attacks, -1 defends.
// Answers the hint's arguments.
FigureHint buildTeamFigure(app::ViewBase& view, const core::Value& team, double side, FigureOptions options = {});

// Whether the team is a "warbattleteam" record rather than a template team.
bool isBattleTeam(const core::Value& team);

}  // namespace war
