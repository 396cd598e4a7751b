#pragma once
// The assassin dispatch "war.uiwardispatchteambayonet": during a city's
// gate battle, one of the player's teams standing in the city is sent to
// assassinate a team of the battle (War_Assasin: player, team, the battle
// team). A tap on a card chooses it, on the chosen card clears the choice,
// on another moves it. On success the dialog closes, the fight's replay
// plays while the city battle is watched, and its end lands in the city's
// battle view. Arguments: the parent to open over, the city, the targeted
// battle team. The list is read once; the cards redraw on "wararmy" and
// "team" changes.

#include <optional>
#include <string>
#include <vector>

#include "app/views/war/teamonedispatch.hpp"

namespace war {

class UIWarDispatchTeamBayonet final : public TeamOneDispatch {
 public:
  static constexpr const char* kViewName = "war.uiwardispatchteambayonet";
  static constexpr const char* kTiredText = "所选部队疲劳度超上限，不能行动";
  static constexpr const char* kGateOverText = "已不在城门战，不能进行刺杀";
  static inline const app::ViewClass<UIWarDispatchTeamBayonet> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_expedition"}};
  using TeamOneDispatch::TeamOneDispatch;
  std::string_view typeName() const override { return "UIWarDispatchTeamBayonet"; }

  // A tap on the card of that team.
  void choose(double teamId);
  void refresh();
  void onDispatch();
  // The success: the replay of these pieces, watched, then the battle view.
  void playReply(const std::vector<std::string>& pieces);

  double cityId = 0, countryId = 0, warBattleTeamId = 0;
  std::optional<double> selTeamId;

 protected:
  void onCreate(core::Args args) override;
};

void registerUIWarDispatchTeamBayonet();

}  // namespace war
