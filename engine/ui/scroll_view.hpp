#pragma once
// A scroll view: a clipping panel whose inner container (a panel of its own
// size or larger) is dragged vertically, horizontally or both. A drag keeps
// moving after release with decaying speed (inertia), advanced by the
// director's steps; with bounce on, the container may be dragged past its
// ends and springs back. Scrolling to a percent can jump or run over time.
//
// Offsets are the inner container's position (its bottom-left corner in the
// view's space): x from (view width - inner width) to 0, y from (view height
// - inner height), the top of the content in view, to 0, its bottom.
// Children added to the scroll view go into the inner container.
//
// A touch that begins on a child widget (a button in the list) still drags
// the view; once it has travelled farther than the click threshold the child
// loses its highlight, so its release is a cancel and no click.

#include <functional>

#include "engine/ui/drag_layout.hpp"

namespace engine::ui {

class ScrollView : public DragLayout {
 public:
  enum class Direction { None, Vertical, Horizontal, Both };
  enum class EventType {
    ScrollToTop,
    ScrollToBottom,
    ScrollToLeft,
    ScrollToRight,
    Scrolling,
    BounceTop,
    BounceBottom,
    BounceLeft,
    BounceRight,
    ContainerMoved,
    ScrollingBegan,
    ScrollingEnded,
    AutoscrollEnded,
  };
  using EventCallback = std::function<void(ScrollView* sender, EventType type)>;

  // Speed (units per second) under which inertia stops.
  static constexpr float kStopSpeed = 5;
  // Seconds a released, overshooting container takes to spring back.
  static constexpr float kBounceBackTime = 0.3f;

  static core::Ref<ScrollView> create();
  std::string_view typeName() const override { return "ScrollView"; }

  virtual void setDirection(Direction d);
  Direction getDirection() const { return direction_; }

  Layout* getInnerContainer() const { return inner_.get(); }
  // Never smaller than the view itself.
  void setInnerContainerSize(Size s);
  Size getInnerContainerSize() const;
  Vec2 getInnerContainerPosition() const;
  // Moves the container (not clamped) and tells onInnerContainerMoved.
  void setInnerContainerPosition(Vec2 p);
  // The ends of the offset range (see above).
  Vec2 getMinContainerOffset() const;
  Vec2 getMaxContainerOffset() const;

  // Into the inner container.
  void addChild(const core::Ref<Node>& child, int zOrder = 0);
  void removeAllChildren(bool cleanup = true);
  Node* getChildByName(std::string_view name) const;

  void setBounceEnabled(bool on) { bounce_ = on; }
  bool isBounceEnabled() const { return bounce_; }
  void setInertiaScrollEnabled(bool on) { inertia_ = on; }
  bool isInertiaScrollEnabled() const { return inertia_; }

  // Percent: vertical 0 is the top, 100 the bottom; horizontal 0 the left.
  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  void jumpToPercentVertical(float percent);
  void jumpToPercentHorizontal(float percent);
  void jumpToPercentBothDirection(Vec2 percent);
  // time <= 0 jumps; attenuated eases out.
  void scrollToTop(float time, bool attenuated = true);
  void scrollToBottom(float time, bool attenuated = true);
  void scrollToLeft(float time, bool attenuated = true);
  void scrollToRight(float time, bool attenuated = true);
  void scrollToPercentVertical(float percent, float time, bool attenuated = true);
  void scrollToPercentHorizontal(float percent, float time, bool attenuated = true);
  void scrollToPercentBothDirection(Vec2 percent, float time, bool attenuated = true);
  // Moves to an offset (clamped to the range) over time.
  void scrollToOffset(Vec2 offset, float time, bool attenuated = true);
  void stopAutoScroll();
  void stopScroll();  // inertia, bounce and automatic scrolling
  float getScrolledPercentVertical() const;
  float getScrolledPercentHorizontal() const;

  bool isDragging() const { return dragging_; }
  bool isAutoScrolling() const { return auto_.active; }
  // Dragged, moving by inertia, springing back or scrolling by itself.
  bool isScrolling() const;

  void addEventListener(EventCallback fn) { eventCallback_ = std::move(fn); }

  void doLayout() override;
  // A widget in the inner container changed its size (lists lay out again).
  virtual void onItemSizeChanged(Widget* item) { (void)item; }

 protected:
  ScrollView();
  // After every change of the inner container's position (drag, inertia,
  // bounce, jump, scroll): subclasses that build content by offset hook here.
  virtual void onInnerContainerMoved() {}
  void onSizeChanged() override;
  // One step of inertia, bounce and automatic scrolling.
  void step(float dt) override;
  void fire(EventType t);
  // The offset nearest p inside the range.
  Vec2 clampOffset(Vec2 p) const;

  void handlePress(Vec2 world) override;
  void handleMove(Vec2 world, Widget* sender) override;
  void handleRelease() override;

 private:
  void moveBy(Vec2 delta);
  void applyOffset(Vec2 p);
  void startBounceBack();
  void startAuto(Vec2 target, float time, bool attenuated);
  Vec2 allowed(Vec2 delta) const;
  void fireEdgeEvents(Vec2 before, Vec2 after);

  core::Ref<Layout> inner_;
  Direction direction_ = Direction::Vertical;
  bool bounce_ = false;
  bool inertia_ = true;
  double clock_ = 0;  // seconds of steps seen, for drag speed
  struct Sample {
    Vec2 delta;
    double time;
  };
  std::vector<Sample> samples_;
  Vec2 velocity_;
  bool inertiaActive_ = false;
  struct Auto {
    bool active = false;
    bool bounce = false;
    Vec2 from, to;
    float time = 0, elapsed = 0;
    bool attenuated = true;
  } auto_;
  EventCallback eventCallback_;
};

}  // namespace engine::ui
