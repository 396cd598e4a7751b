/*
 * The tests cover scrolling widgets, from the plain scroll view to the list and page views built
 * on it, by sending touches in world coordinates and advancing time in fixed steps. A gesture
 * moves the inner container, and what happens after release, such as gliding, springing back or
 * turning a page, takes place in the steps that follow. Most checks therefore act, step, and then
 * read the container's position or the event log. y points up, so a vertical view shows the top of
 * its content at its most negative offset and the bottom at 0. Touches on children reach the view
 * too, which decides whether a gesture ends as a click or as a scroll.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/button.hpp"
#include "engine/ui/list_view.hpp"
#include "engine/ui/page_view.hpp"
#include "engine/ui/scroll_view.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

class ScrollTest : public uitest::UiTest {
 protected:
  // A 200 x 100 view at (100, 100) over content 200 x 500.
  ScrollView* view() {
    // The container's y runs from 100 - 500 = -400 at the top to 0 at the bottom. A point at
    // content y shows at world y 100 + offset + y, which is how the touch positions below are
    // found.
    auto v = ScrollView::create();
    v->setContentSize({200, 100});
    v->setInnerContainerSize({200, 500});
    return add(v, {100, 100});
  }
  core::Ref<Widget> item(Size s) {
    auto w = Widget::create();
    w->setContentSize(s);
    return w;
  }
};

TEST_F(ScrollTest, StartsAtTheTopAndJumpsByPercent) {
  ScrollView* v = view();
  EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, -400));
  EXPECT_EQ(v->getMinContainerOffset(), Vec2(0, -400));
  // Percent p lies at -400 + 4p, so 50 gives -200. 250 is held at 100 percent and ends at 0.
  v->jumpToPercentVertical(50);
  EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, -200));
  EXPECT_FLOAT_EQ(v->getScrolledPercentVertical(), 50);
  v->jumpToBottom();
  EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, 0));
  v->jumpToPercentVertical(250);
  EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, 0));
  v->jumpToTop();
  EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, -400));
}

TEST_F(ScrollTest, ScrollToPercentRunsOverSteps) {
  ScrollView* v = view();
  bool ended = false;
  v->addEventListener([&](ScrollView*, ScrollView::EventType t) {
    if (t == ScrollView::EventType::AutoscrollEnded) ended = true;
  });
  v->scrollToPercentVertical(100, 0.5f, false);
  steps(15);  // a quarter second: half way
  EXPECT_NEAR(v->getInnerContainerPosition().y, -200, 0.5);
  EXPECT_TRUE(v->isAutoScrolling());
  // 35 steps in all, more than the 30 that half a second takes, so the run has ended and reported
  // it.
  steps(20);
  EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, 0);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(v->isScrolling());
}

TEST_F(ScrollTest, ADragMovesTheContentAndInertiaStops) {
  ScrollView* v = view();
  // Up by 60 in 6 moves, one frame apart.
  events().touchesBegan({{0, {200, 120}}});
  for (int i = 1; i <= 6; ++i) {
    // Time has to pass between the moves, or there would be no speed for the glide to start from.
    steps(1);
    events().touchesMoved({{0, {200, 120.0f + 10 * i}}});
  }
  // The content follows the finger one to one: -400 + 60 = -340.
  EXPECT_NEAR(v->getInnerContainerPosition().y, -340, 1e-3);
  events().touchesEnded({{0, {200, 180}}});
  EXPECT_TRUE(v->isScrolling());
  float last = v->getInnerContainerPosition().y;
  int frames = 0;
  // The limit turns a glide that never ends into a failure instead of a hang.
  while (v->isScrolling() && frames < 600) {
    steps(1);
    EXPECT_GE(v->getInnerContainerPosition().y, last);  // keeps going the same way
    last = v->getInnerContainerPosition().y;
    ++frames;
  }
  EXPECT_FALSE(v->isScrolling());
  EXPECT_LT(frames, 600);
  EXPECT_GT(last, -330);  // it glided on
  EXPECT_LT(last, 0);     // and slowed down before the end
  steps(30);
  EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, last);  // and stays
}

TEST_F(ScrollTest, WithoutInertiaTheContentStopsAtRelease) {
  ScrollView* v = view();
  v->setInertiaScrollEnabled(false);
  // Starting in the middle leaves room both ways, so a stop is due to the release and not to an
  // end of the range.
  v->jumpToPercentVertical(50);
  events().drag({200, 120}, {200, 170}, 5);
  const float y = v->getInnerContainerPosition().y;
  EXPECT_FALSE(v->isScrolling());
  steps(30);
  EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, y);
}

TEST_F(ScrollTest, WithBounceAnOvershootSpringsBack) {
  ScrollView* v = view();
  v->setBounceEnabled(true);
  v->jumpToBottom();
  // The content is already at its end, so the whole drag goes beyond it. The same drag without
  // bounce, further down, leaves the offset at 0.
  events().drag({200, 120}, {200, 190}, 7);
  EXPECT_GT(v->getInnerContainerPosition().y, 0);  // dragged past the end
  steps(60);
  EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, 0);
  EXPECT_FALSE(v->isScrolling());
  v->setBounceEnabled(false);
  events().drag({200, 120}, {200, 190}, 7);
  EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, 0);
}

TEST_F(ScrollTest, AButtonInTheListClicksOnATapButNotOnADrag) {
  ScrollView* v = view();
  v->jumpToPercentVertical(50);
  auto b = Button::create();
  b->setScale9Enabled(true);
  b->setContentSize({200, 50});
  b->setAnchorPoint({0, 0});
  // With the offset at -200 the bottom edge shows at 100 - 200 + 220 = 120.
  b->setPosition(0, 220);  // shows at y 120..170 of the world
  v->addChild(core::Ref<Node>(b.get()));
  // A child added to the view lands in the inner container, which is why it scrolls along.
  EXPECT_EQ(b->getParent(), v->getInnerContainer());
  record(*b, "b");
  events().tap({200, 140});
  EXPECT_TRUE(logged("b click"));
  log.clear();
  const float y = v->getInnerContainerPosition().y;
  events().drag({200, 130}, {200, 160}, 6);
  EXPECT_FALSE(logged("b click"));
  // Once the drag becomes a scroll the button loses the touch, so its last entry is a cancel and
  // no click follows.
  EXPECT_EQ(log.back(), "b canceled");
  EXPECT_NEAR(v->getInnerContainerPosition().y, y + 30, 1e-3);
}

TEST_F(ScrollTest, ANonSwallowingButtonStillScrollsTheListOnce) {
  ScrollView* v = view();
  v->setInertiaScrollEnabled(false);
  v->jumpToPercentVertical(50);
  auto b = Button::create();
  b->setScale9Enabled(true);
  b->setContentSize({200, 50});
  b->setAnchorPoint({0, 0});
  b->setPosition(0, 220);
  b->setSwallowTouches(false);  // as the press feedback sets it
  v->addChild(core::Ref<Node>(b.get()));
  record(*b, "b");
  const float y = v->getInnerContainerPosition().y;
  // The list hears the touch twice, through the button and by itself.
  events().drag({200, 130}, {200, 160}, 6);
  // Counting both deliveries would give y + 60.
  EXPECT_NEAR(v->getInnerContainerPosition().y, y + 30, 1e-3);
  EXPECT_FALSE(logged("b click"));
  log.clear();
  events().tap({200, 170});  // it moved up with the list: now 150 to 200
  EXPECT_TRUE(logged("b click"));
}

TEST_F(ScrollTest, ItemsScrolledOutOfViewTakeNoTouch) {
  ScrollView* v = view();
  v->jumpToBottom();
  auto w = item({200, 50});
  w->setTouchEnabled(true);
  w->setPosition(0, 100);  // above the view: world y 200 to 250
  v->addChild(core::Ref<Node>(w.get()));
  record(*w, "w");
  events().tap({200, 225});
  EXPECT_TRUE(log.empty());
  // 80 percent is offset -80, so the item's bottom is at 100 - 80 + 100 = 120. The tap at 225
  // below then hits neither the item nor the view.
  v->jumpToPercentVertical(80);  // now it shows at world y 120 to 170
  events().tap({200, 150});
  EXPECT_TRUE(logged("w click"));
  log.clear();
  events().tap({200, 225});
  EXPECT_TRUE(log.empty());
}

TEST_F(ScrollTest, OffsetChangesReachTheHook) {
  struct Hooked : ScrollView {
    int moves = 0;
    void onInnerContainerMoved() override { ++moves; }
  };
  core::Ref<Hooked> v(new Hooked());
  v->setContentSize({100, 100});
  v->setInnerContainerSize({100, 300});
  // Setting the sizes may already move the container, so the count is taken as a difference from
  // here.
  const int before = v->moves;
  v->setInnerContainerPosition({0, -50});
  v->jumpToTop();
  EXPECT_EQ(v->moves - before, 2);
}

// ---- list view

TEST_F(ScrollTest, ListViewStacksItemsTopDownWithTheGap) {
  auto list = ListView::create();
  list->setContentSize({100, 100});
  list->setItemsMargin(5);
  list->setGravity(ListView::Gravity::Left);
  add(list, {0, 0});
  for (float h : {30.0f, 40.0f, 50.0f}) list->pushBackCustomItem(item({60, h}));
  steps(1);
  // 30 + 40 + 50 plus two gaps of 5 is 130. From the top down the bottoms are 130 - 30 = 100, 100
  // - 5 - 40 = 55 and 55 - 5 - 50 = 0.
  EXPECT_EQ(list->getInnerContainerSize(), Size(100, 130));
  ASSERT_EQ(list->getItems().size(), 3u);
  EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0, 100));
  EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(0, 55));
  EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(0, 0));
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -30));  // the top shows

  // The heights become 30, 10, 40, 50, and removing index 3 drops the 50. The rest needs 80 + 10 =
  // 90 and is raised to the view's 100, so the bottoms are 70, 55 and 10. Centring gives x (100 -
  // 60) / 2 = 20.
  list->insertCustomItem(item({60, 10}), 1);
  list->removeItem(3);
  list->removeItem(9);  // out of range: nothing
  list->setGravity(ListView::Gravity::CenterHorizontal);
  list->doLayout();
  ASSERT_EQ(list->getItems().size(), 3u);
  EXPECT_EQ(list->getInnerContainerSize(), Size(100, 100));  // never below the view
  EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(20, 70));
  EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(20, 55));
  EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(20, 10));
  EXPECT_EQ(list->getIndex(list->getItem(2)), 2);
  list->removeAllItems();
  EXPECT_TRUE(list->getItems().empty());
  EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(ScrollTest, AnItemThatGrowsPushesTheOthersDownAtTheNextStep) {
  auto list = ListView::create();
  list->setContentSize({100, 100});
  add(list, {0, 0});
  list->pushBackCustomItem(item({100, 30}));
  list->pushBackCustomItem(item({100, 30}));
  steps(1);
  // The items need 60, but the content is at least 100 high and is filled from the top: 100 - 30 -
  // 30 = 40.
  EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(0, 40));
  list->getItem(0)->setContentSize({100, 50});
  steps(1);
  EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0, 50));
  EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(0, 20));
  steps(3);
  // Moving the items during a layout must not mark the list dirty again, or it would lay out at
  // every step.
  EXPECT_FALSE(list->isLayoutDirty());  // and then it rests
}

TEST_F(ScrollTest, HorizontalListGoesLeftToRight) {
  auto list = ListView::create();
  list->setDirection(ScrollView::Direction::Horizontal);
  list->setContentSize({100, 50});
  list->setItemsMargin(10);
  list->setGravity(ListView::Gravity::Bottom);
  for (int i = 0; i < 3; ++i) list->pushBackCustomItem(item({40, 20}));
  list->doLayout();
  // 3 x 40 + 2 x 10 = 140; the third item starts after two items and two gaps, at 2 x 50 = 100.
  EXPECT_EQ(list->getInnerContainerSize(), Size(140, 50));
  EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0, 0));
  EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(100, 0));
}

TEST_F(ScrollTest, JumpToItemPutsItAtTheTop) {
  auto list = ListView::create();
  list->setContentSize({100, 100});
  for (int i = 0; i < 10; ++i) list->pushBackCustomItem(item({100, 50}));
  // No step or doLayout() comes first, so the jump has to bring the pending layout up to date
  // itself.
  list->jumpToItem(4);
  // Item 4's top (y 300 of 500) at the view's top.
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -200));
  list->jumpToItem(9);  // the last one cannot reach the top: the range ends
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(ScrollTest, ATapOnAnItemSelectsItButADragDoesNotEndTheSelection) {
  auto list = ListView::create();
  list->setContentSize({100, 100});
  add(list, {0, 0});
  for (int i = 0; i < 4; ++i) {
    auto w = item({100, 50});
    w->setTouchEnabled(true);
    list->pushBackCustomItem(w);
  }
  list->doLayout();  // items 0 and 1 show: 0 at the top
  std::vector<std::string> seen;
  list->addListEventListener([&](ListView* l, ListView::EventType t) {
    seen.push_back((t == ListView::EventType::OnSelectedItemStart ? "start " : "end ") +
                   std::to_string(l->getCurSelectedIndex()));
  });
  // Item 0 fills the upper half of the view, y 50 to 100, and item 1 the lower half, so y 25 hits
  // item 1.
  events().tap({50, 25});
  EXPECT_EQ(list->getCurSelectedIndex(), 1);
  events().drag({50, 75}, {50, 95}, 4);
  // The drag starts on item 0 and selects it, but then scrolls the list. The touch is taken away
  // from the item, so there is no "end 0".
  EXPECT_EQ(seen, (std::vector<std::string>{"start 1", "end 1", "start 0"}));
}

// ---- page view

class PageTest : public ScrollTest {
 protected:
  PageView* pages(int n) {
    auto p = PageView::create();
    p->setContentSize({200, 100});
    // The pages get no size here; the view gives them its own, so page i starts at x 200 i.
    for (int i = 0; i < n; ++i) p->addPage(Layout::create());
    p->addEventListener([this](PageView* v, PageView::EventType) {
      log.push_back("turned " + std::to_string(v->getCurrentPageIndex()));
    });
    return add(p, {0, 0});
  }
};

TEST_F(PageTest, PagesStandSideBySide) {
  PageView* p = pages(3);
  EXPECT_EQ(p->getCurrentPageIndex(), 0);
  EXPECT_EQ(p->getPage(1)->getContentSize(), Size(200, 100));
  EXPECT_EQ(p->getPage(2)->getPosition(), Vec2(400, 0));
}

TEST_F(PageTest, ADragPastTheThresholdTurnsThePage) {
  PageView* p = pages(3);
  // The turn itself needs steps: release starts it, and the index and the event follow when the
  // page has arrived.
  events().drag({150, 50}, {90, 50}, 6);  // 60 of 200: past a quarter
  EXPECT_TRUE(p->isTurning());
  EXPECT_EQ(p->getCurrentPageIndex(), 0);  // until the turn is done
  steps(30);
  EXPECT_EQ(p->getCurrentPageIndex(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"turned 1"}));
  EXPECT_TRUE(p->getPage(1)->hitTest({100, 50}));
  // Back by a drag to the right.
  events().drag({50, 50}, {120, 50}, 6);
  steps(30);
  EXPECT_EQ(p->getCurrentPageIndex(), 0);
}

TEST_F(PageTest, AShortDragGoesBackAndTheEndsHold) {
  PageView* p = pages(2);
  events().drag({150, 50}, {110, 50}, 4);  // 40 of 200: under a quarter
  steps(30);
  EXPECT_EQ(p->getCurrentPageIndex(), 0);
  EXPECT_TRUE(log.empty());
  // 140 of 200 is far past the threshold, yet there is no page before the first, so the view
  // returns to it.
  events().drag({50, 50}, {190, 50}, 4);  // to the right of the first page
  steps(30);
  EXPECT_EQ(p->getCurrentPageIndex(), 0);
  // The drag of 40 is 0.2 of the width: too short for the default quarter, long enough for 0.1.
  p->setCustomScrollThreshold(0.1f);
  events().drag({150, 50}, {110, 50}, 4);
  steps(30);
  EXPECT_EQ(p->getCurrentPageIndex(), 1);
  events().drag({150, 50}, {10, 50}, 4);  // past the last page
  steps(30);
  EXPECT_EQ(p->getCurrentPageIndex(), 1);
}

TEST_F(PageTest, JumpsAndRemovesKeepTheIndexInRange) {
  PageView* p = pages(3);
  p->setCurrentPageIndex(7);
  EXPECT_EQ(p->getCurrentPageIndex(), 2);
  p->removePageAtIndex(2);
  // The current page was the last and is removed, so the index falls back to the new last page.
  EXPECT_EQ(p->getCurrentPageIndex(), 1);
  // With a time of 0 the index changes at once, without any step.
  p->scrollToPage(0, 0);
  EXPECT_EQ(p->getCurrentPageIndex(), 0);
  p->removeAllPages();
  // -1 stands for no page, since 0 would name one that does not exist.
  EXPECT_EQ(p->getCurrentPageIndex(), -1);
  EXPECT_TRUE(p->getPages().empty());
}

}  // namespace
