/*
 * Shows one page at a time from a row of pages lying side by side on strip_, a node shifted left
 * by whole page widths. placePages lays out the row and, unless a turn or a drag is moving the
 * strip, snaps it to current_. A drag runs through handlePress, handleMove and handleRelease,
 * which ends in scrollToPage; step then animates the strip and makes the target the current page.
 * current_ is -1 while there are no pages.
 */
#include "engine/ui/page_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/easing.hpp"

namespace engine::ui {

core::Ref<PageView> PageView::create() { return core::Ref<PageView>(new PageView()); }

// strip_ is a plain node, not a Widget, so Layout's placing passes over it and placePages alone
// positions the pages.
PageView::PageView() {
  strip_ = Node::create();
  Node::addChild(strip_);
}

void PageView::refreshPointers() {
  pagePointers_.clear();
  for (const auto& p : pages_) pagePointers_.push_back(p.get());
}

void PageView::addPage(const core::Ref<Widget>& page) { insertPage(page, pages_.size()); }

void PageView::insertPage(const core::Ref<Widget>& page, std::size_t index) {
  if (!page) return;
  for (const auto& p : pages_)
    if (p.get() == page.get()) return;
  index = std::min(index, pages_.size());
  pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(index), page);
  strip_->addChild(core::Ref<Node>(page.get()));
  if (current_ < 0)
    current_ = 0;
  else if (static_cast<int>(index) <= current_ && pages_.size() > 1)
    ++current_;  // the shown page stays shown
  refreshPointers();
  placePages();
}

void PageView::removePage(Widget* page) {
  for (std::size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i].get() == page) {
      removePageAtIndex(i);
      return;
    }
}

void PageView::removePageAtIndex(std::size_t index) {
  if (index >= pages_.size()) return;
  core::Ref<Widget> page = pages_[index];
  pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(index));
  refreshPointers();
  page->removeFromParent(true);
  // With three pages and current_ 2, removing page 0 or page 2 gives 1; in the second case the
  // previous page takes over.
  if (pages_.empty())
    current_ = -1;
  else if (static_cast<int>(index) < current_ || current_ >= static_cast<int>(pages_.size()))
    --current_;
  turn_.active = false;
  placePages();
}

void PageView::removeAllPages() {
  std::vector<core::Ref<Widget>> pages = std::move(pages_);
  pages_.clear();
  refreshPointers();
  for (auto& p : pages) p->removeFromParent(true);
  current_ = -1;
  turn_.active = false;
  placePages();
}

Widget* PageView::getPage(std::size_t index) const { return index < pages_.size() ? pages_[index].get() : nullptr; }

void PageView::placePages() {
  const Size size = getContentSize();
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    Widget* p = pages_[i].get();
    // Only Layout pages are stretched to the view; others keep their size and sit at the lower
    // left of their slot.
    if (dynamic_cast<Layout*>(p)) p->setContentSize(size);
    const Vec2 ap = p->getAnchorPoint();
    const Size s = p->getContentSize();
    p->setPosition(static_cast<float>(i) * size.width + ap.x * s.width, ap.y * s.height);
  }
  if (!turn_.active && !dragging_) strip_->setPosition(-static_cast<float>(std::max(current_, 0)) * size.width, 0);
}

void PageView::setCurrentPageIndex(int index) {
  if (pages_.empty()) return;
  current_ = std::clamp(index, 0, static_cast<int>(pages_.size()) - 1);
  turn_.active = false;
  placePages();
}

void PageView::scrollToPage(int index, float time) {
  if (pages_.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(pages_.size()) - 1);
  const float to = -static_cast<float>(index) * getContentSize().width;
  turn_ = Turn{true, strip_->getPosition().x, to, std::max(time, 0.0f), 0, index};
  // Without a duration no later step is needed: step(0) gets t = 1 and finishes the turn, callback
  // included, before this returns.
  if (time <= 0) step(0);
}

void PageView::step(float dt) {
  if (!turn_.active) return;
  turn_.elapsed += dt;
  const float t = turn_.time > 0 ? std::min(1.0f, turn_.elapsed / turn_.time) : 1.0f;
  strip_->setPosition(turn_.from + (turn_.to - turn_.from) * ease(Ease::CubicOut, t), 0);
  if (t < 1) return;
  turn_.active = false;
  // current_ changes only when the turn ends, and a turn back to the same page reports nothing.
  const int old = current_;
  current_ = turn_.target;
  if (current_ != old && eventCallback_) {
    EventCallback fn = eventCallback_;
    fn(this, EventType::Turning);
  }
}

void PageView::setCustomScrollThreshold(float share) { threshold_ = std::clamp(share, 0.0f, 1.0f); }

void PageView::handlePress(Vec2 world) {
  if (pressed_) return;
  pressed_ = true;
  dragging_ = false;
  pressPoint_ = lastPoint_ = world;
}

void PageView::handleMove(Vec2 world, Widget* sender) {
  if (!pressed_ || pages_.empty()) return;
  float dx = world.x - lastPoint_.x;
  lastPoint_ = world;
  if (!dragging_) {
    if (std::fabs(world.x - pressPoint_.x) <= kClickThreshold) return;
    dragging_ = true;
    turn_.active = false;
    // The first move past the threshold counts from the press point, so the distance held back
    // until now is not lost.
    dx = world.x - pressPoint_.x;
  }
  if (sender && sender != this) sender->setHighlighted(false);
  const float w = getContentSize().width;
  // Lets the strip be pulled half a page beyond either end: three pages 400 wide give -1000..200.
  const float lo = -static_cast<float>(pages_.size() - 1) * w - w / 2, hi = w / 2;
  strip_->setPosition(std::clamp(strip_->getPosition().x + dx, lo, hi), 0);
}

void PageView::handleRelease() {
  if (!pressed_) return;
  pressed_ = false;
  if (!dragging_) return;
  dragging_ = false;
  const float w = getContentSize().width;
  // How far the strip lies from its resting place: width 400, current_ 1 and x = -650 give -250,
  // which is past a threshold of 0.5 (200), so page 2 is next. scrollToPage clamps a target beyond
  // either end.
  const float moved = strip_->getPosition().x + static_cast<float>(current_) * w;
  int target = current_;
  if (moved < -threshold_ * w) ++target;
  if (moved > threshold_ * w) --target;
  scrollToPage(target, kTurnTime);
}

void PageView::onSizeChanged() {
  Layout::onSizeChanged();
  placePages();
}

void PageView::doLayout() {
  Layout::doLayout();
  placePages();
}

}  // namespace engine::ui
