// A 1,000-row table view scrolled step by step (one step is one frame's
// drag), laying out a rich text of 20 elements, and a 10,000-row measured
// TableViewUtil list scrolled through against the engine table with a raw
// fixed-size source (the peer), one frame per step.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/controls/component/tableviewutil.hpp"
#include "bench/bench_summary.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "engine/text/label.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/table_view.hpp"

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::TableView;
using engine::ui::TableViewCell;

// Rows of 100 in a view of 800; with a label, each cell shown gets its text
// set as a row view would.
core::Ref<TableView> makeTable(bool withLabel, int& created) {
  engine::ui::TableViewDataSource s;
  s.numberOfCellsInTableView = [](TableView&) { return std::size_t{1000}; };
  s.cellSizeForTable = [](TableView&, std::size_t) { return Size(600, 100); };
  s.tableCellAtIndex = [withLabel, &created](TableView& t, std::size_t i) {
    core::Ref<TableViewCell> cell = t.dequeueCell();
    if (!cell) {
      cell = TableViewCell::create();
      ++created;
      if (withLabel) {
        auto label = engine::text::Label::createWithSystemFont("", "", 20);
        label->setName("title");
        cell->addChild(label);
      }
    }
    if (withLabel)
      static_cast<engine::text::Label*>(cell->getChildByName("title"))->setString("row " + std::to_string(i));
    return cell;
  };
  auto t = TableView::create(s, Size(600, 800));
  t->reloadData();
  return t;
}

// One step: the offset moves by one frame's drag, back to the top at the end.
void scroll(benchmark::State& state, bool withLabel) {
  int created = 0;
  auto table = makeTable(withLabel, created);
  const float top = table->getContentOffset().y;
  const float step = static_cast<float>(state.range(0));
  float d = 0;
  for (auto _ : state) {
    d += step;
    if (d > 99200) d = 0;
    table->setContentOffset(Vec2(0, top + d));
    benchmark::DoNotOptimize(table->getCellsInSight().size());
  }
  state.counters["cells_made"] = created;
}

void TableScrollPlainCells(benchmark::State& state) { scroll(state, false); }
void TableScrollLabelCells(benchmark::State& state) { scroll(state, true); }
BENCHMARK(TableScrollPlainCells)->Arg(7)->Arg(37)->Arg(240);
BENCHMARK(TableScrollLabelCells)->Arg(7)->Arg(37)->Arg(240);

// Twenty elements: English and Chinese runs in three sizes, two images (drawn
// as placeholders), one new line; wrapped at 400.
core::Ref<engine::ui::RichTextWidget> makeRichText() {
  using namespace engine::ui;
  auto w = RichTextWidget::create();
  w->ignoreContentAdaptWithSize(false);
  w->setContentSize(Size(400, 0));
  const char* runs[] = {"The gate opens at dawn; ",
                        "城门在黎明时打开，",
                        "bring ",
                        "三百名弓箭手",
                        " and the siege engines from the ",
                        "北方营地",
                        ". Rewards: ",
                        "金币 x500",
                        ", ",
                        "经验 x1200",
                        " and a chest.",
                        "大家准备好了吗？",
                        "Report to ",
                        "the captain",
                        " before noon.",
                        "完成后返回。"};
  float sizes[] = {20, 24, 18};
  int k = 0;
  for (const char* r : runs) {
    w->pushBackElement(RichElementText::create(0, {255, 255, 255}, 255, r, "", sizes[k % 3]));
    if (++k == 5) w->pushBackElement(RichElementImage::create(0, {255, 255, 255}, 255, "res/icon/face/smile.png"));
    if (k == 9) w->pushBackElement(RichElementNewLine::create(0, {255, 255, 255}, 255));
    if (k == 12) w->pushBackElement(RichElementImage::create(0, {255, 255, 255}, 255, "res/icon/face/wink.png"));
  }
  // 16 runs + 2 images + 1 new line = 19; one more run makes 20.
  w->pushBackElement(RichElementText::create(0, {255, 200, 0}, 255, "!", "", 30));
  return w;
}

void RichTextFormat20Elements(benchmark::State& state) {
  auto w = makeRichText();
  w->formatText();
  for (auto _ : state) {
    w->setVerticalSpace(0);  // marks it for a new layout
    w->formatText();
    benchmark::DoNotOptimize(w->getContentSize());
  }
  state.counters["lines"] = w->getLineCount();
  state.counters["elements"] = static_cast<double>(w->getElements().size());
}
BENCHMARK(RichTextFormat20Elements)->Unit(benchmark::kMicrosecond);

// ---- 10,000 rows, scrolled through once per iteration ----

constexpr std::size_t kRows = 10000;
constexpr float kRowHeight = 100;
constexpr float kScrollStep = 120;  // one frame's drag

core::Ref<engine::Node> rowView() {
  auto n = engine::Node::create();
  n->setContentSize(Size(600, kRowHeight));
  auto label = engine::text::Label::createWithSystemFont("", "", 20);
  label->setName("title");
  n->addChild(label);
  return n;
}

void setRow(engine::Node& view, std::size_t i) {
  static_cast<engine::text::Label*>(view.getChildByName("title"))->setString("row " + std::to_string(i));
}

// From the top to the bottom, a frame per step (the measured list's in-place
// updates run in the frames).
void scrollThrough(TableView& table) {
  const float top = table.minContainerOffset().y;
  const float bottom = table.maxContainerOffset().y;
  for (float y = top; y < bottom; y += kScrollStep) {
    table.setContentOffset(Vec2(0, y));
    engine::Director::instance().step(1.0f / 60);
  }
  table.setContentOffset(Vec2(0, top));
}

core::Ref<engine::Node> benchScene() {
  auto scene = engine::Node::create();
  engine::Director::instance().runWithScene(scene);
  return scene;
}

void MeasuredListScroll(benchmark::State& state) {
  auto scene = benchScene();
  std::vector<core::Value> rows;
  for (std::size_t i = 0; i < kRows; ++i) rows.emplace_back(static_cast<double>(i));
  auto table = app::TableViewUtil::CreateTableView(
      600, 800, app::CellViewSource(rowView), std::nullopt, std::nullopt, std::move(rows),
      [](engine::Node& view, const core::Value&, int i) { setRow(view, static_cast<std::size_t>(i)); });
  scene->addChild(table);
  engine::Director::instance().step(1.0f / 60);  // the first row measured
  for (auto _ : state) scrollThrough(*table);
  state.counters["rows"] = static_cast<double>(table->getNumberOfCells());
  engine::Director::instance().reset();
}

void RawTableScroll(benchmark::State& state) {
  auto scene = benchScene();
  engine::ui::TableViewDataSource s;
  s.numberOfCellsInTableView = [](TableView&) { return kRows; };
  s.cellSizeForTable = [](TableView&, std::size_t) { return Size(600, kRowHeight); };
  s.tableCellAtIndex = [](TableView& t, std::size_t i) {
    core::Ref<TableViewCell> cell = t.dequeueCell();
    if (!cell) {
      cell = TableViewCell::create();
      auto view = rowView();
      view->setName("cellView");
      cell->addChild(view);
    }
    setRow(*cell->getChildByName("cellView"), i);
    return cell;
  };
  auto table = TableView::create(s, Size(600, 800));
  table->reloadData();
  scene->addChild(table);
  for (auto _ : state) scrollThrough(*table);
  state.counters["rows"] = static_cast<double>(table->getNumberOfCells());
  engine::Director::instance().reset();
}

BENCHMARK(MeasuredListScroll)->Name("ours/measured_list_10k_scroll")->Unit(benchmark::kMillisecond);
BENCHMARK(RawTableScroll)->Name("peer/raw_table_10k_scroll")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The measured list logs each row's first measurement.
  core::setConsoleLogging(false);
  bench::SummaryReporter reporter;
  if (!bench::runBenchmarks(argc, argv, reporter)) return 1;
  const double ours = reporter.nanos("ours/measured_list_10k_scroll");
  const double peer = reporter.nanos("peer/raw_table_10k_scroll");
  if (ours > 0 && peer > 0)
    std::printf(
        "\n10,000 rows scrolled through: measured TableViewUtil %.3f ms, raw engine table %.3f ms, ours/peer %.2f\n",
        ours / 1e6, peer / 1e6, ours / peer);
  benchmark::Shutdown();
  return 0;
}
