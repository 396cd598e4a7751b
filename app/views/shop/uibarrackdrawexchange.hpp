#pragma once
// The academy's exchange tab ("barrack.uibarrackdrawexchange", layout
// "ui/barrack/barrack_draw_exchange"): the goods of shop type 4 in exchange
// cells, one unit a tap at a growing price after a confirmation, the
// countdown to the shop's renewal (asking again when it ends, one request
// at a time) and the manual refresh for gold. Its red dot stays off.
//
// The academy's barrack shop (barrack::UIBarrackShop) is the same list
// over shop type 1: it derives and changes where the list goes, how a
// purchase is asked for and what follows it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace shop {

class UIBarrackdrawExchange : public app::ViewBase {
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
  CORE_BOUND_MEMBERS(UIBarrackdrawExchange, ViewBase)

 protected:
  void onCreate(core::Args) override;
  // Asks for the shop, arms the refresh button and puts the list of
  // cellWidth-wide cells into the area node.
  void initHeroTable(const char* area = "panelHeroTable", float cellWidth = kCellWidth);
  // After a purchase the server accepted: the reward, the list redrawn.
  virtual void bought(const core::Value& shopItemTmpl);
  // A purchase the server refused: its text as a toast.
  virtual void refused(const std::string& error);
  // Whether the tap on that entry was taken by another way of buying.
  virtual bool buyOtherwise(const core::Value&) { return false; }
  int listType_ = 4;

 private:
  void countdownEnded();
  void showReward(const core::Value& shopItemTmpl);
  std::vector<core::Value> items_;
  std::optional<double> needGold_;
  core::Ref<app::UtilTableView> table_;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

void registerUIBarrackdrawExchange();

}  // namespace shop
