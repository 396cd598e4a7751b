// Paging through records with the left and right buttons: which buttons
// show, wrapping, and the slide out and in.

#include "app/controls/component/swapdata.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "engine/ui/button.hpp"
#include "tests/app/controls/component/list_fixture.hpp"

namespace {

using app::ViewUtil::SwapDataIdx;
using engine::Vec2;

// Pages a view through numbered records and checks the buttons, the index and the slide. SetUp
// binds both buttons to the view by field name, which must precede page, since SetSwapDataAction
// is handed only the view. A click changes the index at once, but the row callback, which fills
// shown, runs only between the slide out and the slide in, so tests step frames to reach it.
class SwapDataTest : public listtest::ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    view = engine::Node::create();
    view->setPosition(100, 50);
    scene->addChild(view);
    left = engine::ui::Button::create();
    right = engine::ui::Button::create();
    right->setPosition(50, 0);
    view->addChild(left);
    view->addChild(right);
    app::ViewUtil::SetBoundField(*view, "btSwapLeft", core::Value(left));
    app::ViewUtil::SetBoundField(*view, "btSwapRight", core::Value(right));
  }
  // Rows count up from 11, so the row at position i holds 10 + i and a mismatch of row and index
  // shows in the log.
  void page(int n, int first, bool noWrap) {
    app::ViewUtil::SetSwapDataAction(
        *view, listtest::numbers(n, 11), first,
        [this](const core::Value& row, int idx) { shown.emplace_back(row.numberOr(0), idx); }, noWrap);
  }
  // The tap point is converted from the button's own space, so it hits wherever the view currently
  // stands. The 10 by 10 size keeps the two buttons, 50 apart, from overlapping.
  void click(engine::ui::Button& b) {
    b.setContentSize(engine::Size(10, 10));
    b.setTouchEnabled(true);
    events().tap(b.convertToWorldSpace(Vec2(5, 5)));
  }

  core::Ref<engine::Node> view;
  core::Ref<engine::ui::Button> left, right;
  std::vector<std::pair<double, int>> shown;
};

TEST_F(SwapDataTest, TheButtonsShowByCountPositionAndFlag) {
  struct Case {
    const char* what;
    int count, first;
    bool noWrap;
    bool left, right, handlers;
  };
  const Case cases[] = {
      {"one record", 1, 1, false, false, false, false},
      {"one record, no wrap", 1, 1, true, false, false, false},
      {"three, no wrap, at the last", 3, 3, true, true, false, true},
      {"three, no wrap, at the first", 3, 1, true, false, true, true},
      {"three, no wrap, in the middle", 3, 2, true, true, true, true},
      {"three, wrapping", 3, 3, false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from visible buttons without listeners, so what is checked was set by this
    // call and not left by the case before.
    left->setVisible(true);
    right->setVisible(true);
    left->addClickEventListener(nullptr);
    right->addClickEventListener(nullptr);
    shown.clear();
    page(c.count, c.first, c.noWrap);
    EXPECT_EQ(left->isVisible(), c.left);
    EXPECT_EQ(right->isVisible(), c.right);
    // Handlers depend on the count alone: at the first of three records the left button is hidden
    // yet still has one.
    EXPECT_EQ(left->hasClickEventListener(), c.handlers);
    // The first record shows at once.
    EXPECT_EQ(shown, (std::vector<std::pair<double, int>>{{10.0 + c.first, c.first}}));
    EXPECT_EQ(SwapDataIdx(*view), c.first);
  }
}

TEST_F(SwapDataTest, ARightClickAtTheEndWrapsSlidingOutRightAndInFromTheLeft) {
  page(3, 3, false);
  shown.clear();
  click(*right);
  EXPECT_EQ(SwapDataIdx(*view), 1);  // at once
  EXPECT_TRUE(shown.empty());
  // One step of 0.133 completes the slide out: 434 to the right and fully transparent, with the
  // row not yet changed.
  frames(1, 0.133f);
  EXPECT_NEAR(view->getPosition().x, 100 + 434, 0.01);
  EXPECT_EQ(view->getPosition().y, 50);
  EXPECT_EQ(view->getOpacity(), 0);
  frames(1, 1.0f / 60);  // the wait
  frames(1, 0.0001f);    // the change
  EXPECT_EQ(shown, (std::vector<std::pair<double, int>>{{11, 1}}));
  // The wider tolerance leaves room for the slide in to have begun within this short frame.
  EXPECT_NEAR(view->getPosition().x, 100 - 434, 1);
  frames(1, 0.2f);
  EXPECT_EQ(view->getPosition(), Vec2(100, 50));
  EXPECT_EQ(view->getOpacity(), 255);
  // Left from 1 wraps to 3.
  click(*left);
  EXPECT_EQ(SwapDataIdx(*view), 3);
}

TEST_F(SwapDataTest, WithoutWrapTheButtonsFollowThePositionAfterTheChange) {
  page(3, 2, true);
  click(*right);
  EXPECT_TRUE(right->isVisible());  // not before the change
  // Half a second in all, enough for the slide out, the wait, the change and the 0.2 second slide
  // in.
  frames(10, 0.05f);
  EXPECT_EQ(SwapDataIdx(*view), 3);
  EXPECT_FALSE(right->isVisible());
  EXPECT_TRUE(left->isVisible());
}

}  // namespace
