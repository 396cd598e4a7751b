#pragma once
// What both inner battle screens draw around their field from the records
// (the HUD over the field scene and the scene after the gate): each side's
// icon, flag, name and team count, the city's buff and status markers, the
// holy-city line, the attack or defend button, where each of the player's
// teams stands in this battle (with its march and fatigue count-downs), and
// the contribution panel with the way to the rankings. It notes the
// defending country once and the contribution per wall hit.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/drop/droplist.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

// The records an inner battle screen redraws on.
std::vector<std::string> battleTags();

// The war-map manager's drop callback for the screen that lives while
// alive does: a team's drops and its win streak.
using TeamDrops = std::function<void(double teamId, std::vector<drop::Drop> drops, double keepWin)>;
void takeTeamDrops(app::MyApp& app, std::weak_ptr<bool> alive, TeamDrops fn);

// The names of a strip row's parts, which the two layouts name apart.
struct StripNames {
  const char* head;
  const char* statusImage;
  const char* tired;
  const char* tiredBar;
};

class BattleBoard {
 public:
  static constexpr const char* kFlagView = "alliance.uiflag";
  static constexpr const char* kHolyView = "war.warholyactivity.uiwarholyactivity";
  static constexpr const char* kHolyHint = "在圣佑之城中参与战斗，可以获得圣佑积分";

  BattleBoard(app::ViewBase& view, double cityId, StripNames names) : view_(view), cityId_(cityId), names_(names) {}

  // The buttons: close (kept during the tutorial's battle of city 3002 when
  // guarded), attack and defend, the holy hint and reward, the rankings.
  void wire(bool tutorialGuard);
  // Everything from the battle record held now.
  void draw(const core::Ref<core::HostObject>& battle);
  // The holy-city line alone.
  void drawHoly();
  // The city's buff mark (ndCityBuff by the template's buffType) and status
  // mark (ndCityStatus by the city record's status), as showCityMarks draws
  // them in the scenes before the battle.
  void drawCityMarks(const core::Value& tmpl, const core::Value& city);

  // One side's icon, flag and country name ("Atk" or "Def").
  void showSide(const char* side, const std::string& flag, const std::string& name);

  std::optional<double> defCountryId;
  std::optional<double> rewarddevote;

 private:
  void updateStrip();
  static void showFatigue(engine::Node& row, const core::Value& team, double now, StripNames names);
  void openRank();

  app::ViewBase& view_;
  double cityId_ = 0;
  StripNames names_;
  core::Ref<core::HostObject> battle_;
  core::Ref<app::ViewBase> flagAtk_, flagDef_;
};

}  // namespace war
