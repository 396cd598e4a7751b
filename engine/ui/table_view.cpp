/*
 * Shows a long list with few cells by building just the ones in the window of view. positions_
 * holds the running start of each cell plus the total; layoutCells compares it with the window,
 * recycles cells that left and asks source_ for those that entered. Cells in sight are in used_,
 * sorted by index; spare ones wait in free_ for dequeueCell. Container moves lead to layoutCells,
 * which does nothing while building_ is set during size changes. Handlers may reload in the middle
 * of a layout, so generation_ tells an outer pass to give up.
 */
#include "engine/ui/table_view.hpp"

#include <algorithm>
#include <cmath>

#include "core/log.hpp"

namespace engine::ui {

namespace {

float lengthOf(Size s, bool horizontal) {
  const float v = horizontal ? s.width : s.height;
  // Negative or non-finite sizes become 0, so positions_ never decreases, which the binary
  // searches over it need.
  return std::isfinite(v) && v > 0 ? v : 0;
}

// The first of cells (sorted by index) whose index is not below idx.
template <class Cells>
auto firstFrom(Cells& cells, std::size_t idx) {
  return std::lower_bound(cells.begin(), cells.end(), idx,
                          [](const core::Ref<TableViewCell>& c, std::size_t i) { return c->getIdx() < i; });
}

}  // namespace

core::Ref<TableView> TableView::create(TableViewDataSource source, Size viewSize) {
  core::Ref<TableView> t(new TableView());
  t->setContentSize(viewSize);
  t->source_ = std::move(source);
  return t;
}

TableView::TableView() {
  ScrollView::setDirection(Direction::Vertical);
  // Free cells are out of the tree: their cleanup (listeners of the views
  // they hold) runs with the table's, and cleaned cells are not reused.
  addHandler(Event::Cleanup, [this] {
    std::vector<core::Ref<TableViewCell>> cells = std::move(free_);
    free_.clear();
    for (const core::Ref<TableViewCell>& c : cells) c->cleanup();
  });
}

TableView::~TableView() = default;

void TableView::setDirection(Direction d) {
  if (d == getDirection()) return;
  ScrollView::setDirection(d);
  reloadData();
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
  if (order == fillOrder_) return;
  fillOrder_ = order;
  reloadData();
}

float TableView::getCellStart(std::size_t idx) const {
  if (positions_.empty()) return 0;
  return positions_[std::min(idx, positions_.size() - 1)];
}

// Lengths 40, 60 and 50 give positions 0, 40, 100, 150. Callers set building_ first, since
// resizing the container can move it and would lay out cells midway.
void TableView::rebuildPositions() {
  const bool h = horizontal();
  count_ = source_.numberOfCellsInTableView ? source_.numberOfCellsInTableView(*this) : 0;
  positions_.assign(1, 0.0f);
  positions_.reserve(count_ + 1);
  for (std::size_t i = 0; i < count_; ++i) {
    const float len = source_.cellSizeForTable ? lengthOf(source_.cellSizeForTable(*this, i), h) : 0;
    positions_.push_back(positions_.back() + len);
  }
  const Size view = getContentSize();
  const float total = positions_.back();
  setInnerContainerSize(h ? Size(std::max(view.width, total), view.height)
                          : Size(view.width, std::max(view.height, total)));
}

// Vertical top-down: cell 0's start edge is the inner container's top;
// bottom-up: the bottom of the content, which short content lifts to the
// view's top; horizontal: the container's left edge.
float TableView::distanceOfOffset(Vec2 offset) const {
  // Top-down with an inner height of 500 and a view of 200, offset -300 gives 0 and -250 gives 50.
  // Bottom-up with 150 of cells in 200, base is 50, so offset 0 gives -50.
  const Size view = getContentSize();
  const Size inner = getInnerContainerSize();
  if (horizontal()) return -offset.x;
  if (fillOrder_ == VerticalFillOrder::TopDown) return inner.height - view.height + offset.y;
  const float base = inner.height - getCellsLength();
  return -offset.y - base;
}

// Inverse of distanceOfOffset, with the other axis left as it is. It reads the current container
// size, so in a reload it must follow rebuildPositions.
Vec2 TableView::offsetOfDistance(float distance) const {
  const Size view = getContentSize();
  const Size inner = getInnerContainerSize();
  const Vec2 now = getInnerContainerPosition();
  if (horizontal()) return {-distance, now.y};
  if (fillOrder_ == VerticalFillOrder::TopDown) return {now.x, distance - inner.height + view.height};
  const float base = inner.height - getCellsLength();
  return {now.x, -distance - base};
}

void TableView::window(float& from, float& to) const {
  const Size view = getContentSize();
  from = distanceOfOffset(getInnerContainerPosition());
  to = from + (horizontal() ? view.width : view.height);
}

// Needs idx < count_. For the cell from 40 to 100 of 150 in a container 200 high, top-down gives y
// = 200 - 100 = 100 and bottom-up 200 - 150 + 40 = 90.
Vec2 TableView::cellPosition(std::size_t idx) const {
  const float a = positions_[idx], b = positions_[idx + 1];
  if (horizontal()) return {a, 0};
  const float innerH = getInnerContainerSize().height;
  if (fillOrder_ == VerticalFillOrder::TopDown) return {0, innerH - b};
  return {0, innerH - getCellsLength() + a};
}

void TableView::pushFree(core::Ref<TableViewCell> cell) {
  // The invalid index marks the cell as spare, which layoutCells checks before queueing one.
  cell->setIdx(TableViewCell::kInvalidIdx);
  free_.push_back(std::move(cell));
  // A data source that never dequeues would grow the queue without end;
  // one that does never holds more cells than were ever in sight.
  while (free_.size() > std::max<std::size_t>(mostInSight_, 1)) {
    core::Ref<TableViewCell> old = free_.front();
    free_.erase(free_.begin());
    old->cleanup();
  }
}

void TableView::recycle(std::size_t usedIndex) {
  core::Ref<TableViewCell> cell = used_[usedIndex];
  // Taken out of used_ before endHighlight, whose handler may reload the table and must not
  // recycle this cell a second time.
  used_.erase(used_.begin() + static_cast<std::ptrdiff_t>(usedIndex));
  if (touched_ == cell) endHighlight();
  // No cleanup: what runs on the cell (an appear animation) carries on when
  // it comes back.
  if (cell->getParent()) cell->getParent()->removeChild(cell.get(), false);
  pushFree(std::move(cell));
}

void TableView::recycleAll() {
  while (!used_.empty()) recycle(used_.size() - 1);
}

// Oldest first, or null when none is spare. The cell keeps its former contents, so the source must
// fill it afresh.
core::Ref<TableViewCell> TableView::dequeueCell() {
  if (free_.empty()) return nullptr;
  core::Ref<TableViewCell> c = free_.front();
  free_.erase(free_.begin());
  return c;
}

core::Ref<TableViewCell> TableView::dequeueCell(const std::string& tag) {
  auto it = std::find_if(free_.begin(), free_.end(),
                         [&](const core::Ref<TableViewCell>& c) { return c->getReuseTag() == tag; });
  if (it == free_.end()) return nullptr;
  core::Ref<TableViewCell> c = *it;
  free_.erase(it);
  return c;
}

TableViewCell* TableView::cellAtIndex(std::size_t idx) const {
  auto it = firstFrom(used_, idx);
  return it != used_.end() && (*it)->getIdx() == idx ? it->get() : nullptr;
}

void TableView::layoutCells() {
  if (building_) return;
  float from = 0, to = 0;
  window(from, to);
  // In sight: cells overlapping the window, and empty cells on its edges
  // (a zero-high status row at the end still comes into sight).
  auto inSight = [&](std::size_t i) {
    const float a = positions_[i], b = positions_[i + 1];
    return a == b ? (a >= from && a <= to) : (a < to && b > from);
  };
  // Recycling may end a highlight, whose handler may reload the table.
  const std::uint64_t generation = generation_;
  for (std::size_t k = used_.size(); k-- > 0;) {
    if (generation != generation_) return;
    // The count test comes first because inSight reads positions_ at the index and the one after.
    if (k < used_.size() && (used_[k]->getIdx() >= count_ || !inSight(used_[k]->getIdx()))) recycle(k);
  }
  if (generation != generation_ || count_ == 0) return;

  // First index whose end reaches the window.
  std::size_t first = static_cast<std::size_t>(std::lower_bound(positions_.begin() + 1, positions_.end(), from) -
                                               (positions_.begin() + 1));
  // With positions 0, 40, 100, 150 and a window of 40 to 100, cells 0, 1 and 2 are all visited,
  // but 0 and 2 only touch the edge and inSight drops them.
  for (std::size_t i = first; i < count_ && positions_[i] <= to; ++i) {
    if (!inSight(i) || cellAtIndex(i)) continue;
    core::Ref<TableViewCell> cell = source_.tableCellAtIndex ? source_.tableCellAtIndex(*this, i) : nullptr;
    // The data source reloaded the table meanwhile (a paged list asking for
    // its next page): that reload laid it out, this cell is spare.
    if (generation != generation_) {
      // A cell in use or already queued must not be queued again, or two indexes would share it.
      if (cell && cell->getIdx() == TableViewCell::kInvalidIdx && !cell->getParent() &&
          std::find(free_.begin(), free_.end(), cell) == free_.end())
        pushFree(std::move(cell));
      return;
    }
    if (!cell) {
      core::printError("table view: the data source gave no cell for index %zu", i);
      continue;
    }
    // A cell handed out twice moves to its new index.
    auto was = std::find(used_.begin(), used_.end(), cell);
    // Erased before setIdx below, as changing the index inside used_ would break its order.
    if (was != used_.end()) used_.erase(was);
    auto freed = std::find(free_.begin(), free_.end(), cell);
    // A source may return a cell without dequeuing it; left in free_, it could be given out while
    // shown.
    if (freed != free_.end()) free_.erase(freed);
    cell->setIdx(i);
    cell->setPosition(cellPosition(i));
    if (cell->getParent() != getInnerContainer()) {
      if (cell->getParent()) cell->getParent()->removeChild(cell.get(), false);
      getInnerContainer()->addChild(cell);
    }
    used_.insert(firstFrom(used_, i), cell);
  }
  mostInSight_ = std::max(mostInSight_, used_.size());
}

void TableView::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
  ScrollView::interceptTouchEvent(type, sender, touch);
  if (type == TouchEventType::Began) touchMoved_ = false;
  if (type == TouchEventType::Moved && isDragging()) touchMoved_ = true;
}

void TableView::reloadData() {
  // Raised before anything else, so a layoutCells that is waiting on a handler stops when it
  // returns.
  ++generation_;
  stopScroll();
  recycleAll();
  building_ = true;
  rebuildPositions();
  const Size view = getContentSize();
  const Size inner = getInnerContainerSize();
  setInnerContainerPosition(horizontal() ? Vec2(0, 0) : Vec2(0, view.height - inner.height));
  building_ = false;
  layoutCells();
}

void TableView::reloadDataInPlace() {
  ++generation_;
  // Measured before the rebuild changes the container. Top-down in a view of 200, growth from 500
  // to 800 turns offset -250 into -550, both 50 from the start.
  const float kept = distanceOfOffset(getInnerContainerPosition());
  recycleAll();
  building_ = true;
  rebuildPositions();
  setInnerContainerPosition(clampOffset(offsetOfDistance(kept)));
  building_ = false;
  layoutCells();
}

void TableView::updateCellAtIndex(std::size_t idx) {
  if (idx >= count_) return;
  auto it = firstFrom(used_, idx);
  if (it == used_.end() || (*it)->getIdx() != idx) return;
  // Removing the cell makes layoutCells ask the source for it again; its length is not read anew.
  recycle(static_cast<std::size_t>(it - used_.begin()));
  layoutCells();
}

// An animated move is clamped to the range; a direct one is not, and springs back in later steps
// if outside.
void TableView::setContentOffset(Vec2 offset, bool animated) {
  if (animated)
    scrollToOffset(offset, kAnimatedOffsetTime);
  else
    setInnerContainerPosition(offset);
}

void TableView::onInnerContainerMoved() {
  ScrollView::onInnerContainerMoved();
  layoutCells();
}

void TableView::onSizeChanged() {
  // The container moves while the view resizes; lay out once, after.
  building_ = true;
  ScrollView::onSizeChanged();
  building_ = false;
  if (source_.numberOfCellsInTableView) reloadDataInPlace();
}

TableViewCell* TableView::cellAtPoint(Vec2 world) const {
  const Vec2 p = getInnerContainer()->convertToNodeSpace(world);
  const Size inner = getInnerContainerSize();
  float d = 0;
  if (horizontal())
    d = p.x;
  else if (fillOrder_ == VerticalFillOrder::TopDown)
    d = inner.height - p.y;
  else
    d = p.y - (inner.height - getCellsLength());
  if (d < 0 || d >= getCellsLength()) return nullptr;
  // Picks the last start not beyond d: at 40 in 0, 40, 100 that is cell 1, and an empty cell at 40
  // is passed over.
  const auto idx =
      static_cast<std::size_t>(std::upper_bound(positions_.begin(), positions_.end(), d) - positions_.begin()) - 1;
  return cellAtIndex(idx);
}

void TableView::endHighlight() {
  core::Ref<TableViewCell> cell = touched_;
  const bool was = highlighted_;
  // Cleared before the handler runs, so a reload from it cannot unhighlight the same cell twice.
  touched_ = nullptr;
  highlighted_ = false;
  if (was && cell && delegate_.tableCellUnhighlight) delegate_.tableCellUnhighlight(*this, *cell);
}

bool TableView::onTouchBegan(const Touch& touch) {
  if (!ScrollView::onTouchBegan(touch)) return false;
  touchMoved_ = false;
  endHighlight();
  touched_ = cellAtPoint(touch.location);
  if (touched_ && delegate_.tableCellHighlight) {
    highlighted_ = true;
    delegate_.tableCellHighlight(*this, *touched_);
  }
  return true;
}

void TableView::onTouchMoved(const Touch& touch) {
  ScrollView::onTouchMoved(touch);
  if (!isTapSoFar()) {
    // Stays set for the rest of the touch, so straying and coming back is no tap.
    touchMoved_ = true;
    endHighlight();
  }
}

void TableView::onTouchEnded(const Touch& touch) {
  const bool tap = isTapSoFar() && !touchMoved_;
  ScrollView::onTouchEnded(touch);
  core::Ref<TableViewCell> cell = touched_;
  endHighlight();
  // The cell must still be under the finger, since the list may have scrolled or reloaded
  // meanwhile.
  if (!tap || !cell || cellAtPoint(touch.location) != cell.get()) return;
  if (delegate_.tableCellTouched) delegate_.tableCellTouched(*this, *cell);
}

void TableView::onTouchCancelled(const Touch& touch) {
  ScrollView::onTouchCancelled(touch);
  endHighlight();
}

}  // namespace engine::ui
