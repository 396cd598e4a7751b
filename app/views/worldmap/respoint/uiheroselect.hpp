#pragma once
// The gather panel of a held resource point ("worldmap.ui.uiheroselect"):
// the point's picture as the map draws it, its hourly yield, the income
// estimate of its currency (every known point, with the workshop bonus),
// the tokens and the token cost of one collection; it leads to the
// collection panel and to the held mines. Arguments: parent, building
// template id. A missing template, a building of another kind or no map
// scene stops it unseen.

#include <string>

#include "core/bound.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class UIHeroSelect final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uiheroselect";
  static inline const app::ViewClass<UIHeroSelect> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/hero_select"}};
  static constexpr const char* kHelpText = "同一资源点采集次数越多，冷却时间越长";
  static constexpr const char* kCollectionView = "worldmap.ui.uimapcollection";
  static constexpr const char* kHeldMinesView = "worldmap.ui.uimapresource";

  UIHeroSelect(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIHeroSelect"; }

  // The estimate over the collection span, every point counted, with the
  // workshop bonus.
  double CalculateComData(int currencyType);
  void refreshTokens();
  bool opened() const { return opened_; }
  double buildId() const { return buildId_; }

  CORE_BOUND_MEMBERS(UIHeroSelect, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  bool build(core::Args args);
  // The building's picture in ndBuildIcon; false without the map scene.
  bool picture();
  void stopUnseen();

  engine::Node* parent_ = nullptr;
  double buildId_ = 0;
  int yieldType_ = 0;
  bool opened_ = false;
};

void registerUIHeroSelect();

}  // namespace worldmap
