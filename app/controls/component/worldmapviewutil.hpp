#pragma once
// The battle screens' sideways scroller ("worldMapViewUtil"): one wide node
// follows a horizontal drag halfway each tick (every 0.01 s), glides on
// after a release, springs back over exactly 1.0 s when pulled past one of
// its two limits, and moves on command by halving the distance each tick.
// It reports the node's x at every placement and swallows the touches it
// tracks from their first move.

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/controls/component/mapcamera.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/node.hpp"
#include "engine/scheduler.hpp"

namespace app {

class WorldMapViewUtil {
 public:
  using ViewPort = mapcamera::ViewPort;  // only x counts
  using ScreenPoint = mapcamera::ScreenPoint;
  using OutOfBoundary = mapcamera::OutOfBoundary;
  using UpdateFunc = std::function<void(double nodeX)>;
  using Callback = std::function<void()>;

  static constexpr double INERTIA_DEACCELERATION = 800.0;
  static constexpr double INERTIA_VELOCITY_MAX = 800;
  static constexpr double BOUNCE_BACK_DURATION = 1.0;
  static constexpr double kTick = 0.01;
  struct BOUNDARY {
    static constexpr int NONE = 0x0, LEFT = 0x1, RIGHT = 0x2, ANY = 0xF;
  };

  static std::unique_ptr<WorldMapViewUtil> create(engine::Node* nodeMap, engine::Node* touchNode, double leftWidth,
                                                  double rightWidth, UpdateFunc updateFunc = {},
                                                  Callback clickFunc = {});
  ~WorldMapViewUtil();
  WorldMapViewUtil(const WorldMapViewUtil&) = delete;
  WorldMapViewUtil& operator=(const WorldMapViewUtil&) = delete;

  // Right width first, the reverse of create's order.
  void UpdateWidth(double rightWidth, double leftWidth);
  void SetCameraViewPort(ViewPort& v, bool fixPos);
  void MoveCameraViewPort(ViewPort v, Callback callBack, bool bAnimate);
  ViewPort& FixPos(ViewPort& v) const;
  OutOfBoundary isOutOfBoundary(int boundary, bool getHowMuch, const ViewPort* v = nullptr) const;
  void startAutoScroll(double deltaX, double duration);
  void startInertiaScroll();
  void processAutoScroll(double dt);
  void processInertiaScroll(double dt);
  bool startBounceBackIfNeeded();
  void Update(double dt);

  bool touchBegan(int id, ScreenPoint at);
  void touchMoved(int id, ScreenPoint at);
  void touchEnded(int id);
  void forgetTouches();
  bool swallowing() const { return listener_ && listener_->swallow; }

  engine::Node* nodeMap = nullptr;
  engine::Node* touchNode = nullptr;
  double leftWidth = 0, rightWidth = 0;
  UpdateFunc updateFunc;
  Callback clickFunc;
  std::optional<ViewPort> m_curViewPort;
  std::optional<ViewPort> m_targetViewPort;
  ScreenPoint m_inertiaInitiVelocity;
  bool m_bTouch = false, m_bTouchMoved = false;
  bool m_bAutoMove = false;
  std::optional<ViewPort> m_autoMoveViewPort;
  Callback m_autoMoveCallBack;
  bool m_bAutoScroll = false;
  double m_autoScrollStartPosition = 0, m_autoScrollTargetDelta = 0, m_autoScrollDuration = 0,
         m_autoScrollAccumulatedTime = 0;
  bool m_bInertiaScroll = false;
  double m_inertiaScrollExpectedTime = 0, m_inertiaScrollElapsedTime = 0;

 private:
  WorldMapViewUtil() = default;
  double width() const;
  void place(double x);
  void registerTouch();
  std::map<int, ScreenPoint> touches_, starts_;
  std::optional<ViewPort> startRef_;
  engine::Scheduler::Id timer_ = 0;
  core::Ref<engine::TouchListener> listener_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace app
