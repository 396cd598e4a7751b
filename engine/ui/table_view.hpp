#pragma once
// A table view: a scroll view whose cells come from a data source (count,
// size per index, cell per index) and only the cells in sight exist. Cells
// that scroll out go to a reuse queue; the data source takes them back with
// dequeueCell(), or dequeueCell(tag) for one that last carried that tag.
//
// Vertical tables fill top-down (cell 0 at the top) or bottom-up (cell 0 at
// the bottom); horizontal ones from the left. Content shorter than the view
// lies against the view's top (vertical) or left (horizontal).
//
// reloadData() asks everything again and goes back to the start: the top of
// the content (vertical) or its left end. reloadDataInPlace() asks again but
// keeps the distance from the start edge of cell 0, clamped into the new
// range, so rows added at the far end do not move what is in sight.
//
// A tap on a cell (a touch the table itself takes, released without a
// drag) reports the cell; a touch on a widget inside a cell that takes the
// touch itself (a button) does not.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/scroll_view.hpp"

namespace engine::ui {

class TableView;

class TableViewCell : public Node {
 public:
  static constexpr std::size_t kInvalidIdx = static_cast<std::size_t>(-1);

  static core::Ref<TableViewCell> create() { return core::Ref<TableViewCell>(new TableViewCell()); }
  std::string_view typeName() const override { return "TableViewCell"; }

  // The index the cell shows now; kInvalidIdx while it waits for reuse.
  std::size_t getIdx() const { return idx_; }
  void setIdx(std::size_t idx) { idx_ = idx; }
  // Set by the data source; empty means none.
  const std::string& getReuseTag() const { return reuseTag_; }
  void setReuseTag(std::string tag) { reuseTag_ = std::move(tag); }

 protected:
  TableViewCell() = default;

 private:
  std::size_t idx_ = kInvalidIdx;
  std::string reuseTag_;
};

struct TableViewDataSource {
  std::function<std::size_t(TableView& table)> numberOfCellsInTableView;
  // Only the height (vertical) or the width (horizontal) counts.
  std::function<Size(TableView& table, std::size_t idx)> cellSizeForTable;
  std::function<core::Ref<TableViewCell>(TableView& table, std::size_t idx)> tableCellAtIndex;
};

struct TableViewDelegate {
  std::function<void(TableView& table, TableViewCell& cell)> tableCellTouched;
  // A touch began on the cell, and that touch ended or became a drag.
  std::function<void(TableView& table, TableViewCell& cell)> tableCellHighlight;
  std::function<void(TableView& table, TableViewCell& cell)> tableCellUnhighlight;
};

class TableView : public ScrollView {
 public:
  enum class VerticalFillOrder { TopDown, BottomUp };
  // The time an animated setContentOffset takes.
  static constexpr float kAnimatedOffsetTime = 0.15f;

  // A vertical table of that view size, filled top-down. It asks the data
  // source nothing yet (the caller may still be setting up what the source
  // reads): reloadData() builds the cells.
  static core::Ref<TableView> create(TableViewDataSource source, Size viewSize);
  ~TableView() override;
  std::string_view typeName() const override { return "TableView"; }

  void setDataSource(TableViewDataSource source) { source_ = std::move(source); }
  const TableViewDataSource& getDataSource() const { return source_; }
  void setDelegate(TableViewDelegate delegate) { delegate_ = std::move(delegate); }
  const TableViewDelegate& getDelegate() const { return delegate_; }

  // Vertical or horizontal (anything else counts as vertical); a change
  // lays the table out again from the start.
  void setDirection(Direction d) override;
  void setVerticalFillOrder(VerticalFillOrder order);
  VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

  void reloadData();
  void reloadDataInPlace();
  // Asks the data source for the cell at idx again when it is in sight.
  void updateCellAtIndex(std::size_t idx);
  // The cell in sight at idx, or null.
  TableViewCell* cellAtIndex(std::size_t idx) const;
  // A free cell (the oldest), or null.
  core::Ref<TableViewCell> dequeueCell();
  // A free cell whose reuse tag is tag, or null.
  core::Ref<TableViewCell> dequeueCell(const std::string& tag);

  // The cells in sight, by index.
  const std::vector<core::Ref<TableViewCell>>& getCellsInSight() const { return used_; }
  std::size_t getFreeCellCount() const { return free_.size(); }
  std::size_t getNumberOfCells() const { return count_; }
  // Where cell idx begins along the scroll axis, from the start edge of
  // cell 0, and the whole length of the cells.
  float getCellStart(std::size_t idx) const;
  float getCellsLength() const { return positions_.empty() ? 0 : positions_.back(); }

  // The inner container's position (see ScrollView): unclamped at once, or
  // clamped over kAnimatedOffsetTime.
  Vec2 getContentOffset() const { return getInnerContainerPosition(); }
  void setContentOffset(Vec2 offset, bool animated = false);
  Vec2 minContainerOffset() const { return getMinContainerOffset(); }
  Vec2 maxContainerOffset() const { return getMaxContainerOffset(); }
  Size getViewSize() const { return getContentSize(); }
  void setViewSize(Size size) { setContentSize(size); }

  // The current (or last) touch has dragged the table.
  bool isTouchMoved() const { return touchMoved_; }

 protected:
  TableView();
  void onInnerContainerMoved() override;
  void onSizeChanged() override;
  bool onTouchBegan(const Touch& touch) override;
  void onTouchMoved(const Touch& touch) override;
  void onTouchEnded(const Touch& touch) override;
  void onTouchCancelled(const Touch& touch) override;
  void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) override;

 private:
  bool horizontal() const { return getDirection() == Direction::Horizontal; }
  // Counts and sizes asked again; the inner container sized to them.
  void rebuildPositions();
  // The part of the content in sight, as distances from cell 0's start edge.
  void window(float& from, float& to) const;
  float distanceOfOffset(Vec2 offset) const;
  Vec2 offsetOfDistance(float distance) const;
  Vec2 cellPosition(std::size_t idx) const;
  void layoutCells();
  void recycle(std::size_t usedIndex);
  void recycleAll();
  void pushFree(core::Ref<TableViewCell> cell);
  // The cell in sight under a world point, or null.
  TableViewCell* cellAtPoint(Vec2 world) const;
  void endHighlight();

  TableViewDataSource source_;
  TableViewDelegate delegate_;
  VerticalFillOrder fillOrder_ = VerticalFillOrder::TopDown;
  std::size_t count_ = 0;
  std::vector<float> positions_;                // count_ + 1 running sums
  std::vector<core::Ref<TableViewCell>> used_;  // sorted by index
  std::vector<core::Ref<TableViewCell>> free_;  // oldest first
  std::size_t mostInSight_ = 0;
  bool building_ = false;
  std::uint64_t generation_ = 0;
  core::Ref<TableViewCell> touched_;
  bool highlighted_ = false;
  bool touchMoved_ = false;
};

}  // namespace engine::ui
