#include "app/views/worldmap/scene/camera.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace worldmap {

namespace {

constexpr double kSame = 0.000001;
constexpr double kAutoMoveFilter = 0.1;

double quadInOut(double p) { return p < 0.5 ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p); }
double quintOut(double p) { return 1 + std::pow(p - 1, 5); }

}  // namespace

ScreenPoint NodePosition(const CameraSpace& s, const ViewPort& v) {
  return {std::floor(s.screenW / 2 - v.x * v.scale + 0.5), std::floor(s.screenH / 2 - v.y * v.scale + 0.5)};
}

ViewPort& FixPos(const CameraSpace& s, ViewPort& v) {
  const double X = std::floor(std::min(std::max(s.screenW / 2 - v.x * v.scale, s.screenW - s.mapW * v.scale), 0.0) + 0.5);
  const double Y = std::floor(std::min(std::max(s.screenH / 2 - v.y * v.scale, s.screenH - s.mapH * v.scale), 0.0) + 0.5);
  v.x = (s.screenW / 2 - X) / v.scale;
  v.y = (s.screenH / 2 - Y) / v.scale;
  return v;
}

OutOfBoundary isOutOfBoundary(const CameraSpace& s, int mask, bool amount, const ScreenPoint& p, double sc) {
  OutOfBoundary r;
  auto side = [&](int bit, bool out, double* axis, double value) {
    if (!(mask & bit) || !out || (r.out && !amount)) return;
    r.out = true;
    if (amount) *axis = value;
  };
  side(BOUNDARY::LEFT, p.x > 0, &r.correction.x, -p.x);
  side(BOUNDARY::RIGHT, p.x + s.mapW * sc < s.screenW, &r.correction.x, s.screenW - (p.x + s.mapW * sc));
  side(BOUNDARY::TOP, p.y + s.mapH * sc < s.screenH, &r.correction.y, s.screenH - (p.y + s.mapH * sc));
  side(BOUNDARY::BOTTOM, p.y > 0, &r.correction.y, -p.y);
  return r;
}

OutOfBoundary isOutOfBoundary(const CameraSpace& s, int mask, bool amount, const ViewPort& v) {
  OutOfBoundary r = isOutOfBoundary(s, mask, amount, NodePosition(s, v), v.scale);
  r.correction = {-r.correction.x / v.scale, -r.correction.y / v.scale};
  return r;
}

AreaRect AreaRectOf(const CameraSpace& s, const ViewPort& v) {
  const double half = AREA_SIZE / 2.0;
  const double x0 = v.x - (s.screenW / 2) / v.scale - half;
  const double y0 = v.y - (s.screenH / 2) / v.scale - half;
  return {static_cast<int>(std::floor(x0 / AREA_SIZE)), static_cast<int>(std::floor(y0 / AREA_SIZE)),
          static_cast<int>(std::ceil((x0 + s.screenW / v.scale + AREA_SIZE) / AREA_SIZE)),
          static_cast<int>(std::ceil((y0 + s.screenH / v.scale + AREA_SIZE) / AREA_SIZE))};
}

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
  requested_ = v;
  const ScreenPoint p = NodePosition(space_, v);
  v.x = (space_.screenW / 2 - p.x) / v.scale;
  v.y = (space_.screenH / 2 - p.y) / v.scale;
  const std::optional<ViewPort> old = cur_;
  cur_ = v;
  apply_(old, *cur_);
}

void MapCamera::stopAuto() {
  scroll_.reset();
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
  if (moveDone_) std::exchange(moveDone_, nullptr)(true);
  moveTarget_ = FixPos(space_, v);
  moveDone_ = std::move(callback);
}

void MapCamera::startAutoScale(double delta, double duration) {
  Timed t;
  t.startX = cur_ ? cur_->scale : 1;
  t.deltaX = delta;
  t.duration = duration;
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
    if (std::abs(next.scale - cur_->scale) < 1 && std::abs(next.x - cur_->x) < 1 && std::abs(next.y - cur_->y) < 1) {
      moveTarget_.reset();
      if (moveDone_) std::exchange(moveDone_, nullptr)(false);
    }
    SetCameraViewPort(next, false);
    return;
  }
  if (scroll_) {
    scroll_->acc += dt;
    const double p = scroll_->acc / scroll_->duration;
    ViewPort next = *cur_;
    const double e = p >= 1 ? 1 : quintOut(p);
    next.x = scroll_->startX + scroll_->deltaX * e;
    next.y = scroll_->startY + scroll_->deltaY * e;
    if (p >= 1) scroll_.reset();
    SetCameraViewPort(next, false);
  }
  if (scale_) {
    scale_->acc += dt;
    const double p = scale_->acc / scale_->duration;
    ViewPort next = *cur_;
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
    if (done && onAutoScaleEnd) onAutoScaleEnd();
  }
}

}  // namespace worldmap
