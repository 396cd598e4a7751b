#pragma once
// Long lists over the engine's table view: a screen gives an array of row
// data, a cell view (a view name or a function) and callbacks; cells come
// with fixed, per-row or measured sizes and an optional staggered appear
// animation. The registry member "tableViewUtil" is the same for data.
//
//   auto table = app::TableViewUtil::CreateTableView(600, 400, {"hero.uiherocell"}, {}, {}, rows,
//       [](engine::Node& cell, const core::Value& row, int i) { ... }, nullptr, 10.0f / 60);
//   table->setDirection(engine::ui::ScrollView::Direction::Vertical);
//   parent->addChild(table);
//
// The update callback counts positions from 0, the touch callback from 1.

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/bound.hpp"
#include "core/callable.hpp"
#include "core/value.hpp"
#include "engine/action_base.hpp"
#include "engine/ui/table_view.hpp"

namespace app {

// A cell's appear animation: from opacity 0, after the start delay, grow to
// 1.1 at half opacity, then back to 1.0 fully opaque.
class TableViewCellAction final : public core::Object {
 public:
  TableViewCellAction(core::Ref<engine::Node> view, float delay);
  // Stops the animation where it is.
  void clear();

  core::Ref<engine::Node> cellView;
  core::Ref<engine::Action> cellAction;
};

// A list cell: the row position it shows (from 1; 0 before the first build)
// and, in TableViewUtil lists, its appear animation.
class ListCell final : public engine::ui::TableViewCell {
 public:
  static core::Ref<ListCell> create() { return core::Ref<ListCell>(new ListCell()); }
  std::string_view typeName() const override { return "ListCell"; }

  // The child named "cellView" or "statusView", or null.
  engine::Node* cellView() const { return getChildByName("cellView"); }
  engine::Node* statusView() const { return getChildByName("statusView"); }

  int dataIdx = 0;
  core::Ref<TableViewCellAction> action;
};

// What a cell's row view is made from: a view name for createView, or a
// function making the node.
struct CellViewSource {
  CellViewSource(const char* name) : viewName(name) {}
  CellViewSource(std::string name) : viewName(std::move(name)) {}
  CellViewSource(std::function<core::Ref<engine::Node>()> fn) : make(std::move(fn)) {}
  std::string viewName;
  std::function<core::Ref<engine::Node>()> make;

  // Raises a script error when neither is given or the view cannot be made.
  core::Ref<engine::Node> build() const;
};

// The update callback: (cell view, row data, position from 0).
using ListUpdateFn = std::function<void(engine::Node& cellView, const core::Value& row, int idx)>;
// The touch callback: (row data, position from 1, cell view).
using ListTouchFn = std::function<void(const core::Value& row, int idx, engine::Node& cellView)>;

// The table view of a TableViewUtil list, with the state it keeps.
class UtilTableView final : public engine::ui::TableView {
 public:
  std::string_view typeName() const override { return "UtilTableView"; }
  // Data reads cellDataAry (a copy) and updateFunc, and may replace
  // cellDataAry before updating the table.
  CORE_BOUND_WRITABLE_MEMBERS(UtilTableView, TableView)

  std::vector<core::Value> cellDataAry;
  ListUpdateFn updateFunc;
  ListTouchFn touchFunc;

  // Measured mode: the size of each row position measured so far, and the
  // last one measured.
  bool measured = false;
  std::vector<std::optional<engine::Size>> measuredSizes;
  std::optional<engine::Size> lastMeasuredSize;
  bool cellSizeDirty = false;

  // The appear window while it is open: its clock and its length (s).
  bool actionWindowOpen = false;
  double actionLastTime = 0;
  double actionEndTime = 0;

 private:
  friend class TableViewUtil;
  UtilTableView() = default;
  void onFrame(float dt);
  void keepFrameSlot();
};

class TableViewUtil {
 public:
  // The appear timing; data reads them as cellSpaceTime, cellActionTime1,
  // cellActionTime2 and cellActionTotleTime.
  static constexpr double kCellSpaceTime = 0.066;
  static constexpr double kCellActionTime1 = 0.15;
  static constexpr double kCellActionTime2 = 0.183;
  static constexpr double kCellActionTotleTime = 0.333;

  // A cell size: one value for every row, or (row data, position from 0).
  using CellSize = std::variant<float, std::function<float(const core::Value& row, int idx)>>;
  // A reuse tag for a row, or none.
  using TagFn = std::function<std::optional<std::string>(const core::Value& row)>;

  // Without cellWidth and cellHeight the list measures its cells. An appear
  // delay (0 included) opens the appear window.
  static core::Ref<UtilTableView> CreateTableView(float width, float height, CellViewSource cellView,
                                                  std::optional<CellSize> cellWidth, std::optional<CellSize> cellHeight,
                                                  std::vector<core::Value> dataAry, ListUpdateFn updateFunc,
                                                  ListTouchFn touchFunc = nullptr,
                                                  std::optional<float> delay = std::nullopt, TagFn tagFunc = nullptr);
  // New rows, whole table rebuilt; the appear window is not opened again.
  static void UpdateData(UtilTableView& table, std::vector<core::Value> dataAry);

  // The module as data sees it: CreateTableView, UpdateData and the four
  // timing fields.
  static core::Value module();
};

// The rows of a data array: its list part, first row at position 1.
std::vector<core::Value> listRows(const core::Value& ary);
// The rows as a data array.
core::Value rowsValue(const std::vector<core::Value>& rows);
// Touches on list cells: the row at the cell's dataIdx, when present, goes
// to the callback with (row, dataIdx, cell view).
void reportCellTouch(const std::vector<core::Value>& rows, const ListTouchFn& touch, engine::ui::TableViewCell& cell);

// Arguments from data, shared by the list modules: a view name or a
// function; callables wrapped as the callbacks (nothing for a non-function).
CellViewSource cellViewArg(const core::Value& v, const char* op);
ListUpdateFn updateArg(const core::Value& v);
ListTouchFn touchArg(const core::Value& v);

// Provides "component"/"tableViewUtil".
void registerTableViewUtil();

}  // namespace app
