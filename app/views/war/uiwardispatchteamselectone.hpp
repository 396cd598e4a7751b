#pragma once
// The roadblock attack dispatch "war.uiwardispatchteampathbreak": the
// player's free teams standing in either end city of the roadblock's road,
// in team order, the first chosen; a tap on another card moves the choice
// (a tap on the chosen one does nothing); the send button asks
// War_PathBreakClear (player, team, road key) and closes on success.
// Arguments: the parent to open over, the roadblock template. The list is
// read once.

#include <optional>

#include "app/views/war/teamonedispatch.hpp"

namespace war {

class UIWarDispatchTeamSelectOne final : public TeamOneDispatch {
 public:
  static constexpr const char* kViewName = "war.uiwardispatchteampathbreak";
  static inline const app::ViewClass<UIWarDispatchTeamSelectOne> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_expedition"}};
  using TeamOneDispatch::TeamOneDispatch;
  std::string_view typeName() const override { return "UIWarDispatchTeamSelectOne"; }

  // The chosen entry's place in the list, none for none.
  std::optional<std::size_t> chosen;
  core::Value pathBreakTmpl;

  void choose(std::size_t index);
  void onDispatch();

 protected:
  void onCreate(core::Args args) override;
};

void registerUIWarDispatchTeamSelectOne();

}  // namespace war
