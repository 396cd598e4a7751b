/*
 * Own touches and touches intercepted from children all end in handlePress, handleMove and
 * handleRelease, which the subclass supplies. A scheduler entry made here calls step() with the
 * elapsed time; the constructor and Enter both ask for it through ensureScheduled(), and Cleanup
 * forgets it.
 */
#include "engine/ui/drag_layout.hpp"

#include "engine/director.hpp"

namespace engine::ui {

DragLayout::DragLayout() {
  setClippingEnabled(true);
  setTouchEnabled(true);
  addHandler(Event::Enter, [this] { ensureScheduled(); });
  // With the id at 0 the next Enter schedules a new entry, and a drag cut off by leaving the scene
  // does not carry on later.
  addHandler(Event::Cleanup, [this] {
    stepEntry_ = 0;
    pressed_ = dragging_ = false;
  });
  // Runs only from the next step on, when the subclass is complete.
  ensureScheduled();
}

// An entry that is still running is kept, or step() would run twice per frame.
void DragLayout::ensureScheduled() {
  if (stepEntry_ && Director::instance().scheduler().isScheduled(stepEntry_)) return;
  stepEntry_ = Director::instance().scheduler().schedule([this](float dt) { step(dt); }, 0, this);
}

bool DragLayout::onTouchBegan(const Touch& touch) {
  if (!Widget::onTouchBegan(touch)) return false;
  handlePress(touch.location);
  return true;
}

void DragLayout::onTouchMoved(const Touch& touch) {
  Widget::onTouchMoved(touch);
  handleMove(touch.location, this);
}

void DragLayout::onTouchEnded(const Touch& touch) {
  handleRelease();
  Widget::onTouchEnded(touch);
}

void DragLayout::onTouchCancelled(const Touch& touch) {
  handleRelease();
  Widget::onTouchCancelled(touch);
}

void DragLayout::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
  switch (type) {
    case TouchEventType::Began: handlePress(touch.location); break;
    case TouchEventType::Moved: handleMove(touch.location, sender); break;
    case TouchEventType::Ended:
    case TouchEventType::Canceled: handleRelease(); break;
  }
}

}  // namespace engine::ui
