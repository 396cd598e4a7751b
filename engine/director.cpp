#include "engine/director.hpp"

namespace engine {

Director& Director::instance() {
  static Director d;
  return d;
}

void Director::step(float dt) {
  lastDelta_ = dt;
  ++frames_;
  scheduler_.update(dt);
}

void Director::reset() {
  scheduler_.unscheduleAll();
  frames_ = 0;
  lastDelta_ = 0;
}

}  // namespace engine
