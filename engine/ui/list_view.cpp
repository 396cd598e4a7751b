/*
 * Keeps an ordered list of items and stacks them inside a ScrollView's inner container. items_
 * holds the widgets and sets their order; itemPointers_ mirrors it for getItems, so each change of
 * the list calls refreshPointers. Changes only request a layout; doLayout then measures the items,
 * sizes the container and places them. Jumping and scrolling go through itemOffsetFor, which
 * brings the layout up to date first, and touches are traced to an item by climbing the parents.
 */
#include "engine/ui/list_view.hpp"

#include <algorithm>

namespace engine::ui {

core::Ref<ListView> ListView::create() { return core::Ref<ListView>(new ListView()); }

ListView::ListView() { ScrollView::setDirection(Direction::Vertical); }

void ListView::refreshPointers() {
  itemPointers_.clear();
  for (const auto& i : items_) itemPointers_.push_back(i.get());
}

void ListView::pushBackCustomItem(const core::Ref<Widget>& item) { insertCustomItem(item, items_.size()); }

// Stacking follows items_, not the order of the children, so the widget can be attached without an
// index while it is inserted anywhere in the list.
void ListView::insertCustomItem(const core::Ref<Widget>& item, std::size_t index) {
  if (!item) return;
  if (getIndex(item.get()) >= 0) return;  // already an item
  index = std::min(index, items_.size());
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
  ScrollView::addChild(core::Ref<Node>(item.get()));
  refreshPointers();
  requestDoLayout();
}

void ListView::removeItem(std::size_t index) {
  if (index >= items_.size()) return;
  // Keeps the item alive after its erasure until it has left its parent.
  core::Ref<Widget> item = items_[index];
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  refreshPointers();
  if (selected_ == static_cast<int>(index)) selected_ = -1;
  item->removeFromParent(true);
  requestDoLayout();
}

void ListView::removeLastItem() {
  if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
  // The list is emptied before the widgets are detached, so code run by their removal finds no
  // items.
  std::vector<core::Ref<Widget>> items = std::move(items_);
  items_.clear();
  refreshPointers();
  selected_ = -1;
  for (auto& i : items) i->removeFromParent(true);
  requestDoLayout();
}

Widget* ListView::getItem(std::size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }

int ListView::getIndex(const Widget* item) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return static_cast<int>(i);
  return -1;
}

void ListView::setItemsMargin(float gap) {
  gap_ = gap;
  requestDoLayout();
}

void ListView::setGravity(Gravity g) {
  gravity_ = g;
  requestDoLayout();
}

void ListView::setDirection(Direction d) {
  ScrollView::setDirection(d);
  requestDoLayout();
}

void ListView::onItemSizeChanged(Widget* item) {
  if (getIndex(item) >= 0) requestDoLayout();
}

// Adds up the scaled extents with a gap between neighbours, then walks the items with a cursor.
// Heights 40 and 60 with gap 10 total 110. In a container 300 high with anchors of 0.5, the first
// item gets y = 300 - 20 = 280, the cursor drops to 250 and the second gets y = 250 - 30 = 220.
void ListView::doLayout() {
  ScrollView::doLayout();
  const bool vertical = getDirection() != Direction::Horizontal;
  auto sizeOf = [](const Widget* w) {
    const Size s = w->getContentSize();
    return Size(s.width * w->getScaleX(), s.height * w->getScaleY());
  };
  float total = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Size s = sizeOf(items_[i].get());
    total += (vertical ? s.height : s.width) + (i > 0 ? gap_ : 0);
  }
  const Size view = getContentSize();
  setInnerContainerSize(vertical ? Size(view.width, total) : Size(total, view.height));
  const Size inner = getInnerContainerSize();
  float cursor = vertical ? inner.height : 0;
  for (const auto& item : items_) {
    const Size s = sizeOf(item.get());
    const Vec2 ap = item->getAnchorPoint();
    float x, y;
    if (vertical) {
      y = cursor - (1 - ap.y) * s.height;
      switch (gravity_) {
        case Gravity::Left: x = ap.x * s.width; break;
        case Gravity::Right: x = inner.width - (1 - ap.x) * s.width; break;
        // Centres, also for gravities that belong to the other direction, such as Top here.
        default: x = inner.width / 2 - s.width * (0.5f - ap.x); break;
      }
      cursor -= s.height + gap_;
    } else {
      x = cursor + ap.x * s.width;
      switch (gravity_) {
        case Gravity::Top: y = inner.height - (1 - ap.y) * s.height; break;
        case Gravity::Bottom: y = ap.y * s.height; break;
        default: y = inner.height / 2 - s.height * (0.5f - ap.y); break;
      }
      cursor += s.width + gap_;
    }
    item->setPosition(x, y);
  }
}

// Finds the container position that brings the item's anchor point to the wanted point of the
// view. With a view 200 high, ratio 1 and the item's top edge at 500 in the container, y = 200 -
// 500 = -300, before clampOffset limits it. An index out of range gives the present position.
Vec2 ListView::itemOffsetFor(std::size_t index, Vec2 ratio, Vec2 anchor) {
  if (isLayoutDirty()) doLayout();
  Widget* item = getItem(index);
  if (!item) return getInnerContainerPosition();
  const Size s(item->getContentSize().width * item->getScaleX(), item->getContentSize().height * item->getScaleY());
  const Vec2 ap = item->getAnchorPoint();
  const Vec2 p = item->getPosition();
  const Vec2 itemPoint(p.x - ap.x * s.width + anchor.x * s.width, p.y - ap.y * s.height + anchor.y * s.height);
  const Size view = getContentSize();
  Vec2 offset = Vec2(ratio.x * view.width, ratio.y * view.height) - itemPoint;
  const Vec2 now = getInnerContainerPosition();
  if (getDirection() == Direction::Vertical) offset.x = now.x;
  if (getDirection() == Direction::Horizontal) offset.y = now.y;
  return clampOffset(offset);
}

void ListView::jumpToItem(std::size_t index, Vec2 positionRatioInView, Vec2 itemAnchor) {
  const Vec2 target = itemOffsetFor(index, positionRatioInView, itemAnchor);
  stopScroll();
  setInnerContainerPosition(target);
}

void ListView::scrollToItem(std::size_t index, Vec2 positionRatioInView, Vec2 itemAnchor, float time) {
  scrollToOffset(itemOffsetFor(index, positionRatioInView, itemAnchor), time);
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
  ScrollView::interceptTouchEvent(type, sender, touch);
  if (type != TouchEventType::Began && type != TouchEventType::Ended) return;
  // The item the touched widget lies in.
  int index = -1;
  // Ancestors that are not widgets cast to null, which getIndex never finds, so the climb goes on.
  for (Node* n = sender; n && index < 0; n = n->getParent()) index = getIndex(dynamic_cast<Widget*>(n));
  if (index < 0) return;
  if (type == TouchEventType::Began) {
    selected_ = index;
    if (listCallback_) {
      // Called through a copy, so the listener may replace itself while it runs.
      EventCallback fn = listCallback_;
      fn(this, EventType::OnSelectedItemStart);
    }
  } else if (sender->isHighlighted() && listCallback_) {
    EventCallback fn = listCallback_;
    fn(this, EventType::OnSelectedItemEnd);
  }
}

}  // namespace engine::ui
