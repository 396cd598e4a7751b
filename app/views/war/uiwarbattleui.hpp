#pragma once
// The inner battle's HUD "war.warbattle.uiwarbattleui" (layout
// "ui/campaign_battle/campaign_main_ui"): both sides' flags, names and team
// counts, the city's buff and status markers, the holy-city line, the
// attack or defend button, where each of the player's teams stands in this
// battle, and the player's contribution with the way to the rankings. It
// notes the defending country at its first update with a record and the
// contribution per gate hit, which the field scene reads.
//
// Argument: the city id.

#include <optional>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarBattleUI final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.warbattle.uiwarbattleui";
  static constexpr const char* kFlagView = "alliance.uiflag";
  static constexpr const char* kHolyView = "war.warholyactivity.uiwarholyactivity";
  static constexpr const char* kHolyHint = "在圣佑之城中参与战斗，可以获得圣佑积分";
  static inline const app::ViewClass<UIWarBattleUI> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_main_ui", .AUTO_LAYOUT = true}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarBattleUI"; }

  void onUpdate();
  void onUpdateHoly();

  std::optional<double> defCountryId;
  std::optional<double> rewarddevote;
  double cityId() const { return cityId_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void showSide(const char* side, const std::string& flag, const std::string& name);
  void updateStrip(double ownCountry);
  // A strip row's fatigue frame, label and bar at server time now.
  static void showFatigue(engine::Node& row, const core::Value& team, double now);
  void openRank();

  double cityId_ = 0;
  core::Ref<core::HostObject> battle_;
  core::Ref<app::ViewBase> flagAtk_, flagDef_;
};

void registerUIWarBattleUI();

}  // namespace war
