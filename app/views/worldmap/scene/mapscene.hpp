#pragma once
// The world map's root scene ("worldmap.mapscene"): the map the player is
// on, its tile map in a clipping map node that the camera moves and
// scales, the entry zoom from the lowest scale to the normal one over the
// avatar, area streaming as the camera moves, and the three HUD bars.
// Created anew on every entry. A map whose description does not read is
// not shown: the player goes to the city instead.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/models/worldmap/mapdesc/mapdescription.hpp"
#include "app/views/worldmap/scene/camera.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "app/views/worldmap/scene/treasure.hpp"
#include "core/bound.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/tilemap/tile_map_node.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class MapScene final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.mapscene";
  static constexpr const char* kBottomBar = "worldmap.ui.uimain";
  static constexpr const char* kUpperBar = "city.uicitymainui";
  static constexpr const char* kCurrencyBar = "city.uicitymainuicurrency";
  static constexpr const char* kBanner = "worldmap.uimapname";
  // Where a map without its description sends the player instead.
  static constexpr const char* kCityScene = "city.uicity";
  static constexpr const char* kEntryLock = "worldmap";
  static constexpr int kBottomBarMapMode = 1;
  static constexpr double kEntryZoomSeconds = 1.0;
  static constexpr double kAfterEnterSeconds = 0.3;
  static constexpr double kTreasureTick = 0.1;
  static constexpr int kTreasuresPerTick = 10;
  // The terrain sheet of the map the "map" record names; none without one.
  static std::vector<std::string> terrainSheetTag();
  // Loaded before the scene is made (by the doors, or the login scene):
  // the clouds, the marker, avatar and arrow skeletons, the three bars'
  // own lists and layout textures, and the terrain sheet.
  static inline const app::ViewClass<MapScene> kViewClass{{
      .RES_REQUIRE =
          std::vector<app::ResRequire>{"cloud.png", "skeleton/ui/maptarget/above.skeleton",
                                       "skeleton/ui/maptarget/below.skeleton", "worldmap/player.skeleton",
                                       "skeleton/ui/maparrow.skeleton", "app.views.worldmap.ui.uimain#view",
                                       "app.views.city.uicitymainui#view", "app.views.city.uicitymainuicurrency#view",
                                       app::ResRequire(&MapScene::terrainSheetTag)},
  }};

  MapScene(app::MyApp& app, std::string name, core::Args args);
  ~MapScene() override;
  std::string_view typeName() const override { return "MapScene"; }

  int m_nMapId = 0;
  std::shared_ptr<const MapDescription> m_tMapConfig;
  bool isAsync = false;
  bool initAnima = false;

  // The map's music as the scene's BGM: the path made once per map config
  // (a config is not changed once loaded), since the music check asks often.
  core::Value bgm() {
    if (!m_tMapConfig) return {};
    if (bgmOf_ != m_tMapConfig) {
      bgm_ = core::Value(m_tMapConfig->musicPath());
      bgmOf_ = m_tMapConfig;
    }
    return bgm_;
  }

  engine::Node* mapNode() const { return m_nodeMap.get(); }
  engine::Node* tileMap() const { return m_tMapClip.get(); }
  MapCamera& camera() { return *camera_; }
  const std::optional<ViewPort>& m_curViewPort() const { return camera_->current(); }
  // Where the avatar stands: its saved position, else the map's start.
  MapPoint playerPos() const { return playerPos_; }

  GroundLayer* m_groundLayer() const { return ground_.get(); }
  engine::Node* upGround() const { return upGroundNode.get(); }
  engine::Node* downGround() const { return downGroundNode.get(); }
  const std::optional<AreaRect>& shownAreas() const { return shownAreas_; }
  bool afterEnterFired() const { return afterEnterFired_; }
  bool treasurePassRunning() const { return treasurePass_.has_value(); }

  // The tap cursor: nothing shows until its skeleton has loaded; then the
  // last shown, until hidden or its animation (not looping) has completed.
  static constexpr const char* kCursorSkeleton = "worldmap/cursor";
  static constexpr int kCursorZOrder = 6;
  engine::skeleton::SkeletonNode* m_cursor() const { return cursor_.get(); }
  struct CursorState {
    pathgrid::Vector2f at;
    std::string animation;
  };
  void ShowCursor(pathgrid::Vector2f at, const std::string& animation, bool loop);
  void HideCursor();
  const std::optional<CursorState>& cursorShown() const { return cursorShown_; }

  // The guide's target, y counted from the map's top; none removes it.
  void SetPlayerTarget(std::optional<pathgrid::Vector2f> fromTop);
  // The scene's copy, y from the bottom.
  std::optional<pathgrid::Vector2f> GetPlayerTarget() const;
  void ResetPlayerPos();

  void SetCameraViewPort(ViewPort v, bool clamp) { camera_->SetCameraViewPort(v, clamp); }
  void MoveCameraViewPort(ViewPort v, MapCamera::MoveDone done, bool animate);

  // OpenBuildingHint(id), gotoBuilding(id, failure message).
  CORE_BOUND_MEMBERS(MapScene, ViewBase)
  // The camera to the building, then its hint.
  void OpenBuildingHint(std::int64_t id);
  // A newly held building's hint (the map manager's occupation queue): it
  // goes on into the building's panel, or closes when it came by a go-to or
  // has no panel.
  void OpenOccupiedHint(double buildId);
  // A walk to the building and its hint; the failure message ({text,
  // args...}) as a toast when it is not here or cannot be reached.
  void gotoBuilding(std::int64_t id, const core::Value& failMessage);

 protected:
  void onCreate(core::Args args) override;

 private:
  std::shared_ptr<const MapDescription> bgmOf_;  // held, so no other config takes its address
  core::Value bgm_;
  bool readMap();
  void createHud();
  void registerTouch();
  void createWalking();
  void UpdateViewAreas(const std::optional<ViewPort>& old, const ViewPort& now);
  void loadTileMap();
  void loadCursor();
  void endEntryZoom();
  void afterEnter(float dt);
  void treasureView(double dt);
  void startTreasurePass();
  void visitTreasure(const std::string& id);

  core::Ref<engine::Node> m_nodeMap, downGroundNode, upGroundNode, nodeWarning, touchNode_;
  core::Ref<engine::tilemap::TileMapNode> m_tMapClip;
  core::Ref<GroundLayer> ground_;
  std::unique_ptr<MapCamera> camera_;
  std::optional<AreaRect> shownAreas_;
  std::optional<CursorState> cursorShown_;
  core::Ref<engine::skeleton::SkeletonNode> cursor_;
  struct TreasurePass {
    std::deque<std::string> visit;
    std::map<std::string, TreasureState> state;
  };
  std::optional<TreasurePass> treasurePass_;
  double treasureAcc_ = kTreasureTick;
  std::optional<std::pair<double, double>> treasureCentre_;
  bool treasureDirty_ = false;
  MapPoint playerPos_;
  double afterEnterTime_ = 0;
  bool afterEnterFired_ = false;
  bool tileMapTried_ = false;
};

void registerMapScene();

}  // namespace worldmap
