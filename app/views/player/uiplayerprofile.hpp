#pragma once
// The profile tab ("player.uiplayerprofile"): the player's name, lord level
// and experience, country flag and name, war title, lord attributes and
// total fight power, drawn once when the tab is made.

#include <string>

#include "packages/mvc/viewbase.hpp"

namespace player {

class UIPlayerProfile final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "player.uiplayerprofile";
  static constexpr const char* kFlagPrefix = "nation/flag";
  static inline const app::ViewClass<UIPlayerProfile> kViewClass{
      {.RESOURCE_FILENAME = "ui/playerinfo/playerinfo_profile"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIPlayerProfile"; }

  // The sum of every team's fight power.
  static double totalFightPower(app::MyApp& app);
  // The country's name; "黑暗军团" without the war map's manager.
  static std::string countryName(app::MyApp& app, double countryId);

 protected:
  void onCreate(core::Args args) override;
};

}  // namespace player
