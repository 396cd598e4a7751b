#pragma once
// The barrack shop ("barrack.uibarrackshop", layout "ui/barrack/barrack_shop"),
// a popup over its parent (the running scene when none is given) in one of
// two uses chosen at creation:
// - BARRACK_SHOP (1, the default): the goods of shop type 1 in a scrolling
//   list, bought one at a time: goods that sell an item or a hero's soul
//   stones through the item dialog, the others after a confirmation; the
//   renewal count-down and the manual refresh for gold, as the academy's
//   exchange tab has them.
// - SHOP_SHOW (2): what the academy can offer at the player's level, read
//   only, sorted into the tabs of lyTab (tab 1 all, tab i sort i - 1).
// Its red dot stays off.

#include <vector>

#include "app/controls/component/tab.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/views/shop/shopsteps.hpp"
#include "app/views/shop/uibarrackdrawexchange.hpp"

namespace barrack {

class UIBarrackShop final : public shop::UIBarrackdrawExchange {
 public:
  static constexpr const char* kViewName = "barrack.uibarrackshop";
  static constexpr int BARRACK_SHOP = 1, SHOP_SHOW = 2;
  static constexpr const char* kItemDialog = shop::kItemBuyDialog;
  static constexpr const char* kBought = "购买成功";
  // Goods whose drop is an item or a hero's soul stones go through the item dialog.
  static constexpr double kItemDrop = 4, kHeroSoulDrop = 23;
  static constexpr float kCellWidth = 269;
  static inline const app::ViewClass<UIBarrackShop> kViewClass{{.RESOURCE_FILENAME = "ui/barrack/barrack_shop"}};

  using UIBarrackdrawExchange::UIBarrackdrawExchange;
  std::string_view typeName() const override { return "UIBarrackShop"; }
  static bool IsHaveDot() { return false; }

  int useType() const { return use_; }
  void onUpdateShop() { onUpdate(); }
  // The show use's entries of the chosen tab.
  const std::vector<core::Value>& showItems() const { return showItems_; }
  app::Tab* tab() const { return tab_.get(); }
  app::UtilTableView* showTable() const { return showTable_.get(); }
  void close();

 protected:
  void onCreate(core::Args args) override;
  void bought(const core::Value& shopItemTmpl) override;
  // The confirmation path refuses silently.
  void refused(const std::string&) override {}
  bool buyOtherwise(const core::Value& item) override;

 private:
  void CreateShop();
  void CreateDropShowItem();
  void showSort(double sort);

  engine::Node* parent_ = nullptr;
  int use_ = BARRACK_SHOP;
  std::vector<core::Value> showItems_;
  core::Ref<app::UtilTableView> showTable_;
  core::Ref<app::Tab> tab_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerUIBarrackShop();

}  // namespace barrack
