#pragma once
// Tab 2 of the nation panel, "war.country.uicountrywork" (layout
// "ui/campaign_battle/nation/nation_main_title"): the current war title and
// the next side by side with their limits and daily salary, the country
// level and devote the rise needs (red or green), the upgrade button (only
// when the title can rise) and the salary button (once a server day). At
// the top title the one panel stands centred. Redrawn on "warjoiner" only;
// without that record nothing is drawn and the buttons do nothing. The
// panel's title light reaches the upgrade button as btUpgradeWork.

#include <optional>

#include "app/models/nation/officerules.hpp"
#include "core/bound.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war::country {

class UICountryWork final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.country.uicountrywork";
  static constexpr engine::Color3B kShort{255, 0, 0};
  static constexpr engine::Color3B kEnough{40, 238, 40};
  static constexpr const char* kRaised = "提升成功";
  static constexpr const char* kTaken = "领取成功";
  static constexpr const char* kTakeCaption = "领取奖励";
  static constexpr const char* kTakenCaption = "已领取";
  static constexpr const char* kRewardView = "bag.uibagget";
  static inline const app::ViewClass<UICountryWork> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_title"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICountryWork"; }

  static bool IsDot();
  void onUpdate();
  void tapUpgrade();
  void tapTakeReward();
  const std::optional<nation::TitleState>& drawn() const { return drawn_; }
  engine::Node* upgradeButton();

  CORE_BOUND_MEMBERS(UICountryWork, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawPanel(int panel, double level);
  std::optional<nation::TitleState> drawn_;
  engine::Color3B captionColour_{255, 255, 255};  // the salary caption's own
};

void registerUICountryWork();

}  // namespace war::country
