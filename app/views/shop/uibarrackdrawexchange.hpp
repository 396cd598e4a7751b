#pragma once
// The academy's exchange tab ("barrack.uibarrackdrawexchange", layout
// "ui/barrack/barrack_draw_exchange"): the goods of shop type 4 in exchange
// cells, one unit a tap at a growing price after a confirmation, the
// countdown to the shop's renewal (asking again when it ends, one request
// at a time) and the manual refresh for gold. Its red dot stays off.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace shop {

class UIBarrackdrawExchange final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "barrack.uibarrackdrawexchange";
  static constexpr const char* kAsk = "是否确认花费{1}{2}购买{3}";
  static constexpr const char* kBagGetView = "bag.uibagget";
  static constexpr const char* kActivityGetView = "activity.uiactivityget";
  static constexpr float kCellWidth = 280, kCellHeight = 118, kAppearDelay = 10.0f / 60;
  static inline const app::ViewClass<UIBarrackdrawExchange> kViewClass{
      {.RESOURCE_FILENAME = "ui/barrack/barrack_draw_exchange"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIBarrackdrawExchange"; }
  static std::vector<std::string> ListenTag() { return {"shopitem", "shop"}; }
  static bool IsHaveDot() { return false; }

  void onUpdate();
  void pressRefresh();
  // Buys one unit of the entry (from 1).
  void tapGoods(int idx);
  int listType() const { return listType_; }
  const std::vector<core::Value>& items() const { return items_; }
  std::optional<double> needGold() const { return needGold_; }
  app::UtilTableView* table() { return table_.get(); }
  core::Value call(std::string_view method, core::Args args) override;

 protected:
  void onCreate(core::Args) override;

 private:
  void initHeroTable();
  void countdownEnded();
  void showReward(const core::Value& shopItemTmpl);
  int listType_ = 4;
  std::vector<core::Value> items_;
  std::optional<double> needGold_;
  core::Ref<app::UtilTableView> table_;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

void registerUIBarrackdrawExchange();

}  // namespace shop
