#pragma once
// A building of the current world map on the ground layer: its looks for
// not held, held and opened, the title plate with name and emblem, the
// animations above and beneath it, a monster's revival count-down, and
// what a tap on it does (bring it into view, walk there, open its hint).
// Its pictures are children of the ground layer, ordered with the other
// ground objects; the node carries the building's own items and titles.
// Set-up waits in the client's delayed-call queue.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/models/worldmap/mapdesc/mapdescription.hpp"
#include "app/views/worldmap/scene/buildinglooks.hpp"
#include "app/views/worldmap/scene/camera.hpp"
#include "core/value.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/node.hpp"

namespace app {
class MyApp;
class ViewBase;
}  // namespace app

namespace worldmap {

class GroundLayer;
class MapScene;
class BuildingTitle;

class Building final : public engine::Node {
 public:
  static constexpr const char* kSecretParticle = "particles/secret.particle";
  static constexpr const char* kTitleView = "worldmap.buildingtitle";
  static constexpr const char* kGatherBarView = "worldmap.ui.uigatherbar";
  static constexpr const char* kMonsterLayout = "ui/worldmap/map_monster";
  static constexpr const char* kMonsterFirstLayout = "ui/worldmap/map_monster_first";
  static constexpr const char* kAnimaLayout = "ui/worldmap/map_building_anima_";
  static constexpr const char* kReviving = "怪物复活中";
  static constexpr float kFadeFirst = 20.0f / 60, kFadeSecond = 20.0f / 60, kFadeLast = 40.0f / 60;
  static constexpr float kTapSlop = 10;
  static constexpr float kTitleIconShift = 86;

  Building(app::MyApp& app, const BuildingEntry& entry, GroundLayer& layer, MapScene* scene);
  ~Building() override;
  std::string_view typeName() const override { return "Building"; }

  // Runs from the delayed-call queue; public for the set-up order.
  void init();
  void UpdateDisplay();
  void UpdateTitle();
  void changeVisible(bool visible);
  void doDestroy();

  // Interaction.
  using CompleteFunc = std::function<void(app::ViewBase* hint, bool goTo)>;
  void OpenHint(CompleteFunc completeFunc = {}, bool directly = false);
  engine::Vec2 GetTitleIconPos() const;
  void PlayOccupyEffect();
  bool UpdateEnvSound(engine::Vec2 playerPos, double minDistance, double maxDistance);
  // Whether a touch at this screen point would be claimed now.
  bool takesTouch(engine::Vec2 screen) const;

  std::int64_t tmplId = 0;
  std::string keyId;
  const BuildingEntry& property;
  core::Value m_buildingTmpl;
  engine::Vec2 titleOffset;
  std::array<int, 3> showAmt{0, 0, 0};
  std::optional<engine::Vec2> buildAnchorPoint;
  engine::Vec2 moveTarget, centerPos;
  engine::Vec2 hintPosL, hintPosR, hintPosT, hintPosB;
  double centerRadius = 0;
  std::optional<std::string> soundId, alterSoundId;
  bool hideTitle = false;
  std::optional<LookState> curShowName;
  bool isOpen = false;
  std::optional<bool> disappearAnima;

  bool initDone() const { return initDone_; }
  bool drawn() const { return drawn_; }
  std::string buildingType() const;
  BuildingTitle* title() const;
  app::ViewBase* revivalTitle() const { return revival_.get(); }
  app::ViewBase* firstKillMarker() const { return firstKill_.get(); }
  app::ViewBase* gatherBar() const { return gatherBar_.get(); }
  engine::Node* skyNode() const { return sky_.get(); }
  engine::Node* groundAnimaNode() const { return groundAnima_.get(); }
  const std::vector<core::Ref<engine::Node>>& showNodeList() const { return imageNodes_; }
  // The components a node (this one or an image node) draws now, by key.
  static std::vector<std::pair<std::string, engine::Node*>> components(const engine::Node& n);
  GroundLayer* groundLayer() const { return layer_; }

 private:
  struct Holder {
    engine::Node* node = nullptr;
    StateLists lists;
    std::map<std::string, core::Ref<engine::Node>> parts;
  };
  void firstDisplay();
  void UpdateShow(Holder& h, const ShowList& list);
  void runVanish();
  void makeAnimaNodes();
  void addAnima(engine::Node& holder, const std::string& names, std::map<int, core::Ref<app::ViewBase>>& views);
  void showAnimaNodes();
  void updateRevival(const core::Ref<core::HostObject>& record);
  bool occupied() const;
  std::optional<int> recordStatus() const;
  engine::Vec2 titlePos() const;
  std::optional<std::string> emblem() const;
  void registerTouch();
  void innerOpen(CompleteFunc completeFunc);
  void openHintView(CompleteFunc completeFunc);
  bool arrivalFires();
  struct MapPoints {
    engine::Vec2 M, C, L, R, T, B;
  };
  MapPoints mapPoints() const;
  void fitCamera(bool animate, std::function<void()> done);

  app::MyApp& app_;
  GroundLayer* layer_;
  MapScene* scene_;
  std::vector<core::Ref<engine::Node>> imageNodes_;
  std::vector<Holder> holders_;  // [0] the node itself, then each image node
  core::Ref<engine::Node> sky_, groundAnima_;
  std::map<int, core::Ref<app::ViewBase>> skyViews_, groundViews_;
  core::Ref<app::ViewBase> title_, revival_, firstKill_, gatherBar_;
  core::Ref<engine::TouchListener> listener_;
  std::optional<engine::Vec2> tapStart_;
  bool tapClaimed_ = false;
  bool initDone_ = false;
  bool drawn_ = false;
  bool destroyed_ = false;
  std::string group_;
};

// The least move of v that shows the map rectangle (left, right, bottom,
// top) on a screen of that size; the right and top edges win when it does
// not fit.
ViewPort fitViewPort(ViewPort v, double left, double right, double bottom, double top, engine::Size screen);

// The hint view a building type opens; none for the rest.
const char* hintViewOf(const std::string& type);

// The ground layer's building maker over a scene.
std::function<core::Ref<engine::Node>(const BuildingEntry&, GroundLayer&)> buildingMaker(app::MyApp& app,
                                                                                         MapScene* scene);

}  // namespace worldmap
