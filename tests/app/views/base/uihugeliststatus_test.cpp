/*
 * Checks the status view of a huge list, which shows either a loading text or an empty text in the
 * middle of its cell, depending on whether the list is complete. One test calls onUpdate by name
 * on a bare view; the other builds a paged list and finds the same view in the cell after the last
 * row.
 */
#include "app/views/base/uihugeliststatus.hpp"

#include <gtest/gtest.h>

#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "engine/director.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"

namespace {

using app::UIHugeListStatus;

class UIHugeListStatusTest : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    app::registerUIHugeListStatus();
  }
};

TEST_F(UIHugeListStatusTest, ShowsOneTextInTheMiddleOfTheCell) {
  struct Case {
    bool complete;
    const char* shown;
    const char* hidden;
  };
  // Both cases run on one view, so the second pass also proves that the text shown by the first is
  // hidden again.
  const Case cases[] = {{false, "loadDesc", "emptyDesc"}, {true, "emptyDesc", "loadDesc"}};
  auto view = app_->createView(UIHugeListStatus::kViewName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const core::Value args[] = {core::Value(500.0), core::Value(60.0), core::Value(c.complete)};
    view->call("onUpdate", core::Args(args, 3));
    engine::Node* shown = app::ViewUtil::BoundNode(*view, c.shown);
    engine::Node* hidden = app::ViewUtil::BoundNode(*view, c.hidden);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(hidden->isVisible());
    // The middle of the 500 by 60 cell: 500 / 2 = 250 and 60 / 2 = 30.
    EXPECT_EQ(shown->getPosition(), engine::Vec2(250, 30));
  }
}

TEST_F(UIHugeListStatusTest, APagedListEndsInTheRealStatusView) {
  auto scene = engine::Node::create();
  engine::Director::instance().runWithScene(scene);
  auto t = app::HugeListUtil::Create(
      300, 400, app::CellViewSource([] { return engine::Node::create(); }), 50.0f, {core::Value(1.0)}, true,
      [](const core::Value& row) { return row; }, nullptr);
  scene->addChild(t);
  // The list has a single row at index 0, so index 1 is the extra cell with the status view.
  auto* cell = static_cast<app::ListCell*>(t->cellAtIndex(1));
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(dynamic_cast<UIHugeListStatus*>(cell->statusView()), nullptr);
  engine::Node* empty = app::ViewUtil::BoundNode(*cell->statusView(), "emptyDesc");
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->isVisible());
  // x is half the list's width of 300; y is 30, not half of the 50 given to Create.
  EXPECT_EQ(empty->getPosition(), engine::Vec2(150, 30));
}

}  // namespace
