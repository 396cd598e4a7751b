// TableViewUtil lists: the appear window and its animations, measured
// sizes, reuse by tag, and the two position counts of the callbacks.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "tests/app/controls/component/list_fixture.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using app::ListCell;
using app::TableViewUtil;
using app::UtilTableView;
using engine::Size;

// Collects what the two list callbacks report, so a test can compare calls and positions. The
// callbacks in list() write through this, so a list must not be used once the fixture is gone.
class TableViewUtilTest : public listtest::ListTest {
 protected:
  // Builds a list 300 wide and 400 high and puts it in the scene, so that frames reach it. Unless
  // measured is set, cells are 300 by 100 and four rows fill the height; with measured both sizes
  // stay empty and the 300 by 50 row view decides.
  core::Ref<UtilTableView> list(std::vector<core::Value> rows, std::optional<float> delay,
                                TableViewUtil::TagFn tag = nullptr, bool measured = false) {
    std::optional<TableViewUtil::CellSize> w, h;
    if (!measured) {
      w = 300.0f;
      h = 100.0f;
    }
    auto t = TableViewUtil::CreateTableView(
        300, 400, app::CellViewSource(rowView(Size(300, 50))), w, h, std::move(rows),
        [this](engine::Node&, const core::Value& row, int i) { updates.emplace_back(row.numberOr(0), i); },
        [this](const core::Value& row, int i, engine::Node&) { touches.emplace_back(row.numberOr(0), i); }, delay,
        std::move(tag));
    scene->addChild(t);
    return t;
  }
  static ListCell* cell(UtilTableView& t, std::size_t i) { return static_cast<ListCell*>(t.cellAtIndex(i)); }

  // Row value and position, counted from 0, in call order; a row that is no number is recorded as
  // 0.
  std::vector<std::pair<double, int>> updates;
  std::vector<std::pair<double, int>> touches;
};

// The window lasts 10/60 + 0.333 = 0.4997 s, so it is open after 29 frames (0.483 s) and closed
// after 30 (0.5 s).
TEST_F(TableViewUtilTest, AnEmptyListKeepsItsAppearWindowForTheDelayPlusBothSteps) {
  auto t = list({}, 10.0f / 60);
  frames(29);  // 0.483 s
  EXPECT_TRUE(t->actionWindowOpen);
  // Rows given within the window still animate.
  TableViewUtil::UpdateData(*t, listtest::numbers(2));
  ASSERT_NE(cell(*t, 0), nullptr);
  EXPECT_NE(cell(*t, 0)->action, nullptr);
  frames(1);  // 0.5 s
  EXPECT_FALSE(t->actionWindowOpen);
  // Closing rebuilt the table: every cell whole.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(cell(*t, i)->cellView()->getOpacity(), 255) << i;
    EXPECT_FLOAT_EQ(cell(*t, i)->cellView()->getScale(), 1) << i;
  }
  // Later rows appear at once.
  TableViewUtil::UpdateData(*t, listtest::numbers(4));
  EXPECT_EQ(cell(*t, 3)->action, nullptr);
  EXPECT_EQ(cell(*t, 3)->cellView()->getOpacity(), 255);
}

// A cell's wait is the list delay plus 0.066 s per position, less the time the list has already
// run: the third row at delay 0 waits 2 * 0.066 = 0.132 s, and the first row given after 0.2 s has
// -0.2 s left, which counts as none.
TEST_F(TableViewUtilTest, TheStartDelayOfACellDecidesWhenItsStepsBegin) {
  struct Case {
    const char* what;
    float delay;   // the list's appear delay
    float before;  // frame time before the rows come
    std::size_t row;
    float after;  // frame time after the rows came
    bool moved;   // opacity above 0
  };
  const Case cases[] = {
      {"delay 0, first row: at once", 0, 0, 0, 0.05f, true},
      {"delay 0, third row waits 0.132 s", 0, 0, 2, 0.1f, false},
      {"third row after its wait", 0, 0, 2, 0.2f, true},
      {"start delay below 0: at once", 0, 0.2f, 0, 0.05f, true},
      {"list delay 0.3 s holds the first row", 0.3f, 0, 0, 0.25f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto t = list({}, c.delay);
    if (c.before > 0) frames(1, c.before);
    TableViewUtil::UpdateData(*t, listtest::numbers(3));
    ListCell* k = cell(*t, c.row);
    ASSERT_NE(k, nullptr);
    ASSERT_NE(k->action, nullptr);
    // A waiting cell is invisible from the moment it is built, before a frame has run.
    EXPECT_EQ(k->cellView()->getOpacity(), 0);
    frames(1, c.after);
    EXPECT_EQ(k->cellView()->getOpacity() > 0, c.moved) << int(k->cellView()->getOpacity());
    t->removeFromParent();
  }
}

// The first step takes 0.15 s to opacity 128 and scale 1.1, the second 0.183 s to full opacity and
// back to scale 1; together they make the 0.333 s in which a cell appears.
TEST_F(TableViewUtilTest, TheTwoStepsGrowAtHalfOpacityThenSettle) {
  auto t = list(listtest::numbers(1), 0.0f);
  engine::Node* v = cell(*t, 0)->cellView();
  frames(1, 0.15f);
  EXPECT_EQ(v->getOpacity(), 128);
  EXPECT_FLOAT_EQ(v->getScale(), 1.1f);
  frames(1, 0.183f);
  EXPECT_EQ(v->getOpacity(), 255);
  EXPECT_FLOAT_EQ(v->getScale(), 1.0f);
}

TEST_F(TableViewUtilTest, AReusedCellGetsNoSecondAnimation) {
  auto t = list(listtest::numbers(2), 0.0f);
  ListCell* k = cell(*t, 0);
  // The reference keeps the first action alive, so a new action cannot take its address and pass
  // the comparison below.
  const core::Ref<app::TableViewCellAction> first = k->action;
  ASSERT_NE(first, nullptr);
  frames(1, 0.05f);
  const int madeBefore = made;
  TableViewUtil::UpdateData(*t, listtest::numbers(2, 10));
  EXPECT_EQ(made, madeBefore);  // the cells were reused
  ListCell* again = cell(*t, 0);
  // Reuse may give position 0 the other cell; the action is compared with first only if the cell
  // is still k.
  EXPECT_EQ(again->action, again == k ? first : again->action);
  EXPECT_EQ(again->cellView()->getOpacity(), 255);
  EXPECT_FLOAT_EQ(again->cellView()->getScale(), 1);
  // The earlier animation carries on.
  EXPECT_EQ(again->cellView()->getNumberOfRunningActions(), 1u);
}

// Without given sizes the table builds one cell, learns 300 by 50 from it and marks the sizes
// dirty; the next frame lays the rest out with that size.
TEST_F(TableViewUtilTest, MeasuredModeBuildsTheFirstRowUntilItIsMeasured) {
  auto t = list(listtest::numbers(20), std::nullopt, nullptr, true);
  EXPECT_EQ(t->getCellsInSight().size(), 1u);
  EXPECT_EQ(updates.size(), 1u);
  EXPECT_TRUE(testsupport::loggedInfo("[ui] cell real size idx 1 set to 300.000000/50.000000"));
  EXPECT_TRUE(t->cellSizeDirty);
  frames(1);
  // The others take the first row's size: 400 / 50 rows in sight.
  EXPECT_FALSE(t->cellSizeDirty);
  EXPECT_EQ(t->getCellsInSight().size(), 8u);
  EXPECT_FLOAT_EQ(t->getCellsLength(), 20 * 50);
  // Same sizes again: no further update.
  const std::size_t builds = updates.size();
  frames(3);
  EXPECT_EQ(updates.size(), builds);
}

// Rows 1, 2, 3 become 3, 1, 2, so a cell that stayed at its position would hold another row; a tag
// makes the cell follow its row instead.
TEST_F(TableViewUtilTest, ReuseByTagKeepsACellOnItsRow) {
  struct Case {
    const char* what;
    std::vector<std::optional<std::string>> tags;  // by row value 1, 2, 3
  };
  const Case cases[] = {
      {"all tagged", {"a", "b", "c"}},
      {"one untagged row falls back to any free cell", {"a", std::nullopt, "c"}},
      {"no tags: ordinary reuse", {std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto tags = c.tags;
    auto t = list(listtest::numbers(3), std::nullopt,
                  [tags](const core::Value& row) { return tags[static_cast<std::size_t>(row.asNumber()) - 1]; });
    std::vector<ListCell*> before = {cell(*t, 0), cell(*t, 1), cell(*t, 2)};
    const int madeBefore = made;
    TableViewUtil::UpdateData(*t, {core::Value(3.0), core::Value(1.0), core::Value(2.0)});
    EXPECT_EQ(made, madeBefore);  // every cell reused
    // Tagged rows got their own cells back: row 3 now at 0, row 1 at 1.
    if (tags[2]) {
      // tags[2] belongs to row value 3 and tags[0] to row value 1; an untagged row may get any
      // free cell, so nothing is expected of it.
      EXPECT_EQ(cell(*t, 0), before[2]);
    }
    if (tags[0]) {
      EXPECT_EQ(cell(*t, 1), before[0]);
    }
    t->removeFromParent();
  }
}

TEST_F(TableViewUtilTest, UpdateCountsFromZeroAndTouchFromOne) {
  auto t = list(listtest::numbers(3, 7), std::nullopt);
  t->setTouchEnabled(true);
  // Creating the list has already recorded updates; they are dropped so that updates[1] comes from
  // UpdateData.
  updates.clear();
  TableViewUtil::UpdateData(*t, listtest::numbers(3, 7));
  ASSERT_FALSE(updates.empty());
  EXPECT_EQ(updates[1], std::make_pair(8.0, 1));
  events().tap(engine::Vec2(50, 250));  // the second row, 200..300 from the top
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0], std::make_pair(8.0, 2));
}

TEST_F(TableViewUtilTest, DataReachesTheModuleAndTheListByName) {
  core::Value m = TableViewUtil::module();
  EXPECT_DOUBLE_EQ(m.asHost().member("cellSpaceTime").asNumber(), 0.066);
  EXPECT_DOUBLE_EQ(m.asHost().member("cellActionTotleTime").asNumber(), 0.333);

  std::vector<double> seen;
  auto make = core::function([this](core::Args) { return core::Value(rowView(Size(100, 40))()); });
  auto update = core::function([&](core::Args a) { seen.push_back(core::arg(a, 1).asNumber()); });
  // Order as in the C++ call: list size, view maker, cell size, rows, update. Touch, delay and tag
  // are left off the end.
  const core::Value args[] = {core::Value(300.0), core::Value(400.0),
                              core::Value(make),  core::Value(300.0),
                              core::Value(50.0),  core::Value(core::Table::list({core::Value(4.0), core::Value(5.0)})),
                              core::Value(update)};
  core::Value table = m.asHost().call("CreateTableView", core::Args(args, 7));
  EXPECT_EQ(seen, (std::vector<double>{4, 5}));
  // Screens replace the rows, then update the table; they also redraw a
  // cell through updateFunc.
  table.asHost().setMember("cellDataAry", core::Value(core::Table::list({core::Value(9.0)})));
  EXPECT_EQ(table.asHost().member("cellDataAry").asTable().length(), 1u);
  auto& t = dynamic_cast<UtilTableView&>(table.asHost());
  // Must follow the setting of cellDataAry, as the cells are built from the rows held at this
  // moment.
  t.reloadData();
  EXPECT_EQ(seen.back(), 9);
  // The row value 6 is not among the list's rows, so seeing it proves that the call went straight
  // to update.
  const core::Value redraw[] = {core::Value(core::Ref<engine::Node>(cell(t, 0)->cellView())), core::Value(6.0),
                                core::Value(0.0)};
  table.asHost().member("updateFunc").asCallable().call(core::Args(redraw, 3));
  EXPECT_EQ(seen.back(), 6);

  // Only the rows are data's to replace; updateFunc and unknown names give
  // the table's own error, not a read-only one.
  for (const char* name : {"updateFunc", "cellData"})
    EXPECT_EQ(testsupport::errorOf([&] { table.asHost().setMember(name, core::Value(1.0)); }),
              std::string("UtilTableView has no writable field \"") + name + "\"")
        << name;
}

}  // namespace
