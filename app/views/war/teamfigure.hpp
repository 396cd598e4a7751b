#pragma once
// The one figure builder of the city battle's team sprites: on a bound
// team layout it draws the hero skeleton (its own, else "skeleton/hero/0")
// mirrored by the side, the star, the one-character country tag, the name
// at x 40, the friendly colours for the player's own team or country, and
// the soldiers' skeletons in their slots; and it gives the team hint's
// arguments. A team is a "warbattleteam" record (told by its heroTmplId)
// or a team built from a team template.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/models/drop/droplist.hpp"
#include "core/value.hpp"
#include "engine/layout/timeline.hpp"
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

// The parts both battle-team sprites share on their bound layout:
// the NPC reward badge (lyRwd) with the drop entry of dropkeyId, else hidden;
void showTeamReward(app::ViewBase& view, const core::Value& team);
// the crossbow cart (ndNuCar, when the layout has one) looping weapon 32
// (else 0) while crossBow is above 0, else hidden;
void showCrossbow(app::ViewBase& view, const core::Value& team, double side);
// a tap area (lyBg) that lets touches through to the camera beneath and
// opens the team hint unless the touch dragged;
void wireTeamHint(app::ViewBase& view, FigureHint hint, std::function<bool()> dragged);
// a new win streak (the record still there, above 0, not the last shown) on
// lbWinAmt with the layout's "keepWin"; answers whether it was shown.
bool showKeepWin(app::ViewBase& view, const core::Value& team, double streak, double lastShown,
                 engine::layout::Timeline* timeline);
// The soldiers of a "warbattleteam" record's rows: total and alive.
std::pair<double, double> teamStrength(app::MyApp& app, const core::Value& team);
// The drops falling to a team float in layer from 76 above (x, y): a row
// of layout kDropRowLayout each (icon, name, mark, amount), all sharing one
// left edge on a column centred there, the newest under the older ones.
inline constexpr const char* kDropRowLayout = "ui/base/drop_node";
void floatTeamDrops(app::MyApp& app, engine::Node& layer, engine::Vec2 at, const std::vector<drop::Drop>& drops);

}  // namespace war
