#pragma once
// The floating reward list ("bag.uibaggetfloat", layout
// "ui/campaign_battle/nation_season_active_get"): no modal frame, on the
// running scene at z-order 2; after 1 s it fades out over 1.5 s and goes.
// A touch lock above 0 s makes lyTouch catch every touch for that long.
// Amounts are always written (a hero shows "1").
//
// Creation arguments: rewards; title (optional); touch-lock seconds
// (optional).

#include <vector>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace bag {

class UIBagGetFloat final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "bag.uibaggetfloat";
  static constexpr int kZOrder = 2;
  static constexpr float kShowTime = 1.0f;
  static constexpr float kFadeTime = 1.5f;
  static inline const app::ViewClass<UIBagGetFloat> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation_season_active_get"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIBagGetFloat"; }
  const std::vector<core::Ref<app::ViewBase>>& entries() const { return entries_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  std::vector<core::Ref<app::ViewBase>> entries_;
};

void registerUIBagGetFloat();

}  // namespace bag
