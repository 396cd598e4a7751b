#pragma once
// One war-map site drawn outside the pooled markers ("campaignmap.nodecity"):
// the site's picture with up to two plates, the top plate with the flag and
// short name of the alliance holding a war city
// ("campaignmap.uimapcitytop", layout "ui/campaign_battle/map_city_top")
// and the bottom plate with the level and name of the city or of the raid
// opponent ("campaignmap.uimapcitybottom", layout
// "ui/campaign_battle/map_city_bottom"). The creator places the node, calls
// onUpdate with the site's map configuration and, on a zoomable map,
// UpdateScale. Nothing listens: the node changes only when updated again.
//
// Creation arguments: the tap function (config, screen point of the node's
// origin; without one the node takes no touches) and the plate mask (0x1
// top, 0x2 bottom; none: both). A raid castle site shows only while its
// bottom plate shows, so a node made without that plate hides it.

#include <optional>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/viewbase.hpp"

namespace campaignmap {

class UIMapCityTop final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "campaignmap.uimapcitytop";
  static inline const app::ViewClass<UIMapCityTop> kViewClass{{.RESOURCE_FILENAME = "ui/campaign_battle/map_city_top"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIMapCityTop"; }

  void onUpdate(const core::Value& cityConfig);

 protected:
  void onCreate(core::Args args) override;
};

class UIMapCityBottom final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "campaignmap.uimapcitybottom";
  static constexpr const char* kHomeName = "大本营";
  static constexpr engine::Color3B kRaidedColour{0xEA, 0x0C, 0x0C};
  static inline const app::ViewClass<UIMapCityBottom> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/map_city_bottom"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIMapCityBottom"; }

  void onUpdate(const core::Value& cityConfig);

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawCity(const core::Value& cityConfig);
  void drawRaidSite(const core::Value& cityConfig);
  std::optional<engine::ui::Color4B> nameColour_;
};

class NodeCity final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "campaignmap.nodecity";
  static constexpr int kTopPlate = 0x1;
  static constexpr int kBottomPlate = 0x2;
  static inline const app::ViewClass<NodeCity> kViewClass{{}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "NodeCity"; }

  void onTouch();
  void onUpdate(const core::Value& cityConfig);
  void UpdateScale(double scale);

  engine::Node* lyIcon() const { return lyIcon_.get(); }
  engine::Node* nodeIcon() const { return nodeIcon_.get(); }
  UIMapCityTop* topView() const { return top_.get(); }
  UIMapCityBottom* bottomView() const { return bottom_.get(); }
  const core::Value& cityConfig() const { return config_; }

  // onUpdate, UpdateScale and onTouch by name: nodecity_binding.cpp.
  CORE_BOUND_MEMBERS(NodeCity, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value touchFunc_;
  core::Ref<engine::Node> lyIcon_, nodeIcon_;
  core::Ref<UIMapCityTop> top_;
  core::Ref<UIMapCityBottom> bottom_;
  core::Value config_;
};

void registerNodeCity();

}  // namespace campaignmap
