#pragma once
// The item-use dialog ("base.view.uiconfirmitem", "ui/troops/troops_fatigue"):
// the player picks how many of an owned item to use, at most what the
// caller allows and what the bag holds. The caller's text function words
// the effect of an amount (none refuses that amount: nothing changes); the
// dialog grows upward with a long text. An item whose template is missing
// shows no icon and cannot be used. Arguments: parent, item template id,
// text function (amount), maximum function (), OK callback (amount).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/controls/component/uisliderbar.hpp"
#include "app/views/base/purchasedialog.hpp"
#include "core/bound.hpp"
#include "engine/geometry.hpp"
#include "engine/ui/slider.hpp"

namespace app {

class UIConfirmItem final : public PurchaseDialog {
 public:
  static constexpr const char* kViewName = "base.view.uiconfirmitem";
  static constexpr const char* kNoItemText = "物品不存在";
  static inline const ViewClass<UIConfirmItem> kViewClass{{.RESOURCE_FILENAME = "ui/troops/troops_fatigue"}};

  using TextFn = std::function<std::optional<std::string>(int amount)>;
  using MaxFn = std::function<double()>;
  using OkFn = std::function<void(int amount)>;

  UIConfirmItem(MyApp& app, std::string name, core::Args args) : PurchaseDialog(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIConfirmItem"; }

  void onAmountChange(int n);
  void onOk();

  int amount = 0;
  int maxAmount() const { return max_; }
  bool hasTemplate() const { return hasTmpl_; }
  UISliderBar* slider() const { return slider_.get(); }

  // "amount", "maxAmount", onOk().
  CORE_BOUND_MEMBERS(UIConfirmItem, PurchaseDialog)

 protected:
  void onCreate(core::Args args) override;

 private:
  void addIconHint(double tmplId);

  TextFn text_;
  OkFn ok_;
  int max_ = 0;
  bool hasTmpl_ = false;
  bool measured_ = false;
  float descHeight_ = 0;
  engine::Size bgDescSize_, bgImgSize_;
  float topY_ = 0;
  std::unique_ptr<UISliderBar> slider_;
};

}  // namespace app
