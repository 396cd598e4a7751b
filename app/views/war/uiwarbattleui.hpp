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

#include "app/views/war/battleboard.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarBattleUI final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.warbattle.uiwarbattleui";
  static constexpr const char* kFlagView = BattleBoard::kFlagView;
  static constexpr StripNames kStrip{"ndHead", "imgStatus", "lyTired", "pgTired"};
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
  double cityId_ = 0;
  core::Ref<core::HostObject> battle_;
  std::optional<BattleBoard> board_;
};

void registerUIWarBattleUI();

}  // namespace war
