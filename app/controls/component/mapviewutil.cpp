/*
 * Lets a map node be dragged, pinched and scrolled, and reports the resulting view port. Touches
 * and scroll actions move the node itself; a scheduled tick then reads the node back, clamps a
 * copy into m_curViewPort and calls updateFunc when it changed. The tick also estimates the
 * velocity that a released drag turns into a glide, and it finishes scrolls, starting a
 * bounce-back if the view rests past an edge. One auto scroll exists at a time, and its style
 * decides whether a touch may interrupt it. Deferred callbacks check alive_ before touching the
 * object.
 */
#include "app/controls/component/mapviewutil.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/controls/component/viewutil_calls.hpp"
#include "engine/director.hpp"

namespace app {

namespace {

// Tolerance for treating two view ports as equal, applied alike to position and scale.
constexpr double kSame = 0.000001;
// In map units, so the finger travel it stands for on screen grows with the scale.
constexpr double kMoved = 10;
constexpr double kPanGive = 0.90;
constexpr double kPinchGiveX = 0.75;
constexpr double kPinchGiveY = 0.6;
// A factor on the glide's action speed, not a distance per second.
constexpr double kOutOfBoundsSpeed = 50;

bool ViewPortEqual(const MapViewUtil::ViewPort& a, const MapViewUtil::ViewPort& b, double e = kSame) {
  return std::abs(a.scale - b.scale) < e && std::abs(a.x - b.x) < e && std::abs(a.y - b.y) < e;
}

// A change of scale alone does not count as movement here.
bool ViewPortMoved(const MapViewUtil::ViewPort& a, const MapViewUtil::ViewPort& b) {
  return std::abs(a.x - b.x) > kMoved || std::abs(a.y - b.y) > kMoved;
}

}  // namespace

double MapViewUtil::MAP_SCALE() {
  // Worked out once on the first call, so a later change of the frame size has no effect. A frame
  // 1440 high with a design height of 720 would give 0.5.
  static const double scale = [] {
    const double pixels = engine::Director::instance().getFrameSize().height;
    return pixels > 0 ? engine::Director::kDesignSize.height / pixels : 1.0;
  }();
  return scale;
}

std::unique_ptr<MapViewUtil> MapViewUtil::create(engine::Node* nodeMap, engine::Node* touchNode, double mapWidth,
                                                 double mapHeight, double minScale, double maxScale,
                                                 UpdateFunc updateFunc, Callback clickFunc) {
  std::unique_ptr<MapViewUtil> u(new MapViewUtil());
  u->nodeMap = nodeMap;
  u->touchNode = touchNode;
  u->mapWidth = mapWidth;
  u->mapHeight = mapHeight;
  u->minScale = minScale;
  u->maxScale = maxScale;
  u->updateFunc = std::move(updateFunc);
  u->clickFunc = std::move(clickFunc);
  MapViewUtil* self = u.get();
  u->timer_ = engine::Director::instance().scheduler().schedule(
      [self](float dt) { self->Update(static_cast<double>(dt)); }, static_cast<float>(kTick), self);
  u->registerTouch();
  std::weak_ptr<bool> alive = u->alive_;
  // The node may outlive this object, so the handler checks the weak pointer before using self.
  // Zeroing the timer keeps the destructor from unscheduling it a second time.
  nodeMap->addHandler(engine::Node::Event::Cleanup, [alive, self] {
    if (alive.expired()) return;
    engine::Director::instance().scheduler().unschedule(self->timer_);
    self->timer_ = 0;
  });
  return u;
}

MapViewUtil::~MapViewUtil() {
  // Done first, so that handlers left on the nodes, a running action's end callback and deferred
  // calls find the object gone. The nodes themselves are not touched here.
  alive_.reset();
  if (timer_) engine::Director::instance().scheduler().unschedule(timer_);
  if (listener_) engine::Director::instance().eventDispatcher().removeListener(listener_.get());
}

mapcamera::CameraSpace MapViewUtil::space() const {
  const engine::Size s = engine::Director::instance().getVisibleSize();
  return {s.width, s.height, mapWidth, mapHeight};
}

MapViewUtil::ViewPort& MapViewUtil::FixPos(ViewPort& v) const { return mapcamera::FixPos(space(), v); }

// Read from the node, since a running scroll action moves the node without going through this
// class. The result can lie past an edge.
MapViewUtil::ViewPort MapViewUtil::GetRealViewPort() const {
  const engine::Vec2 p = nodeMap->getPosition();
  return mapcamera::ViewPortOfNode(space(), {p.x, p.y}, nodeMap->getScale());
}

// Moves only the node, unclamped; m_curViewPort follows at the next tick. The first call applies
// at once, because touches and glides need a current view port to start from.
void MapViewUtil::SetCameraViewPort(const ViewPort& v) {
  const ScreenPoint p = mapcamera::NodePosition(space(), v);
  nodeMap->setScale(static_cast<float>(v.scale));
  nodeMap->setPosition(static_cast<float>(p.x), static_cast<float>(p.y));
  if (!m_curViewPort) ApplyCameraViewPort();
}

void MapViewUtil::ApplyCameraViewPort() {
  ViewPort now = GetRealViewPort();
  // Only the copy is clamped. While a drag holds the node past an edge, updateFunc keeps getting a
  // view port inside the map.
  FixPos(now);
  if (!m_curViewPort || !ViewPortEqual(*m_curViewPort, now)) {
    const std::optional<ViewPort> old = m_curViewPort;
    // Stored before the call, so code run by updateFunc already sees the new view port. The old
    // one is none on the first report.
    m_curViewPort = now;
    updateFunc(old, now);
  }
  m_curViewPort = now;
}

MapViewUtil::OutOfBoundary MapViewUtil::isOutOfBoundary(int boundary, bool getHowMuch, const ViewPort* v) const {
  if (v) return mapcamera::isOutOfBoundary(space(), boundary, getHowMuch, *v);
  const engine::Vec2 p = nodeMap->getPosition();
  return mapcamera::isOutOfBoundary(space(), boundary, getHowMuch, ScreenPoint{p.x, p.y}, nodeMap->getScale());
}

// Discards the scroll's callback without calling it; a caller that owes the callback must move it
// out first. It stops every action on the map node, not just the scroll.
void MapViewUtil::dropAutoScroll() {
  nodeMap->stopAllActions();
  m_autoScrollInfo.reset();
}

void MapViewUtil::StartAutoScroll(const ViewPort& target, std::optional<double> moveTime, Callback callBack,
                                  int style) {
  const ScreenPoint to = mapcamera::NodePosition(space(), target);
  const engine::Vec2 from = nodeMap->getPosition();
  AutoScroll info;
  // Both records hold node positions in screen units, not map points, although they use the view
  // port type.
  info.targetViewPort = {to.x, to.y, target.scale};
  info.startViewPort = {from.x, from.y, nodeMap->getScale()};
  info.callBack = std::move(callBack);
  info.style = style;
  if (moveTime) {
    info.timeTotal = *moveTime;
  } else if (ViewPortEqual(info.startViewPort, info.targetViewPort)) {
    // Already in place: a very short scroll still runs, so the callback arrives through the tick
    // as for any other scroll.
    info.timeTotal = 0.01;
  } else {
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    // The time to cover the distance at constant deceleration. With a deceleration of 400, a
    // distance of 200 takes the root of 1, so 1 second.
    info.timeTotal = std::sqrt(2 * length / INERTIA_DEACCELERATION);
  }
  nodeMap->stopAllActions();
  // The replaced scroll is kept aside so that its callback can run at the very end, when the new
  // scroll is fully set up and may itself be replaced by that callback.
  std::optional<AutoScroll> replaced = std::exchange(m_autoScrollInfo, std::move(info));
  const auto d = static_cast<float>(m_autoScrollInfo->timeTotal);
  std::weak_ptr<bool> alive = alive_;
  auto moves = engine::Spawn::create(
      {engine::EaseAction::create(engine::MoveTo::create(d, {static_cast<float>(to.x), static_cast<float>(to.y)}),
                                  engine::Ease::QuartOut),
       engine::EaseAction::create(engine::ScaleTo::create(d, static_cast<float>(target.scale)),
                                  engine::Ease::QuartOut)});
  auto ended = engine::CallFunc::create([this, alive] {
    // A null action is the sign by which the tick knows the scroll has run to its end. The
    // callback and the bounce-back are left to the tick.
    if (!alive.expired() && m_autoScrollInfo) m_autoScrollInfo->action = nullptr;
  });
  // The wrapper lets the tick speed up a glide that is already running.
  auto speed = engine::Speed::create(engine::Sequence::create({moves, ended}), 1);
  m_autoScrollInfo->action = speed.get();
  nodeMap->runAction(speed);
  if (replaced && replaced->callBack) replaced->callBack();
}

void MapViewUtil::startInertiaScroll() {
  ScreenPoint& v = m_inertiaInitiVelocity;
  // Clamps the stored velocity itself, each axis on its own, so a diagonal glide can be faster
  // than the limit of one axis.
  v.x = std::clamp(v.x, -INERTIA_VELOCITY_MAX, INERTIA_VELOCITY_MAX);
  v.y = std::clamp(v.y, -INERTIA_VELOCITY_MAX, INERTIA_VELOCITY_MAX);
  const double length = std::hypot(v.x, v.y);
  // A nearly still release starts no glide.
  if (length <= 0.1 || !m_curViewPort) return;
  const double t = length / INERTIA_DEACCELERATION;
  // Not clamped: the tick speeds up what lies past an edge and the
  // bounce-back at its end brings the view in.
  ViewPort target = *m_curViewPort;
  // Constant deceleration covers half of velocity times time. The minus sign is there because the
  // tick measures velocity as old centre minus new, so this carries on in the direction of the
  // drag.
  target.x -= v.x * t / 2;
  target.y -= v.y * t / 2;
  StartAutoScroll(target, t, {}, GLIDE);
}

// Finds the nearest allowed scale, then the centre correction at that scale, and starts a scroll
// if either is off. The result tells whether any auto scroll is now active, which touchEnded uses
// to choose between bounce and glide.
bool MapViewUtil::startBounceBackIfNeeded() {
  const mapcamera::CameraSpace s = space();
  const ViewPort real = GetRealViewPort();
  // The scale must fill the screen on both axes: a screen of 1000 by 600 over a map of 2000 by
  // 1000 needs 0.5 and 0.6, so at least 0.6. The maximum is applied last and wins if it is lower.
  const double scale =
      std::min(std::max(real.scale, std::max({s.screenW / mapWidth, s.screenH / mapHeight, MIN_SCALE()})), MAX_SCALE());
  ViewPort target{real.x, real.y, scale};
  // Tested at the corrected scale, so one scroll repairs scale and position together.
  const OutOfBoundary out = mapcamera::isOutOfBoundary(s, mapcamera::BOUNDARY::ANY, true, target);
  bool moved = false;
  if (out.out) {
    ViewPort to{real.x + out.correction.x, real.y + out.correction.y, scale};
    // An axis on which the map is smaller than the screen has no centre that
    // meets both edges: it settles where the clamp puts it, else the two
    // corrections would take turns for ever.
    ViewPort fixed = target;
    mapcamera::FixPos(s, fixed);
    // Compared as rounded node positions, since the node rests on whole units. The tick calls this
    // again after each bounce, and an exact match here is what ends the cycle.
    const ScreenPoint want = mapcamera::NodePosition(s, fixed);
    const ScreenPoint at = mapcamera::NodePosition(s, target);
    bool narrowSettled = true;
    if (mapWidth * scale < s.screenW) {
      to.x = fixed.x;
      narrowSettled = narrowSettled && want.x == at.x;
    } else if (out.correction.x != 0) {
      narrowSettled = false;
    }
    if (mapHeight * scale < s.screenH) {
      to.y = fixed.y;
      narrowSettled = narrowSettled && want.y == at.y;
    } else if (out.correction.y != 0) {
      narrowSettled = false;
    }
    moved = !narrowSettled;
    if (moved) StartAutoScroll(to, std::nullopt, {}, BOUNCE);
  }
  // Covers a view that needs no move but whose scale is still outside the limits.
  if (!moved && std::abs(scale - real.scale) >= kSame) StartAutoScroll(target, std::nullopt, {}, BOUNCE);
  return m_autoScrollInfo.has_value();
}

// Clamps the caller's view port in place. An animated move hands its callback to the scroll, which
// also calls it when a touch or another scroll cuts the move short.
void MapViewUtil::MoveCameraViewPort(ViewPort& v, Callback callBack, bool bAnimate) {
  FixPos(v);
  if (!bAnimate) {
    // A glide or bounce left running would carry the node away from the new place on the next
    // frame.
    if (m_autoScrollInfo && m_autoScrollInfo->style != COMMANDED) dropAutoScroll();
    SetCameraViewPort(v);
    if (callBack) callBack();
    return;
  }
  StartAutoScroll(v, std::nullopt, std::move(callBack), COMMANDED);
}

void MapViewUtil::Update(double dt) {
  // Taken before updateFunc can run, so the velocity reflects the node as the tick found it.
  const ViewPort real = GetRealViewPort();
  ApplyCameraViewPort();
  if (lastViewPort && dt > 0) {
    if (ViewPortEqual(*lastViewPort, real)) {
      // A frame without movement clears the velocity, so a finger that rests before lifting causes
      // no glide.
      m_inertiaInitiVelocity = {};
    } else {
      const ScreenPoint sample{(lastViewPort->x - real.x) / dt, (lastViewPort->y - real.y) / dt};
      // Averages the new sample with the old value to even out jitter: 200 followed by a sample of
      // 100 gives 150, in map units per second.
      m_inertiaInitiVelocity = {0.5 * sample.x + 0.5 * m_inertiaInitiVelocity.x,
                                0.5 * sample.y + 0.5 * m_inertiaInitiVelocity.y};
    }
  }
  lastViewPort = real;
  if (!m_autoScrollInfo) return;
  // A scroll begun while a finger is down gives way to the finger, but its callback still runs.
  if (m_bTouch) {
    Callback cb = std::move(m_autoScrollInfo->callBack);
    dropAutoScroll();
    if (cb) cb();
  } else if (!m_autoScrollInfo->action) {
    // The callback is moved out before the record is cleared and runs last, so a scroll it starts
    // replaces the bounce-back instead of being replaced by it.
    Callback cb = std::move(m_autoScrollInfo->callBack);
    m_autoScrollInfo.reset();
    startBounceBackIfNeeded();
    if (cb) cb();
  } else if (m_autoScrollInfo->style == GLIDE && isOutOfBoundary(mapcamera::BOUNDARY::ANY, false).out) {
    // Rushes the rest of the glide, so the bounce-back that follows its end starts soon.
    m_autoScrollInfo->action->setSpeed(static_cast<float>(kOutOfBoundsSpeed));
  }
}

void MapViewUtil::registerTouch() {
  listener_ = engine::TouchListener::create();
  // Other listeners still receive the same touches.
  listener_->swallow = false;
  auto at = [](const engine::Touch& t) { return ScreenPoint{t.location.x, t.location.y}; };
  listener_->onBegan = [this, at](const engine::Touch& t) { return touchBegan(t.id, at(t)); };
  listener_->onMoved = [this, at](const engine::Touch& t) { touchMoved(t.id, at(t)); };
  listener_->onEnded = [this](const engine::Touch& t) { touchEnded(t.id); };
  listener_->onCancelled = listener_->onEnded;
  engine::Director::instance().eventDispatcher().addListener(listener_, touchNode);
  std::weak_ptr<bool> alive = alive_;
  // Once the node leaves the scene the end of a touch may not arrive, which would leave m_bTouch
  // set and block later scrolls.
  touchNode->addHandler(engine::Node::Event::Exit, [this, alive] {
    if (!alive.expired()) forgetTouches();
  });
}

bool MapViewUtil::touchBegan(int id, ScreenPoint at) {
  // A refused touch is never entered in starts_, so its later moves and end are ignored as well.
  if (m_autoScrollInfo && m_autoScrollInfo->style == COMMANDED) return false;
  if (m_autoScrollInfo) dropAutoScroll();
  startRef_ = m_curViewPort;
  m_bTouch = true;
  m_bTouchMoved = false;
  touches_[id] = at;
  starts_[id] = at;
  return true;
}

void MapViewUtil::touchMoved(int id, ScreenPoint at) {
  if (!starts_.count(id) || !m_curViewPort || !startRef_) return;
  touches_[id] = at;
  const mapcamera::CameraSpace s = space();
  const ViewPort& ref = *startRef_;
  ViewPort next = *m_curViewPort;
  if (touches_.size() == 1) {
    const double sc = next.scale;
    const ScreenPoint d{at.x - starts_[id].x, at.y - starts_[id].y};
    // Always measured from the start of the drag, so rounding does not build up. A finger 100 to
    // the right at scale 2 moves the centre 50 to the left.
    next.x = ref.x - d.x / sc;
    next.y = ref.y - d.y / sc;
    const OutOfBoundary out = mapcamera::isOutOfBoundary(s, mapcamera::BOUNDARY::ANY, true, next);
    if (out.out) {
      // Gives back part of the overshoot. A correction of -50 at scale 2 on a screen of 1000
      // yields -50 × 0.9 × 0.1 = -4.5; an axis inside the map has correction 0 and is unchanged.
      next.x = ref.x - d.x / sc + mapcamera::EdgeGive(out.correction.x, kPanGive, sc, s.screenW);
      next.y = ref.y - d.y / sc + mapcamera::EdgeGive(out.correction.y, kPanGive, sc, s.screenH);
    }
  } else {
    // Only the first two entries shape the pinch; further fingers are tracked but do not affect
    // it.
    auto a = touches_.begin();
    auto b = std::next(a);
    const ScreenPoint sa = starts_[a->first], sb = starts_[b->first];
    const double d0 = std::hypot(sa.x - sb.x, sa.y - sb.y);
    const double d1 = std::hypot(a->second.x - b->second.x, a->second.y - b->second.y);
    if (!(d0 > 0)) {
      // Fingers down on one point give no ratio: the scale stays, and once
      // they part the pinch is measured from where they are then.
      if (d1 > 0) {
        starts_[a->first] = a->second;
        starts_[b->first] = b->second;
        startRef_ = GetRealViewPort();
      }
      return;
    }
    // Fingers that went from 200 to 300 apart multiply the reference scale by 1.5 before the
    // softening.
    const double sc =
        mapcamera::PinchScale(ref.scale * d1 / d0, {MIN_SCALE(), MAX_SCALE(), SCALE_BOUNCE_MIN(), SCALE_BOUNCE_MAX()});
    const ScreenPoint d{(a->second.x + b->second.x) / 2 - (sa.x + sb.x) / 2,
                        (a->second.y + b->second.y) / 2 - (sa.y + sb.y) / 2};
    // The centre follows the midpoint of the fingers. If the midpoint stays still, the map scales
    // about the screen centre.
    next = {ref.x - d.x / sc, ref.y - d.y / sc, sc};
    const OutOfBoundary out = mapcamera::isOutOfBoundary(s, mapcamera::BOUNDARY::ANY, true, next);
    if (out.out) {
      next.x = ref.x - d.x / sc + mapcamera::EdgeGive(out.correction.x, kPinchGiveX, sc, s.screenW);
      next.y = ref.y - d.y / sc + mapcamera::EdgeGive(out.correction.y, kPinchGiveY, sc, s.screenH);
    }
  }
  // Never cleared by a later move, so dragging away and back does not count as a click.
  if (ViewPortMoved(ref, next)) m_bTouchMoved = true;
  SetCameraViewPort(next);
}

void MapViewUtil::touchEnded(int id) {
  if (!starts_.erase(id)) return;
  touches_.erase(id);
  // Decided before m_bTouch is cleared below.
  const bool click = m_bTouch && !m_bTouchMoved && clickFunc;
  if (touches_.empty()) {
    // The bounce has priority; a glide starts only when no auto scroll is active.
    if (!startBounceBackIfNeeded()) startInertiaScroll();
    m_bTouch = false;
  }
  if (click) clickFunc();
  std::weak_ptr<bool> alive = alive_;
  ViewUtil::CallLater([this, alive] {
    // The moved flag outlasts this call and is cleared later, unless a new touch has begun by
    // then.
    if (!alive.expired() && !m_bTouch) m_bTouchMoved = false;
  });
}

// Drops all touch state without a click, glide or bounce.
void MapViewUtil::forgetTouches() {
  touches_.clear();
  starts_.clear();
  m_bTouch = false;
  m_bTouchMoved = false;
}

}  // namespace app
