#pragma once
// The base panel "soldier.uisoldierbase" (layout
// "ui/soldier/solider_single_common"): a kind's race, type, range, speed,
// description, level and star, its upgrade buttons, and direct training:
// an amount up to what can be paid and the barracks allow, its total cost
// and time, and a two-field Soldier_Build. Whoever shows it creates it
// with a "soldier" record and adds it to a parent.

#include <memory>
#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UISliderBar;
}

namespace soldier {

class UISoldierBase final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "soldier.uisoldierbase";
  static inline const app::ViewClass<UISoldierBase> kViewClass{
      {.RESOURCE_FILENAME = "ui/soldier/solider_single_common"}};
  static constexpr double kNoLimit = 0xFFFFFFF;
  static constexpr const char* kQueuesFull = "兵营训练队列已满";
  static constexpr const char* kStarted = "训练开始";

  using ViewBase::ViewBase;
  ~UISoldierBase() override;
  std::string_view typeName() const override { return "UISoldierBase"; }
  void onUpdate();
  void onAmountChange(int n);
  void pressTrain();
  app::UISliderBar* slider() const { return slider_.get(); }
  int chosen() const { return chosen_; }
  const std::vector<core::Ref<engine::Node>>& costNodes() const { return costNodes_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::MergedRecord> info_;
  std::unique_ptr<app::UISliderBar> slider_;
  std::vector<core::Ref<engine::Node>> costNodes_;
  int chosen_ = 0;
  bool filled_ = false;
};

void registerUISoldierBase();

}  // namespace soldier
