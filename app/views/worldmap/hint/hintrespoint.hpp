#pragma once
// The resource point's hint ("worldmap.ui.hintrespoint"): the yield per
// hour and, not held, what one gather gives with the workshop bonus; held,
// the income estimate of the point's currency with that bonus and, while
// the shared collection cooldown runs, its count-down, whose end draws the
// block again and shrinks the frame. The visit button, "采集", opens the
// point's gather panel. Filled once at opening; it listens to nothing.

#include "app/views/worldmap/hint/hintcommonbuilding.hpp"
#include "core/bound.hpp"

namespace worldmap {

class HintResPoint final : public HintBuilding<HintResPoint> {
 public:
  static constexpr const char* kViewName = "worldmap.ui.hintrespoint";
  static constexpr const char* kDescLayout = "ui/worldmap/hint_respoint";
  static constexpr const char* kVisitTitle = "采集";
  static inline const OwnHintSettings<HintResPoint> kHintSettings{{
      .DESC_FILENAME = kDescLayout,
      .DESCNOTOCCUPY_FILENAME = kDescLayout,
      .ENTER_VIEWNAME = "worldmap.ui.uiheroselect",
  }};

  using HintBuilding::HintBuilding;
  std::string_view typeName() const override { return "HintResPoint"; }

  // The estimate of the currency over the collection span: held points only.
  double CalculateComData(int currencyType);
  // value with the workshop bonus of the currency.
  double CaculateIncrease(int currencyType, double value);

  CORE_BOUND_MEMBERS(HintResPoint, HintCommonBuilding)

 protected:
  void ShowDesc(app::ViewBase* desc) override;
  void ShowDescNotOccupy(app::ViewBase* desc) override;

 private:
  // The point's template, or nil after the error.
  core::Value pointTmpl();
  void fillYield(app::ViewBase& desc, const core::Value& point);
  // The holder takes the size of the block's visible rows.
  void fit(app::ViewBase& desc, const char* holder);
  core::Ref<app::ViewBase> desc_;
};

}  // namespace worldmap
