#pragma once
// The older window of the country shop (shop type 2),
// "barrack.uinationmainshop" (layout "ui/campaign_battle/nation/nation_main_shop"):
// the goods below template id 10000 in a list of exchange cells bought with
// one currency, those from 10000 on in the two bottom slots
// "barrack.uinationmainshopnode" bought with two, and a count-down to the
// shop's next refresh, which asks again. It listens to nothing: a purchase
// raises the count it keeps; the records are read again after a request.
// Only the tab of an older nation window opens it.

#include <memory>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace shop {

class UINationMainShopNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "barrack.uinationmainshopnode";
  static constexpr const char* kAsk = "是否确认花费{1}{2}{3}{4}购买{5}";
  static inline const app::ViewClass<UINationMainShopNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_shop_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UINationMainShopNode"; }

  void UpdateShopItem(const core::Value& entry);
  void tap();
  double bought() const { return bought_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawPrices();
  core::Value entry_;
  double bought_ = 0;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

class UINationMainShop final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "barrack.uinationmainshop";
  static constexpr int kShopType = 2;
  static constexpr int kSlots = 2;
  static constexpr float kCellWidth = 269, kCellHeight = 118, kAppearDelay = 10.0f / 60;
  static inline const app::ViewClass<UINationMainShop> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_shop"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UINationMainShop"; }

  void onUpdateShop();
  // Buys one unit of list entry idx (from 1).
  void tapGoods(int idx);
  const std::vector<core::Value>& items() const { return items_; }
  UINationMainShopNode* slot(int i) const;
  app::UtilTableView* table() { return table_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  void request();
  std::vector<core::Value> items_;
  std::vector<core::Ref<UINationMainShopNode>> slots_;
  core::Ref<app::UtilTableView> table_;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

void registerUINationMainShop();

}  // namespace shop
