#pragma once
// The private-building panel of one fief site
// "campaignmap.uiwarcitypersonalbuilding" (layout "ui/city/city_building_w"),
// a secondary popup on its parent: the building's picture, description,
// level and the highest level the viewer's war title allows, its effect
// lines (upgradeEffect_1 ...), and the upgrade for silver; a viewer without
// a fief in the city is led to become its lord when the city is his
// country's. Creation arguments: the parent, the fief-site configuration.

#include <functional>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace campaignmap {

class UIWarCityPersonalBuilding final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "campaignmap.uiwarcitypersonalbuilding";
  static constexpr const char* kMaxLevelText = "该设施等级已满，无法继续升级";
  static constexpr const char* kUpgradedText = "升级成功";
  static inline const app::ViewClass<UIWarCityPersonalBuilding> kViewClass{
      {.RESOURCE_FILENAME = "ui/city/city_building_w"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCityPersonalBuilding"; }

  void refresh();
  // The site's city as a number (the configuration may hold its text).
  double cityId() const;

  core::Value site, tmpl, levels;
  // What the last refresh found; the buttons act on it.
  bool held = false, atMax = false, allowed = false;
  double level = 1;

 protected:
  void onCreate(core::Args args) override;

 private:
  void onUpgrade();
  void onBecome();
  engine::Node* parent_ = nullptr;
};

void registerUIWarCityPersonalBuilding();

}  // namespace campaignmap
