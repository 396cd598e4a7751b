/*
 * Ties a map camera to the engine's scheduler and touch events: start hooks up a repeating tick
 * and a touch listener, and fingerUp closes a touch sequence. The handlers put on the two nodes
 * and the next-frame call can outlast the driver, so they hold a weak copy of alive_ and do
 * nothing once it has expired. The destructor drops that token first, then takes down the timer
 * and the listener.
 */
#include "app/controls/component/cameradriver.hpp"

#include <utility>

#include "app/controls/component/viewutil_calls.hpp"
#include "engine/director.hpp"

namespace app::mapcamera {

CameraDriver::~CameraDriver() {
  alive_.reset();
  if (timer_) engine::Director::instance().scheduler().unschedule(timer_);
  if (listener_) engine::Director::instance().eventDispatcher().removeListener(listener_.get());
}

void CameraDriver::start(engine::Node* nodeMap, engine::Node* touchNode, double tick,
                         std::function<void(double)> update, Touches touches) {
  timer_ = engine::Director::instance().scheduler().schedule(
      [update = std::move(update)](float dt) { update(static_cast<double>(dt)); }, static_cast<float>(tick), this);
  std::weak_ptr<bool> alive = alive_;
  nodeMap->addHandler(engine::Node::Event::Cleanup, [this, alive] {
    if (alive.expired()) return;
    engine::Director::instance().scheduler().unschedule(timer_);
    // Zero means no timer, so the destructor won't unschedule it a second time.
    timer_ = 0;
  });
  listener_ = engine::TouchListener::create();
  auto at = [](const engine::Touch& t) { return ScreenPoint{t.location.x, t.location.y}; };
  listener_->onBegan = [began = touches.began, at](const engine::Touch& t) { return began(t.id, at(t)); };
  listener_->onMoved = [moved = touches.moved, at](const engine::Touch& t) { moved(t.id, at(t)); };
  listener_->onEnded = [ended = touches.ended](const engine::Touch& t) { ended(t.id); };
  listener_->onCancelled = listener_->onEnded;
  engine::Director::instance().eventDispatcher().addListener(listener_, touchNode);
  touchNode->addHandler(engine::Node::Event::Exit, [alive, forget = touches.forget] {
    if (!alive.expired()) forget();
  });
}

void CameraDriver::fingerUp(bool last, bool& touching, bool& moved, const std::function<void()>& click,
                            const std::function<void()>& settle) {
  // Judged before settle runs and touching is cleared below; for a last finger, testing it
  // afterwards would never find a click.
  const bool isClick = touching && !moved && click;
  if (last) {
    settle();
    touching = false;
  }
  if (isClick) click();
  std::weak_ptr<bool> alive = alive_;
  // Both flags are captured by reference, so they must live as long as the driver.
  ViewUtil::CallLater([alive, &moved, &touching] {
    if (!alive.expired() && !touching) moved = false;
  });
}

}  // namespace app::mapcamera
