#pragma once
// Raid march lines on the war map: one UILine per ordered pair of raid
// sites, a dotted LineDraw per direction tinted by side, and the walking
// figures "campaignmap.uimarchnode" that count down to arrival.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"
#include "core/whole.hpp"
#include "engine/node.hpp"
#include "packages/mvc/viewbase.hpp"

namespace campaignmap {

enum LINE_TYPE { SELF = 1, ALLY = 2, ENEMY = 3, NEUTRAL = 4 };
engine::Color3B lineColour(int type);
inline constexpr double DOUBLE_LINE_OFFSET = 20;

struct MarchInfo {
  double startTime = 0, endTime = 0, key = 0;
};

struct LineInfo {
  std::string key;  // "from_to"
  double fromId = 0, toId = 0;
  int goType = 0, comeType = 0;
  std::vector<MarchInfo> goList, comeList;
};

// Sites by id, as the map configuration lists them (position only).
using SiteLookup = std::function<std::optional<engine::Vec2>(double siteId)>;

// Line geometry, shared by the line and its tests: the rotation that puts
// a node's x axis from p to q (engine degrees, clockwise), and whether the
// line faces left.
double lineRotation(engine::Vec2 p, engine::Vec2 q);
inline bool lineFlip(engine::Vec2 p, engine::Vec2 q) { return q.x < p.x; }

// A row of touching dots centred on the node's origin along x, covering
// the length: ceil(length / dot width) dots.
class LineDraw final : public engine::Node {
 public:
  static constexpr const char* kDot = "icon/campaign/linedot.png";
  static core::Ref<LineDraw> create(double length, engine::Color3B colour);
  void Update(engine::Color3B colour);
  // x of dot k (1-based) of n dots of width w.
  static double dotX(int k, int n, double w) { return -(n * w - w) / 2 + (k - 1) * w; }
  static int dotCount(double length, double w) { return w > 0 ? core::clampWhole(std::ceil(length / w), 0) : 0; }
};

class UIMarchNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "campaignmap.uimarchnode";
  static constexpr const char* kLayout = "ui/campaign_battle/map_march_node";
  static constexpr const char* kSkeleton = "worldmap/player";
  static constexpr const char* kAnima = "MoveLeft";
  static constexpr double UPDATE_INTERVAL = 0.1;
  static inline const app::ViewClass<UIMarchNode> kViewClass{{.RESOURCE_FILENAME = kLayout}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIMarchNode"; }
  void onUpdate(const MarchInfo& info, int lineType);
  void refresh();
  // x on the line for a time: whole seconds, from -L/2 to L/2 (negated
  // coming back).
  static double xAt(double now, const MarchInfo& m, double length, bool isGo);

  double length = 0;
  bool isGo = true, isFlip = false;
  std::function<void()> arrived;
  std::optional<MarchInfo> march;

 protected:
  void onCreate(core::Args args) override;

 private:
  double acc_ = UPDATE_INTERVAL + 1;
  bool gone_ = false;
  // What the last refresh showed: within one second nothing changes.
  struct Shown {
    double now, start, end, length;
    bool go;
    bool operator==(const Shown&) const = default;
  };
  std::optional<Shown> shown_;
};

class UILine {
 public:
  UILine(engine::Node* lineLayer, engine::Node* armyLayer, const LineInfo& info, app::MyApp& app,
         const SiteLookup& sites);
  ~UILine();
  void Update(const LineInfo& info);

  LineInfo info;
  double length = 0;
  bool isFlip = false;
  core::Ref<engine::Node> lineNode, armyNode;
  core::Ref<LineDraw> goLine, comeLine;
  std::map<double, core::Ref<UIMarchNode>> goFigures, comeFigures;

 private:
  void applyOffsets();
  void figures(const std::vector<MarchInfo>& list, int type, std::map<double, core::Ref<UIMarchNode>>& into, bool come);
  app::MyApp& app_;
  double rotation_ = 0;
};

void registerUIMarchNode();

}  // namespace campaignmap
