#include "app/controls/component/waitingutil.hpp"

#include <utility>

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "packages/mvc/myapp.hpp"

namespace app {
namespace {

engine::Scheduler::Id g_watchdog = 0;

WaitingUtil::TouchLock& touchLockFn() {
  static WaitingUtil::TouchLock fn;
  return fn;
}

}  // namespace

WaitingUtil::State& WaitingUtil::state() {
  static State s;
  return s;
}

void WaitingUtil::setTouchLock(TouchLock lock) { touchLockFn() = std::move(lock); }

void WaitingUtil::touchLock(bool lock) {
  if (auto fn = touchLockFn()) fn(kTouchTag, lock);
}

void WaitingUtil::StartWait(const std::string& tag) {
  State& s = state();
  s.waitingTags.insert(tag);
  if (s.isWaiting) return;
  s.isWaiting = true;
  s.elapsedTime = 0;
  // Reports count from the moment the spinner shows; without a scene to
  // show it in, from 3 s after the lock went on.
  s.reportTime = 0;
  touchLock(true);
}

void WaitingUtil::StopWait(const std::string& tag) {
  State& s = state();
  s.waitingTags.erase(tag);
  if (!s.waitingTags.empty() || !s.isWaiting) return;
  if (core::Ref<engine::Node> spinner = std::exchange(s.skeletonLoading, nullptr)) spinner->removeFromParent();
  s.isWaiting = false;
  touchLock(false);
}

void WaitingUtil::showSpinner() {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return;
  auto made = engine::skeleton::SkeletonNode::createFromFiles(kSpinnerJson, kSpinnerAtlas);
  core::Ref<engine::Node> spinner;
  if (made.node) {
    spinner = made.node;
  } else {
    // The lock matters more than the picture: an empty node stands in.
    core::printInfo("waiting spinner without picture: %s", made.error.c_str());
    spinner = engine::Node::create();
  }
  const engine::Size visible = engine::Director::instance().getVisibleSize();
  spinner->setPosition(visible.width / 2, visible.height / 2);
  engine::Node* raw = spinner.get();
  spinner->addHandler(engine::Node::Event::Cleanup, [raw] {
    State& st = state();
    if (st.skeletonLoading.get() == raw) st.skeletonLoading = nullptr;
  });
  state().skeletonLoading = spinner;
  state().reportTime = 0;
  scene->addChild(spinner, kSpinnerZOrder);
  // Last: an error line it logs may reset the delegate and so stop the
  // wait, which must then find the spinner to take away.
  if (made.node) made.node->setAnimation(0, kSpinnerAnimation, true);
}

void WaitingUtil::report() {
  std::optional<std::string> desc = MessageDelegate::GetWaitingDesc();
  if (!desc) return;
  // The session is a feature of its own; without it nothing is sent.
  if (Session* session = app::session()) session->reportBug(*desc);
}

void WaitingUtil::watchdog(float dt) {
  State& s = state();
  if (!s.isWaiting) return;
  s.elapsedTime += dt;
  if (!(s.elapsedTime > kSpinnerDelay)) return;
  if (!s.skeletonLoading) {
    showSpinner();
    if (!s.isWaiting) return;
  }
  s.reportTime -= dt;
  if (s.reportTime <= 0) {
    s.reportTime = kReportInterval;
    report();
  }
}

void WaitingUtil::Install() {
  engine::Scheduler& sched = engine::Director::instance().scheduler();
  if (g_watchdog == 0 || !sched.isScheduled(g_watchdog)) g_watchdog = sched.schedule(watchdog, 0);
  MessageDelegate::setWaitLockHooks([] { StartWait("default"); }, [] { StopWait("default"); });
}

void WaitingUtil::Reset() {
  State& s = state();
  if (core::Ref<engine::Node> spinner = std::exchange(s.skeletonLoading, nullptr)) spinner->removeFromParent();
  s = State{};
}

[[maybe_unused]] const bool kResetListed = addStaticReset("WaitingUtil", &WaitingUtil::Reset);

void registerWaitingUtil() {
  ServiceCatalog::instance().provide("component", "waitingUtil", [] {
    WaitingUtil::Install();
    return WaitingUtil::module();
  });
}

}  // namespace app
