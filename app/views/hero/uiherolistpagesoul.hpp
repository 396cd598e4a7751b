#pragma once
// The hero exchange shop page ("hero.uiherolistpagesoul", layout
// "ui/hero/hero_list_pagesoul"), the second tab of the hero list: the goods
// of shop type 1 in exchange cells, the countdown to the shop's renewal
// (asking the server again when it ends), the manual refresh for gold, and
// the red dot of a new server day since the shop was last viewed. The
// refresh bar hides while an "lsTempData" record of type 2, param 1 exists.
//
// The soul cell ("hero.uiherosoulnode", layout "ui/troops/troops_hero_node_n")
// shows a hero's souls held against those needed and combines them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace heroview {

class UIHeroHead;

class UIHeroListPageSoul final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uiherolistpagesoul";
  static constexpr const char* kCellView = "barrack.nodeexchange";
  static constexpr const char* kBuyView = "base.view.uialertitembuy";
  static constexpr const char* kRareView = "tavern.uitavernrarehero";
  static constexpr const char* kBought = "购买成功";
  static constexpr const char* kAskHero = "是否确认花费{1}{2}购买{3}";
  static constexpr int kShopType = 1;
  static constexpr int kFuncTavern = 6;
  static constexpr int kFuncHeroExchange = 11;
  static constexpr float kCellHeight = 118;
  static inline const app::ViewClass<UIHeroListPageSoul> kViewClass{
      {.RESOURCE_FILENAME = "ui/hero/hero_list_pagesoul"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIHeroListPageSoul"; }
  static std::vector<std::string> ListenTag() { return {"shopitem", "shop"}; }
  static bool IsHaveDot(app::MyApp& app);

  void redraw();
  void pressRefresh();
  void tapGoods(std::size_t index);
  const std::vector<core::Value>& items() const { return items_; }
  std::optional<double> refreshPrice() const { return price_; }
  CORE_BOUND_MEMBERS(UIHeroListPageSoul, ViewBase)

 protected:
  void onCreate(core::Args) override;

 private:
  void showBar();
  void countdownEnded();
  std::vector<core::Value> items_;
  std::vector<core::Ref<app::ViewBase>> cells_;
  std::optional<double> price_;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

class UIHeroSoulNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uiherosoulnode";
  static constexpr const char* kCombined = "兑换成功";
  static inline const app::ViewClass<UIHeroSoulNode> kViewClass{{.RESOURCE_FILENAME = "ui/troops/troops_hero_node_n"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIHeroSoulNode"; }
  // info: tmplId, soulAmount and what the hero head shows.
  void Update(const core::Value& info);
  void pressExchange();
  CORE_BOUND_MEMBERS(UIHeroSoulNode, ViewBase)

 protected:
  void onCreate(core::Args) override;

 private:
  double held() const;
  core::Value info_;
  core::Ref<UIHeroHead> head_;
};

void registerSoulViews();

}  // namespace heroview
