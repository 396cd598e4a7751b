/*
 * Builds a table view from a row array plus one extra cell at the end, and reloads it as pages
 * arrive. The table's data source looks up a height for each index, then fills a cell by running
 * the update function on a row view, or the status view past the last row. Heights pass through
 * the cellHeight table, which both steps read and write. Building the status cell can arm a page
 * request, and Update replaces the rows, cancels that request and allows the next one. The second
 * half turns loosely typed arguments into these calls.
 */
#include "app/controls/component/hugelistutil.hpp"

#include <utility>

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "core/error.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
namespace {

using engine::Size;

// None means not measured yet, which is also the answer for a nil key, so a row without a key is
// never cached.
std::optional<float> cachedHeight(const HugeListView& t, const core::Value& key) {
  if (key.isNil()) return std::nullopt;
  const core::Value h = t.cellHeight->get(key);
  if (!h.isNumber()) return std::nullopt;
  return static_cast<float>(h.asNumber());
}

void cacheHeight(HugeListView& t, const core::Value& key, float h) {
  if (!key.isNil()) t.cellHeight->set(key, core::Value(static_cast<double>(h)));
}

// The status cell's page request, sent on the next frame while the table
// lives and no Update came in between.
void askNextPage(HugeListView& t, const std::function<void()>& loadFunc) {
  // Set before the check for a load function, so later builds of the status cell do not arm again
  // until Update clears it.
  t.cellLoad = true;
  if (!loadFunc) return;
  // The serial is taken now and compared on the next frame. If it was 3 here and an Update raised
  // it to 4 in between, the request is dropped.
  const std::uint64_t armed = t.armedSerial();
  HugeListView* table = &t;
  ViewUtil::CallLater(ViewUtil::SafeAckFunc(table, [table, armed, loadFunc] {
    if (table->armedSerial() == armed) loadFunc();
  }));
}

}  // namespace

core::Ref<HugeListView> HugeListUtil::Create(float width, float height, CellViewSource cellView, InitHeight initHeight,
                                             std::vector<core::Value> dataAry, bool complete, KeyFn keyFunc,
                                             ListUpdateFn updateFunc, ListTouchFn touchFunc,
                                             std::function<void()> loadFunc, bool hideNothing) {
  core::Ref<HugeListView> table(new HugeListView());
  table->setViewSize(Size(width, height));
  table->compWidth = width;
  table->compHeight = height;
  table->cellDataAry = std::move(dataAry);
  table->cellLoadComplete = complete;
  table->hideNothingStatus = hideNothing;
  // The data source and delegate stored in the table capture this raw pointer. A counted reference
  // there would make the table own itself, and it would never be freed.
  HugeListView* t = table.get();
  auto key = [t, keyFunc = std::move(keyFunc)](std::size_t i) {
    // Without a key function the key is the position counted from 1, so row 0 gets key 1. A cached
    // height then belongs to the position, and stays with it when Update brings other rows.
    return keyFunc ? keyFunc(t->cellDataAry[i]) : core::Value(static_cast<double>(i) + 1);
  };

  engine::ui::TableViewDataSource source;
  // The extra cell is the status cell, so an empty list still has one cell and can ask for its
  // first page.
  source.numberOfCellsInTableView = [t](engine::ui::TableView&) { return t->cellDataAry.size() + 1; };
  source.cellSizeForTable = [t, key, initHeight](engine::ui::TableView&, std::size_t i) {
    const std::size_t n = t->cellDataAry.size();
    std::optional<float> h;
    if (i < n) {
      const core::Value k = key(i);
      h = cachedHeight(*t, k);
      // A height function is asked each time, even when a height is cached, and its answer
      // replaces the cached one. Its answer is then stored, so the cell build finds a height and
      // does not measure.
      if (const auto* fn = std::get_if<1>(&initHeight)) h = (*fn) ? (*fn)(t->cellDataAry[i], h) : h;
      if (h) cacheHeight(*t, k, *h);
    } else if (i == n) {
      h = t->hideNothingStatus ? 0 : kStatusHeight;
    }
    // This fallback is not written to the cache. With a fixed height of 80 a new row is laid out
    // at 80, its cell is then built and measured, and the measured height is returned from the
    // next query on.
    if (!h) h = std::holds_alternative<float>(initHeight) ? std::get<float>(initHeight) : kDefaultRowHeight;
    return Size(t->compWidth, *h);
  };
  source.tableCellAtIndex = [t, key, cellView = std::move(cellView), updateFunc = std::move(updateFunc),
                             loadFunc = std::move(loadFunc)](engine::ui::TableView& tv,
                                                             std::size_t i) -> core::Ref<engine::ui::TableViewCell> {
    core::Ref<engine::ui::TableViewCell> reused = tv.dequeueCell();
    core::Ref<ListCell> cell(static_cast<ListCell*>(reused.get()));
    if (!cell) cell = ListCell::create();
    // Counted from 1: the first row gets 1 and the status cell gets the row count plus 1.
    cell->dataIdx = static_cast<int>(i) + 1;
    const std::size_t n = t->cellDataAry.size();
    engine::Node* view = cell->cellView();
    engine::Node* status = cell->statusView();
    if (i < n) {
      // A reused cell may have served as the status cell before. It can hold both views, each
      // built once and then only shown or hidden.
      if (status) status->setVisible(false);
      if (!view) {
        core::Ref<engine::Node> made = cellView.build();
        made->setName("cellView");
        cell->addChild(made);
        view = made.get();
      }
      view->setVisible(true);
      const core::Value row = t->cellDataAry[i];
      // Must run before the measurement below, because the content it fills in decides the height.
      // It receives the index counted from 0.
      if (updateFunc) updateFunc(*view, row, static_cast<int>(i));
      const core::Value k = key(i);
      // Measured once per key; the height counts from the next Update.
      if (!cachedHeight(*t, k)) cacheHeight(*t, k, view->getCascadeBoundingBox().size.height);
    } else if (i == n) {
      if (view) view->setVisible(false);
      if (!status) {
        // Creating the status view needs the global app object; row views do not.
        if (!AppStatic) core::raise("HugeListUtil: no app object to create the status view");
        core::Ref<ViewBase> made = AppStatic->createView(kStatusViewName);
        made->setName("statusView");
        cell->addChild(made);
        status = made.get();
      }
      // Hidden only when both flags are set, so a loading list still shows its status text.
      status->setVisible(!(t->hideNothingStatus && t->cellLoadComplete));
      const core::Value args[] = {core::Value(static_cast<double>(t->compWidth)),
                                  core::Value(static_cast<double>(kStatusHeight)), core::Value(t->cellLoadComplete)};
      status->call("onUpdate", core::Args(args, 3));
      // Requests only while more rows exist and none is pending, so scrolling the status cell in
      // and out does not ask twice.
      if (!t->cellLoadComplete && !t->cellLoad) askNextPage(*t, loadFunc);
    } else {
      if (view) view->setVisible(false);
      if (status) status->setVisible(false);
    }
    return cell;
  };
  table->setDataSource(std::move(source));
  if (touchFunc) {
    engine::ui::TableViewDelegate d;
    d.tableCellTouched = [t, touchFunc = std::move(touchFunc)](engine::ui::TableView&,
                                                               engine::ui::TableViewCell& cell) {
      reportCellTouch(t->cellDataAry, touchFunc, cell);
    };
    table->setDelegate(std::move(d));
  }
  // Comes last, since the reload asks the data source for counts, heights and cells.
  table->reloadData();
  return table;
}

void HugeListUtil::Update(HugeListView& table, std::vector<core::Value> dataAry, bool complete) {
  table.cellDataAry = std::move(dataAry);
  table.cellLoadComplete = complete;
  table.cellLoad = false;
  // The flag is cleared and the serial raised before the reload. If the reload builds the status
  // cell, its request is armed with the new serial and survives.
  ++table.armed_;
  table.reloadDataInPlace();
}

// ---- the module as data sees it ----

namespace {

HugeListView& hugeArg(core::Args a, std::size_t i, const char* op) {
  const core::Value& v = core::arg(a, i);
  // The cast also rejects host objects of another class, which end in the same error as a plain
  // value.
  auto* t = v.isHost() ? dynamic_cast<HugeListView*>(&v.asHost()) : nullptr;
  if (!t) core::raise(std::string(op) + ": the first argument is not a list made by HugeListUtil.Create");
  return *t;
}

// A number becomes a fixed height. A function is wrapped so that it receives nil when nothing is
// cached, and any answer that is not a number becomes none, which the list lays out as 100.
HugeListUtil::InitHeight initHeightArg(const core::Value& v) {
  if (v.isNumber()) return static_cast<float>(v.asNumber());
  if (!v.isCallable()) core::raise("HugeListUtil.Create: the initial height is neither a number nor a function");
  return [fn = v.callableRef()](const core::Value& row, std::optional<float> cached) -> std::optional<float> {
    core::Value h = fn->invoke(row, cached ? core::Value(static_cast<double>(*cached)) : core::Value());
    if (!h.isNumber()) return std::nullopt;
    return static_cast<float>(h.asNumber());
  };
}

}  // namespace

core::Value HugeListUtil::module() {
  static core::Ref<ServiceModule> m = [] {
    auto mod = ServiceModule::create("HugeListUtil");
    mod->method("Create", core::function([](core::Args a) -> core::Value {
                  KeyFn key;
                  // An argument that is not callable leaves the function empty, and Create tests
                  // for that before using it.
                  if (core::arg(a, 6).isCallable())
                    key = [fn = core::arg(a, 6).callableRef()](const core::Value& row) { return fn->invoke(row); };
                  std::function<void()> load;
                  if (core::arg(a, 9).isCallable()) load = [fn = core::arg(a, 9).callableRef()] { fn->invoke(); };
                  return core::Value(Create(
                      static_cast<float>(core::arg(a, 0).numberOr(0)), static_cast<float>(core::arg(a, 1).numberOr(0)),
                      cellViewArg(core::arg(a, 2), "Create"), initHeightArg(core::arg(a, 3)), listRows(core::arg(a, 4)),
                      core::arg(a, 5).truthy(), std::move(key), updateArg(core::arg(a, 7)), touchArg(core::arg(a, 8)),
                      std::move(load), core::arg(a, 10).truthy()));
                }))
        .method("Update", core::function([](core::Args a) {
                  Update(hugeArg(a, 0, "Update"), listRows(core::arg(a, 1)), core::arg(a, 2).truthy());
                }));
    return mod;
  }();
  return core::Value(core::Ref<core::HostObject>(m));
}

void registerHugeListUtil() {
  ServiceCatalog::instance().provide("component", "hugeListUtil", [] { return HugeListUtil::module(); });
}

}  // namespace app
