#pragma once
// The wait lock: any number of named waits may be open at once; while one
// is, touches are locked (touch-lock tag "WaitingUtil"). Once the lock has
// been on for more than 3 s a spinner shows over the running scene, and
// then, at once and every 10 s, the message delegate's awaited request, if
// any, is reported to the server through the session (app::Session).
// The message delegate opens and closes the tag "default".

#include <functional>
#include <set>
#include <string>

#include "core/host.hpp"
#include "engine/node.hpp"

namespace app {

class WaitingUtil {
 public:
  static void StartWait(const std::string& tag = "default");
  // The lock goes off only when the last open tag is stopped.
  static void StopWait(const std::string& tag = "default");

  static bool isWaiting() { return state().isWaiting; }
  static double elapsedTime() { return state().elapsedTime; }
  static double reportTime() { return state().reportTime; }
  static const std::set<std::string>& waitingTags() { return state().waitingTags; }
  // The spinner while it is shown.
  static engine::Node* spinner() { return state().skeletonLoading.get(); }

  // Load-time work: the per-frame watchdog (never paused, never removed;
  // put back if the scheduler was emptied) and the delegate's wait hooks.
  static void Install();
  // How the touch lock is taken and released; BaseUtil plugs in its
  // LockTouch (it sits above this library).
  using TouchLock = std::function<void(const std::string& tag, bool lock)>;
  static void setTouchLock(TouchLock lock);

  static constexpr double kSpinnerDelay = 3;
  static constexpr double kReportInterval = 10;
  static constexpr int kSpinnerZOrder = 999;
  static constexpr const char* kTouchTag = "WaitingUtil";
  static constexpr const char* kSpinnerJson = "skeleton/ui/loading/skeleton.json";
  static constexpr const char* kSpinnerAtlas = "skeleton/ui/loading/skeleton.atlas";
  static constexpr const char* kSpinnerAnimation = "animation";

  // The module as data sees it: StartWait(tag), StopWait(tag), isWaiting.
  static core::Value module();

  // Back to a fresh process (tests); the installed watchdog and hooks stay.
  static void Reset();

 private:
  struct State {
    bool isWaiting = false;
    double elapsedTime = 0;
    std::set<std::string> waitingTags;
    core::Ref<engine::Node> skeletonLoading;
    double reportTime = 0;
  };
  static State& state();
  static void watchdog(float dt);
  static void showSpinner();
  static void report();
  static void touchLock(bool lock);
};

// Provides "component"/"waitingUtil"; loading it installs the watchdog and
// fills the message delegate's wait-lock hooks.
void registerWaitingUtil();

}  // namespace app
