// A 1,000-row table view scrolled step by step (one step is one frame's
// drag), and laying out a rich text of 20 elements.

#include <benchmark/benchmark.h>

#include <string>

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

}  // namespace

BENCHMARK_MAIN();
