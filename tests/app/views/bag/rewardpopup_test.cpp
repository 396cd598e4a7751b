// The reward popup and the chest: entries in their three record forms,
// the placement table, one close however many triggers come, and the
// chest's reveal, drain and close.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/controls/component/viewutil_nodes.hpp"
#include "app/views/bag/uibagget.hpp"
#include "app/views/bag/uibaggetfloat.hpp"
#include "app/views/bag/uibagmultget.hpp"
#include "app/views/bag/uidropboxopen.hpp"
#include "core/callable.hpp"
#include "engine/layout/timeline.hpp"
#include "tests/app/views/bag/reward_fixture.hpp"

namespace {

using bag::UIBagGet;
using bag::UIDropBoxOpen;
using bagtest::RewardFixture;
using core::Value;

// Runs the reward popups and the chest as real views, stepping the director at 60 frames a second
// and reading positions, texts and open state from their nodes. open() creates the plain popup,
// and chest() creates a chest whose callback counts its closes into done. Fly-ins land in the
// fixture's flights list, so a doubled close shows up as a doubled count. Tests of the popup's
// timer rest on the close time of 3 seconds set by the fixture, with steps of 2.9 and 3.1 seconds
// on either side of it. Further down come the grouped and floating popups and the tap handler of
// single entries.
class RewardPopupTest : public RewardFixture {
 protected:
  // The arguments go by position: parent, rewards, title, fly-in. A view of another type would
  // come back as a null Ref.
  core::Ref<UIBagGet> open(const Value& rewards, bool flyIn = true) {
    const Value argv[] = {Value(core::Ref<core::HostObject>(scene_.get())), rewards, Value("奖励"), Value(flyIn)};
    auto view = app_->createView(UIBagGet::kViewName, core::Args(argv, 4));
    return core::Ref<UIBagGet>(dynamic_cast<UIBagGet*>(view.get()));
  }
  // The callback keeps the pointer done, so the counter must outlive the chest. The tests declare
  // it before the box, which is therefore released first.
  core::Ref<UIDropBoxOpen> chest(int n, int* done, const std::string& kind = "tong") {
    const Value argv[] = {Value("ui/barrack/barrack_draw_baoxiang_" + kind), rewardList(n),
                          Value(core::function([done](core::Args) {
                            ++*done;
                            return Value();
                          }))};
    auto view = app_->createView(UIDropBoxOpen::kViewName, core::Args(argv, 3));
    return core::Ref<UIDropBoxOpen>(dynamic_cast<UIDropBoxOpen*>(view.get()));
  }
};

TEST_F(RewardPopupTest, PlacementByCount) {
  struct Case {
    std::size_t n;
    float s;
    std::vector<engine::Vec2> some;  // the first and the last
    std::optional<float> scale;
  };
  // Up to nine entries stand in one centred row: 3 at distance 150 run from -150 to 150, and 9
  // shrink to 6/9 to fit the width of six. The larger counts use rows of six at half scale, the
  // first at y -50 and the next ones above it. Entry 13 thus starts the third row at (-250, 150),
  // and of 30 entries 24 are placed, the last at (250, 250).
  const Case cases[] = {
      {3, 150, {{-150, 0}, {150, 0}}, std::nullopt}, {6, 100, {{-250, 0}, {250, 0}}, std::nullopt},
      {9, 100, {{-400, 0}, {400, 0}}, 6.0f / 9},     {13, 100, {{-250, -50}, {-250, 150}}, 0.5f},
      {30, 100, {{-250, -50}, {250, 250}}, 0.5f},
  };
  for (const Case& c : cases) {
    const bag::Placement p = bag::placeEntries(c.n, c.s);
    // Stops the test on a wrong size, because front() and back() below need a vector that is not
    // empty.
    ASSERT_EQ(p.positions.size(), std::min<std::size_t>(c.n, 24)) << c.n;
    EXPECT_EQ(p.positions.front(), c.some.front()) << c.n;
    EXPECT_EQ(p.positions.back(), c.some.back()) << c.n;
    EXPECT_EQ(p.scale, c.scale) << c.n;
  }
  // Zero entries are checked apart from the table, which reads a first and a last position.
  EXPECT_TRUE(bag::placeEntries(0, 100).positions.empty());
}

TEST_F(RewardPopupTest, ThreeRecordFormsDrawAlike) {
  auto rec = [](const char* t, const char* p, const char* a) {
    return Value(core::Table::map({{Value(t), Value(4)}, {Value(p), Value(101)}, {Value(a), Value(7)}}));
  };
  for (const Value& r :
       {rec("type", "param", "amount"), rec("droptype", "dropparam", "dropamount"), rec("type", "param", "value")}) {
    EXPECT_EQ(bag::dropOf(bag::normaliseDrop(r)), (drop::Drop{4, 101, 7}));
  }
  // A record with both forms: the drop form wins.
  const Value both(core::Table::map({{Value("droptype"), Value(1)},
                                     {Value("type"), Value(4)},
                                     {Value("dropparam"), Value(2)},
                                     {Value("amount"), Value(5)},
                                     {Value("value"), Value(9)}}));
  // The fields are resolved one by one, not by choosing one form for the whole record: droptype 1
  // beats type 4, and as there is no dropamount, the amount 5 is taken ahead of the value 9.
  EXPECT_EQ(bag::dropOf(bag::normaliseDrop(both)), (drop::Drop{1, 2, 5}));
}

TEST_F(RewardPopupTest, NineRewardsOneRowScaledToTwoThirds) {
  auto view = open(rewardList(9));
  ASSERT_EQ(view->entries().size(), 9u);
  // The scale sits on the container, so the entries' own positions below stay unscaled multiples
  // of s.
  engine::Node* item = app::ViewUtil::BoundNode(*view, "ndItem");
  EXPECT_FLOAT_EQ(item->getScale(), 6.0f / 9);
  const float s = 130;  // the layout's marker distance
  // Nine entries have four on either side of the middle one, so the row runs from -4 * 130 = -520
  // to 520.
  EXPECT_FLOAT_EQ(view->entries().front()->getPosition().x, -4 * s);
  EXPECT_FLOAT_EQ(view->entries().back()->getPosition().x, 4 * s);
  for (const auto& e : view->entries()) EXPECT_EQ(e->getPosition().y, 0);
  EXPECT_EQ(text(*view, "lbTitle"), "奖励");
}

TEST_F(RewardPopupTest, ThirtyRewardsShowTwentyFourInFourRows) {
  auto view = open(rewardList(30));
  ASSERT_EQ(view->entries().size(), 24u);
  EXPECT_FLOAT_EQ(app::ViewUtil::BoundNode(*view, "ndItem")->getScale(), 0.5f);
  const float s = 130;
  std::vector<float> rows;
  // Rows hold six entries, so indexes 0, 6, 12 and 18 start them. With s = 130 their heights are
  // -65, 65, 195 and 325, the first row being the lowest.
  for (std::size_t i = 0; i < 24; i += 6) rows.push_back(view->entries()[i]->getPosition().y);
  EXPECT_EQ(rows, (std::vector<float>{-s / 2, s / 2, 3 * s / 2, 5 * s / 2}));
  // The 24th is the last of the top row, the 25th never made.
  EXPECT_EQ(bag::dropOf(app::ViewUtil::BoundField(*view->entries()[23], "drop")).amount, 240);
}

TEST_F(RewardPopupTest, AmountOfOneHiddenAndEquipmentStars) {
  auto list = core::Table::make();
  list->set(
      Value(1),
      Value(core::Table::map({{Value("type"), Value(4)}, {Value("param"), Value(101)}, {Value("amount"), Value(1)}})));
  list->set(
      Value(2),
      Value(core::Table::map({{Value("type"), Value(4)}, {Value("param"), Value(501)}, {Value("amount"), Value(2)}})));
  auto view = open(Value(list));
  ASSERT_EQ(view->entries().size(), 2u);
  auto& plain = *view->entries()[0];
  auto& sword = *view->entries()[1];
  // This popup leaves out an amount of one, whereas the floating popup tested further down writes
  // it.
  EXPECT_FALSE(app::ViewUtil::BoundNode(plain, "lbAmt")->isVisible());
  EXPECT_FALSE(app::ViewUtil::BoundNode(plain, "lyStar")->isVisible()) << "an ordinary item has no star row";
  // Template 501: star 1 of maxstar 3.
  EXPECT_TRUE(app::ViewUtil::BoundNode(sword, "lyStar")->isVisible());
  std::vector<bool> lit, grey;
  for (double i = 1; i <= 3; ++i) {
    lit.push_back(app::ViewUtil::BoundNode(sword, "star", i)->isVisible());
    grey.push_back(app::ViewUtil::BoundNode(sword, "starGray", i)->isVisible());
  }
  // Grey is the exact complement of lit, so one star node shows per index.
  EXPECT_EQ(lit, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(grey, (std::vector<bool>{false, true, true}));
}

TEST_F(RewardPopupTest, TapJustBeforeTheTimerClosesOnceWithOneFlyIn) {
  auto view = open(rewardList(3));
  EXPECT_EQ(view->closeTime(), 3.0);
  // 174 frames, just short of the 3 second timer, so the popup must still be open.
  step(2.9f);
  ASSERT_TRUE(isOpen(view.get()));
  // Off the entries, whose icons open their tooltips.
  engine::Director::instance().eventDispatcher().tap({8, 8});
  EXPECT_TRUE(view->isClosing());
  // The fly-in starts with the close itself, one flight per reward, before another frame has run.
  EXPECT_EQ(flights.size(), 3u);
  // The timer, the close button and more taps while it closes do nothing.
  step(0.2f);
  // The timer's 3 seconds have passed by now (2.9 + 0.2) and this is one more request to close. A
  // second fly-in would raise the count to 6.
  view->CloseView();
  step(1);
  EXPECT_EQ(flights.size(), 3u) << "one fly-in";
  EXPECT_FALSE(isOpen(view.get()));
  // The popup has left the scene, but the test's own Ref keeps the object alive for this check.
  EXPECT_EQ(view->getParent(), nullptr);
  EXPECT_EQ(app::SecondaryView::liveCount(), 0u);
}

TEST_F(RewardPopupTest, TimerClosesByItselfWithoutFlyInWhenNotAsked) {
  // Passing false turns off the fly-in alone. The timer still closes the popup.
  auto view = open(rewardList(2), false);
  step(3.1f);
  EXPECT_TRUE(view->isClosing());
  EXPECT_TRUE(flights.empty());
}

// Without the setting the popup used to close on the next frame.
TEST_F(RewardPopupTest, WithoutCloseTimeItWaitsForATap) {
  // Removes the close time before the view is created, so it starts without a timer. The 30
  // seconds stepped below are ten times the usual wait.
  app::resetGlobalSettings();
  auto view = open(rewardList(2));
  EXPECT_EQ(view->closeTime(), std::nullopt);
  step(30);
  EXPECT_FALSE(view->isClosing());
  EXPECT_TRUE(isOpen(view.get()));
  tap(*app::ViewUtil::BoundNode(*view, "btClose"));
  EXPECT_TRUE(view->isClosing());
}

TEST_F(RewardPopupTest, EmptyListShowsTheTitleAndCloses) {
  auto view = open(Value(core::Table::make()));
  EXPECT_TRUE(view->entries().empty());
  // The timer does not depend on entries, so a popup without rewards still goes away.
  step(3.1f);
  EXPECT_TRUE(view->isClosing());
}

TEST_F(RewardPopupTest, ChestOfThreeRevealsDrainsAndClosesOnce) {
  int done = 0;
  auto box = chest(3, &done);
  step(0.3f);
  EXPECT_EQ(text(*box, "lbLeftAmt"), "3");
  std::vector<std::string> left;
  for (int i = 0; i < 3; ++i) {
    // No frame runs between the taps. The counter falls on the tap and not at the end of a reveal,
    // so it reaches 0 while three reveals are still in flight.
    box->onTap();
    left.push_back(text(*box, "lbLeftAmt"));
  }
  EXPECT_EQ(left, (std::vector<std::string>{"2", "1", "0"}));
  EXPECT_EQ(box->inFlight(), 3u);
  // A tap while reveals still play is ignored.
  box->onTap();
  // The chest is empty but its reveals are not finished, so it must stay open and must not report
  // back yet.
  EXPECT_EQ(box->state(), UIDropBoxOpen::State::Draining);
  EXPECT_TRUE(isOpen(box.get()));
  EXPECT_EQ(done, 0);
  // Each reveal ends, by its animation or by the guard.
  step(UIDropBoxOpen::kRevealDelay + UIDropBoxOpen::kFlyTime + UIDropBoxOpen::kRevealGuard + 0.2f);
  EXPECT_EQ(box->inFlight(), 0u);
  // Nothing is left and nothing is in flight, so this tap closes. The callback has run by the time
  // onTap() returns, ahead of the frames stepped below.
  box->onTap();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(box->state(), UIDropBoxOpen::State::Closing);
  box->onTap();
  step(1);
  EXPECT_EQ(done, 1) << "one close, one callback";
  EXPECT_FALSE(isOpen(box.get()));
}

TEST_F(RewardPopupTest, EveryChestStandsIdleAndOpensOnATap) {
  for (const char* kind : {"tong", "yin", "jin", "f"}) {
    int done = 0;
    auto box = chest(2, &done, kind);
    engine::Node* stand = app::ViewUtil::BoundNode(*box, "ndBaoxiang");
    // Guards the access to the first child below: the stand must hold exactly one node, the one
    // that carries the timeline.
    ASSERT_TRUE(stand && stand->getChildrenCount() == 1) << kind;
    engine::layout::Timeline* t = app::ViewUtil::CreatedTimeline(*stand->getChildren()[0]);
    ASSERT_TRUE(t && t->isPlaying()) << kind;
    // The timeline has two ranges, idle from frame 0 and open from frame 21. The tap switches
    // between them, so the four chest layouts have to agree on these frames.
    EXPECT_EQ(t->getStartFrame(), 0) << kind << ": idle";
    box->onTap();
    EXPECT_EQ(t->getStartFrame(), 21) << kind << ": open";
    // Closes this chest before the next kind is made on the same scene.
    app::SecondaryView::CloseSecondaryView(box->getParent(), box.get());
  }
}

TEST_F(RewardPopupTest, ChestTapsAnywhereOnTheScreen) {
  int done = 0;
  auto box = chest(1, &done);
  step(0.3f);
  // Goes through the event dispatcher near the screen's corner instead of calling onTap(), so the
  // reach of the touch area is tested too.
  engine::Director::instance().eventDispatcher().tap({5, 5});
  EXPECT_EQ(text(*box, "lbLeftAmt"), "0");
}

}  // namespace

namespace {

using bagtest::RewardFixture;
using core::Value;

class GroupAndFloatTest : public RewardFixture {
 protected:
  static Value group(const char* title, int n) {
    auto g = core::Table::map({{Value("dropList"), rewardList(n)}});
    // A null title leaves the field out of the record, which is the case of a group without a
    // heading.
    if (title) g->set(Value("title"), Value(title));
    return Value(g);
  }
};

TEST_F(GroupAndFloatTest, GroupsCentredAndBackgroundGrown) {
  struct Case {
    std::vector<Value> groups;
    std::vector<float> ys;
    float grown;
  };
  const float g = 220;  // the layout's marker distance
  // A single group sits at 0 and the background keeps its height of 260. Two groups stand half a
  // marker distance either side, at 110 and -110, and the background grows by one distance to 480.
  const Case cases[] = {{{group("城堡收益", 2)}, {0}, 0},
                        {{group("城堡收益", 2), group(nullptr, 3)}, {g / 2, -g / 2}, g}};
  for (const Case& c : cases) {
    auto list = core::Table::make();
    for (const Value& v : c.groups) list->set(Value(list->length() + 1.0), v);
    const Value argv[] = {Value(core::Ref<core::HostObject>(scene_.get())), Value(list), Value(true)};
    auto view = app_->createView(bag::UIBagMultGet::kViewName, core::Args(argv, 3));
    // The cast to a reference throws on a wrong view type, so no null check is needed.
    auto& popup = dynamic_cast<bag::UIBagMultGet&>(*view);
    std::vector<float> ys;
    for (const auto& grp : popup.groups()) ys.push_back(grp->getPosition().y);
    EXPECT_EQ(ys, c.ys);
    EXPECT_FLOAT_EQ(app::ViewUtil::BoundNode(popup, "lyBg")->getContentSize().height, 260 + c.grown);
    if (c.groups.size() == 2) {
      EXPECT_FALSE(app::ViewUtil::BoundNode(*popup.groups()[1], "lbTitle")->isVisible()) << "a group without title";
    }
    // It closes by itself after 1.5 s, flying every group's rewards once.
    flights.clear();
    step(1.6f);
    EXPECT_TRUE(popup.isClosing());
    // entries() spans the groups, so 2 flights are expected in the first case and 2 + 3 = 5 in the
    // second. The list is cleared before each close because both cases share it.
    EXPECT_EQ(flights.size(), popup.entries().size());
    // Closing again while the popup is already closing must not fly the rewards a second time.
    popup.CloseView();
    EXPECT_EQ(flights.size(), popup.entries().size());
  }
}

TEST_F(GroupAndFloatTest, FloatWritesEveryAmountFadesAndGoes) {
  auto list = core::Table::make();
  list->set(
      Value(1),
      Value(core::Table::map({{Value("type"), Value(4)}, {Value("param"), Value(101)}, {Value("amount"), Value(1)}})));
  // The arguments are the rewards, the title and the touch lock in seconds. No parent is passed,
  // yet the view must end up on the running scene.
  const Value argv[] = {Value(list), Value("2倍暴击"), Value(0.5)};
  auto view = app_->createView(bag::UIBagGetFloat::kViewName, core::Args(argv, 3));
  auto& popup = dynamic_cast<bag::UIBagGetFloat&>(*view);
  EXPECT_EQ(popup.getParent(), scene_.get());
  auto* amount = app::ViewUtil::BoundNode(*popup.entries()[0], "lbAmt");
  EXPECT_TRUE(amount->isVisible());
  EXPECT_EQ(text(*popup.entries()[0], "lbAmt"), "1");
  EXPECT_EQ(text(popup, "lbTitle"), "2倍暴击");
  engine::Node* touch = app::ViewUtil::BoundNode(popup, "lyTouch");
  EXPECT_TRUE(touch->isVisible());
  // 0.6 seconds is past the lock of 0.5, so touches pass again while the popup has yet to fade.
  step(0.6f);
  EXPECT_FALSE(touch->isVisible()) << "the lock ends";
  step(2.0f);
  // The reference popup is still valid after the removal because view holds the object.
  EXPECT_EQ(popup.getParent(), nullptr) << "faded and removed";
}

}  // namespace

namespace {

using bagtest::RewardFixture;
using core::Value;

class EntryTapTest : public RewardFixture {};

// Each tap reaches the handler with the panel of the entry tapped, whose
// entry keeps its own reward, not the one drawn last.
TEST_F(EntryTapTest, TheHandlerGetsTheTappedEntry) {
  std::vector<double> tapped;
  const Value handler(core::function([&](core::Args a) {
    // The handler is given the panel inside an entry, so the walk goes up the parents to the
    // nearest view, which carries the bound drop.
    engine::Node* entry = dynamic_cast<engine::Node*>(&a[0].asHost());
    while (entry && !dynamic_cast<app::ViewBase*>(entry)) entry = entry->getParent();
    tapped.push_back(bag::dropOf(app::ViewUtil::BoundField(*entry, "drop")).amount);
    return Value();
  }));
  // The title, the fly-in flag and the fifth argument are left nil to reach the sixth, the tap
  // handler.
  const Value argv[] = {
      Value(core::Ref<core::HostObject>(scene_.get())), rewardList(3), Value(), Value(), Value(), handler};
  auto view = app_->createView(bag::UIBagGet::kViewName, core::Args(argv, 6));
  step(0.5f);
  auto& popup = dynamic_cast<bag::UIBagGet&>(*view);
  // The order differs from the drawing order, and the amounts 10, 30 and 20 tell the entries
  // apart. A handler tied to the reward drawn last would give 30 three times.
  for (std::size_t i : {0u, 2u, 1u}) tap(*app::ViewUtil::BoundNode(*popup.entries()[i], "lyBg"));
  EXPECT_EQ(tapped, (std::vector<double>{10, 30, 20}));
}

}  // namespace
