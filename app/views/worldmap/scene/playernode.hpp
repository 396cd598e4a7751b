#pragma once
// The player's avatar on the world map: walks the way points it is handed
// at 250 map pixels a second (half as fast again with a monthly card),
// writes its position into the "map" record without a change notice, and
// reports it with Map_PosMove every 5 s of walking and at each path's end,
// never before its first walk. Faces one of eight directions. Plays the
// map manager's queued blinks: fade out, jump, camera move, fade in, with
// touches locked under "blink" and a forced end 3 s after the start.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/models/worldmap/pathgrid/pathfinder.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"
#include "engine/skeleton/skeleton_node.hpp"

namespace app {
class MyApp;
}

namespace worldmap {

class PlayerNode final : public engine::Node {
 public:
  using Point = pathgrid::Vector2f;
  using Done = std::function<void(bool reached)>;
  static constexpr double MOVE_SPEED = 250;
  static constexpr double POS_SYNC_TIME = 5;
  static constexpr double kMonthlyCardFactor = 1.5;

  PlayerNode(app::MyApp& app, int mapId);
  ~PlayerNode() override;
  std::string_view typeName() const override { return "PlayerNode"; }

  void SetNodePosition(Point p);
  Point position() const { return {getPosition().x, getPosition().y}; }
  // No list or one point: a walk in progress ends where it is (its callback
  // dropped; `walkDropped` tells the one who started it), then `done` gets
  // true at once.
  void MoveTo(std::vector<Point> path, Done done, std::optional<bool> follow = std::nullopt);
  void Update(double dt);
  void SyncMapPos();
  // The name of the nearest of the eight directions of d.
  static const char* DirectionName(Point d);
  void ChangeDirection(Point d, const std::string& prefix);

  bool walking() const { return !curPath_.empty(); }
  const std::string& animation() const { return animation_; }

  bool cameraFollow = false;
  std::optional<Point> lastSyncPos;
  // Walking frames move the camera towards the avatar while it follows.
  std::function<void(Point)> followCamera;
  std::function<void()> walkDropped;

  static constexpr double kBlinkSafety = 3;
  static constexpr const char* kBlinkLock = "blink";
  static constexpr std::uint8_t kBlinkMidOpacity = 178;
  // The animated camera move to a point at the present scale; `arrived`
  // gets cancelled true when another move replaced it.
  using CameraMove = std::function<void(Point, std::function<void(bool cancelled)> arrived)>;
  CameraMove moveCamera;
  // The ground layer's ambient sound pass, after each walking frame and jump.
  std::function<void()> envSound;
  bool blinking() const { return blink_.has_value(); }
  // Whether the world map is on the stage, asked every 0.1 s; none: always.
  static constexpr double kSceneCheck = 0.1;
  std::function<bool()> sceneShown;

  static constexpr const char* kSkeleton = "worldmap/player";
  static constexpr const char* kArrowSkeleton = "skeleton/ui/maparrow";
  static constexpr std::uint8_t kFaintOpacity = 80;
  static constexpr double kArrowDistance = 100;
  static constexpr float kArrowFlatten = 0.7f;
  // Loads the figure in the background; its faint copy goes on layer at
  // faintZ, above every map object. stepSound plays at its "sound" events.
  void loadFigure(engine::Node& layer, int faintZ, std::string stepSound);
  engine::skeleton::SkeletonNode* figure() const { return figure_.get(); }
  engine::skeleton::SkeletonNode* faintCopy() const { return faint_.get(); }
  // The guide's target: an arrow points there while it is over 100 px away.
  std::optional<Point> m_playerTarget;
  void SetPlayerTarget(std::optional<Point> target);
  engine::skeleton::SkeletonNode* arrow() const { return arrow_.get(); }
  engine::Node* arrowHolder() const { return arrowHolder_.get(); }

 private:
  app::MyApp& app_;
  int mapId_;
  std::vector<Point> curPath_;
  std::size_t nextWpIdx_ = 0;
  Done done_;
  std::optional<Point> lastFramePos_;
  double elapsedTime_ = 0;
  Point curDirection_{1, 0};
  std::string animation_ = "StandRight";

  void walk(double dt);
  void updateArrow();
  void updateBlink();
  void startBlink(Point at, core::Value callback);
  void blinkJump(std::uint64_t id, Point at);
  void blinkArrived(std::uint64_t id);
  void endBlink(std::uint64_t id);
  void writeMapPos(Point p);
  // Each blink's steps carry its number: a late step of an ended blink
  // finds another number (or none) and does nothing.
  struct Blink {
    std::uint64_t id = 0;
    double deadline = 0;  // whole server seconds
    core::Value callback;
  };
  std::optional<Blink> blink_;
  std::uint64_t blinkSeq_ = 0;
  double sceneCheckAcc_ = 0;
  bool sceneOk_ = false;
  core::Ref<engine::skeleton::SkeletonNode> figure_, faint_, arrow_;
  core::Ref<engine::Node> arrowHolder_;
};

}  // namespace worldmap
