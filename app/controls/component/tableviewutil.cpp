/*
 * Drives scrolling lists from a vector of row values. CreateTableView puts the rows, callbacks,
 * measured sizes and appear clock on the table, then installs closures that answer its questions
 * about count, size and cells from that state. A cell is reused or built, filled by the update
 * callback and, in measured mode, measured afterwards. The frame handler turns a changed
 * measurement into an in-place reload and ends the appear window. The state has to be complete
 * before the first reload, because the closures read it. The remaining functions turn script
 * arguments into the types this needs.
 */
#include "app/controls/component/tableviewutil.hpp"

#include <cmath>
#include <utility>

#include "app/controls/common/servicemodule.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/action.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
namespace {

const core::LogDomain kLog("ui");

using engine::Size;

}  // namespace

// ---- the appear animation ----

TableViewCellAction::TableViewCellAction(core::Ref<engine::Node> view, float delay) : cellView(std::move(view)) {
  using namespace engine;
  // Hidden at once, not by the first step, so the cell stays unseen while the delay runs.
  cellView->setOpacity(0);
  std::vector<ActionRef> steps;
  // A delay of zero or less adds no wait: a row whose turn has already passed starts growing
  // immediately.
  if (delay > 0) steps.push_back(DelayTime::create(delay));
  const auto t1 = static_cast<float>(TableViewUtil::kCellActionTime1);
  const auto t2 = static_cast<float>(TableViewUtil::kCellActionTime2);
  steps.push_back(
      Spawn::create({FadeTo::create(t1, 128), EaseAction::create(ScaleTo::create(t1, 1.1f), Ease::CubicOut)}));
  steps.push_back(
      Spawn::create({FadeTo::create(t2, 255), EaseAction::create(ScaleTo::create(t2, 1.0f), Ease::SineIn)}));
  cellAction = Sequence::create(std::move(steps));
  cellView->runAction(cellAction);
}

void TableViewCellAction::clear() {
  // Makes a second call do nothing. Below, an action that is done or has no target is merely
  // released, not stopped.
  if (!cellAction) return;
  if (!cellAction->isDone() && cellAction->getTarget()) cellView->stopAction(cellAction.get());
  cellAction = nullptr;
}

// ---- shared pieces of the list modules ----

core::Ref<engine::Node> CellViewSource::build() const {
  // The function wins if both it and a name are set. A null node raises here, so callers can use
  // the result unchecked.
  if (make) {
    core::Ref<engine::Node> n = make();
    if (!n) core::raise("list cell view: the cell view function returned no node");
    return n;
  }
  if (viewName.empty()) core::raise("list cell view: neither a view name nor a function was given");
  if (!AppStatic) core::raise("list cell view: no app object to create \"" + viewName + "\"");
  return AppStatic->createView(viewName);
}

// Nil counts as an empty list, while any other non-table raises. The values are copied out of the
// array part, so keyed entries are left out and later changes to the script's table do not alter
// the list's length.
std::vector<core::Value> listRows(const core::Value& ary) {
  if (ary.isNil()) return {};
  if (!ary.isTable()) core::raise(std::string("list rows: table expected, got ") + ary.kindName());
  const auto& part = ary.asTable().arrayPart();
  return {part.begin(), part.end()};
}

void reportCellTouch(const std::vector<core::Value>& rows, const ListTouchFn& touch, engine::ui::TableViewCell& cell) {
  auto* c = dynamic_cast<ListCell*>(&cell);
  // The rows may have been replaced since the cell was filled: a cell at position 5 is ignored
  // once 3 rows are left. Position 0 is a cell that has not been filled yet.
  if (!c || !touch || c->dataIdx < 1 || static_cast<std::size_t>(c->dataIdx) > rows.size()) return;
  const core::Value& row = rows[static_cast<std::size_t>(c->dataIdx) - 1];
  if (row.isNil()) return;
  if (engine::Node* view = c->cellView()) touch(row, c->dataIdx, *view);
}

// ---- TableViewUtil ----

core::Value rowsValue(const std::vector<core::Value>& rows) {
  // A new table for each call, so adding to it from a script does not add a row to the list.
  auto t = core::Table::make(rows.size());
  for (const core::Value& r : rows) t->push(r);
  return core::Value(t);
}

// Keeps the per-frame update just while something needs it: measuring, or an open appear window.
// Call it after changing either flag.
void UtilTableView::keepFrameSlot() {
  if (!measured && !actionWindowOpen) {
    unscheduleUpdate();
    return;
  }
  scheduleUpdate([this](float dt) { onFrame(dt); });
}

void UtilTableView::onFrame(float dt) {
  // Every size change of one frame causes one in-place update.
  if (measured && cellSizeDirty) {
    // Cleared before the reload, so that a cell measured during it can set the flag again for the
    // next frame.
    cellSizeDirty = false;
    reloadDataInPlace();
  }
  if (actionWindowOpen) {
    actionLastTime += dt;
    // The clock began at minus the delay, so the window lasts the delay plus actionEndTime.
    if (actionLastTime > actionEndTime) {
      // Closed before the reload below: cells filled with the window open could start a new
      // animation instead of being shown plainly.
      actionWindowOpen = false;
      keepFrameSlot();
      // Cut-short animations end fully opaque at scale 1.
      reloadData();
    }
  }
}

// Sets up all state and closures first and reloads last. An empty update or touch callback is
// allowed; a cell view that cannot be made raises from the build.
core::Ref<UtilTableView> TableViewUtil::CreateTableView(float width, float height, CellViewSource cellView,
                                                        std::optional<CellSize> cellWidth,
                                                        std::optional<CellSize> cellHeight,
                                                        std::vector<core::Value> dataAry, ListUpdateFn updateFunc,
                                                        ListTouchFn touchFunc, std::optional<float> delay,
                                                        TagFn tagFunc) {
  core::Ref<UtilTableView> table(new UtilTableView());
  table->setViewSize(Size(width, height));
  table->cellDataAry = std::move(dataAry);
  table->updateFunc = std::move(updateFunc);
  table->touchFunc = std::move(touchFunc);
  // One given size is enough to turn measuring off; the one left out then counts as 0.
  table->measured = !cellWidth && !cellHeight;
  // The closures below are stored in the table itself. A counted reference in them would keep the
  // table alive for good, so they hold a plain pointer.
  UtilTableView* t = table.get();

  engine::ui::TableViewDataSource source;
  // Reads the current rows, so a replaced cellDataAry counts from the next reload.
  source.numberOfCellsInTableView = [t](engine::ui::TableView&) { return t->cellDataAry.size(); };
  source.cellSizeForTable = [t, cellWidth = std::move(cellWidth), cellHeight = std::move(cellHeight)](
                                engine::ui::TableView&, std::size_t i) {
    if (t->measured) {
      // The best size known so far: this position's own, else the last one measured, else the
      // whole view. With row 0 measured at 600x80, an unmeasured row 5 is taken as 600x80 until
      // its cell is built.
      if (i < t->measuredSizes.size() && t->measuredSizes[i]) return *t->measuredSizes[i];
      if (t->lastMeasuredSize) return *t->lastMeasuredSize;
      return t->getViewSize();
    }
    // A copy, because a size function may replace the rows while it runs. A position past the end
    // passes nil.
    const core::Value row = i < t->cellDataAry.size() ? t->cellDataAry[i] : core::Value();
    const int idx = static_cast<int>(i);
    auto value = [&](const std::optional<CellSize>& s) -> float {
      if (!s) return 0;
      if (const float* f = std::get_if<float>(&*s)) return *f;
      const auto& fn = std::get<1>(*s);
      return fn ? fn(row, idx) : 0;
    };
    return Size(value(cellWidth), value(cellHeight));
  };
  source.tableCellAtIndex = [t, cellView = std::move(cellView), tagFunc = std::move(tagFunc)](
                                engine::ui::TableView& tv, std::size_t i) -> core::Ref<engine::ui::TableViewCell> {
    // A nil row still takes up a position, but its cell is shown empty.
    const bool hasRow = i < t->cellDataAry.size() && !t->cellDataAry[i].isNil();
    std::optional<std::string> tag;
    if (tagFunc && hasRow) tag = tagFunc(t->cellDataAry[i]);
    core::Ref<engine::ui::TableViewCell> reused;
    // A cell with the row's tag is preferred. Without a tag, or when none is found, the untagged
    // dequeue is tried before a new cell is built.
    if (tag) reused = tv.dequeueCell(*tag);
    if (!reused) reused = tv.dequeueCell();
    // The cast relies on this source handing out nothing but ListCells. A null result stays null
    // and leads to a new cell.
    core::Ref<ListCell> cell(static_cast<ListCell*>(reused.get()));
    if (!cell) {
      cell = ListCell::create();
      core::Ref<engine::Node> view = cellView.build();
      // ListCell::cellView finds the view by this name; without it the lookups below would give
      // null.
      view->setName("cellView");
      cell->addChild(view);
    }
    if (tag) cell->setReuseTag(*tag);
    // Stored from 1, so row 0 gets 1; reportCellTouch subtracts it again.
    cell->dataIdx = static_cast<int>(i) + 1;
    engine::Node* view = cell->cellView();
    if (!hasRow) {
      if (view) view->setVisible(false);
      // The action is stopped and dropped, so the cell can animate anew if it gets a row while the
      // window is open.
      if (cell->action) cell->action->clear();
      cell->action = nullptr;
      return cell;
    }
    view->setVisible(true);
    // A cell that already has an action gets no second one: reused for another row, it is set to
    // full opacity and scale 1.
    if (t->actionWindowOpen && !cell->action) {
      // The row's turn less the time gone by. With the clock at -0.1, row 4 waits 0.264 + 0.1 =
      // 0.364 s; at 0.3 the result is -0.036 and it starts at once.
      const double delay = kCellSpaceTime * static_cast<double>(i) - t->actionLastTime;
      cell->action = core::make<TableViewCellAction>(core::Ref<engine::Node>(view), static_cast<float>(delay));
    } else {
      view->setOpacity(255);
      view->setScale(1);
    }
    // The callback may replace the rows; it gets its own copy of this one.
    const core::Value row = t->cellDataAry[i];
    if (t->updateFunc) t->updateFunc(*view, row, static_cast<int>(i));
    // Measured after the update callback, since the content it sets decides the size.
    if (t->measured) {
      const engine::Rect box = view->getCascadeBoundingBox();
      // Rounded down so that tiny differences do not count as a change: 80.2 and 80.7 are both 80.
      const Size size(std::floor(box.size.width), std::floor(box.size.height));
      if (t->measuredSizes.size() <= i) t->measuredSizes.resize(i + 1);
      auto& slot = t->measuredSizes[i];
      if (!slot || slot->width != size.width || slot->height != size.height) {
        kLog.info("cell real size idx %d set to %f/%f", static_cast<int>(i) + 1, static_cast<double>(size.width),
                  static_cast<double>(size.height));
        slot = size;
        // Equal rows ask for one reload between them: the first 600x80 sets the flag, and later
        // rows of that size leave it alone.
        if (!t->lastMeasuredSize || t->lastMeasuredSize->width != size.width ||
            t->lastMeasuredSize->height != size.height) {
          t->lastMeasuredSize = size;
          t->cellSizeDirty = true;
        }
      }
    }
    return cell;
  };
  table->setDataSource(std::move(source));
  // A list made without a touch callback gets no delegate.
  if (table->touchFunc) {
    engine::ui::TableViewDelegate d;
    d.tableCellTouched = [t](engine::ui::TableView&, engine::ui::TableViewCell& cell) {
      reportCellTouch(t->cellDataAry, t->touchFunc, cell);
    };
    table->setDelegate(std::move(d));
  }
  if (delay) {
    table->actionWindowOpen = true;
    // Starting below zero delays all rows alike. With 10 rows and a delay of 0.1, the clock runs
    // from -0.1 to 0.66 + 0.333 = 0.993, about 1.09 s in all.
    table->actionLastTime = -static_cast<double>(*delay);
    table->actionEndTime = kCellSpaceTime * static_cast<double>(table->cellDataAry.size()) + kCellActionTotleTime;
  }
  // Needs both flags in their final state, so it comes after the window is set up.
  table->keepFrameSlot();
  table->reloadData();
  return table;
}

void TableViewUtil::UpdateData(UtilTableView& table, std::vector<core::Value> dataAry) {
  // Measured sizes are kept by position, so a new row has the size its predecessor there had until
  // its own cell is built and measured.
  table.cellDataAry = std::move(dataAry);
  table.reloadData();
}

// ---- the module as data sees it ----

namespace {

// A size argument from data: nothing, a number, or a function (row, i).
std::optional<TableViewUtil::CellSize> sizeArg(const core::Value& v, const char* what) {
  // Nil has to stay apart from 0: two absent sizes turn measuring on, while a 0 is a fixed size.
  if (v.isNil()) return std::nullopt;
  if (v.isNumber()) return TableViewUtil::CellSize(static_cast<float>(v.asNumber()));
  if (!v.isCallable()) core::raise(std::string("CreateTableView: ") + what + " is neither a number nor a function");
  return TableViewUtil::CellSize([fn = v.callableRef()](const core::Value& row, int i) {
    // A result that is not a number counts as 0.
    return static_cast<float>(fn->invoke(row, static_cast<double>(i)).numberOr(0));
  });
}

// Another kind of table view raises too, as it lacks the row state UpdateData replaces.
UtilTableView& tableArg(core::Args a, std::size_t i, const char* op) {
  const core::Value& v = core::arg(a, i);
  auto* t = v.isHost() ? dynamic_cast<UtilTableView*>(&v.asHost()) : nullptr;
  if (!t) core::raise(std::string(op) + ": the first argument is not a list made by CreateTableView");
  return *t;
}

}  // namespace

CellViewSource cellViewArg(const core::Value& v, const char* op) {
  if (v.isText()) return CellViewSource(std::string(v.asText()));
  if (!v.isCallable()) core::raise(std::string(op) + ": the cell view is neither a view name nor a function");
  return CellViewSource([fn = v.callableRef()]() -> core::Ref<engine::Node> {
    core::Value n = fn->invoke();
    // Anything but a node becomes a null reference, which CellViewSource::build turns into an
    // error.
    auto* node = n.isHost() ? dynamic_cast<engine::Node*>(&n.asHost()) : nullptr;
    return core::Ref<engine::Node>(node);
  });
}

// A non-function gives an empty callback, not an error; the cell builder tests for that before
// calling.
ListUpdateFn updateArg(const core::Value& v) {
  if (!v.isCallable()) return nullptr;
  return [fn = v.callableRef()](engine::Node& view, const core::Value& row, int i) {
    fn->invoke(core::Ref<engine::Node>(&view), row, static_cast<double>(i));
  };
}

ListTouchFn touchArg(const core::Value& v) {
  if (!v.isCallable()) return nullptr;
  return [fn = v.callableRef()](const core::Value& row, int i, engine::Node& view) {
    // The order differs from the update callback: row, position, view here, but view, row,
    // position there.
    fn->invoke(row, static_cast<double>(i), core::Ref<engine::Node>(&view));
  };
}

core::Value TableViewUtil::module() {
  // Made on the first call; later calls return the same module.
  static core::Ref<ServiceModule> m = [] {
    auto mod = ServiceModule::create("TableViewUtil");
    mod->field("cellSpaceTime", core::Value(kCellSpaceTime))
        .field("cellActionTime1", core::Value(kCellActionTime1))
        .field("cellActionTime2", core::Value(kCellActionTime2))
        .field("cellActionTotleTime", core::Value(kCellActionTotleTime))
        .method("CreateTableView", core::function([](core::Args a) -> core::Value {
                  std::optional<float> delay;
                  // A number, 0 included, opens the appear window; anything else leaves it shut.
                  if (core::arg(a, 8).isNumber()) delay = static_cast<float>(core::arg(a, 8).asNumber());
                  TagFn tag;
                  if (core::arg(a, 9).isCallable())
                    tag = [fn = core::arg(a, 9).callableRef()](const core::Value& row) -> std::optional<std::string> {
                      core::Value t = fn->invoke(row);
                      // Nil means the row has no tag. Other values that are not text are
                      // converted, so a script may use numbers as tags.
                      if (t.isNil()) return std::nullopt;
                      return t.isText() ? std::string(t.asText()) : core::toDisplayText(t);
                    };
                  return core::Value(CreateTableView(
                      static_cast<float>(core::arg(a, 0).numberOr(0)), static_cast<float>(core::arg(a, 1).numberOr(0)),
                      cellViewArg(core::arg(a, 2), "CreateTableView"), sizeArg(core::arg(a, 3), "the cell width"),
                      sizeArg(core::arg(a, 4), "the cell height"), listRows(core::arg(a, 5)),
                      updateArg(core::arg(a, 6)), touchArg(core::arg(a, 7)), delay, std::move(tag)));
                }))
        .method("UpdateData", core::function([](core::Args a) {
                  UpdateData(tableArg(a, 0, "UpdateData"), listRows(core::arg(a, 1)));
                }));
    return mod;
  }();
  return core::Value(core::Ref<core::HostObject>(m));
}

void registerTableViewUtil() {
  ServiceCatalog::instance().provide("component", "tableViewUtil", [] { return TableViewUtil::module(); });
}

}  // namespace app
