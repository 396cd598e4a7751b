#pragma once
// Everything standing on the ground of the current map, streamed in and
// out by 512-pixel areas as the camera moves. An object listed in several
// areas (a full entry in one, references in the others) shares one node
// and a count of the shown areas that list it; it goes when the count
// falls to 0: a building is destroyed, a plain decoration goes back to
// the pool, anything else is removed.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/models/worldmap/mapdesc/mapdescription.hpp"
#include "app/views/worldmap/scene/envsound.hpp"
#include "app/views/worldmap/scene/obstacle.hpp"
#include "app/views/worldmap/scene/playernode.hpp"
#include "core/bound.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/node.hpp"
#include "engine/skeleton/skeleton_node.hpp"

namespace app {
class ViewBase;
}

namespace worldmap {

class GroundLayer final : public engine::Node {
 public:
  static constexpr const char* kName = "worldmap.groundlayer";
  explicit GroundLayer(std::shared_ptr<const MapDescription> desc);
  std::string_view typeName() const override { return "GroundLayer"; }

  void UpdateArea(int ax, int ay, bool visible);
  engine::Node* ShowObstacleObj(const Placement& entry);
  double GetObstacleZOrder(const ZOrderRule& r, double y) const { return r.at(desc_->height, y); }
  double mapHeight() const { return desc_->height; }

  // A building's node, made by the building feature; none until it exists.
  std::function<core::Ref<engine::Node>(const BuildingEntry&, GroundLayer&)> makeBuilding;
  // Called before a building node leaves the layer.
  std::function<void(engine::Node&)> destroyBuilding;

  std::map<std::string, core::Ref<engine::Node>> m_tBuilding;
  // The building's entry of the map description while its node is on the
  // layer; none (and a log line) when it is out of sight.
  const BuildingEntry* GetBuildingProperty(std::int64_t id) const;
  // The building's hint; false (and a log line) when it is not on the layer.
  bool OpenBuildingHint(std::int64_t id, std::function<void(app::ViewBase*, bool goTo)> done);
  // Hides the buildings outside the view at (x, y, scale); again only once
  // the view's centre enters another tile.
  void CheckBuildings(double x, double y, double scale, engine::Size screen);
  CORE_BOUND_MEMBERS(GroundLayer, Node)
  std::map<std::string, core::Ref<engine::Node>> m_tTreasure;

  // The walking grid, the avatar and walks. Call once the layer has its
  // parent chain (its screen position decides the camera follow).
  void initWalking(std::unique_ptr<pathgrid::PathFinder> finder, core::Ref<PlayerNode> player, engine::Size screen);
  pathgrid::PathFinder* pathfinder() const { return pathfinder_.get(); }
  PlayerNode* sprPlayer() const { return player_.get(); }
  bool playerMoving = false;
  // A walk to m along the grid, one straight leg at a time. `done` runs on
  // arrival at the last leg; a blocked target shows "TapErr" at m.
  void movePlayerTo(pathgrid::Vector2f m, std::function<void()> done = {}, const std::string& cursor = "",
                    std::optional<std::int64_t> buildingId = std::nullopt);
  void ResetPlayerZOrder();
  std::function<void(pathgrid::Vector2f, const std::string& animation)> showCursor;
  std::function<void()> hideCursor;
  // The guide's target marker at a map point, or none; the avatar's arrow
  // points there.
  static constexpr const char* kMarkerSkeleton = "skeleton/ui/maptarget/above";
  void SetPlayerTarget(std::optional<pathgrid::Vector2f> target);
  std::optional<pathgrid::Vector2f> GetPlayerTarget() const;
  engine::Node* marker() const { return marker_.get(); }
  // After the server moved the avatar: place it there without a report
  // until it walks again; another map enters the world map anew.
  void ResetPlayerPos(int sceneMapId);
  // The same for the map this layer shows.
  void ResetPlayerPos() { ResetPlayerPos(desc_->mapId); }
  std::function<void(const ViewPortJump&)> jumpCamera;
  // Tells the obstacles around the avatar where it is, for their sounds.
  static constexpr double ENV_MIN_DISTANCE = 256;
  static constexpr double ENV_MAX_DISTANCE = 512;
  void UpdateEnvSound();
  bool envPlaying(engine::Node* n) const { return m_tCurEnvObstacle.count(n) > 0; }
  // The map whose avatar was made last, across scenes.
  static inline std::optional<int> curMapId;
  static constexpr float kTapSlop = 10;
  static constexpr float kNoFollowBox = 0.3f;

  // Inspection.
  bool areaShown(int ax, int ay) const { return areas_.count(MapDescription::areaKey(ax, ay)) > 0; }
  int refCount(const std::string& tag) const;
  engine::Node* obstacle(const std::string& tag) const;
  std::size_t pooled() const { return pool_.size(); }

 private:
  void releaseTag(const std::string& tag);
  std::string checkBuildTag_;

  std::shared_ptr<const MapDescription> desc_;
  // Area key -> the tag of each of its entries.
  std::map<std::string, std::vector<std::string>> areas_;
  std::map<std::string, int> counts_;
  std::map<std::string, core::Ref<engine::Node>> m_tObsMap;
  std::map<std::string, std::string> keyIds_;  // tag -> the gid shown for it
  std::deque<core::Ref<BaseObstacle>> pool_;

  void nextLeg(std::uint64_t walk, pathgrid::Vector2f pt, std::size_t node, std::optional<bool> follow);
  void endWalk(std::uint64_t walk, bool reached);
  core::Ref<engine::skeleton::SkeletonNode> marker_;
  // Held, so that one released since the last pass is known by its parent.
  std::map<engine::Node*, core::Ref<engine::Node>> m_tCurEnvObstacle;
  std::unique_ptr<pathgrid::PathFinder> pathfinder_;
  core::Ref<PlayerNode> player_;
  engine::Size screen_;
  struct Walk {
    pathgrid::NodePath path;
    pathgrid::Vector2f end;
    std::function<void()> done;
    std::size_t legs = 0;
  };
  std::uint64_t walkId_ = 0;
  std::optional<Walk> walk_;
  std::optional<engine::Vec2> tapStart_;
  bool tapPending_ = false;
  bool issuingLeg_ = false;
};

}  // namespace worldmap
