#pragma once
// One building on the city scene ("city.uicitymainbuilding"): its image for
// its level in the scene's image layer, a level badge, a count-down while
// it is being built and at most one bubble with its most pressing action.
// Its nodes come from layouts: the node itself, and the count-down and the
// bubble as parts it holds ("ui/city/city_main_building_upgrade", "..._collect").

#include <optional>
#include <string>

#include "app/models/city/buildingbubble.hpp"
#include "core/bound.hpp"
#include "core/table.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace engine::render {
class SpriteNode;
}
namespace engine::ui {
class Layout;
class Text;
}  // namespace engine::ui

namespace city {

class CityScene;

// A part of the building node that only carries its layout's nodes.
template <class Kind>
class BuildingPart final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = Kind::kViewName;
  static inline const app::ViewClass<BuildingPart> kViewClass{{.RESOURCE_FILENAME = Kind::kLayout}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return Kind::kType; }

 protected:
  void onCreate(core::Args args) override;
};

// The count-down shown while the building is being built.
struct UpgradePart {
  static constexpr const char* kViewName = "city.uicitymainbuildingupgrade";
  static constexpr const char* kLayout = "ui/city/city_main_building_upgrade";
  static constexpr const char* kType = "UICityMainBuildingUpgrade";
};
// The bubble: its background, its icon and its tap area.
struct CollectPart {
  static constexpr const char* kViewName = "city.uicitymainbuildingcollect";
  static constexpr const char* kLayout = "ui/city/city_main_building_collect";
  static constexpr const char* kType = "UICityMainBuildingCollect";
};
using UICityMainBuildingUpgrade = BuildingPart<UpgradePart>;
using UICityMainBuildingCollect = BuildingPart<CollectPart>;

class UICityMainBuilding final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "city.uicitymainbuilding";
  static inline const app::ViewClass<UICityMainBuilding> kViewClass{
      {.RESOURCE_FILENAME = "ui/city/city_main_building"}};
  static constexpr float iconScale = 1.25f;
  static constexpr const char* kHelpSent = "已向国家其他成员发送协助请求";
  static constexpr const char* kStorageFull = "仓库已满";
  static constexpr float kBubblePeriod = 1;
  static constexpr const char* kPaidFinish = "是否要花费{2}{1}快速完成？";
  static constexpr const char* kWallProtectSkeleton = "skeleton/war/wallprotect";

  UICityMainBuilding(app::MyApp& app, std::string name, core::Args args);
  std::string_view typeName() const override { return "UICityMainBuilding"; }

  void onUpdate();
  void collectUpdate();
  void onUpdateScale(float k);
  void onStyleChange();
  // The bubble's action, decided again from the data.
  void collectClickFunc();
  // A tap on the building (ignored after a drag).
  void onTap();
  // The tap's feedback on the image: lighter and larger for 10/60 s.
  void pressAnimation();

  double id() const { return id_; }
  int level() const { return level_; }
  const std::string& imageName() const { return image_; }
  std::optional<CollectStyle> collectStyle() const { return style_; }
  bool bubbleShown() const;
  engine::Node* bubble() const { return bubble_.get(); }
  engine::Node* bubbleBackground() const;
  engine::Node* bubbleIcon() const;
  engine::render::SpriteNode* image() const { return sprite_.get(); }
  // The tap area in world units (the image at its drawn size).
  engine::Rect tapArea() const;
  bool countdownShown() const;
  // The wall's protection effect plays while the raid record's
  // wallProtectTime is ahead.
  bool protectShown() const { return protectShown_; }
  engine::Node* protectEffect() const { return effect_.get(); }
  std::optional<double> upgradePercent() const { return percent_; }

  CORE_BOUND_MEMBERS(UICityMainBuilding, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  BubbleFacts facts();
  void wallProtect(bool wall);
  double remaining();
  bool canAskHelp();
  bool productionReady();
  bool storageFull();
  core::Ref<core::HostObject> record();

  core::Value tmpl_;
  double id_ = 0;
  // The record's lookup, made once: the bubble asks for it several times a tick.
  core::Ref<core::Table> recordFilter_;
  int level_ = 0;
  std::string image_;
  core::Ref<engine::Node> imageHolder_, optHolder_;
  CityScene* scene_ = nullptr;
  core::Ref<engine::render::SpriteNode> sprite_;
  core::Ref<engine::ui::Layout> tapArea_;
  core::Ref<engine::ui::Text> badge_, countdown_;
  core::Ref<app::ViewBase> upgradePart_, collectPart_;
  core::Ref<engine::Node> bubble_;
  core::Ref<engine::render::SpriteNode> bubbleBg_, bubbleIcon_;
  std::optional<CollectStyle> style_;
  std::optional<double> percent_;
  float k_ = 1;
  float sinceBubble_ = 0;
  core::Ref<engine::Node> effect_;
  core::Ref<engine::ui::Text> effectClock_;
  bool protectShown_ = false;
};

void registerCityMainBuilding();

}  // namespace city
