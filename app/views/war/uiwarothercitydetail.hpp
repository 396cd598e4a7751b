#pragma once
// The short detail of a war city that is not a big city of the viewer's
// country, "war.uiwarothercitydetail" (layout
// "ui/campaign_battle/nation/nation_cityinfo_brief"), a secondary popup on
// its parent: picture, name and level, owner and force, durability,
// garrison and player teams; a big city's fief buildings (a tap shows a
// building's hint) or an activity city's blessing with its reward and
// count-down. Creation arguments: the parent, the city id.

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarOtherCityDetail final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarothercitydetail";
  static constexpr const char* kFarmHint = "campaignmap.hintcityfarm";
  static constexpr const char* kHolyFormat = "%.2mm:%.2ss";
  static inline const app::ViewClass<UIWarOtherCityDetail> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_cityinfo_brief"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarOtherCityDetail"; }

  void drawCity();
  double cityId = 0;

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawFarms();
  void drawActivity();
  engine::Node* parent_ = nullptr;
};

void registerUIWarOtherCityDetail();

}  // namespace war
