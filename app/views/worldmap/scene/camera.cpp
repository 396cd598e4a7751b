/*
 * Turns fingers, timed animations and requested moves into view ports, all of which pass through
 * SetCameraViewPort on their way to `apply_`. Update advances one source per frame by priority: an
 * auto move first, then fingers, then a timed scroll or else inertia, with a zoom able to run
 * beside these last two. Touch handlers do not move the view themselves; they set target_, which
 * Update eases towards. Lifting the last finger starts either a bounce back into bounds or
 * inertia.
 */
#include "app/views/worldmap/scene/camera.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/whole.hpp"

namespace worldmap {

namespace {

constexpr double kSame = 0.000001;
// A share of the remaining way per Update call, not per second, so the speed of an auto move
// follows the frame rate.
constexpr double kAutoMoveFilter = 0.1;
constexpr double kTouchFilter = 0.5;
constexpr double kPanBand = 0.90;
constexpr double kPinchBandX = 0.75;
constexpr double kPinchBandY = 0.6;
constexpr double kInertiaDeceleration = 800.0;
constexpr double kInertiaVelocityMax = 1200.0;
constexpr double kOutOfBoundsInertia = 45000.0 / 800.0;
// These lie outside MIN_SCALE and MAX_SCALE (0.28 and 1.26 against 0.42 and 1.05), which gives a
// pinch some room past the limits; startBounceBackIfNeeded zooms back afterwards.
constexpr double SCALE_BOUNCE_MIN = 0.4 * MAP_SCALE;
constexpr double SCALE_BOUNCE_MAX = 1.8 * MAP_SCALE;

double quadInOut(double p) { return p < 0.5 ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p); }
double quintOut(double p) { return 1 + std::pow(p - 1, 5); }

}  // namespace

// x0 and y0 are the lower left of the visible map less half an area. With a screen 1024 wide,
// scale 1 and v.x 1024, x0 is 1024 - 512 - 256 = 256, so left is floor(0.5) = 0 and right is
// ceil(1792 / 512) = 4.
AreaRect AreaRectOf(const CameraSpace& s, const ViewPort& v) {
  const double half = AREA_SIZE / 2.0;
  const double x0 = v.x - (s.screenW / 2) / v.scale - half;
  const double y0 = v.y - (s.screenH / 2) / v.scale - half;
  return {core::clampWhole(std::floor(x0 / AREA_SIZE), 0), core::clampWhole(std::floor(y0 / AREA_SIZE), 0),
          core::clampWhole(std::ceil((x0 + s.screenW / v.scale + AREA_SIZE) / AREA_SIZE), 0),
          core::clampWhole(std::ceil((y0 + s.screenH / v.scale + AREA_SIZE) / AREA_SIZE), 0)};
}

// With no old rectangle every area of `now` enters. Leaving areas go first, so a receiver that
// pools what they release can reuse it for the entering ones.
void DiffAreas(const std::optional<AreaRect>& old, const AreaRect& now,
               const std::function<void(int, int, bool)>& update) {
  if (old)
    for (int x = old->left; x <= old->right; ++x)
      for (int y = old->bottom; y <= old->top; ++y)
        if (!now.contains(x, y)) update(x, y, false);
  for (int x = now.left; x <= now.right; ++x)
    for (int y = now.bottom; y <= now.top; ++y)
      if (!old || !old->contains(x, y)) update(x, y, true);
}

void MapCamera::SetCameraViewPort(ViewPort v, bool clamp) {
  if (clamp) FixPos(space_, v);
  // Kept for the touch and zoom steps, which would otherwise build on rounded values and drift.
  requested_ = v;
  const ScreenPoint p = NodePosition(space_, v);
  // The centre is worked back from the node position, so cur_ matches what is drawn. With half a
  // screen of 512, scale 0.5 and a node x of 462, v.x becomes (512 - 462) / 0.5 = 100.
  v.x = (space_.screenW / 2 - p.x) / v.scale;
  v.y = (space_.screenH / 2 - p.y) / v.scale;
  const std::optional<ViewPort> old = cur_;
  cur_ = v;
  apply_(old, *cur_);
}

// Ends scroll, inertia and zoom but leaves an auto move (moveTarget_) running. scale_ is emptied
// before the callback, which therefore sees autoScaling() false.
void MapCamera::stopAuto() {
  scroll_.reset();
  inertia_.reset();
  if (scale_) {
    // A zoom cut short still ends: its owner's end steps must run.
    scale_.reset();
    if (onAutoScaleEnd) onAutoScaleEnd();
  }
}

void MapCamera::MoveCameraViewPort(ViewPort v, MoveDone callback, bool animate) {
  stopAuto();
  if (!animate) {
    SetCameraViewPort(v, true);
    if (callback) callback(false);
    return;
  }
  // The replaced move's owner hears of the cancellation before the new target and callback are
  // stored.
  if (moveDone_) std::exchange(moveDone_, nullptr)(true);
  moveTarget_ = FixPos(space_, v);
  moveDone_ = std::move(callback);
}

void MapCamera::startAutoScale(double delta, double duration) {
  Timed t;
  t.startX = cur_ ? cur_->scale : 1;
  t.deltaX = delta;
  t.duration = duration;
  // advanceScale compares `placed` with cur_ to tell whether something else has moved the view
  // since.
  t.pivot = requested_;
  t.placed = cur_;
  scale_ = t;
}

void MapCamera::startAutoScroll(ScreenPoint delta, double duration) {
  Timed t;
  t.startX = cur_ ? cur_->x : 0;
  t.startY = cur_ ? cur_->y : 0;
  t.deltaX = delta.x;
  t.deltaY = delta.y;
  t.duration = duration;
  scroll_ = t;
}

void MapCamera::Update(double dt) {
  if (!cur_) return;
  if (moveTarget_) {
    ViewPort next = *cur_;
    next.scale = kAutoMoveFilter * moveTarget_->scale + (1 - kAutoMoveFilter) * cur_->scale;
    next.x = kAutoMoveFilter * moveTarget_->x + (1 - kAutoMoveFilter) * cur_->x;
    next.y = kAutoMoveFilter * moveTarget_->y + (1 - kAutoMoveFilter) * cur_->y;
    // Each step covers a tenth of the way, so a step under 1 means less than 10 units remain. The
    // move ends there with this last step and does not snap to the target.
    if (std::abs(next.scale - cur_->scale) < 1 && std::abs(next.x - cur_->x) < 1 && std::abs(next.y - cur_->y) < 1) {
      moveTarget_.reset();
      if (moveDone_) std::exchange(moveDone_, nullptr)(false);
    }
    SetCameraViewPort(next, false);
    return;
  }
  if (touching_) {
    if (!target_) return;
    const ViewPort& t = *target_;
    // Followed from the unrounded view: the whole-unit one may never meet
    // the finger's target exactly.
    const ViewPort base = requested_.value_or(*cur_);
    // A finger at rest clears the velocity, so lifting it after a pause starts no inertia.
    if (std::abs(t.x - base.x) < kSame && std::abs(t.y - base.y) < kSame && std::abs(t.scale - base.scale) < kSame) {
      velocity_ = {};
      return;
    }
    ViewPort next{kTouchFilter * t.x + (1 - kTouchFilter) * base.x, kTouchFilter * t.y + (1 - kTouchFilter) * base.y,
                  kTouchFilter * t.scale + (1 - kTouchFilter) * base.scale};
    // The velocity points the way the finger goes, opposite to the view's centre, and is averaged
    // with the previous value to soften jitter. A zero dt would divide by zero.
    if (dt > 0) {
      const ScreenPoint now{(base.x - next.x) / dt, (base.y - next.y) / dt};
      velocity_ = {0.5 * now.x + 0.5 * velocity_.x, 0.5 * now.y + 0.5 * velocity_.y};
    }
    SetCameraViewPort(next, false);
    return;
  }
  if (scroll_)
    advanceScroll(dt);
  else if (inertia_)
    advanceInertia(dt);
  if (scale_) advanceScale(dt);
}

void MapCamera::advanceScroll(double dt) {
  scroll_->acc += dt;
  const double p = scroll_->acc / scroll_->duration;
  ViewPort next = *cur_;
  // At the end the factor is exactly 1, so a late frame cannot overshoot. The easing is fast at
  // first: quintOut(0.5) is already about 0.97.
  const double e = p >= 1 ? 1 : quintOut(p);
  next.x = scroll_->startX + scroll_->deltaX * e;
  next.y = scroll_->startY + scroll_->deltaY * e;
  if (p >= 1) scroll_.reset();
  SetCameraViewPort(next, false);
}

void MapCamera::advanceScale(double dt) {
  scale_->acc += dt;
  const double p = scale_->acc / scale_->duration;
  ViewPort next = *cur_;
  // While cur_ is still what the last zoom step placed, the unrounded pivot is used again. If a
  // scroll or inertia step moved the view in between, that new centre becomes the pivot.
  if (scale_->pivot && scale_->placed == cur_) {
    next.x = scale_->pivot->x;
    next.y = scale_->pivot->y;
  } else {
    scale_->pivot = cur_;
  }
  next.scale = scale_->startX + scale_->deltaX * (p >= 1 ? 1 : quadInOut(p));
  const bool done = p >= 1;
  if (done) scale_.reset();
  SetCameraViewPort(next, false);
  if (scale_) scale_->placed = cur_;
  // Runs last, once the final scale is placed and scale_ is empty, so the callback may start
  // another zoom.
  if (done && onAutoScaleEnd) onAutoScaleEnd();
}

void MapCamera::advanceInertia(double dt) {
  inertia_->elapsed += dt;
  // Outside the map each second counts 56.25 times more on top, so inertia dies within a few
  // frames and the bounce back takes over.
  if (isOutOfBoundary(space_, BOUNDARY::ANY, false, NodePosition(space_, *cur_), cur_->scale).out)
    inertia_->elapsed += dt * kOutOfBoundsInertia;
  const double p = inertia_->elapsed / inertia_->expected;
  if (p >= 1) {
    inertia_.reset();
    startBounceBackIfNeeded();
    return;
  }
  // 1 - e is the share of velocity left, (1 - p)^4: half way through the expected time it is 1/16.
  // velocity_ itself stays unchanged.
  const double e = 1 - std::pow(1 - p, 4);
  ViewPort next = *cur_;
  next.x -= velocity_.x * (1 - e) * dt / cur_->scale;
  next.y -= velocity_.y * (1 - e) * dt / cur_->scale;
  SetCameraViewPort(next, false);
}

// The scale must let the map fill the screen and be at least MIN_SCALE, with MAX_SCALE having the
// last word. The position is checked at that target scale, not the present one, so the scroll and
// the zoom, which share one duration, end together inside the map.
bool MapCamera::startBounceBackIfNeeded() {
  if (!cur_) return false;
  const double target = std::min(
      std::max({cur_->scale, space_.screenW / space_.mapW, space_.screenH / space_.mapH, MIN_SCALE}), MAX_SCALE);
  bool started = false;
  if (target != cur_->scale) {
    startAutoScale(target - cur_->scale, BOUNCE_BACK_DURATION);
    started = true;
  }
  const OutOfBoundary out = isOutOfBoundary(space_, BOUNDARY::ANY, true, ViewPort{cur_->x, cur_->y, target});
  if (out.out) {
    startAutoScroll(out.correction, BOUNCE_BACK_DURATION);
    started = true;
  }
  return started;
}

void MapCamera::startInertiaScroll() {
  velocity_.x = std::clamp(velocity_.x, -kInertiaVelocityMax, kInertiaVelocityMax);
  velocity_.y = std::clamp(velocity_.y, -kInertiaVelocityMax, kInertiaVelocityMax);
  const double speed = std::hypot(velocity_.x, velocity_.y);
  if (speed <= 0.1) return;
  // The time to stop grows with speed: 800 units a second last one second.
  inertia_ = Inertia{0, speed / kInertiaDeceleration};
}

bool MapCamera::touchBegan(int id, ScreenPoint at) {
  if (moveTarget_ || !cur_) return false;
  stopAuto();
  target_ = cur_;
  startViewPort_ = cur_;
  touching_ = true;
  touches_[id] = {at, at};
  // Every finger starts from where the view is now.
  for (auto& [_, t] : touches_) t.start = t.at;
  return true;
}

void MapCamera::touchMoved(int id, ScreenPoint at) {
  auto it = touches_.find(id);
  if (it == touches_.end() || !startViewPort_ || !cur_) return;
  it->second.at = at;
  const ViewPort& start = *startViewPort_;
  ViewPort cand = *cur_;
  double bandX = kPanBand, bandY = kPanBand;
  ScreenPoint diff;
  if (touches_.size() == 1) {
    diff = {at.x - it->second.start.x, at.y - it->second.start.y};
  } else {
    // A pinch uses the two lowest finger ids; further fingers are tracked but do not steer.
    const Tracked& a = touches_.begin()->second;
    const Tracked& b = std::next(touches_.begin())->second;
    const double d0 = std::hypot(a.start.x - b.start.x, a.start.y - b.start.y);
    const double d1 = std::hypot(a.at.x - b.at.x, a.at.y - b.at.y);
    if (!(d0 > 0)) {
      // Fingers that began on one point give no ratio: the pinch starts
      // over from here once they are apart.
      if (d1 > 0) {
        for (auto& [_, t] : touches_) t.start = t.at;
        startViewPort_ = cur_;
      }
      return;
    }
    cand.scale =
        app::mapcamera::PinchScale(start.scale * d1 / d0, {MIN_SCALE, MAX_SCALE, SCALE_BOUNCE_MIN, SCALE_BOUNCE_MAX});
    diff = {(a.at.x + b.at.x) / 2 - (a.start.x + b.start.x) / 2, (a.at.y + b.at.y) / 2 - (a.start.y + b.start.y) / 2};
    bandX = kPinchBandX;
    bandY = kPinchBandY;
  }
  // Offsets count from the start of the gesture, not from the last event, so errors do not add up.
  // Dragging 100 units right at scale 0.5 lowers x by 200.
  const double s = cand.scale;
  cand.x = start.x - diff.x / s;
  cand.y = start.y - diff.y / s;
  const OutOfBoundary out = isOutOfBoundary(space_, BOUNDARY::ANY, true, cand);
  if (out.out) {
    cand.x += app::mapcamera::EdgeGive(out.correction.x, bandX, s, space_.screenW);
    cand.y += app::mapcamera::EdgeGive(out.correction.y, bandY, s, space_.screenH);
  }
  target_ = cand;
}

void MapCamera::touchEnded(int id) {
  // A touch that touchBegan declined has no entry and ends without effect.
  if (!touches_.erase(id)) return;
  if (touches_.empty()) {
    // The view stays where the fingers left it.
    target_.reset();
    if (!startBounceBackIfNeeded()) startInertiaScroll();
    touching_ = false;
  } else {
    // The remaining fingers start over from the present view, so a pinch turning into a pan does
    // not jump.
    for (auto& [_, t] : touches_) t.start = t.at;
    startViewPort_ = cur_;
  }
}

// Unlike touchEnded, this starts neither a bounce nor inertia.
void MapCamera::forgetTouches() {
  touches_.clear();
  target_.reset();
  touching_ = false;
}

}  // namespace worldmap
