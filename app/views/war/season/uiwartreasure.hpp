#pragma once
// Page 6 of the season window ("war.season.uiwartreasure"): the trail of
// small treasure boxes, each opened while an army of the player rests in
// its city, the big box after the trail, the wish it leads to and the time
// to the daily refresh; and the treasure house ("war.season.
// uiwartreasurehouse"; parent), where four rewards of the pool are wished
// for and the pool is refreshed for gold.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/models/drop/droplist.hpp"
#include "core/host.hpp"
#include "packages/mvc/viewbase.hpp"

namespace warseason {

class UIWarTreasure final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.season.uiwartreasure";
  static constexpr const char* kSkeleton = "skeleton/ui/wartreasure";
  static constexpr const char* kRewardView = "activity.uiactivityget";
  static constexpr const char* kTaken = "已经领取奖励";
  static constexpr const char* kInBattle = "交战中无法领取宝箱";
  static constexpr const char* kNoArmy = "必须有部队占领在此城市";
  static constexpr const char* kBoxesFirst = "必须完成所有小宝箱奖励条件";
  static inline const app::ViewClass<UIWarTreasure> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation_season_house"}};

  static bool IsHaveDot();
  static std::vector<std::string> ListenTag() { return {"wartreasure", "wararmy"}; }

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarTreasure"; }

  void redraw();
  void takeSmall();
  void tapBig();
  void go();
  double position() const { return p_; }
  double countDownTarget() const { return target_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  std::function<void()> close_;
  std::vector<drop::Drop> bigRewards_;
  double p_ = 0;
  bool bigOpenable_ = false;
  double target_ = 0;
};

class UIWarTreasureHouse final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.season.uiwartreasurehouse";
  static constexpr const char* kFourOnly = "您只能选择4个奖励";
  static constexpr const char* kFourNeeded = "您需要选择4个奖励";
  static constexpr std::size_t kChoices = 4;
  static inline const app::ViewClass<UIWarTreasureHouse> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation_season_house_choose"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarTreasureHouse"; }

  void redraw();
  // Pool slot i, chosen slot j (from 1), as taps.
  void tapPool(int i);
  void tapChosen(int j);
  void wish();
  void refresh();
  // The chosen pool slots, in pool order.
  std::vector<int> chosen() const;
  std::size_t poolSize() const { return pool_.size(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawChosen();

  std::vector<core::Ref<core::HostObject>> pool_;
  std::map<int, core::Ref<core::HostObject>> choice_;
};

void registerWarTreasure();

}  // namespace warseason
