/*
 * Moves an inner container under a view by finger drags, inertia, a spring at the ends and timed
 * scrolls. Press, move and release calls record drag samples against clock_, which step advances;
 * a release turns them into velocity_ or a spring. step then plays one motion per call: the timed
 * move in auto_ first, inertia next, and otherwise a check that pulls a stray container back. The
 * position changes made here after construction go through applyOffset, which sets the position,
 * lets subclasses react and then tells the listener.
 */
#include "engine/ui/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/easing.hpp"

namespace engine::ui {

namespace {
// Inertia loses this share of its speed per second, as e^-k.
constexpr float kDecay = 4.0f;
// Applied on top of kDecay while inertia is past an end: a step of 1/60 s keeps about 57% of the
// speed there, against 94% inside the range.
constexpr float kOvershootDecay = 30.0f;
// A drag's speed is measured over its last moves.
constexpr std::size_t kSpeedSamples = 5;
// Moves that came with no step between them count one frame each.
constexpr double kNominalFrame = 1.0 / 60.0;
}  // namespace

namespace {

// The inner container tells its scroll view when an item changes size.
class InnerContainer : public Layout {
 public:
  explicit InnerContainer(ScrollView* owner) : owner_(owner) {}
  std::string_view typeName() const override { return "Layout"; }
  void onChildSizeChanged(Widget* child) override {
    Layout::onChildSizeChanged(child);
    owner_->onItemSizeChanged(child);
  }

 private:
  ScrollView* owner_;  // owns this container
};

}  // namespace

core::Ref<ScrollView> ScrollView::create() { return core::Ref<ScrollView>(new ScrollView()); }

ScrollView::ScrollView() {
  inner_ = core::Ref<Layout>(new InnerContainer(this));
  // Offsets are the container's bottom-left corner, so the range arithmetic here depends on this
  // zero anchor.
  inner_->setAnchorPoint({0, 0});
  inner_->setPosition(0, 0);
  // The base call is needed because this class's own addChild would put the container into itself.
  Node::addChild(core::Ref<Node>(inner_.get()));
}

void ScrollView::setDirection(Direction d) { direction_ = d; }

Size ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

// Growth is added below the content: with a view 100 high, a container growing from 300 to 500 at
// offset -150 goes to -350, still 50 from the top end.
void ScrollView::setInnerContainerSize(Size s) {
  const Size view = getContentSize();
  s.width = std::max(s.width, view.width);
  s.height = std::max(s.height, view.height);
  const Size old = inner_->getContentSize();
  Vec2 p = inner_->getPosition();
  inner_->setContentSize(s);
  // Keep what is at the top of the view there.
  p.y -= s.height - old.height;
  // Clamped only after setContentSize, as the range is computed from the container's current size.
  applyOffset(clampOffset(p));
}

Vec2 ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::setInnerContainerPosition(Vec2 p) { applyOffset(p); }

// A view 100 high over a container 300 high gives -200. The cap at 0 keeps the lower bound from
// passing the upper one, which std::clamp in clampOffset requires.
Vec2 ScrollView::getMinContainerOffset() const {
  const Size view = getContentSize();
  const Size in = inner_->getContentSize();
  return {std::min(0.0f, view.width - in.width), std::min(0.0f, view.height - in.height)};
}

Vec2 ScrollView::getMaxContainerOffset() const { return {0, 0}; }

Vec2 ScrollView::clampOffset(Vec2 p) const {
  const Vec2 lo = getMinContainerOffset();
  return {std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f)};
}

void ScrollView::addChild(const core::Ref<Node>& child, int zOrder) { inner_->addChild(child, zOrder); }

void ScrollView::removeAllChildren(bool cleanup) { inner_->removeAllChildren(cleanup); }

Node* ScrollView::getChildByName(std::string_view name) const { return inner_->getChildByName(name); }

void ScrollView::fire(EventType t) {
  if (!eventCallback_) return;
  // The copy stays alive if the handler replaces the listener while it runs.
  EventCallback fn = eventCallback_;
  fn(this, t);
}

// Fires on arrival at an end, not while resting on or beyond it: with lo.y at -200, a move from
// -190 to -205 reports ScrollToTop, and one from -205 to -210 reports nothing.
void ScrollView::fireEdgeEvents(Vec2 before, Vec2 after) {
  const Vec2 lo = getMinContainerOffset();
  if (after.y <= lo.y && before.y > lo.y) fire(EventType::ScrollToTop);
  if (after.y >= 0 && before.y < 0) fire(EventType::ScrollToBottom);
  if (after.x >= 0 && before.x < 0) fire(EventType::ScrollToLeft);
  if (after.x <= lo.x && before.x > lo.x) fire(EventType::ScrollToRight);
}

void ScrollView::applyOffset(Vec2 p) {
  const Vec2 before = inner_->getPosition();
  if (before == p) return;
  inner_->setPosition(p);
  // Subclasses (the table view) lay out their cells first, so listeners of
  // the move see the cells of the new offset.
  onInnerContainerMoved();
  fireEdgeEvents(before, p);
  fire(EventType::ContainerMoved);
}

Vec2 ScrollView::allowed(Vec2 d) const {
  switch (direction_) {
    case Direction::None: return {0, 0};
    case Direction::Vertical: return {0, d.y};
    case Direction::Horizontal: return {d.x, 0};
    case Direction::Both: return d;
  }
  return d;
}

void ScrollView::moveBy(Vec2 delta) {
  delta = allowed(delta);
  if (delta == Vec2()) return;
  Vec2 p = inner_->getPosition();
  const Vec2 lo = getMinContainerOffset();
  if (bounce_) {
    // Past an end the content follows the finger at half speed.
    auto resist = [](float pos, float d, float min) {
      // The whole step is halved when it would end outside, even the part still inside: 10 from -3
      // moves 5, to 2. Moving back is halved too until a step ends within the range.
      const bool outside = pos + d > 0 || pos + d < min;
      return outside ? d * 0.5f : d;
    };
    p.x += resist(p.x, delta.x, lo.x);
    p.y += resist(p.y, delta.y, lo.y);
  } else {
    p = clampOffset(p + delta);
  }
  applyOffset(p);
  fire(EventType::Scrolling);
}

void ScrollView::handlePress(Vec2 world) {
  if (pressed_) return;
  pressed_ = true;
  dragging_ = false;
  pressPoint_ = lastPoint_ = world;
  samples_.clear();
  inertiaActive_ = false;
  velocity_ = {};
  // Also halts a spring in flight; step starts it again once the press is over, even when no drag
  // followed. No AutoscrollEnded is sent.
  if (auto_.active) auto_.active = false;
}

void ScrollView::handleMove(Vec2 world, Widget* sender) {
  if (!pressed_) return;
  Vec2 delta = world - lastPoint_;
  lastPoint_ = world;
  if (!dragging_) {
    // Only travel along the allowed axes counts, so a purely sideways swipe does not start a drag
    // in a vertical view.
    if (allowed(world - pressPoint_).length() <= kClickThreshold) return;
    dragging_ = true;
    delta = world - pressPoint_;  // catch up with the finger
    fire(EventType::ScrollingBegan);
  }
  if (sender && sender != this) sender->setHighlighted(false);
  if (delta == Vec2()) return;  // the same move seen twice (own touch and a child's)
  moveBy(delta);
  // The finger's travel is stored, not the halved travel past an end. Moves between two steps
  // carry the same clock_.
  samples_.push_back({allowed(delta), clock_});
  if (samples_.size() > kSpeedSamples) samples_.erase(samples_.begin());
}

void ScrollView::handleRelease() {
  if (!pressed_) return;
  pressed_ = false;
  if (!dragging_) return;
  dragging_ = false;
  fire(EventType::ScrollingEnded);
  const Vec2 p = inner_->getPosition();
  if (clampOffset(p) != p) {
    startBounceBack();
    return;
  }
  if (!inertia_ || samples_.empty()) return;
  Vec2 sum;
  for (const Sample& s : samples_) sum = sum + s.delta;
  double duration = clock_ - samples_.front().time;
  // Five moves within one step would give a duration of 0; the floor makes it 5/60 s, so 50 units
  // give 600 a second. A finger held still before release lets clock_ run on and lowers the speed.
  duration = std::max(duration, kNominalFrame * static_cast<double>(samples_.size()));
  velocity_ = sum * static_cast<float>(1.0 / duration);
  inertiaActive_ = velocity_.length() > kStopSpeed;
}

// Does nothing inside the range. step calls it when no other motion runs and no finger is down, so
// a container placed outside by setInnerContainerPosition returns as well, whatever bounce_ says.
void ScrollView::startBounceBack() {
  const Vec2 p = inner_->getPosition();
  const Vec2 target = clampOffset(p);
  if (target == p) return;
  const Vec2 lo = getMinContainerOffset();
  if (p.y < lo.y) fire(EventType::BounceTop);
  if (p.y > 0) fire(EventType::BounceBottom);
  if (p.x > 0) fire(EventType::BounceLeft);
  if (p.x < lo.x) fire(EventType::BounceRight);
  inertiaActive_ = false;
  auto_ = Auto{true, true, p, target, kBounceBackTime, 0, true};
}

void ScrollView::startAuto(Vec2 target, float time, bool attenuated) {
  inertiaActive_ = false;
  target = clampOffset(target);
  // This branch also keeps a zero time out of auto_, where step divides by it.
  if (time <= 0) {
    auto_.active = false;
    applyOffset(target);
    fire(EventType::AutoscrollEnded);
    return;
  }
  auto_ = Auto{true, false, inner_->getPosition(), target, time, 0, attenuated};
}

void ScrollView::step(float dt) {
  clock_ += dt;
  if (dt <= 0) return;
  if (auto_.active) {
    auto_.elapsed += dt;
    const float t = std::min(1.0f, auto_.elapsed / auto_.time);
    const float k = auto_.attenuated ? ease(Ease::CubicOut, t) : t;
    applyOffset(auto_.from + (auto_.to - auto_.from) * k);
    if (t >= 1) {
      // Cleared before the event, so a handler that starts the next scroll is not switched off
      // again.
      auto_.active = false;
      if (!auto_.bounce) fire(EventType::AutoscrollEnded);
    }
    return;
  }
  if (inertiaActive_) {
    Vec2 p = inner_->getPosition() + velocity_ * dt;
    // An exponential in dt slows equally at any frame rate; a start at 400 units a second travels
    // about 400 / 4 = 100 units.
    velocity_ = velocity_ * std::exp(-kDecay * dt);
    const Vec2 inside = clampOffset(p);
    if (inside != p) {
      // With bounce off, inertia ends exactly on the edge and sends no Scrolling for that step.
      if (!bounce_) {
        inertiaActive_ = false;
        applyOffset(inside);
        return;
      }
      // Past an end the overshoot brakes hard, then springs back.
      velocity_ = velocity_ * std::exp(-kOvershootDecay * dt);
    }
    applyOffset(p);
    fire(EventType::Scrolling);
    if (velocity_.length() < kStopSpeed) {
      inertiaActive_ = false;
      startBounceBack();
    }
    return;
  }
  if (!pressed_) startBounceBack();
}

// A spring stopped here starts again on the next step if the container is still outside and not
// pressed.
void ScrollView::stopAutoScroll() { auto_.active = false; }

void ScrollView::stopScroll() {
  auto_.active = false;
  inertiaActive_ = false;
  velocity_ = {};
}

bool ScrollView::isScrolling() const { return dragging_ || inertiaActive_ || auto_.active; }

void ScrollView::jumpToTop() { jumpToPercentVertical(0); }
void ScrollView::jumpToBottom() { jumpToPercentVertical(100); }
void ScrollView::jumpToLeft() { jumpToPercentHorizontal(0); }
void ScrollView::jumpToRight() { jumpToPercentHorizontal(100); }

namespace {
// Runs from minY at 0 percent to 0 at 100: with minY -200, 25 percent gives -200 + 50 = -150.
float percentY(float percent, float minY) { return minY - minY * std::clamp(percent, 0.0f, 100.0f) / 100.0f; }
float percentX(float percent, float minX) { return minX * std::clamp(percent, 0.0f, 100.0f) / 100.0f; }
}  // namespace

void ScrollView::jumpToPercentVertical(float percent) {
  stopScroll();
  applyOffset({inner_->getPosition().x, percentY(percent, getMinContainerOffset().y)});
}

void ScrollView::jumpToPercentHorizontal(float percent) {
  stopScroll();
  applyOffset({percentX(percent, getMinContainerOffset().x), inner_->getPosition().y});
}

void ScrollView::jumpToPercentBothDirection(Vec2 percent) {
  stopScroll();
  const Vec2 lo = getMinContainerOffset();
  applyOffset({percentX(percent.x, lo.x), percentY(percent.y, lo.y)});
}

void ScrollView::scrollToTop(float time, bool attenuated) { scrollToPercentVertical(0, time, attenuated); }
void ScrollView::scrollToBottom(float time, bool attenuated) { scrollToPercentVertical(100, time, attenuated); }
void ScrollView::scrollToLeft(float time, bool attenuated) { scrollToPercentHorizontal(0, time, attenuated); }
void ScrollView::scrollToRight(float time, bool attenuated) { scrollToPercentHorizontal(100, time, attenuated); }

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
  startAuto({inner_->getPosition().x, percentY(percent, getMinContainerOffset().y)}, time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
  startAuto({percentX(percent, getMinContainerOffset().x), inner_->getPosition().y}, time, attenuated);
}

void ScrollView::scrollToPercentBothDirection(Vec2 percent, float time, bool attenuated) {
  const Vec2 lo = getMinContainerOffset();
  startAuto({percentX(percent.x, lo.x), percentY(percent.y, lo.y)}, time, attenuated);
}

void ScrollView::scrollToOffset(Vec2 offset, float time, bool attenuated) { startAuto(offset, time, attenuated); }

float ScrollView::getScrolledPercentVertical() const {
  const float lo = getMinContainerOffset().y;
  if (lo >= 0) return 0;
  // Inverse of percentY: lo -200 at position -150 gives 25. Past an end the result leaves 0..100,
  // as -210 gives -5.
  return (inner_->getPosition().y - lo) / -lo * 100.0f;
}

float ScrollView::getScrolledPercentHorizontal() const {
  const float lo = getMinContainerOffset().x;
  if (lo >= 0) return 0;
  return inner_->getPosition().x / lo * 100.0f;
}

void ScrollView::onSizeChanged() {
  Layout::onSizeChanged();
  // Passing the current size back raises it to the new view size where needed and clamps the
  // offset again. inner_ is null until the constructor fills it.
  if (inner_) setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::doLayout() { Layout::doLayout(); }

}  // namespace engine::ui
