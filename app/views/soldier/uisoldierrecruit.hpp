#pragma once
// The training popup "soldier.uisoldierrecruit" (layout
// "ui/soldier/solider_recruit"): an amount of one owned kind at its level,
// the total price, and a start that, with every queue busy, first offers a
// queue (or the month card) and else finishing the order that ends first,
// then starts by itself after the purchase or speed-up.
//
// Arguments: parent (the running scene), the kind's record or race-list
// entry.

#include <memory>
#include <vector>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UISliderBar;
}

namespace soldier {

class UISoldierRecruit final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "soldier.uisoldierrecruit";
  static inline const app::ViewClass<UISoldierRecruit> kViewClass{{.RESOURCE_FILENAME = "ui/soldier/solider_recruit"}};
  static constexpr const char* kCardOffer = "训练队列已满，购买月卡可以额外获得训练队列，你是否需要购买月卡？";
  static constexpr const char* kQueueOffer = "是否要花费{2}{1}增加一个永久训练队列？";
  static constexpr const char* kSpeedOffer = "是否要花费{1}{2}立即消除冷却";
  static constexpr const char* kQueuesFull = "兵营训练队列已满";
  static constexpr const char* kGained = "获得{1}x{2}";
  static constexpr const char* kActivityView = "activity.uiactivitymain";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISoldierRecruit"; }

  void OnAmountChange(int amount);
  void _startTrain(int kind);
  void close();
  app::UISliderBar* slider() const { return recruitSlider_.get(); }
  bool skipBuy() const { return skipBuy_; }
  // The totals shown, one per cost record.
  const std::vector<double>& totals() const { return totals_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  std::vector<double> orderTotals(int amount);
  bool haveMonthlyCard();

  engine::Node* parent_ = nullptr;
  core::Value record_;
  core::Value tmpl_;
  double tmplId_ = 0;
  double level_ = 0;
  std::unique_ptr<app::UISliderBar> recruitSlider_;
  std::vector<core::Ref<engine::Node>> costNodes_;
  std::vector<double> totals_;
  bool skipBuy_ = false;
};

void registerUISoldierRecruit();

}  // namespace soldier
