#pragma once
// The recruiting camp's shop window ("worldmap.ui.uibootcamp", arguments:
// parent, camp building id): the soldier on sale with the player's level and
// stars of it, an amount picker with the price of that many, the recruit
// button, and while the stock is empty a count-down to the restock that asks
// the server for it once it is due. Every "bootcamp" change redraws the
// stock; the currencies alone redraw nothing. A missing building or camp
// template, or a building of another kind, stops it unseen.

#include <memory>
#include <string>
#include <vector>

#include "app/controls/component/uisliderbar.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "engine/ui/slider.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class UIBootCamp final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uibootcamp";
  static inline const app::ViewClass<UIBootCamp> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_recruit"}};
  static constexpr const char* kSoldOutText = "士兵已经招募完了";
  static constexpr const char* kBoughtText = "成功招募{1}x{2}";
  static constexpr float kCostGap = 15;

  UIBootCamp(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIBootCamp"; }

  // The record's amount, lowered to what every price entry can pay for, at
  // least 1.
  int suggestedAmount();
  void showStock();
  void showPrice(int amount);
  void recruit();
  // One tick of the count-down.
  void countDown();

  bool opened() const { return opened_; }
  bool soldOut() const { return soldOut_; }
  app::UISliderBar* picker() const { return picker_.get(); }
  const std::vector<core::Ref<engine::Node>>& priceNodes() const { return priceNodes_; }

  CORE_BOUND_MEMBERS(UIBootCamp, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  bool build(core::Args args);
  void startCountDown();
  void stopCountDown();
  // The price row at the camp's own level, as cost entries.
  std::vector<core::Value> priceRow() const;

  engine::Node* parent_ = nullptr;
  double buildId_ = 0;
  core::Value camp_;
  core::Ref<core::HostObject> record_;
  double period_ = 0;
  std::string soldierName_;
  std::unique_ptr<app::UISliderBar> picker_;
  std::vector<core::Ref<engine::Node>> priceNodes_;
  core::Ref<engine::Node> ticker_;
  bool opened_ = false;
  bool soldOut_ = false;
};

void registerUIBootCamp();

}  // namespace worldmap
