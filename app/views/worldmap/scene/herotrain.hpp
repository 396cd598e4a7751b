#pragma once
// The heroes of team positions 1 to 3 walking behind the avatar along the
// trail it lays, each 100 map pixels further back, facing the way the
// avatar faced there. The trail is kept for the whole client, so the
// heroes keep their places when the player comes back to the same map.

#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/worldmap/navmesh/shapelib.hpp"
#include "engine/node.hpp"
#include "packages/mvc/viewbase.hpp"

namespace engine::skeleton {
class SkeletonNode;
}

namespace worldmap {

class GroundLayer;
class PlayerNode;

inline constexpr int TRAIN_MAX = 3;
inline constexpr double TRAIN_SPACE = 100;
inline constexpr double kTrailStep = 250.0 / 60;
inline constexpr std::size_t kTrailLength = 3 * 24 + 2;

struct TrailPoint {
  double x = 0, y = 0;
  Vector2f dir;
};

// Newest point first.
struct TrainQueue {
  std::deque<TrailPoint> points;
  double prevX = 0, prevY = 0;
  double tail = 0;

  static TrainQueue start(double x, double y, Vector2f dir);
  void record(double x, double y, Vector2f dir);
  // Where hero i (1..3) stands, and the direction there.
  TrailPoint place(int i) const;
};

// "worldmap.heronode": one hero of the train.
class HeroNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.heronode";
  static inline const app::ViewClass<HeroNode> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/hero_node"}};
  static constexpr std::uint8_t kFaintOpacity = 80;

  HeroNode(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  ~HeroNode() override;
  std::string_view typeName() const override { return "HeroNode"; }

  void onUpdate();
  void SetSkeleton(const std::optional<std::string>& name);
  void LoadSkeleton(const std::string& name);
  void RemoveSkeleton();
  void ChangeDirection(Vector2f d, const std::string& prefix);
  void SetNodePosition(double x, double y);

  int pos() const { return pos_; }
  const std::optional<std::string>& wanted() const { return wanted_; }
  engine::Node* skeleton() const;
  engine::Node* faint() const;
  // The status text shown, "" when hidden.
  std::string status() const;
  const std::string& action() const { return action_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  std::string statusText(double teamId);
  int pos_ = 0;
  GroundLayer* layer_ = nullptr;
  std::optional<std::string> wanted_;
  core::Ref<engine::Node> main_, faint_;
  Vector2f dir_{1, 0};
  std::optional<std::string> prefix_;
  std::string action_;
};

// The train of one avatar: its three hero nodes on the ground layer,
// moved after every frame of the avatar.
class HeroTrain final : public engine::Node {
 public:
  HeroTrain(app::MyApp& app, GroundLayer& layer, int mapId);
  std::string_view typeName() const override { return "HeroTrain"; }

  void checkTrain(double x, double y, Vector2f direction);
  void moveTrain();
  void assembleTrain(double x, double y, std::optional<Vector2f> direction, bool newTrail);
  static void clearTrainQueue();
  void fadeOutTrain();
  void fadeInTrain();
  // Follows the avatar: a new trail point per step of path it walks.
  void follow();

  const std::vector<core::Ref<HeroNode>>& heroes() const { return heroes_; }
  static std::optional<TrainQueue>& trainQueue();

 private:
  GroundLayer& layer_;
  std::vector<core::Ref<HeroNode>> heroes_;
  std::optional<Vector2f> lastPos_;
  Vector2f dir_{1, 0};
};

void registerHeroNode();

}  // namespace worldmap
