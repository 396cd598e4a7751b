// HugeListUtil lists: the status cell after the rows, its page requests
// (at most one between two updates, sent on the next frame), its heights,
// and row heights cached by key.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/controls/component/hugelistutil.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/app/controls/component/list_fixture.hpp"

namespace {

using app::HugeListUtil;
using app::HugeListView;
using app::ListCell;
using engine::Size;

// Stands in for the status view of the views layer: records onUpdate.
struct StatusStandIn : app::ViewBase {
  using ViewBase::ViewBase;
  // Static because the list makes its status views itself, so a test has no instance to ask. SetUp
  // has to clear it, or the counts of the test before would carry over.
  static inline std::vector<std::vector<core::Value>> updates;
  core::Value call(std::string_view method, core::Args args) override {
    if (method == "onUpdate") {
      updates.emplace_back(args.begin(), args.end());
      return {};
    }
    return ViewBase::call(method, args);
  }
};

class HugeListUtilTest : public listtest::ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    app::registerView<StatusStandIn>(HugeListUtil::kStatusViewName);
    StatusStandIn::updates.clear();
  }

  // Makes a list 300 wide and 400 high and puts it on the running scene. Rows are plain numbers,
  // and each row is its own key for the height cache. With the default init, a row counts as 100
  // high until its view has been measured.
  core::Ref<HugeListView> list(std::vector<core::Value> rows, bool complete, bool hideNothing = false,
                               HugeListUtil::InitHeight init = 100.0f) {
    auto t = HugeListUtil::Create(
        300, 400, app::CellViewSource(rowView(Size(300, rowHeight))), init, std::move(rows), complete,
        [](const core::Value& row) { return row; },
        [this](engine::Node&, const core::Value& row, int i) { updates.emplace_back(row.numberOr(0), i); },
        [this](const core::Value& row, int i, engine::Node&) { touches.emplace_back(row.numberOr(0), i); },
        [this] {
          ++loads;
          if (onLoad) onLoad();
        },
        hideNothing);
    scene->addChild(t);
    return t;
  }
  static float heightAt(HugeListView& t, std::size_t i) { return t.getDataSource().cellSizeForTable(t, i).height; }
  // The status cell comes after the last row, so its index equals the number of rows.
  static ListCell* statusCell(HugeListView& t) {
    return static_cast<ListCell*>(t.cellAtIndex(t.getNumberOfCells() - 1));
  }
  void scrollToEnd(HugeListView& t) { t.setContentOffset(t.maxContainerOffset()); }
  void scrollToTop(HugeListView& t) { t.setContentOffset(t.minContainerOffset()); }

  float rowHeight = 80;
  int loads = 0;
  // Runs inside the load callback after loads has been raised. Left empty, the callback only
  // counts.
  std::function<void()> onLoad;
  std::vector<std::pair<double, int>> updates;
  std::vector<std::pair<double, int>> touches;
};

// Three rows at 100 and the 60 of the status cell make 360, less than the 400 in view, so the
// status cell is built without scrolling.
TEST_F(HugeListUtilTest, NRowsMakeNPlusOneCellsEndingInTheStatusCell) {
  auto t = list(listtest::numbers(3), true);
  EXPECT_EQ(t->getNumberOfCells(), 4u);
  ListCell* s = statusCell(*t);
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->statusView(), nullptr);
  EXPECT_TRUE(s->statusView()->isVisible());
  EXPECT_EQ(s->cellView(), nullptr);
  ASSERT_EQ(StatusStandIn::updates.size(), 1u);
  // onUpdate gets the width, the height and the complete flag, in that order.
  const auto& u = StatusStandIn::updates[0];
  EXPECT_EQ(u[0].asNumber(), 300);
  EXPECT_EQ(u[1].asNumber(), 60);
  EXPECT_TRUE(u[2].asBool());
  EXPECT_EQ(heightAt(*t, 3), 60);
  // Screens that shrink the list read the size it was made with.
  EXPECT_EQ(t->member("compWidth").asNumber(), 300);
  EXPECT_EQ(t->member("compHeight").asNumber(), 400);
  EXPECT_EQ(t->member("cellDataAry").asTable().length(), 3u);
  frames(2);
  EXPECT_EQ(loads, 0);  // complete: no requests
}

TEST_F(HugeListUtilTest, AnEmptyIncompleteListAsksForTheFirstPageOnTheNextFrame) {
  auto t = list({}, false);
  // The flag goes up as soon as the status cell is built and stays up until Update, which keeps a
  // second request from being sent meanwhile.
  EXPECT_TRUE(t->cellLoad);
  EXPECT_EQ(loads, 0);  // not inside the build
  frames(1);
  EXPECT_EQ(loads, 1);
  frames(3);
  EXPECT_EQ(loads, 1);
}

TEST_F(HugeListUtilTest, TheStatusCellAsksOnceBetweenTwoUpdates) {
  auto t = list(listtest::numbers(20), false);
  frames(1);
  EXPECT_EQ(loads, 0);  // the end is out of sight
  // Each round brings the status cell into sight and lets it go again. The second round finds the
  // first request still unanswered and must not add another.
  for (int i = 0; i < 2; ++i) {
    scrollToEnd(*t);
    frames(1);
    scrollToTop(*t);
    frames(1);
  }
  EXPECT_EQ(loads, 1);
  // Update re-arms: the next build of the status cell asks again.
  HugeListUtil::Update(*t, listtest::numbers(30), false);
  EXPECT_FALSE(t->cellLoad);
  scrollToEnd(*t);
  frames(1);
  EXPECT_EQ(loads, 2);
}

TEST_F(HugeListUtilTest, ACellServesAsRowAndAsStatusCellOverItsLife) {
  auto t = list(listtest::numbers(20), true);
  scrollToEnd(*t);
  ListCell* status = statusCell(*t);
  ASSERT_NE(status, nullptr);
  scrollToTop(*t);
  // Going to the end a second time gives recycled cells the chance to change roles in both
  // directions.
  scrollToEnd(*t);
  scrollToTop(*t);
  // Every cell in sight shows its row, whatever it showed before.
  bool sawBoth = false;
  for (const auto& c : t->getCellsInSight()) {
    auto* k = static_cast<ListCell*>(c.get());
    ASSERT_NE(k->cellView(), nullptr);
    EXPECT_TRUE(k->cellView()->isVisible());
    // A cell that once stood at the end keeps its status view, so it has to hide that view while
    // it shows a row.
    if (k->statusView()) {
      sawBoth = true;
      EXPECT_FALSE(k->statusView()->isVisible());
    }
  }
  // Without this check the loop would also pass if no cell had ever changed roles.
  EXPECT_TRUE(sawBoth);
}

TEST_F(HugeListUtilTest, AnUpdateBeforeTheRequestWentOutDropsIt) {
  auto t = list({}, false);
  // No frame has run yet, so the request is still waiting. The new rows are complete, so the
  // rebuilt status cell asks for nothing either.
  HugeListUtil::Update(*t, listtest::numbers(2), true);
  frames(2);
  EXPECT_EQ(loads, 0);
}

TEST_F(HugeListUtilTest, ALoadCallbackAnsweringAtOnceAsksOncePerFrame) {
  // depth counts the callbacks open at the moment. A deepest value of 2 would mean that Update had
  // asked for the next page from inside the callback.
  int depth = 0, deepest = 0;
  core::Ref<HugeListView> t;
  // The callback uses t, which is only assigned when list() returns. That works because the
  // request goes out a frame later, not during the build.
  onLoad = [&] {
    ++depth;
    deepest = std::max(deepest, depth);
    HugeListUtil::Update(*t, {}, false);  // an empty page, still incomplete
    --depth;
  };
  t = list({}, false);
  // Every answer is empty and incomplete, so the status cell stays in sight and asks again: after
  // frame f there have been f requests.
  for (int f = 1; f <= 5; ++f) {
    frames(1);
    EXPECT_EQ(loads, f);
  }
  EXPECT_EQ(deepest, 1);
}

TEST_F(HugeListUtilTest, TheStatusCellHeightAndTextsFollowTheFlags) {
  struct Case {
    const char* what;
    bool hideNothing;
    bool complete;
    float height;
    bool visible;
  };
  const Case cases[] = {
      {"hide-nothing, loading", true, false, 0, true},
      {"hide-nothing, complete", true, true, 0, false},
      {"loading", false, false, 60, true},
      {"complete: the nothing-more text in 60", false, true, 60, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StatusStandIn::updates.clear();
    // There is one row, so the status cell has index 1.
    auto t = list(listtest::numbers(1), c.complete, c.hideNothing);
    EXPECT_EQ(heightAt(*t, 1), c.height);
    ListCell* s = statusCell(*t);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->statusView()->isVisible(), c.visible);
    ASSERT_EQ(StatusStandIn::updates.size(), 1u);
    EXPECT_EQ(StatusStandIn::updates[0][2].asBool(), c.complete);
    t->removeFromParent();
  }
}

TEST_F(HugeListUtilTest, RowHeightsAreMeasuredOncePerKeyAndKeptThroughUpdate) {
  std::vector<std::optional<float>> cachedSeen;
  // Hands back what the cache holds. While that is nothing, the row counts as 100 high.
  HugeListUtil::InitHeight init = [&](const core::Value&, std::optional<float> cached) -> std::optional<float> {
    cachedSeen.push_back(cached);
    return cached;
  };
  auto t = list(listtest::numbers(2), true, false, init);
  // Before the build no height: 100 each; the build measured 80.
  EXPECT_EQ(t->getCellStart(1), 100);
  EXPECT_EQ(t->cellHeight->get(1.0).asNumber(), 80);
  rowHeight = 30;  // new views would measure otherwise; the key keeps 80
  HugeListUtil::Update(*t, listtest::numbers(3), true);
  EXPECT_EQ(t->getCellStart(1), 80);
  EXPECT_EQ(t->getCellStart(2), 160);
  EXPECT_EQ(cachedSeen.back(), std::nullopt);  // row 3 had no height yet when asked
  EXPECT_EQ(t->cellHeight->get(2.0).asNumber(), 80);
}

TEST_F(HugeListUtilTest, UpdateCountsFromZeroAndTouchFromOne) {
  auto t = list(listtest::numbers(2, 5), true);
  t->setTouchEnabled(true);
  ASSERT_GE(updates.size(), 2u);
  // The rows are 5 and 6. The second one has index 1 here but 2 in the touch callback.
  EXPECT_EQ(updates[1], std::make_pair(6.0, 1));
  // Heights count up from the bottom of the list: row 5 covers 400 to 300, row 6 covers 300 to 200
  // and the status cell 200 to 140. So 250 hits the second row, and the 170 below hits the status
  // cell.
  events().tap(engine::Vec2(50, 250));  // rows of 100 until measured: the second one
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0], std::make_pair(6.0, 2));
  // The status cell reports no touch.
  events().tap(engine::Vec2(50, 170));
  EXPECT_EQ(touches.size(), 1u);
}

}  // namespace
