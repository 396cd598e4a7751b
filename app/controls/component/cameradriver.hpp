#pragma once
// What the node-driving cameras share: a repeating tick that stops when the
// moved node is cleaned up, a touch listener on the touch node whose touches
// are forgotten when that node leaves the stage, and the next-frame clearing
// of the "moved" flag after a touch ends. Everything stops with the driver.

#include <functional>
#include <map>
#include <memory>

#include "app/controls/component/mapcamera.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/node.hpp"
#include "engine/scheduler.hpp"

namespace app::mapcamera {

// The fingers of one touch sequence: where each is now and where it started.
struct Fingers {
  std::map<int, ScreenPoint> at, start;
  void down(int id, ScreenPoint p) {
    at[id] = p;
    start[id] = p;
  }
  bool tracked(int id) const { return start.count(id) > 0; }
  // False for a finger that was never tracked.
  bool lift(int id) {
    if (!start.erase(id)) return false;
    at.erase(id);
    return true;
  }
  void clear() {
    at.clear();
    start.clear();
  }
};

class CameraDriver {
 public:
  struct Touches {
    std::function<bool(int id, ScreenPoint at)> began;
    std::function<void(int id, ScreenPoint at)> moved;
    std::function<void(int id)> ended;
    std::function<void()> forget;
  };
  CameraDriver() = default;
  ~CameraDriver();
  CameraDriver(const CameraDriver&) = delete;
  CameraDriver& operator=(const CameraDriver&) = delete;

  void start(engine::Node* nodeMap, engine::Node* touchNode, double tick, std::function<void(double dt)> update,
             Touches touches);
  engine::TouchListener* listener() const { return listener_.get(); }
  // A finger lifted: it is a click when the sequence touched without
  // moving the view; the last finger settles the view and ends the touch;
  // then the click runs, and on the next frame moved clears unless a touch
  // began again.
  void fingerUp(bool last, bool& touching, bool& moved, const std::function<void()>& click,
                const std::function<void()>& settle);

 private:
  engine::Scheduler::Id timer_ = 0;
  core::Ref<engine::TouchListener> listener_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace app::mapcamera
