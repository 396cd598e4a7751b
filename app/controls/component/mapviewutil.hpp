#pragma once
// The war map's camera ("mapViewUtil"): pans and pinches one map node under
// the player's fingers, lets a released drag glide on, eases the view back
// inside the map and into the zoom range, moves it on command, and tells
// its owner the clamped view port at its ticks (every 0.03 s) when it
// changed, and a tap that was no drag. Its touch listener never swallows:
// markers on the map see the same touches and read `m_bTouchMoved`.

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/controls/component/mapcamera.hpp"
#include "engine/action.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/node.hpp"
#include "engine/scheduler.hpp"

namespace app {

class MapViewUtil {
 public:
  using ViewPort = mapcamera::ViewPort;
  using ScreenPoint = mapcamera::ScreenPoint;
  using OutOfBoundary = mapcamera::OutOfBoundary;
  using UpdateFunc = std::function<void(const std::optional<ViewPort>& old, const ViewPort& now)>;
  using Callback = std::function<void()>;

  // Design height over the screen's physical height, fixed at first use.
  static double MAP_SCALE();
  static double MIN_SCALE() { return 0.6 * MAP_SCALE(); }
  static double MAX_SCALE() { return 1.5 * MAP_SCALE(); }
  static double SCALE_BOUNCE_MIN() { return 0.5 * MAP_SCALE(); }
  static double SCALE_BOUNCE_MAX() { return 2 * MAP_SCALE(); }
  static constexpr double INERTIA_DEACCELERATION = 800.0;
  static constexpr double INERTIA_VELOCITY_MAX = 800;
  static constexpr double kTick = 0.03;
  enum Style { GLIDE = 0, BOUNCE = -1, COMMANDED = 1 };

  struct AutoScroll {
    ViewPort targetViewPort;  // node position in x, y, and the scale
    ViewPort startViewPort;
    Callback callBack;
    int style = GLIDE;
    double timeTotal = 0;
    engine::Speed* action = nullptr;  // cleared by the animation's last step
  };

  // minScale and maxScale are kept for the owner; the zoom range is always
  // MIN_SCALE() to MAX_SCALE(). updateFunc is required.
  static std::unique_ptr<MapViewUtil> create(engine::Node* nodeMap, engine::Node* touchNode, double mapWidth,
                                             double mapHeight, double minScale, double maxScale, UpdateFunc updateFunc,
                                             Callback clickFunc = {});
  ~MapViewUtil();
  MapViewUtil(const MapViewUtil&) = delete;
  MapViewUtil& operator=(const MapViewUtil&) = delete;

  void SetCameraViewPort(const ViewPort& v);
  ViewPort& FixPos(ViewPort& v) const;
  // Clamps the caller's record in place.
  void MoveCameraViewPort(ViewPort& v, Callback callBack, bool bAnimate);
  ViewPort GetRealViewPort() const;
  void ApplyCameraViewPort();
  // Without a view port, against the node itself (screen units).
  OutOfBoundary isOutOfBoundary(int boundary, bool getHowMuch, const ViewPort* v = nullptr) const;
  // moveTime absent: by distance.
  void StartAutoScroll(const ViewPort& target, std::optional<double> moveTime, Callback callBack, int style = GLIDE);
  void startInertiaScroll();
  bool startBounceBackIfNeeded();
  void Update(double dt);

  // The listener's steps, in screen design units.
  bool touchBegan(int id, ScreenPoint at);
  void touchMoved(int id, ScreenPoint at);
  void touchEnded(int id);
  void forgetTouches();

  mapcamera::CameraSpace space() const;

  engine::Node* nodeMap = nullptr;
  engine::Node* touchNode = nullptr;
  double mapWidth = 0, mapHeight = 0;
  double minScale = 0, maxScale = 0;
  UpdateFunc updateFunc;
  Callback clickFunc;
  std::optional<ViewPort> m_curViewPort;
  std::optional<ViewPort> lastViewPort;
  ScreenPoint m_inertiaInitiVelocity;
  std::optional<AutoScroll> m_autoScrollInfo;
  bool m_bTouch = false;
  bool m_bTouchMoved = false;

 private:
  MapViewUtil() = default;
  void registerTouch();
  void dropAutoScroll();
  std::map<int, ScreenPoint> touches_, starts_;
  std::optional<ViewPort> startRef_;
  engine::Scheduler::Id timer_ = 0;
  core::Ref<engine::TouchListener> listener_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Fills the "component" slots "mapViewUtil" and "worldMapViewUtil".
void registerMapViewUtils();

}  // namespace app
