#pragma once
// Tab 4 of the nation panel, "war.country.uicountryshop" (layout
// "ui/campaign_battle/nation/nation_main_shop", shared with the older
// window), made with the shop type id: the shop's goods by template id in
// the slots ndShopItem (each with its prices at the growing price), a
// purchase per tap (items and hero souls through the purchase dialog, the
// rest after a confirmation), the count-down to the type's next refresh
// hour, which asks the server again, and the paid manual refresh (hidden
// while the server's hint says so). It asks for the shop at creation and
// draws only when the server's push arrives.

#include <memory>
#include <optional>
#include <vector>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war::country {

class UICountryShop final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.country.uicountryshop";
  static constexpr const char* kAsk = "是否确认花费{1}购买{2}";
  static constexpr const char* kBought = "购买成功";
  static inline const app::ViewClass<UICountryShop> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_shop"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICountryShop"; }

  static bool IsDot();
  void onUpdate();
  // Buys the goods of slot i (from 1) as drawn.
  void tapBuy(int slot);
  void tapRefresh();

  int shopTmplId() const { return m_shopTmplId; }
  const std::vector<core::Value>& goods() const { return goods_; }
  std::optional<double> nextRefresh() const { return nextRefresh_; }
  std::optional<double> refreshGold() const { return refreshGold_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void request();
  void drawSlot(engine::Node& slot, const core::Value& goods);
  void bought(const std::string& error);
  void lookRefreshArea();
  int m_shopTmplId = 0;
  std::vector<core::Value> goods_;
  std::optional<double> nextRefresh_, refreshGold_;
  std::optional<double> askedAt_;  // the refresh moment already asked for
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

void registerUICountryShop();

}  // namespace war::country
