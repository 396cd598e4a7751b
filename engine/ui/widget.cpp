/*
 * Turns raw touches into highlight changes, touch events and clicks, and keeps a widget's size and
 * layout in step with its containers. One listener, made in the constructor, forwards each phase
 * to the virtual onTouch methods; touchId_ names the finger that holds the widget, and moves, ends
 * and cancels of other ids are dropped. The widgets above are offered a phase before the widget's
 * own handler runs, so a container can still change the highlight that decides between Ended and
 * Canceled. Layout requests gather in a dirty flag and one scheduler entry, which calls doLayout
 * once for many requests.
 */
#include "engine/ui/widget.hpp"

#include <cmath>

#include "engine/director.hpp"
#include "engine/ui/layout.hpp"

namespace engine::ui {

core::Ref<Widget> Widget::create() { return core::Ref<Widget>(new Widget()); }

Widget::Widget() {
  listener_ = TouchListener::create();
  listener_->swallow = swallow_;
  // The dispatcher holds the listener; the widget outlives none of its calls
  // thanks to the keep references.
  listener_->onBegan = [this](const Touch& t) {
    core::Ref<Widget> keep(this);
    return onTouchBegan(t);
  };
  listener_->onMoved = [this](const Touch& t) {
    core::Ref<Widget> keep(this);
    if (t.id == touchId_) onTouchMoved(t);
  };
  listener_->onEnded = [this](const Touch& t) {
    core::Ref<Widget> keep(this);
    if (t.id == touchId_) onTouchEnded(t);
  };
  listener_->onCancelled = [this](const Touch& t) {
    core::Ref<Widget> keep(this);
    if (t.id == touchId_) onTouchCancelled(t);
  };
  // Cleanup drops the listener and scheduled work; a widget added again
  // gets them back.
  addHandler(Event::Enter, [this] {
    if (touchEnabled_) installListener();
    // Cleanup zeroes layoutEntry_ but leaves layoutDirty_ set, so a request that was pending when
    // the widget left is scheduled anew here.
    if (layoutDirty_) requestDoLayout();
  });
  // A widget that leaves the stage mid-touch never hears that touch end.
  addHandler(Event::Exit, [this] {
    touchId_ = -1;
    if (highlighted_) setHighlighted(false);
  });
  addHandler(Event::Cleanup, [this] {
    touchId_ = -1;
    // Written directly rather than through setHighlighted, so onPressStateChanged does not run
    // during cleanup.
    highlighted_ = false;
    layoutEntry_ = 0;
  });
}

void Widget::installListener() { Director::instance().eventDispatcher().addListener(listener_, this); }

void Widget::removeListener() { Director::instance().eventDispatcher().removeListener(listener_.get()); }

void Widget::setTouchEnabled(bool on) {
  if (on == touchEnabled_) return;
  touchEnabled_ = on;
  if (on)
    installListener();
  else {
    removeListener();
    // With the id forgotten, the rest of a running touch fails the id check in the listener, so
    // its handler hears neither Ended nor Canceled.
    touchId_ = -1;
    if (highlighted_) setHighlighted(false);
  }
}

void Widget::setSwallowTouches(bool on) {
  swallow_ = on;
  listener_->swallow = on;
}

void Widget::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Cleared directly, so the single onPressStateChanged below covers both changes. A running touch
  // keeps its id; while the widget stays disabled, the enabled_ test in onTouchEnded turns the
  // release into Canceled.
  if (!on) highlighted_ = false;
  onPressStateChanged();
}

void Widget::setBright(bool on) {
  if (bright_ == on) return;
  bright_ = on;
  onPressStateChanged();
}

void Widget::setHighlighted(bool on) {
  if (highlighted_ == on) return;
  highlighted_ = on;
  onPressStateChanged();
}

bool Widget::hitTest(Vec2 worldPoint) const {
  Size s = getContentSize();
  Vec2 p = convertToNodeSpace(worldPoint);
  return Rect(0, 0, s.width, s.height).contains(p);
}

bool Widget::isClippingParentContainsPoint(Vec2 worldPoint) const {
  for (Node* n = getParent(); n; n = n->getParent()) {
    auto* layout = dynamic_cast<Layout*>(n);
    if (layout && layout->isClippingEnabled() && !layout->hitTest(worldPoint)) return false;
  }
  return true;
}

Widget* Widget::getWidgetParent() const {
  // Plain nodes in between are skipped, so a widget nested in them still finds its container.
  for (Node* n = getParent(); n; n = n->getParent())
    if (auto* w = dynamic_cast<Widget*>(n)) return w;
  return nullptr;
}

bool Widget::onTouchBegan(const Touch& touch) {
  if (!touchEnabled_ || !enabled_) return false;
  // A second finger is refused; the same id again means its end was lost
  // (the dispatcher was off meanwhile), so that touch is over.
  if (touchId_ >= 0 && touchId_ != touch.id) return false;
  // Cleared before the checks below: if one of them refuses the new touch, the lost one must not
  // go on holding the widget.
  touchId_ = -1;
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  if (!hitTest(touch.location) || !isClippingParentContainsPoint(touch.location)) return false;
  touchId_ = touch.id;
  touchBegan_ = touchMoved_ = touchEnded_ = touch.location;
  tapSoFar_ = true;
  setHighlighted(true);
  propagateTouchEvent(TouchEventType::Began, touch);
  fireTouchEvent(TouchEventType::Began);
  return true;
}

void Widget::onTouchMoved(const Touch& touch) {
  touchMoved_ = touch.location;
  Vec2 d = touch.location - touchBegan_;
  // Once false it stays false for this touch. With the threshold at 10, a drag of 12 that comes
  // back to 3 is no click, while one of exactly 10 still is.
  if (tapSoFar_ && d.length() > kClickThreshold) tapSoFar_ = false;
  setHighlighted(hitTest(touch.location) && isClippingParentContainsPoint(touch.location));
  propagateTouchEvent(TouchEventType::Moved, touch);
  fireTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(const Touch& touch) {
  touchEnded_ = touch.location;
  Vec2 d = touch.location - touchBegan_;
  // Measured again because the release may lie farther out than the last reported move.
  if (tapSoFar_ && d.length() > kClickThreshold) tapSoFar_ = false;
  // The containers first: a list that was dragged takes the highlight away.
  propagateTouchEvent(TouchEventType::Ended, touch);
  // Read after the containers had their say and before setHighlighted(false) wipes the answer.
  bool inside = highlighted_ && enabled_;
  touchId_ = -1;
  setHighlighted(false);
  if (inside) {
    fireTouchEvent(TouchEventType::Ended);
    if (tapSoFar_) fireClick();
  } else {
    fireTouchEvent(TouchEventType::Canceled);
  }
}

void Widget::onTouchCancelled(const Touch& touch) {
  touchEnded_ = touch.location;
  propagateTouchEvent(TouchEventType::Canceled, touch);
  touchId_ = -1;
  setHighlighted(false);
  fireTouchEvent(TouchEventType::Canceled);
}

void Widget::propagateTouchEvent(TouchEventType type, const Touch& touch) {
  if (!propagate_) return;
  if (Widget* p = getWidgetParent()) p->interceptTouchEvent(type, this, touch);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
  if (!propagate_) return;
  // The original sender is passed up unchanged; a widget with propagation off ends the chain.
  if (Widget* p = getWidgetParent()) p->interceptTouchEvent(type, sender, touch);
}

void Widget::fireTouchEvent(TouchEventType type) {
  if (!touchCallback_) return;
  TouchCallback fn = touchCallback_;  // the handler may replace itself
  fn(this, type);
}

void Widget::fireClick() {
  onClicked();
  if (!clickCallback_) return;
  // Copied as in fireTouchEvent: a handler that sets another one would otherwise destroy the
  // function that is running.
  ClickCallback fn = clickCallback_;
  fn(this);
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
  ignoreSize_ = ignore;
  if (ignore) setContentSize(getVirtualRendererSize());
}

void Widget::onContentSizeChanged() {
  onSizeChanged();
  // A parent that stacks its children has to place this one again.
  if (getContentSize() == notifiedSize_) return;
  // Stored before the parent is told, so a layout that sets the same size again does not notify it
  // a second time.
  notifiedSize_ = getContentSize();
  if (auto* p = dynamic_cast<Layout*>(getParent())) p->onChildSizeChanged(this);
}

void Widget::updateSizeAndPosition(Size parentSize) {
  // Adapting to the content wins over a percent size. Otherwise 0.5 by 0.25 of a 400 by 200 parent
  // gives 200 by 50.
  if (sizeType_ == SizeType::Percent && !ignoreSize_)
    setContentSize({parentSize.width * sizePercent_.x, parentSize.height * sizePercent_.y});
  if (positionType_ == PositionType::Percent)
    setPosition(parentSize.width * positionPercent_.x, parentSize.height * positionPercent_.y);
}

void Widget::setLayoutParameter(const LayoutParameter& p) {
  layoutParameter_ = p;
  if (auto* parent = dynamic_cast<Widget*>(getParent())) parent->requestDoLayout();
}

void Widget::requestDoLayout() {
  layoutDirty_ = true;
  Scheduler& s = Director::instance().scheduler();
  // A director reset drops entries without telling their owners.
  if (layoutEntry_ && s.isScheduled(layoutEntry_)) return;
  layoutEntry_ = s.schedule(
      [this](float) {
        Scheduler& sch = Director::instance().scheduler();
        // The entry removes itself and zeroes its id before doLayout, so a request made during the
        // layout gets a fresh entry. If doLayout was called by hand meanwhile, the flag is off and
        // nothing runs.
        sch.unschedule(layoutEntry_);
        layoutEntry_ = 0;
        if (layoutDirty_) doLayout();
      },
      0, this);
}

namespace {
template <class Pred>
Widget* seek(const Node& from, Pred pred) {
  for (const auto& c : from.getChildren()) {
    // A widget is tested before its own descendants. Plain nodes cannot match but are searched
    // through.
    if (auto* w = dynamic_cast<Widget*>(c.get()); w && pred(*w)) return w;
    if (Widget* found = seek(*c, pred)) return found;
  }
  return nullptr;
}
}  // namespace

Widget* Widget::seekWidgetByName(std::string_view name) const {
  return seek(*this, [name](const Widget& w) { return w.getName() == name; });
}

Widget* Widget::seekWidgetByTag(int tag) const {
  return seek(*this, [tag](const Widget& w) { return w.getTag() == tag; });
}

}  // namespace engine::ui
