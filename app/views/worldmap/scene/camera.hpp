#pragma once
// The world map's camera: the view port (the map point at the screen centre
// and the scale) and its moves. Headless: it knows the screen and the map
// sizes and hands every view port it settles on to `apply`, which places
// the map node and streams areas.

#include <functional>
#include <map>
#include <optional>

#include "app/controls/component/mapcamera.hpp"

namespace worldmap {

using app::mapcamera::CameraSpace;
using app::mapcamera::FixPos;
using app::mapcamera::isOutOfBoundary;
using app::mapcamera::NodePosition;
using app::mapcamera::OutOfBoundary;
using app::mapcamera::ScreenPoint;
using app::mapcamera::ViewPort;
namespace BOUNDARY = app::mapcamera::BOUNDARY;

inline constexpr double MAP_SCALE = 0.7;
inline constexpr double MIN_SCALE = 0.6 * MAP_SCALE;
inline constexpr double MAX_SCALE = 1.5 * MAP_SCALE;
inline constexpr double BOUNCE_BACK_DURATION = 1.0;

// The streamed areas of a view port: the visible map widened by half an
// area on every side; all bounds inclusive.
struct AreaRect {
  int left = 0, bottom = 0, right = 0, top = 0;
  bool contains(int ax, int ay) const { return ax >= left && ax <= right && ay >= bottom && ay <= top; }
  bool operator==(const AreaRect&) const = default;
};
inline constexpr int AREA_SIZE = 512;
AreaRect AreaRectOf(const CameraSpace& s, const ViewPort& v);
// Areas leaving (x then y, ascending) get false, then areas entering true.
void DiffAreas(const std::optional<AreaRect>& old, const AreaRect& now,
               const std::function<void(int ax, int ay, bool show)>& update);

class MapCamera {
 public:
  using Apply = std::function<void(const std::optional<ViewPort>& old, ViewPort& now)>;
  MapCamera(CameraSpace space, Apply apply) : space_(space), apply_(std::move(apply)) {}

  const std::optional<ViewPort>& current() const { return cur_; }
  const CameraSpace& space() const { return space_; }

  void SetCameraViewPort(ViewPort v, bool clamp);
  // A replaced auto move's callback gets `cancelled` true: its owner
  // releases what it holds.
  using MoveDone = std::function<void(bool cancelled)>;
  void MoveCameraViewPort(ViewPort v, MoveDone callback, bool animate);
  void startAutoScale(double delta, double duration);
  void startAutoScroll(ScreenPoint delta, double duration);
  void stopAuto();
  void Update(double dt);

  // Fingers, in screen units (y up). A touch that begins during an auto
  // move is declined (false).
  bool touchBegan(int id, ScreenPoint at);
  void touchMoved(int id, ScreenPoint at);
  void touchEnded(int id);
  // The touch node left the stage: every tracked touch is forgotten.
  void forgetTouches();
  bool startBounceBackIfNeeded();
  void startInertiaScroll();

  bool touching() const { return touching_; }
  bool inertiaScrolling() const { return inertia_.has_value(); }
  bool autoScrolling() const { return scroll_.has_value(); }
  const std::optional<ViewPort>& target() const { return target_; }
  ScreenPoint velocity() const { return velocity_; }
  void setVelocity(ScreenPoint v) { velocity_ = v; }

  bool autoScaling() const { return scale_.has_value(); }
  bool autoMoving() const { return moveTarget_.has_value(); }
  // Called once when an auto scale reaches its end.
  std::function<void()> onAutoScaleEnd;

 private:
  struct Timed {
    double startX = 0, startY = 0, deltaX = 0, deltaY = 0, duration = 0, acc = 0;
    // A zoom pivots on the centre it started with, kept unrounded while
    // nothing else moves the view: rounding each frame's node position
    // would otherwise walk the view off by up to half a unit a frame.
    std::optional<ViewPort> pivot, placed;
  };
  CameraSpace space_;
  Apply apply_;
  std::optional<ViewPort> cur_;
  std::optional<ViewPort> requested_;  // as given, before rounding
  std::optional<Timed> scale_, scroll_;
  std::optional<ViewPort> moveTarget_;
  MoveDone moveDone_;

  struct Tracked {
    ScreenPoint start, at;
  };
  std::map<int, Tracked> touches_;
  std::optional<ViewPort> startViewPort_, target_;
  bool touching_ = false;
  ScreenPoint velocity_;
  struct Inertia {
    double elapsed = 0, expected = 0;
  };
  std::optional<Inertia> inertia_;
  void advanceInertia(double dt);
  void advanceScroll(double dt);
  void advanceScale(double dt);
};

}  // namespace worldmap
