/*
 * Scrolls a map node sideways by drags, flicks and requested moves, and brings it back when it
 * ends up past its left or right limit. A view port's x is kept so that the node's x is half the
 * visible width minus it. The touch handlers only set a target and flags; a timer calls Update,
 * which steps towards the target or runs a move, bounce or glide. All of them place the map
 * through SetCameraViewPort, and both touches and timer are ignored while no current view port is
 * set.
 */
#include "app/controls/component/worldmapviewutil.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/controls/component/viewutil_calls.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "engine/easing.hpp"

namespace app {

namespace {

const core::LogDomain kLog("worldmapviewutil");
constexpr double kSame = 0.000001;
constexpr double kMoved = 10;
constexpr double kPanGive = 0.90;
constexpr double kPinchGive = 0.75;
// Added to the normal rate of 1, so a tick of 0.02 s past an edge ages a glide by 1.145 s and soon
// ends it.
constexpr double kOutOfBoundsExtra = 45000.0 / 800.0;

}  // namespace

std::unique_ptr<WorldMapViewUtil> WorldMapViewUtil::create(engine::Node* nodeMap, engine::Node* touchNode,
                                                           double leftWidth, double rightWidth, UpdateFunc updateFunc,
                                                           Callback clickFunc) {
  std::unique_ptr<WorldMapViewUtil> u(new WorldMapViewUtil());
  u->nodeMap = nodeMap;
  u->touchNode = touchNode;
  u->leftWidth = leftWidth;
  u->rightWidth = rightWidth;
  u->updateFunc = std::move(updateFunc);
  u->clickFunc = std::move(clickFunc);
  WorldMapViewUtil* self = u.get();
  u->timer_ = engine::Director::instance().scheduler().schedule(
      [self](float dt) { self->Update(static_cast<double>(dt)); }, static_cast<float>(kTick), self);
  u->registerTouch();
  // The nodes' handlers can outlive this object; the weak pointer expires with it and is tested
  // before self is used.
  std::weak_ptr<bool> alive = u->alive_;
  nodeMap->addHandler(engine::Node::Event::Cleanup, [alive, self] {
    if (alive.expired()) return;
    engine::Director::instance().scheduler().unschedule(self->timer_);
    self->timer_ = 0;
  });
  return u;
}

WorldMapViewUtil::~WorldMapViewUtil() {
  alive_.reset();
  if (timer_) engine::Director::instance().scheduler().unschedule(timer_);
  if (listener_) engine::Director::instance().eventDispatcher().removeListener(listener_.get());
}

double WorldMapViewUtil::width() const { return engine::Director::instance().getVisibleSize().width; }

void WorldMapViewUtil::UpdateWidth(double right, double left) {
  rightWidth = right;
  leftWidth = left;
}

WorldMapViewUtil::ViewPort& WorldMapViewUtil::FixPos(ViewPort& v) const {
  const double w = width();
  // Keeps the node's x between w - rightWidth and leftWidth; leftWidth wins if the two cross. With
  // w 800, rightWidth 1000 and leftWidth 0, a v.x of 900 gives -500, cut to -200, and v.x becomes
  // 600.
  const double X = std::floor(std::min(std::max(w / 2 - v.x, w - rightWidth), leftWidth) + 0.5);
  v.x = w / 2 - X;
  return v;
}

WorldMapViewUtil::OutOfBoundary WorldMapViewUtil::isOutOfBoundary(int boundary, bool getHowMuch,
                                                                  const ViewPort* v) const {
  const double w = width();
  const double X = v ? std::floor(w / 2 - v->x + 0.5) : nodeMap->getPosition().x;
  OutOfBoundary r;
  auto side = [&](int bit, bool out, double value) {
    if (!(boundary & bit) || !out || (r.out && !getHowMuch)) return;
    r.out = true;
    if (getHowMuch) r.correction.x = value;
  };
  side(BOUNDARY::LEFT, X > leftWidth, leftWidth - X);
  side(BOUNDARY::RIGHT, X + rightWidth < w, w - (X + rightWidth));
  // Up to here the correction is for the node's x, which runs opposite to the view port's. With
  // the widths 800, 1000 and 0, a v.x of 650 puts the node at -250, 50 short on the right; -50
  // then brings v.x to 600.
  if (v) r.correction.x = -r.correction.x;
  return r;
}

void WorldMapViewUtil::SetCameraViewPort(ViewPort& v, bool fixPos) {
  if (fixPos) FixPos(v);
  const double w = width();
  const double X = std::floor(w / 2 - v.x + 0.5);
  nodeMap->setPosition(static_cast<float>(X), nodeMap->getPosition().y);
  // The rounded position is written back, so the stored view port matches the node: at width 800,
  // 500.3 puts the node at -100 and becomes 500.
  v.x = w / 2 - X;
  m_curViewPort = v;
  if (updateFunc) updateFunc(X);
}

void WorldMapViewUtil::place(double x) {
  ViewPort v{x, 0, 1};
  SetCameraViewPort(v, false);
}

void WorldMapViewUtil::MoveCameraViewPort(ViewPort v, Callback callBack, bool bAnimate) {
  kLog.printInfo("start auto move");
  m_bAutoScroll = false;
  m_bInertiaScroll = false;
  if (!bAnimate) {
    SetCameraViewPort(v, true);
    if (callBack) callBack();
    return;
  }
  // Limited before it is stored, because Update moves through place, which does not clamp so that
  // drags and bounces can pass beyond an edge.
  FixPos(v);
  m_bAutoMove = true;
  m_autoMoveViewPort = v;
  // An earlier move's callback is dropped, never called.
  m_autoMoveCallBack = std::move(callBack);
}

void WorldMapViewUtil::startAutoScroll(double deltaX, double duration) {
  m_bAutoScroll = true;
  m_autoScrollStartPosition = m_curViewPort ? m_curViewPort->x : 0;
  m_autoScrollTargetDelta = deltaX;
  m_autoScrollDuration = duration;
  m_autoScrollAccumulatedTime = 0;
}

void WorldMapViewUtil::processAutoScroll(double dt) {
  if (!m_bAutoScroll) return;
  m_autoScrollAccumulatedTime += dt;
  const double p = m_autoScrollAccumulatedTime / m_autoScrollDuration;
  if (p >= 1) {
    m_bAutoScroll = false;
    // Places the computed end itself, so the result does not depend on where the last tick fell.
    place(m_autoScrollStartPosition + m_autoScrollTargetDelta);
    return;
  }
  place(m_autoScrollStartPosition + m_autoScrollTargetDelta * engine::tween::quintEaseOut(static_cast<float>(p)));
}

void WorldMapViewUtil::startInertiaScroll() {
  const double speed = std::hypot(m_inertiaInitiVelocity.x, m_inertiaInitiVelocity.y);
  if (speed <= 0.1) return;
  // The time comes from the speed before the cap.
  m_inertiaScrollExpectedTime = speed / INERTIA_DEACCELERATION;
  m_inertiaInitiVelocity.x = std::clamp(m_inertiaInitiVelocity.x, -INERTIA_VELOCITY_MAX, INERTIA_VELOCITY_MAX);
  m_inertiaScrollElapsedTime = 0;
  m_bInertiaScroll = true;
}

void WorldMapViewUtil::processInertiaScroll(double dt) {
  if (!m_bInertiaScroll || !m_curViewPort) return;
  m_inertiaScrollElapsedTime += dt;
  if (isOutOfBoundary(BOUNDARY::ANY, false).out) m_inertiaScrollElapsedTime += dt * kOutOfBoundsExtra;
  const double p = m_inertiaScrollElapsedTime / m_inertiaScrollExpectedTime;
  if (p >= 1) {
    m_bInertiaScroll = false;
    startBounceBackIfNeeded();
    return;
  }
  const double f = engine::tween::quartEaseOut(static_cast<float>(p));
  // The velocity is the node's, opposite in sign to the view port's, hence the minus; it fades out
  // as f nears 1.
  place(m_curViewPort->x - m_inertiaInitiVelocity.x * (1 - f) * dt);
}

// True means a bounce was started, which touchEnded takes as the sign not to start a glide.
bool WorldMapViewUtil::startBounceBackIfNeeded() {
  if (!m_curViewPort) return false;
  const OutOfBoundary out = isOutOfBoundary(BOUNDARY::ANY, true, &*m_curViewPort);
  if (out.out) startAutoScroll(out.correction.x, BOUNCE_BACK_DURATION);
  return out.out;
}

void WorldMapViewUtil::Update(double dt) {
  if (!m_curViewPort) return;
  const double cur = m_curViewPort->x;
  // A requested move goes before a touch, and a touch before a bounce or glide. Each tick halves
  // the distance left, as from 500 to 550 for a target of 600.
  if (m_bAutoMove && m_autoMoveViewPort) {
    const double target = m_autoMoveViewPort->x;
    const double step = std::abs(cur - target) < 0.00001 ? cur : 0.5 * target + 0.5 * cur;
    if (std::abs(step - target) < 1) {
      // Cleared before the callback runs, so a callback that starts another animated move keeps
      // its new target.
      m_bAutoMove = false;
      m_autoMoveViewPort.reset();
      if (Callback cb = std::exchange(m_autoMoveCallBack, nullptr)) cb();
    }
    place(step);
    return;
  }
  if (m_bTouch) {
    if (!m_targetViewPort) return;
    const double target = m_targetViewPort->x;
    if (std::abs(cur - target) < kSame) {
      m_inertiaInitiVelocity = {};
      return;
    }
    const double step = 0.5 * target + 0.5 * cur;
    // Averages the new speed with the old one to smooth uneven ticks: from 500 towards 520 in 0.02
    // s the step is 510, the new speed -500, and a velocity of 0 becomes -250.
    if (dt > 0) m_inertiaInitiVelocity.x = 0.5 * ((cur - step) / dt) + 0.5 * m_inertiaInitiVelocity.x;
    place(step);
    return;
  }
  if (m_bAutoScroll)
    processAutoScroll(dt);
  else
    processInertiaScroll(dt);
}

void WorldMapViewUtil::registerTouch() {
  listener_ = engine::TouchListener::create();
  auto at = [](const engine::Touch& t) { return ScreenPoint{t.location.x, t.location.y}; };
  listener_->onBegan = [this, at](const engine::Touch& t) { return touchBegan(t.id, at(t)); };
  listener_->onMoved = [this, at](const engine::Touch& t) { touchMoved(t.id, at(t)); };
  listener_->onEnded = [this](const engine::Touch& t) { touchEnded(t.id); };
  listener_->onCancelled = listener_->onEnded;
  engine::Director::instance().eventDispatcher().addListener(listener_, touchNode);
  std::weak_ptr<bool> alive = alive_;
  touchNode->addHandler(engine::Node::Event::Exit, [this, alive] {
    if (!alive.expired()) forgetTouches();
  });
}

bool WorldMapViewUtil::touchBegan(int id, ScreenPoint at) {
  if (listener_) listener_->swallow = false;
  if (m_bAutoMove || !m_curViewPort) return false;
  m_bAutoScroll = false;
  m_bInertiaScroll = false;
  m_targetViewPort = m_curViewPort;
  // Drags are measured from this snapshot, not from the last event, so the lag of Update's steps
  // does not add up.
  startRef_ = m_curViewPort;
  m_bTouch = true;
  m_bTouchMoved = false;
  touches_[id] = at;
  starts_[id] = at;
  return true;
}

void WorldMapViewUtil::touchMoved(int id, ScreenPoint at) {
  if (listener_) listener_->swallow = true;
  if (!starts_.count(id) || !startRef_) return;
  touches_[id] = at;
  const ViewPort& ref = *startRef_;
  double dx = 0, give = kPanGive;
  if (touches_.size() == 1) {
    dx = at.x - starts_[id].x;
  } else {
    auto a = touches_.begin();
    auto b = std::next(a);
    dx = (a->second.x + b->second.x) / 2 - (starts_[a->first].x + starts_[b->first].x) / 2;
    give = kPinchGive;
  }
  // Dragging right shows what lies further left: from a start of 500, a finger going from 300 to
  // 340 gives 460.
  ViewPort next{ref.x - dx, 0, 1};
  const OutOfBoundary out = isOutOfBoundary(BOUNDARY::ANY, true, &next);
  if (out.out) next.x += mapcamera::EdgeGive(out.correction.x, give, 1, width());
  if (std::abs(ref.x - next.x) > kMoved) m_bTouchMoved = true;
  m_targetViewPort = next;
}

void WorldMapViewUtil::touchEnded(int id) {
  if (!starts_.erase(id)) return;
  touches_.erase(id);
  const bool click = m_bTouch && !m_bTouchMoved && clickFunc;
  if (touches_.empty()) {
    if (!startBounceBackIfNeeded()) startInertiaScroll();
    m_bTouch = false;
  }
  if (click) clickFunc();
  std::weak_ptr<bool> alive = alive_;
  ViewUtil::CallLater([this, alive] {
    // Put off so that the drag mark outlasts this event; a touch begun in the meantime keeps its
    // own mark.
    if (!alive.expired() && !m_bTouch) m_bTouchMoved = false;
  });
}

// Runs when the touch node exits. With m_bTouch left set, Update would stay in its drag branch and
// never advance a bounce or glide.
void WorldMapViewUtil::forgetTouches() {
  touches_.clear();
  starts_.clear();
  m_bTouch = false;
  m_bTouchMoved = false;
}

}  // namespace app
