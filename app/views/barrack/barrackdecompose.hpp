#pragma once
// Breaking down one academy item ("barrack.barrackdecompose", layout
// "ui/barrack/barrack_decompose_solo"): a popup over its parent for one
// "item" record, with an amount picker from 1 to the stack (set to the
// whole stack) and the skill experience that amount yields. The button
// sends the breakdown without waiting and closes. An item the academy does
// not take shows no value and sends nothing. Arguments: parent, item record.

#include <memory>
#include <optional>

#include "app/views/barrack/academypopup.hpp"
#include "core/value.hpp"

namespace app {
class UISliderBar;
}

namespace barrack {

class BarrackDecompose final : public AcademyPopup {
 public:
  static constexpr const char* kViewName = "barrack.barrackdecompose";
  static constexpr int kDimOpacity = 229;
  static inline const app::ViewClass<BarrackDecompose> kViewClass{
      {.RESOURCE_FILENAME = "ui/barrack/barrack_decompose_solo"}};

  BarrackDecompose(app::MyApp& app, std::string name, core::Args args);
  ~BarrackDecompose() override;
  std::string_view typeName() const override { return "BarrackDecompose"; }

  void onAmount(int amount);
  void pressDecompose();
  // The amount to break down; none while the item has no academy row.
  std::optional<int> amount() const { return amount_; }
  app::UISliderBar* slider() const { return slider_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value record_;
  core::Value row_;
  std::optional<int> amount_;
  std::unique_ptr<app::UISliderBar> slider_;
};

void registerBarrackDecompose();

}  // namespace barrack
