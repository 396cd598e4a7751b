#pragma once
// The home city ("city.uicity"): one large background the player drags and
// pinches, a building node on every building that stands, the ornaments of
// the buildings' levels, one carriage per currency the held resource
// points yield, and the three persistent HUD bars. The camera lives on the
// city model, so a later visit starts where the player left.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/views/city/citylayout.hpp"
#include "core/bound.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "packages/mvc/viewbase.hpp"

namespace city {

class CityMgr;
class UICityMainBuilding;

class CityScene final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "city.uicity";
  static constexpr const char* kBuildingView = "city.uicitymainbuilding";
  static constexpr const char* kResPointView = "city.uicityrespoint";
  static constexpr const char* kBottomBar = "worldmap.ui.uimain";
  static constexpr const char* kUpperBar = "city.uicitymainui";
  static constexpr const char* kCurrencyBar = "city.uicitymainuicurrency";
  static constexpr const char* kMiniBg = "icon/city/minibg.jpg";
  static constexpr const char* kBgm = "audio/music/city.mp3";
  static constexpr const char* kSurfaceSkeleton = "skeleton/ui/citysurface";
  static constexpr const char* kCloudSkeleton = "skeleton/ui/citycloud";
  static constexpr const char* kSkyAnimation = "animation";
  // Quests and the war tutorial go on only once the doors have opened.
  static constexpr float kAfterEnterSeconds = 0.3f;
  static constexpr const char* kPauseTag = "city";
  static constexpr int kCurrencyBarOrder = 3;
  // The bottom bar's city mode.
  static constexpr int kBottomBarCityMode = 2;
  static inline const app::ViewClass<CityScene> kViewClass{{
      .RESOURCE_GROUP = app::ViewResourceGroup{.items = {{.name = "spritesheets/citybldg",
                                                          .type = "spritesheet",
                                                          .url = "spritesheets/citybldg.plist",
                                                          .textures = "spritesheets/citybldg.png"},
                                                         {.name = "spritesheets/mainmenu",
                                                          .type = "spritesheet",
                                                          .url = "spritesheets/mainmenu.plist",
                                                          .textures = "spritesheets/mainmenu.png"}},
                                               .loadDirect = true},
      // Loaded by the door transition before the scene is built: the ground,
      // both sheets and the three bars' own lists and layout textures.
      .RES_REQUIRE =
          std::vector<app::ResRequire>{kMiniBg, "spritesheets/citybldg.spritesheet",
                                       "spritesheets/mainmenu.spritesheet", "app.views.worldmap.ui.uimain#view",
                                       "app.views.city.uicitymainui#view", "app.views.city.uicitymainuicurrency#view"},
  }};
  // Taken, cleared and called by the next city scene at the end of its creation.
  static inline std::function<void(CityScene&)> initFunc;

  CityScene(app::MyApp& app, std::string name, core::Args args);
  ~CityScene() override;
  std::string_view typeName() const override { return "CityScene"; }

  // Camera.
  void ScaleTo(engine::Vec2 pos, float zoom, std::function<void()> callback = {});
  void SetScaleTo(engine::Vec2 pos, float zoom);
  void FocusToBuilding(double buildingId, bool openOpt, std::function<void()> callback = {}, bool skipAnima = false);
  bool IsFocusToBuilding(double buildingId, bool autoFocus = true);
  // A random building of the kind below the level (else failBuildingId);
  // false without moving when there is neither.
  bool FocusToBuildingTmplUnderLevel(double buildingTmplId, double level, std::optional<double> failBuildingId,
                                     bool openOpt, std::function<void()> callback = {}, bool skipAnima = false);
  void onScaleUpdate(std::optional<int> fingers = std::nullopt);
  // The layout pass.
  void onUpdate();

  bool isGliding() const { return gliding_; }
  bool isEntryGlide() const { return entryGlide_; }
  engine::Node* bgRoot() const { return nodeBg_.get(); }
  engine::Node* nodeUi() const { return nodeUi_.get(); }
  engine::Node* nodeUiBg() const { return nodeUiBg_.get(); }
  engine::Node* nodeSurface() const { return nodeSurface_.get(); }
  engine::Node* nodeCloud() const { return nodeCloud_.get(); }
  // The skeletons once loaded (null before, and when their files are missing).
  engine::skeleton::SkeletonNode* surfaceSkeleton() const { return surface_.get(); }
  engine::skeleton::SkeletonNode* cloudSkeleton() const { return cloud_.get(); }
  bool afterEnterFired() const { return afterEnterFired_; }
  const std::vector<layout::Entry>& buildingTmplAry() const { return layout_; }
  UICityMainBuilding* buildingView(double id) const;
  engine::Node* buildingImageHolder(double id) const;
  std::size_t shownOrnaments() const;
  // The carriage holders by currency.
  engine::Node* resPointHolder(int type) const;
  // How many times the overlays were re-placed (idle frames add none).
  int placements() const { return placements_; }

  CORE_BOUND_WRITABLE_MEMBERS(CityScene, ViewBase)
  // The tables data reads by name.
  core::Value buildUiTable() const;
  core::Value resPointUiTable() const;
  core::Value buildOrnamentTable() const;
  core::Value buildingTmplAryTable() const;
  static core::Value cityResPointTable();
  engine::Node* layer(std::string_view name) const;

 protected:
  void onCreate(core::Args args) override;

 private:
  struct BuildUi {
    core::Ref<app::ViewBase> view;
    core::Ref<engine::Node> node, nodeOpt, nodeBg, nodeIcon;
    core::Value tmpl;
  };
  struct ResPointUi {
    core::Ref<app::ViewBase> view;
    core::Ref<engine::Node> node;
    engine::Vec2 pos;
  };
  struct Ornament {
    core::Ref<engine::Node> holder;
    engine::Vec2 pos;
  };
  void buildBackground();
  void startCamera();
  void createHud();
  void listenTouches();
  engine::Vec2 optionPoint(double buildingId);
  std::vector<int> yieldedTypes();
  void placeEntries();
  void placeSky();
  void loadSky(const char* path, engine::Node& layer, core::Ref<engine::skeleton::SkeletonNode>& slot);
  void afterEnter(float dt);
  void triggerGuide();
  void releasePause();
  void endGlide();

  core::Ref<engine::Node> nodeBg_, nodeUiBg_, nodeUiIcon_, nodeUi_, nodeUiOpt_, warningAnchor_;
  core::Ref<engine::Node> nodeSurface_, nodeCloud_;
  core::Ref<engine::skeleton::SkeletonNode> surface_, cloud_;
  std::map<double, BuildUi> buildUi_;
  std::vector<Ornament> buildOrnament_;
  std::map<int, ResPointUi> resPointUi_;
  std::vector<layout::Entry> layout_;
  core::Ref<engine::TouchListener> touchListener_;
  bool gliding_ = false;
  bool entryGlide_ = false;
  int placements_ = 0;
  float afterEnterTime_ = 0;
  bool afterEnterFired_ = false;
  std::optional<engine::Vec2> dragStart_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerCityScene();

}  // namespace city
