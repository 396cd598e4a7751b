#pragma once
// The academy shop tab ("barrack.uibarrackdrawshop", layout
// "ui/barrack/barrack_draw_shop"): the goods of the "barrackshop" record of
// its shop type in the layout's slots (slot n shows the goods of itemIdx
// n), with growing prices, units left, sold-out marks and discounts; the
// two renewal countdowns (the rare area every two days, the rest daily,
// asking for the goods once per daily renewal); buying through the amount
// dialog with the reward shown after; the gold refresh behind a
// confirmation the player may tick away; and the bag button. Argument: the
// shop type (3).

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace barrack {

class UIBarrackDrawShop final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "barrack.uibarrackdrawshop";
  static constexpr double LEFT_REFRESH_INTERVAL = 172800;
  static constexpr double RIGHT_REFRESH_INTERVAL = 86400;
  static constexpr const char* kBought = "购买成功";
  static constexpr const char* kAskRefresh = "刷新后将不会出现打折商品和神秘精要箱，是否刷新？";
  static constexpr const char* kRefreshSkipTag = "barrack.shoprefresh";
  static constexpr const char* kBuyView = "base.view.uialertitembuybarrack";
  static constexpr const char* kRewardView = "activity.uiactivityget";
  static constexpr const char* kChestView = "bag.uidropboxopen";
  static constexpr const char* kBagGetView = "bag.uibagget";
  static constexpr const char* kBagView = "bag.uibag";
  static constexpr const char* kChestLayout = "ui/barrack/barrack_draw_baoxiang_";
  static inline const app::ViewClass<UIBarrackDrawShop> kViewClass{
      {.RESOURCE_FILENAME = "ui/barrack/barrack_draw_shop"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIBarrackDrawShop"; }

  static double GetNextRefreshTime(double interval);
  static double GetPreRefreshTime(double interval);
  // The chest opening's layout suffix of a chest icon, or nothing.
  static std::optional<std::string> chestLook(double icon);

  void onUpdate();
  // A tap on slot n (from 1).
  void tapSlot(int n);
  void pressRefresh();
  double shopTmplId() const { return m_shopTmplId; }
  std::optional<double> refreshCost() const { return refreshCost_; }
  CORE_BOUND_MEMBERS(UIBarrackDrawShop, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawSlot(engine::Node& slot, const core::Value& goods, int n);
  void buy(const core::Value& merged, double amount);
  void showReward(const core::Value& merged, double amount);
  void dailyRenewed(double instant);
  void refresh();

  double m_shopTmplId = 3;
  std::optional<double> refreshCost_;
  // The daily renewal already asked for: a push at that instant restarts
  // the countdown to the same instant.
  std::optional<double> askedAt_;
  std::map<int, core::Value> slotGoods_;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

void registerUIBarrackDrawShop();

}  // namespace barrack
