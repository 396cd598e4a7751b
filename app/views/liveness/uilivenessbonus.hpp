#pragma once
// Tab 3 of the season window ("liveness.uilivenessbonus"): the liveness
// bar with a key marker per threshold, the keys at hand and the three
// chests that keys open within their daily limits; and the chest's reward
// preview ("liveness.uilivenessbonustaken"; parent, chest index, the
// "liveness" record or none).
//
// What the player last saw (the value and the pending thresholds) is kept
// for the app's life, shared by every page and by the dot.

#include <vector>

#include "app/models/liveness/livenessbonus.hpp"
#include "core/bound.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace liveness {

class UILivenessBonus final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "liveness.uilivenessbonus";
  static constexpr const char* kModulePath = "app.views.liveness.uilivenessbonus";
  static constexpr const char* kIconLayout = "ui/campaign_battle/nation_season_active_node";
  static constexpr const char* kEffectSkeleton = "skeleton/ui/livenessbonus";
  static constexpr const char* kNoKeys = "钥匙不足，可通过完成活跃度获得";
  static constexpr const char* kLimitReached = "提升国家等级可提升开启上限";
  static constexpr const char* kCritical = "{1}倍暴击";
  static constexpr const char* kOpenGreen = "今日可开启<font color='#28EE28'>{1}/{2}</font>个";
  static constexpr const char* kOpenRed = "今日可开启<font color='#FF0000'>{1}/{2}</font>个";
  static constexpr float kCriticalLock = 0.5f;
  static constexpr int kChests = 3;
  static inline const app::ViewClass<UILivenessBonus> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation_season_active"}};

  // The module's state and entries (no page needed).
  static SeenLiveness& seen();
  static double showKey();
  static bool IsHaveDot();
  // The takeable keys by template index, the one table every page shares
  // (showTakeKey as data reads it).
  static core::Value takeKeys();
  static std::vector<std::string> ListenTag() { return {"liveness", "livenessBonus"}; }

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UILivenessBonus"; }

  void onUpdate();
  // A tap on marker i, on chest j's open button.
  void collect(int i);
  void open(int j);
  const std::vector<ChestCount>& chests() const { return chests_; }
  engine::Node* chestIcon(int j) const;
  int draws() const { return draws_; }

  CORE_BOUND_MEMBERS(UILivenessBonus, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void onTaken(int j, core::Args reply);

  std::vector<ChestCount> chests_;
  std::vector<core::Ref<app::ViewBase>> icons_;
  int draws_ = 0;
};

class UILivenessBonusTaken final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "liveness.uilivenessbonustaken";
  static constexpr const char* kCellLayout = "ui/campaign_battle/map_active_chest_node";
  static constexpr float kCell = 66;
  static inline const app::ViewClass<UILivenessBonusTaken> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/map_active_chest"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UILivenessBonusTaken"; }
  std::size_t shown() const { return shown_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::UtilTableView> list_;
  std::size_t shown_ = 0;
};

void registerBonusViews();

}  // namespace liveness
