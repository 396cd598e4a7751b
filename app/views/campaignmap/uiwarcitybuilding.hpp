#pragma once
// The public-building panel of a war city "campaignmap.uiwarcitybuilding"
// (layout "ui/city/city_building_personal", list cells
// "ui/city/city_building_personal_node"), a secondary popup on its parent:
// the city's public buildings with their level and construction progress,
// the selected one's effect now and at the next level, the viewer's
// contribution to the city, the build for silver under the viewer's build
// cooldown and the clearing of that cooldown for gold. Creation arguments:
// the parent, the city id.

#include <vector>

#include "core/value.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace campaignmap {

class UIWarCityBuilding final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "campaignmap.uiwarcitybuilding";
  static constexpr const char* kCellLayout = "ui/city/city_building_personal_node";
  static constexpr const char* kClearText = "您确定要花费{1}{2}来清除冷却吗？";
  static constexpr const char* kCoolingText = "建造冷却中";
  static inline const app::ViewClass<UIWarCityBuilding> kViewClass{
      {.RESOURCE_FILENAME = "ui/city/city_building_personal"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCityBuilding"; }

  void refresh();
  void select(int index);
  void onBuild();
  void onClearCd();
  double remainingCd() const;

  double cityId = 0;
  std::vector<core::Value> builds;  // the public building templates
  int selected = 0;                 // from 1; 0 for none
  core::Ref<app::UtilTableView> list;

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawDevote();
  void drawCell(engine::Node& cell, const core::Value& tmpl, int index);
  void drawCd();
  std::optional<engine::ui::Color4B> cdColour_;
  engine::Node* parent_ = nullptr;
};

void registerUIWarCityBuilding();

}  // namespace campaignmap
