/*
 * Checks a scrolling table that builds cells just for the rows its view shows and takes cells that
 * left the view back into use. Rows plays the application's data: the table asks it for a count, a
 * size per row and a filled cell, and the tests change its fields between reloads to play data
 * that grows, shrinks or arrives in pages. TableViewTest puts such a table into the running scene
 * and turns its cells into indexes and screen positions. Rows are 100 units long unless a test
 * says otherwise, so a view of 800 shows eight, or nine when the offset falls inside a row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/action.hpp"
#include "engine/director.hpp"
#include "engine/ui/table_view.hpp"
#include "engine/ui/widget.hpp"
#include "tests/engine/ui/ui_fixture.hpp"
#include "tests/support/log_capture.hpp"

using namespace engine;
using engine::ui::ScrollView;
using engine::ui::TableView;
using engine::ui::TableViewCell;

namespace {

// A data source over a list of rows of fixed or given lengths. Each cell
// remembers the row it was last filled with (its name), like a cell view.
class Rows {
 public:
  // Read anew at each call: a test changes it and then reloads, since the table hears nothing of
  // the change by itself.
  std::size_t count = 1000;
  float length = 100;  // every row, unless lengths is given
  // May be shorter than count; rows past its end fall back to length.
  std::vector<float> lengths;
  bool reuse = true;
  // Left unset, each row gets an empty tag and the lookup by tag is skipped.
  std::function<std::string(std::size_t)> tagOf;  // reuse tag per row
  // Counts the cells made new; a low number after long scrolling is the proof of reuse.
  int created = 0;
  // Kept in call order with duplicates, so a test can tell which rows were built and how often.
  std::vector<std::size_t> asked;  // indexes tableCellAtIndex was called with

  // The callbacks hold this and read the fields live, so the Rows object must stay where it is and
  // outlive the tables made from it.
  engine::ui::TableViewDataSource source() {
    engine::ui::TableViewDataSource s;
    s.numberOfCellsInTableView = [this](TableView&) { return count; };
    s.cellSizeForTable = [this](TableView&, std::size_t i) {
      // Both sides get the length, so one source serves vertical and horizontal tables. The side
      // across the scroll direction does not widen the content, which stays 300 wide in the
      // vertical tests.
      const float l = i < lengths.size() ? lengths[i] : length;
      return Size(l, l);
    };
    s.tableCellAtIndex = [this](TableView& t, std::size_t i) {
      asked.push_back(i);
      core::Ref<TableViewCell> cell;
      const std::string tag = tagOf ? tagOf(i) : "";
      // A free cell with the row's own tag comes first, then any free cell, and a new one last.
      // With reuse off both lookups are skipped and each call creates a cell.
      if (reuse && !tag.empty()) cell = t.dequeueCell(tag);
      if (reuse && !cell) cell = t.dequeueCell();
      if (!cell) {
        cell = TableViewCell::create();
        ++created;
      }
      // Set on reused cells too, so a cell taken over from another row goes back to the queue
      // under the tag of the row it now shows.
      cell->setReuseTag(tag);
      cell->setName("row " + std::to_string(i));
      return cell;
    };
    return s;
  }
};

class TableViewTest : public uitest::UiTest {
 protected:
  // Direction and fill order are set before reloadData, which lays the cells out and goes to the
  // top of the content by them. The first cells are thus built before the table joins the scene.
  core::Ref<TableView> make(Size view = Size(300, 800), ScrollView::Direction d = ScrollView::Direction::Vertical,
                            TableView::VerticalFillOrder order = TableView::VerticalFillOrder::TopDown) {
    auto t = TableView::create(rows.source(), view);
    t->setDirection(d);
    t->setVerticalFillOrder(order);
    t->reloadData();
    scene->addChild(t);
    return t;
  }
  // Keeps the order in which the table lists its cells, so a comparison with range() checks
  // ascending order as well as the set of rows.
  static std::vector<std::size_t> inSight(const TableView& t) {
    std::vector<std::size_t> out;
    for (const auto& c : t.getCellsInSight()) out.push_back(c->getIdx());
    return out;
  }
  // Both ends are included: range(0, 7) gives eight indexes.
  static std::vector<std::size_t> range(std::size_t from, std::size_t to) {
    std::vector<std::size_t> out;
    for (std::size_t i = from; i <= to; ++i) out.push_back(i);
    return out;
  }
  // Every cell in sight shows its own row and stands in its slot.
  static void expectConsistent(const TableView& t) {
    for (const auto& c : t.getCellsInSight()) {
      // The name was written when the cell was filled, the index is what the cell holds now. They
      // differ if a reused cell was given a new row without being filled again.
      EXPECT_EQ(c->getName(), "row " + std::to_string(c->getIdx()));
      EXPECT_EQ(c->getParent(), t.getInnerContainer());
      EXPECT_EQ(t.cellAtIndex(c->getIdx()), c.get());
    }
  }
  // Where the cell stands on screen (the view's space).
  static Vec2 onScreen(const TableView& t, std::size_t idx) {
    // The cell's position is in the container's space, and the offset is where the container
    // stands in the view. With 1000 rows from the top, row 0 lies at y 99900 and the first offset
    // is 800 - 100000 = -99200, which gives 700. A missing cell fails the test but yields a zero
    // vector, so the checks after it still run.
    TableViewCell* c = t.cellAtIndex(idx);
    EXPECT_NE(c, nullptr) << idx;
    return c ? c->getPosition() + t.getContentOffset() : Vec2();
  }
  // GoogleTest builds a new fixture for each test, so the fields start from their defaults every
  // time.
  Rows rows;
};

TEST_F(TableViewTest, BuildsOnlyTheCellsInSight) {
  auto t = make();
  // Eight rows fill the view exactly: the top of the content is in sight.
  EXPECT_EQ(inSight(*t), range(0, 7));
  EXPECT_LE(rows.created, 10);
  EXPECT_EQ(t->getInnerContainerSize(), Size(300, 100000));
  EXPECT_EQ(onScreen(*t, 0), Vec2(0, 700));
  EXPECT_EQ(onScreen(*t, 7), Vec2(0, 0));
  expectConsistent(*t);

  // Half a row down: nine rows show in part.
  t->setContentOffset(t->getContentOffset() + Vec2(0, 50));
  // The window now covers 50 to 850 from the top: half of row 0 and half of row 8.
  EXPECT_EQ(inSight(*t), range(0, 8));
  EXPECT_EQ(onScreen(*t, 0), Vec2(0, 750));
  EXPECT_LE(rows.created, 10);
}

TEST_F(TableViewTest, ScrollingReusesCellsAndKeepsIndexesRight) {
  auto t = make();
  const Vec2 top = t->getContentOffset();
  // Down the whole list in steps of 37 units, then back up.
  for (float d = 0; d <= 99200; d += 37) {
    t->setContentOffset(top + Vec2(0, d));
    // A window of 800 touches at most nine rows of 100: a cut one at each end and seven whole ones
    // between.
    ASSERT_LE(t->getCellsInSight().size(), 9u) << d;
  }
  for (float d = 99200; d >= 0; d -= 53) t->setContentOffset(top + Vec2(0, d));
  EXPECT_LE(rows.created, 10);
  // The sum would grow past the bound if cells that left sight piled up in the queue.
  EXPECT_LE(t->getFreeCellCount() + t->getCellsInSight().size(), 10u);

  // Row 500 at the top of the view.
  t->setContentOffset(top + Vec2(0, 50000));
  EXPECT_EQ(inSight(*t), range(500, 507));
  EXPECT_EQ(onScreen(*t, 500), Vec2(0, 700));
  expectConsistent(*t);
  // Row 499 ends exactly where the window begins and row 508 begins where it ends; touching the
  // edge is not enough to get a cell.
  EXPECT_EQ(t->cellAtIndex(499), nullptr);
  EXPECT_EQ(t->cellAtIndex(508), nullptr);
}

TEST_F(TableViewTest, DraggingScrollsAndInertiaBuildsCellsOnTheWay) {
  auto t = make();
  events().drag(Vec2(150, 100), Vec2(150, 700), 30);
  EXPECT_TRUE(t->isTouchMoved());
  // Time moves on through step, so the test drives the inertia itself. The cap of 600 steps, ten
  // seconds, ends the loop if the scrolling does not settle.
  for (int i = 0; i < 600 && t->isScrolling(); ++i) Director::instance().step(1.0f / 60);
  EXPECT_FALSE(t->isScrolling());
  // 800 - 100000 is the offset at the top, so moved is the distance scrolled down.
  const float moved = t->getContentOffset().y - (800 - 100000);
  EXPECT_GT(moved, 500);
  // The rows in sight are exactly those the offset shows.
  const auto first = static_cast<std::size_t>(moved / 100);
  // The division drops the fraction and gives the row that covers the top edge: moved 650 would
  // give row 6, which runs from 600 to 700.
  EXPECT_EQ(t->getCellsInSight().front()->getIdx(), first);
  EXPECT_LE(rows.created, 10);
  expectConsistent(*t);
}

TEST_F(TableViewTest, InPlaceReloadKeepsWhatIsInSight) {
  auto t = make();
  const Vec2 top = t->getContentOffset();
  t->setContentOffset(top + Vec2(0, 30020));  // row 300 at the top, 20 units up
  const Vec2 before = onScreen(*t, 300);
  rows.asked.clear();

  rows.count = 2000;  // a page appended at the end
  t->reloadDataInPlace();
  // The content doubles to 200000 and positions count from its bottom, so each row's place in the
  // container rises by 100000. The offset has to drop by as much to leave row 300 at 720.
  EXPECT_EQ(onScreen(*t, 300), before);
  EXPECT_EQ(inSight(*t), range(300, 308));
  // Every cell in sight was asked for again, none was made.
  EXPECT_EQ(std::set<std::size_t>(rows.asked.begin(), rows.asked.end()),
            std::set<std::size_t>({300, 301, 302, 303, 304, 305, 306, 307, 308}));
  EXPECT_LE(rows.created, 10);

  // Rows removed beyond the end: the offset is clamped into the new range.
  rows.count = 5;
  t->reloadDataInPlace();
  EXPECT_EQ(inSight(*t), range(0, 4));
  // Five rows take 500 of the 800 units and hang from the upper edge, which puts row 0 at 800 -
  // 100.
  EXPECT_EQ(onScreen(*t, 0), Vec2(0, 700));
  expectConsistent(*t);
}

TEST_F(TableViewTest, InPlaceReloadBottomUpKeepsTheDistanceFromTheBottom) {
  auto t = make(Size(300, 800), ScrollView::Direction::Vertical, TableView::VerticalFillOrder::BottomUp);
  t->setContentOffset(Vec2(0, -1000));  // rows 10.. in sight from the bottom
  EXPECT_EQ(inSight(*t), range(10, 17));
  const Vec2 before = onScreen(*t, 10);
  rows.count = 1500;  // older rows added at the top
  t->reloadDataInPlace();
  EXPECT_EQ(onScreen(*t, 10), before);
  // Row 10 starts 1000 above the bottom whatever the count is, so here the offset itself must
  // stay, unlike in the top-down case.
  EXPECT_EQ(t->getContentOffset(), Vec2(0, -1000));
}

TEST_F(TableViewTest, UpdateCellAtIndexAsksForThatCellOnly) {
  auto t = make();
  rows.asked.clear();
  t->updateCellAtIndex(3);
  // The single entry shows that row 3 was asked for once and its neighbours not at all.
  EXPECT_EQ(rows.asked, std::vector<std::size_t>{3});
  t->updateCellAtIndex(50);  // not in sight
  // Past the last index, 999: this must do nothing, like the row out of sight.
  t->updateCellAtIndex(5000);
  EXPECT_EQ(rows.asked, std::vector<std::size_t>{3});
  EXPECT_EQ(inSight(*t), range(0, 7));
  expectConsistent(*t);
}

TEST_F(TableViewTest, ReloadDataRebuildsFromTheTop) {
  auto t = make();
  const Vec2 top = t->getContentOffset();
  t->setContentOffset(top + Vec2(0, 42000));
  rows.asked.clear();
  rows.count = 600;
  rows.length = 50;
  t->reloadData();
  EXPECT_EQ(t->getInnerContainerSize(), Size(300, 30000));
  EXPECT_EQ(t->getContentOffset(), Vec2(0, 800 - 30000));
  EXPECT_EQ(inSight(*t), range(0, 15));
  // Vectors are compared, not sets: each row in sight is asked for once and in order, and no row
  // near the old offset (row 420) is asked for on the way.
  EXPECT_EQ(rows.asked, range(0, 15));
  EXPECT_EQ(onScreen(*t, 0), Vec2(0, 750));
  expectConsistent(*t);

  rows.count = 0;
  t->reloadData();
  EXPECT_TRUE(t->getCellsInSight().empty());
  // With no rows the container is still as large as the view.
  EXPECT_EQ(t->getInnerContainerSize(), Size(300, 800));
}

TEST_F(TableViewTest, ReuseByTagGivesACellOfThatTagOnly) {
  // Of the eight rows in view 0, 3 and 6 are gold and the other five iron.
  rows.tagOf = [](std::size_t i) { return i % 3 == 0 ? std::string("gold") : std::string("iron"); };
  auto t = make();
  // Rows 4..7 leave: one gold and three iron cells wait in the queue.
  rows.count = 4;
  t->reloadDataInPlace();
  // Rows 0 to 3 want two gold and two iron cells. Three gold and five iron ones are there to draw
  // from, so no cell has to change its tag.
  for (const auto& c : t->getCellsInSight()) EXPECT_EQ(c->getReuseTag(), rows.tagOf(c->getIdx()));
  ASSERT_EQ(t->getFreeCellCount(), 4u);

  auto gold = t->dequeueCell("gold");
  ASSERT_TRUE(gold);
  EXPECT_EQ(gold->getReuseTag(), "gold");
  // A tag with no free cell gives an empty result, not a cell of another tag.
  EXPECT_FALSE(t->dequeueCell("silver"));
  while (auto c = t->dequeueCell("gold")) EXPECT_EQ(c->getReuseTag(), "gold");
  while (auto c = t->dequeueCell()) EXPECT_NE(c->getReuseTag(), "gold");
  // The calls without a tag take any cell, so they have drained the iron ones by now.
  EXPECT_FALSE(t->dequeueCell("iron"));
}

TEST_F(TableViewTest, ATaggedRowGetsBackTheCellItHad) {
  rows.tagOf = [](std::size_t i) { return "item " + std::to_string(i); };
  auto t = make();
  // The pointers serve to tell cells apart and are not dereferenced.
  std::vector<TableViewCell*> before;
  for (const auto& c : t->getCellsInSight()) before.push_back(c.get());
  // All cells go to the queue and come back: each to its own row, though
  // the oldest in the queue is another row's.
  t->reloadDataInPlace();
  std::vector<TableViewCell*> after;
  for (const auto& c : t->getCellsInSight()) after.push_back(c.get());
  EXPECT_EQ(after, before);

  rows.tagOf = nullptr;
  t->reloadDataInPlace();
  after.clear();
  for (const auto& c : t->getCellsInSight()) after.push_back(c.get());
  // Without tags a row takes whichever cell the queue hands out, so at least one row ends up with
  // a different cell.
  EXPECT_NE(after, before);
  EXPECT_LE(rows.created, 8);
}

TEST_F(TableViewTest, HorizontalTablesRunFromTheLeft) {
  auto t = make(Size(800, 150), ScrollView::Direction::Horizontal);
  EXPECT_EQ(t->getInnerContainerSize(), Size(100000, 150));
  EXPECT_EQ(t->getContentOffset(), Vec2(0, 0));
  EXPECT_EQ(inSight(*t), range(0, 7));
  EXPECT_EQ(onScreen(*t, 1), Vec2(100, 0));
  t->setContentOffset(Vec2(-250, 0));
  // The window covers 250 to 1050 from the left: row 2 is cut on one side and row 10 on the other.
  // Scrolling on makes x negative, so row 3 stands at 300 - 250 = 50.
  EXPECT_EQ(inSight(*t), range(2, 10));
  EXPECT_EQ(onScreen(*t, 3), Vec2(50, 0));
  EXPECT_LE(rows.created, 10);
  expectConsistent(*t);
}

TEST_F(TableViewTest, BottomUpPutsTheFirstRowAtTheBottom) {
  auto t = make(Size(300, 800), ScrollView::Direction::Vertical, TableView::VerticalFillOrder::BottomUp);
  // Reloading goes to the top of the content: the last rows.
  EXPECT_EQ(inSight(*t), range(992, 999));
  t->setContentOffset(Vec2(0, 0));
  EXPECT_EQ(inSight(*t), range(0, 7));
  EXPECT_EQ(onScreen(*t, 0), Vec2(0, 0));
  EXPECT_EQ(onScreen(*t, 7), Vec2(0, 700));
}

TEST_F(TableViewTest, ShortContentLiesAgainstTheTopInBothFillOrders) {
  rows.count = 3;
  for (auto order : {TableView::VerticalFillOrder::TopDown, TableView::VerticalFillOrder::BottomUp}) {
    auto t = make(Size(300, 800), ScrollView::Direction::Vertical, order);
    // Three rows fill 300 of 800 units, so there is nothing to scroll and the lowest offset is
    // zero.
    EXPECT_EQ(t->minContainerOffset(), Vec2(0, 0));
    EXPECT_EQ(inSight(*t), range(0, 2));
    const bool topDown = order == TableView::VerticalFillOrder::TopDown;
    // Top-down stacks the rows at 700, 600 and 500. Bottom-up keeps row 0 lowest, yet the stack
    // still ends at the upper edge, so row 0 stands at 800 - 300 = 500.
    EXPECT_EQ(onScreen(*t, 0), Vec2(0, topDown ? 700 : 500));
    EXPECT_EQ(onScreen(*t, 2), Vec2(0, topDown ? 500 : 700));
    // The scene lasts for the whole test, so each pass takes its own table away again.
    t->removeFromParent();
  }
}

TEST_F(TableViewTest, AnEmptyRowAtTheEndComesIntoSight) {
  rows.count = 21;
  rows.lengths.assign(20, 100);
  rows.lengths.push_back(0);  // a status row of no height
  auto t = make();
  EXPECT_EQ(t->cellAtIndex(20), nullptr);
  t->setContentOffset(Vec2(0, 0));  // the bottom of the content
  // The lowest 800 of 2000 units hold rows 12 to 19. Row 20 begins and ends at 2000, right on the
  // window's edge, so a rule that asks for an overlap above zero would leave it out.
  EXPECT_EQ(inSight(*t), range(12, 20));
}

TEST_F(TableViewTest, CellsOfVaryingLengths) {
  rows.count = 6;
  rows.lengths = {500, 100, 300, 50, 50, 2000};
  auto t = make();
  // The rows start at 0, 500, 600, 900, 950 and 1000, so the first 800 units end inside row 2.
  // That row ends at 900, which puts its lower edge 100 below the view.
  EXPECT_EQ(inSight(*t), range(0, 2));
  EXPECT_EQ(onScreen(*t, 2), Vec2(0, -100));
  EXPECT_FLOAT_EQ(t->getCellStart(3), 900);
  EXPECT_FLOAT_EQ(t->getCellsLength(), 3000);
  t->setContentOffset(t->getContentOffset() + Vec2(0, 950));
  // The window runs from 950 to 1750. Row 3 ends exactly at 950 and stays out; row 5 is longer
  // than the view and fills the rest.
  EXPECT_EQ(inSight(*t), range(4, 5));
}

TEST_F(TableViewTest, ADataSourceThatNeverReusesKeepsTheQueueBounded) {
  rows.reuse = false;
  auto t = make();
  const Vec2 top = t->getContentOffset();
  for (float d = 0; d <= 20000; d += 90) t->setContentOffset(top + Vec2(0, d));
  // Some 200 rows came by, each with a new cell, so a queue without a limit would hold far more
  // than this.
  EXPECT_LE(t->getFreeCellCount(), 9u);
  expectConsistent(*t);
}

// One gesture and the row it should report. The points are in scene coordinates, not the table's.
struct TouchCase {
  // Becomes part of the test's name, so it may hold letters, digits and underscores only, and no
  // two cases may share one.
  const char* name;
  Vec2 from, to;
  int steps;     // 0: a tap at from
  long touched;  // -1: none
};

class TableViewTouch : public TableViewTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TableViewTouch, TapsReportTheirCellDragsDoNot) {
  auto t = make();
  // Off the origin, so that a touch point used without conversion would show: x 390 is inside the
  // table, which spans 100 to 400, though the view is just 300 wide.
  t->setPosition(Vec2(100, 0));
  t->setContentOffset(t->getContentOffset() + Vec2(0, 1000));  // rows 10..17
  std::vector<std::size_t> touched;
  std::vector<std::string> marks;
  engine::ui::TableViewDelegate d;
  d.tableCellTouched = [&](TableView&, TableViewCell& c) { touched.push_back(c.getIdx()); };
  d.tableCellHighlight = [&](TableView&, TableViewCell& c) { marks.push_back("on " + std::to_string(c.getIdx())); };
  d.tableCellUnhighlight = [&](TableView&, TableViewCell& c) { marks.push_back("off " + std::to_string(c.getIdx())); };
  t->setDelegate(d);

  const TouchCase& c = GetParam();
  if (c.steps == 0)
    events().tap(c.from);
  else
    events().drag(c.from, c.to, c.steps);
  if (c.touched < 0) {
    EXPECT_TRUE(touched.empty());
  } else {
    EXPECT_EQ(touched, std::vector<std::size_t>{static_cast<std::size_t>(c.touched)});
    EXPECT_FALSE(t->isTouchMoved());
  }
  // Every highlight ends.
  if (!marks.empty()) {
    ASSERT_EQ(marks.size(), 2u);
    // Cuts off "on " and "off " and compares the row numbers: the cell unmarked must be the one
    // that was marked.
    EXPECT_EQ(marks[0].substr(3), marks[1].substr(4));
  }
}

// With rows 10 to 17 in view, the row is 10 plus the distance from the upper edge divided by 100:
// y 450 is 350 down and gives row 13. The wobble ends 3 and 4 units away, 5 in a straight line,
// and still counts as a tap.
INSTANTIATE_TEST_SUITE_P(TableView, TableViewTouch,
                         ::testing::Values(TouchCase{"TapOnTopRow", {200, 750}, {}, 0, 10},
                                           TouchCase{"TapOnFourthRow", {150, 450}, {}, 0, 13},
                                           TouchCase{"TapOnBottomRow", {390, 10}, {}, 0, 17},
                                           TouchCase{"SmallWobbleIsATap", {200, 450}, {203, 454}, 4, 13},
                                           TouchCase{"DragIsNoTap", {200, 450}, {200, 600}, 10, -1},
                                           TouchCase{"OutsideTheView", {50, 450}, {}, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableViewTest, ADragThatComesBackIsNoTap) {
  auto t = make();
  std::vector<std::size_t> touched;
  engine::ui::TableViewDelegate d;
  d.tableCellTouched = [&](TableView&, TableViewCell& c) { touched.push_back(c.getIdx()); };
  t->setDelegate(d);
  auto& ev = events();
  ev.touchesBegan({{0, Vec2(150, 450)}});
  ev.touchesMoved({{0, Vec2(150, 550)}});
  // Back at the start, first and last point are the same, so comparing those two at the end would
  // report a tap. The table has to remember the move in between.
  ev.touchesMoved({{0, Vec2(150, 450)}});
  ev.touchesEnded({{0, Vec2(150, 450)}});
  EXPECT_TRUE(touched.empty());
  EXPECT_TRUE(t->isTouchMoved());
}

TEST_F(TableViewTest, ATouchedCallbackMayReloadTheTable) {
  auto t = make();
  engine::ui::TableViewDelegate d;
  d.tableCellTouched = [&](TableView& table, TableViewCell&) {
    rows.count = 4;
    // Runs in the middle of the tap on row 3: the cells are rebuilt here, and the table has to
    // finish the touch after that.
    table.reloadData();
  };
  t->setDelegate(d);
  events().tap(Vec2(150, 450));
  EXPECT_EQ(inSight(*t), range(0, 3));
  expectConsistent(*t);
}

TEST_F(TableViewTest, ANullCellIsReportedAndSkipped) {
  auto source = rows.source();
  // Copied before the member is replaced, because the new callback calls the old one; a reference
  // would lead it back to itself.
  auto make = source.tableCellAtIndex;
  source.tableCellAtIndex = [make](TableView& t, std::size_t i) {
    return i == 2 ? core::Ref<TableViewCell>() : make(t, i);
  };
  auto t = TableView::create(source, Size(300, 800));
  t->reloadData();
  // Row 2 leaves a gap, and the rows after it are still built.
  EXPECT_EQ(inSight(*t), (std::vector<std::size_t>{0, 1, 3, 4, 5, 6, 7}));
  const std::vector<std::string> errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("index 2"), std::string::npos);
}

TEST_F(TableViewTest, TheDataSourceMayReloadInPlaceWhileACellIsBuilt) {
  // A paged list: building its last row (the status row) asks for the next
  // page, which arrives at once and updates the table in place.
  rows.count = 5;
  auto source = rows.source();
  auto make = source.tableCellAtIndex;
  int pages = 0;
  source.tableCellAtIndex = [&, make](TableView& t, std::size_t i) {
    auto cell = make(t, i);
    // Row 4 of 5 brings the first page and row 7 of 8 the second; the limit of two ends the
    // nesting. The inner reload runs before cell is returned, so the outer build gets its cell
    // when the table has already been laid out anew.
    if (i + 1 == rows.count && pages < 2) {
      ++pages;
      rows.count += 3;
      t.reloadDataInPlace();
    }
    return cell;
  };
  auto t = TableView::create(source, Size(300, 800));
  EXPECT_TRUE(rows.asked.empty());  // nothing asked before reloadData
  t->reloadData();
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(t->getNumberOfCells(), 11u);
  EXPECT_EQ(inSight(*t), range(0, 7));
  expectConsistent(*t);
  // Cells returned to the interrupted builds must not be held twice: the table cannot have more
  // cells than were created.
  EXPECT_LE(t->getFreeCellCount() + t->getCellsInSight().size(), static_cast<std::size_t>(rows.created));
}

TEST_F(TableViewTest, ADragThatBeginsOnAButtonInACellScrollsButTapsNothing) {
  rows.count = 50;
  auto source = rows.source();
  auto make = source.tableCellAtIndex;
  source.tableCellAtIndex = [make](TableView& t, std::size_t i) {
    auto cell = make(t, i);
    // A reused cell already carries its button; without this check a second one would be stacked
    // on it.
    if (!cell->getChildByName("button")) {
      auto button = engine::ui::Widget::create();
      button->setName("button");
      button->setTouchEnabled(true);
      button->setAnchorPoint(Vec2(0, 0));
      // As large as the cell, so a touch on a row lands on its button first.
      button->setContentSize(Size(300, 100));
      cell->addChild(button);
    }
    return cell;
  };
  auto t = TableView::create(source, Size(300, 800));
  t->reloadData();
  scene->addChild(t);
  std::vector<std::size_t> touched;
  engine::ui::TableViewDelegate d;
  d.tableCellTouched = [&](TableView&, TableViewCell& c) { touched.push_back(c.getIdx()); };
  t->setDelegate(d);

  const Vec2 before = t->getContentOffset();
  events().drag(Vec2(150, 200), Vec2(150, 500), 10);
  // The whole way from 200 to 500 reaches the table, though the touch began on a button.
  EXPECT_EQ(t->getContentOffset().y - before.y, 300);
  EXPECT_TRUE(t->isTouchMoved());
  events().tap(Vec2(150, 450));  // the button takes it
  EXPECT_TRUE(touched.empty());
  // The new touch clears the flag that the drag had left set, even though a button took it.
  EXPECT_FALSE(t->isTouchMoved());
}

TEST_F(TableViewTest, AnAnimationOnAReusedCellCarriesOn) {
  auto t = make();
  TableViewCell* cell = t->cellAtIndex(0);
  auto view = Node::create();  // the cell's view, fading in
  view->setOpacity(0);
  cell->addChild(view);
  view->runAction(FadeTo::create(1.0f, 200));
  Director::instance().step(0.25f);
  // About 50, a quarter of the way through a one-second fade to 200.
  const auto halfway = view->getOpacity();
  EXPECT_GT(halfway, 0);

  // Row 0 leaves and row 8 comes with the same cell: the fade goes on.
  t->setContentOffset(t->getContentOffset() + Vec2(0, 100));
  // Scrolling by a whole row makes row 0 leave just as row 8 enters, so its cell is free in time.
  // The later checks mean nothing for another cell, hence ASSERT.
  ASSERT_EQ(t->cellAtIndex(8), cell);
  Director::instance().step(0.25f);
  // The fade would stand still here if going through the queue had stopped the actions of the
  // cell's children.
  EXPECT_GT(view->getOpacity(), halfway);
  Director::instance().step(2.0f);
  EXPECT_EQ(view->getOpacity(), 200);
}

TEST_F(TableViewTest, CleaningTheTableCleansItsFreeCellsToo) {
  auto t = make();
  int cleaned = 0;
  for (const auto& c : t->getCellsInSight()) c->addHandler(Node::Event::Cleanup, [&] { ++cleaned; });
  rows.count = 3;
  t->reloadDataInPlace();  // five cells wait in the queue
  ASSERT_EQ(t->getFreeCellCount(), 5u);
  t->removeFromParent(true);
  // Three cells in sight and five in the queue, each cleaned once.
  EXPECT_EQ(cleaned, 8);
  EXPECT_EQ(t->getFreeCellCount(), 0u);
}

TEST_F(TableViewTest, ResizingTheViewBuildsForTheNewSize) {
  auto t = make();
  rows.asked.clear();
  t->setViewSize(Size(300, 400));
  EXPECT_EQ(t->getCellsInSight().size(), 4u);
  // Whichever row is now the first in sight, it stands at the upper edge of the smaller view: 400
  // - 100 = 300.
  EXPECT_EQ(onScreen(*t, t->getCellsInSight().front()->getIdx()), Vec2(0, 300));
  t->setViewSize(Size(300, 800));
  EXPECT_EQ(t->getCellsInSight().size(), 8u);
  expectConsistent(*t);
  EXPECT_LE(rows.created, 10);
}

}  // namespace

// A listener of the move (a carousel scaling its cells) must see the cells
// of the offset it is told about, not those of the previous one.
TEST_F(TableViewTest, AMoveListenerSeesTheCellsOfTheNewOffset) {
  auto t = make();
  std::vector<std::size_t> seen;
  t->addEventListener([&](ScrollView*, ScrollView::EventType type) {
    // Overwritten at each move, so seen ends up with the rows of the last one reported.
    if (type == ScrollView::EventType::ContainerMoved) seen = inSight(*t);
  });
  const Vec2 top = t->getContentOffset();
  t->setContentOffset(Vec2(top.x, top.y + 1000), false);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen, inSight(*t));
  // 1000 units down is ten rows, so row 10 is the lowest index in sight; a listener told before
  // the cells were rebuilt would have seen row 0.
  EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 10u);
}
