#pragma once
// A clipping, touchable layout that is dragged: its own touches and those it
// intercepts from child widgets go to the same press/move/release hooks, and
// a director step drives whatever the drag set in motion.

#include <cstdint>

#include "engine/ui/layout.hpp"

namespace engine::ui {

class DragLayout : public Layout {
 protected:
  DragLayout();
  bool onTouchBegan(const Touch& touch) override;
  void onTouchMoved(const Touch& touch) override;
  void onTouchEnded(const Touch& touch) override;
  void onTouchCancelled(const Touch& touch) override;
  void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) override;

  virtual void handlePress(Vec2 world) = 0;
  // sender: the widget the touch began on (this for own touches).
  virtual void handleMove(Vec2 world, Widget* sender) = 0;
  virtual void handleRelease() = 0;
  // Every director step while on stage.
  virtual void step(float dt) = 0;

  bool pressed_ = false, dragging_ = false;
  Vec2 pressPoint_, lastPoint_;

 private:
  void ensureScheduled();

  std::uint64_t stepEntry_ = 0;
};

}  // namespace engine::ui
