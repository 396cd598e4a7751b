#pragma once
// The older nation window's country ranking "war.uiwarcountryrank" (the
// ranking tab's layout and card, cells 270 wide), the noble title rewards
// "war.uiwarcountryreward" with its title card, and the season reward
// notice "war.uinationmainreward". Each is filled once at creation.
//
// Rewards arguments: parent, the country-level record, the own title
// number, the season level, the reward column name, the reward list name.
// Season notice argument: parent.

#include <string>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war::country {

class UIWarCountryRank final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarcountryrank";
  static constexpr const char* kCardView = "war.uiwarcountryranknode";
  static constexpr float kCellWidth = 270;
  static inline const app::ViewClass<UIWarCountryRank> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_ranking"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCountryRank"; }
  app::UtilTableView* table() const { return table_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::UtilTableView> table_;
};

class UIWarCountryRewardNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarcountryrewardnode";
  static inline const app::ViewClass<UIWarCountryRewardNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_reward_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCountryRewardNode"; }

  // title: a `work` entry or nothing.
  void onUpdate(const core::Value& title, bool mine, double seasonLevel, const std::string& column,
                const std::string& listName);

 protected:
  void onCreate(core::Args args) override;
};

class UIWarCountryReward final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarcountryreward";
  static constexpr float kCellWidth = 270, kCellHeight = 450;
  static inline const app::ViewClass<UIWarCountryReward> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_reward"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCountryReward"; }
  app::UtilTableView* table() const { return table_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::UtilTableView> table_;
};

class UINationMainReward final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uinationmainreward";
  static inline const app::ViewClass<UINationMainReward> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_season_reward"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UINationMainReward"; }

 protected:
  void onCreate(core::Args args) override;
};

void registerUIWarCountryReward();

}  // namespace war::country
