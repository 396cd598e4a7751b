#pragma once
// The fog of war over the world map ("worldmap.cloud.cloudlayer"): the
// mask drawn black over everything on the map, cleared around the avatar
// as it walks and around buildings as they are discovered (the camera
// visits each newly discovered one) or found occupied when no file was
// kept; taps on fog are refused. A fully explored map has no fog.

#include <deque>
#include <map>
#include <memory>
#include <optional>

#include "app/views/worldmap/scene/fogmask.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/node.hpp"
#include "engine/render/scene_nodes.hpp"

namespace app {
class MyApp;
}

namespace worldmap {
class MapScene;
}

namespace worldmap::cloud {

class CloudLayer final : public engine::Node {
 public:
  static constexpr const char* kName = "worldmap.cloud.cloudlayer";
  static constexpr const char* kExploreSound = "audio/sound/outside/mist_explore.mp3";
  static constexpr const char* kVisitLock = "magiceye";

  explicit CloudLayer(app::MyApp& app);
  ~CloudLayer() override;
  std::string_view typeName() const override { return "CloudLayer"; }

  void initByMap(MapScene& scene);
  void registerTouch();
  // The layer's work once lastTime passes the tick.
  void tick(float dt);

  CloudData cloudData;
  BrushRecord cloudEraseInfo;
  std::deque<BrushRecord> otherErase;
  bool hasEraseAll = false;
  float lastTime = kTick;
  bool clickCloud = false;
  engine::render::SpriteNode* maskSprite() const { return sprite_.get(); }
  // Stamps made so far (for the brush's growth).
  const std::vector<double>& stamps() const { return stamps_; }

  // Brush step: true while the clearing goes on.
  bool _eraseCloud(BrushRecord& b, double x, double y);

 private:
  void _eraseStep(BrushRecord& b);
  void showMask();
  void queueRecreation();
  void onBuildingChange();
  bool fullyExplored();
  void visit(double x, double y, double radius);

  app::MyApp& app_;
  MapScene* scene_ = nullptr;
  engine::render::Image brush_;
  core::Ref<engine::render::SpriteNode> sprite_;
  core::Ref<engine::TouchListener> listener_;
  std::map<double, int> known_;
  std::vector<double> stamps_;
  bool dragged_ = false;
};

}  // namespace worldmap::cloud
