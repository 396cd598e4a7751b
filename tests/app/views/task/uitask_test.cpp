// The quest window over a scene: its rows, their buttons, the claim and the
// go-to, and a picture of a running and a reward-waiting row.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/task/uitask.hpp"
#include "core/table.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/layout/layout.hpp"
#include "engine/render/image.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/models/task/task_fixture.hpp"
#include "tests/app/views/task/uitask_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using task::TaskMgr;
using taskview::UITask;
using taskview::UITinyTask;

// Feeds task records to the quest window and checks the rows it lists, what their buttons do and
// how the window is drawn. A value of -1 marks a finished quest, and a nonzero last argument of
// row names the template whose reward still waits to be claimed. Claims go over the wire and pay
// out on the reply, while a go-to acts at once and closes the window. Rows are looked up after
// open, since they exist as views from then on.
class UITaskTest : public taskviewtest::UITaskFixture {};

// First in the program: no call has reached a window's member table yet.
TEST_F(UITaskTest, AFreshWindowTellsItsMethodsByNameBeforeAnyCall) {
  runScene();
  UITask& w = open();
  EXPECT_EQ(core::memberKindOf(w, "isHaveReward"), core::MemberKind::Method)
      << "a tutorial filter tells a method from a field by this";
  EXPECT_EQ(core::memberKindOf(w, "onUpdate"), core::MemberKind::Method);
  EXPECT_EQ(core::memberKindOf(w, "noSuchMember"), core::MemberKind::None);
}

// Five records give three rows. Record 3 is an aim and record 4 is finished with nothing to claim,
// so both are left out. The waiting ones come first, template 103 before 102, and the running 201
// follows, which gives the data ids 5, 2, 1.
TEST_F(UITaskTest, RowsButtonsAndProgress) {
  runScene();
  row(1, 201, 4);        // running, no go-to
  row(2, 102, 1, 101);   // 101's reward waits behind 102
  row(3, 1500, 0, 101);  // aims: never listed
  row(4, 202, -1, 0);    // done
  row(5, 103, -1, 103);  // done but for the claim
  UITask& w = open();
  EXPECT_EQ(w.getParent(), scene_.get()) << "without a parent it opens over the running scene";
  std::vector<double> ids;
  for (const task::TaskRow& r : w.shownRows()) ids.push_back(r.dataId);
  EXPECT_EQ(ids, (std::vector<double>{5, 2, 1})) << "equal sort and both waiting: the larger template id first";
  const std::vector<UITinyTask*> rows = cells(w);
  ASSERT_EQ(rows.size(), 3u);
  struct Want {
    const char* name;
    const char* progress;
    bool goTo, claim, finish;
  };
  // A waiting row shows full progress whatever its stored value: record 5 holds -1 and reads 3/3.
  // Record 2 holds 1 for template 102 but reads 5/5, because the waiting reward belongs to 101.
  const Want want[] = {
      {"【主线】出征", "进度：3/3", false, true, true},
      {"【主线】招募士兵", "进度：5/5", false, true, true},
      {"收集木材", "进度：4/10", false, false, false},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(text(*rows[i], "taskName"), want[i].name);
    EXPECT_EQ(text(*rows[i], "taskProcess"), want[i].progress);
    EXPECT_EQ(shown(*rows[i], "btGoto"), want[i].goTo);
    EXPECT_EQ(shown(*rows[i], "btComplete"), want[i].claim);
    EXPECT_EQ(shown(*rows[i], "iconFinish"), want[i].finish);
    // The two icons exclude each other, so exactly one shows in a row.
    EXPECT_EQ(shown(*rows[i], "iconNotFinish"), !want[i].finish);
  }
  // 103: two currencies drawn, the type-8 and nothing else; the second at
  // the first's width + 15.
  const auto& rewards = rows[0]->rewardNodes();
  // The list may hold hidden nodes beyond those drawn, hence at least two here and an exact count
  // of the visible ones below.
  ASSERT_GE(rewards.size(), 2u);
  EXPECT_TRUE(rewards[0]->isVisible() && rewards[1]->isVisible());
  EXPECT_EQ(std::count_if(rewards.begin(), rewards.end(), [](const auto& n) { return n->isVisible(); }), 2);
  EXPECT_GT(rewards[1]->getPosition().x, 15.0f);
  EXPECT_TRUE(UITask::isHaveReward(*app_));
  // Called by name, the method gives the same answer as the static call and takes no notice of
  // surplus arguments.
  EXPECT_EQ(w.invoke("isHaveReward", 7, "ignored"), core::Value(true));
}

// The request carries the data id 5, not the template id 103. An empty reply means success and
// sends off three flights, although the row draws just two of the rewards; a reply with text is a
// refusal.
TEST_F(UITaskTest, ClaimFliesEveryEntryAfterTheReplyAndARefusalToasts) {
  testsupport::Wire wire;
  runScene();
  row(5, 103, -1, 103);
  UITask& w = open();
  std::vector<UITinyTask*> rows = cells(w);
  ASSERT_EQ(rows.size(), 1u);
  rows[0]->pressComplete();
  ASSERT_FALSE(wire.trace.empty());
  EXPECT_NE(std::find(wire.trace.begin(), wire.trace.end(), "sent 1902[5]"), wire.trace.end());
  EXPECT_TRUE(flown.empty()) << "nothing flies before the reply";
  wire.serverSends(native::MSG_TAG::Task_Complete, "");
  ASSERT_EQ(flown.size(), 3u) << "every entry, of any type";
  EXPECT_EQ(flown[1].type, 8);
  // The flights start from the reward node of the row that was pressed.
  EXPECT_EQ(flown[0].anchor, app::ViewUtil::BoundNode(*rows[0], "rewardNode"));
  // A refusal in the reply: a toast, no fly-in.
  rows[0]->pressComplete();
  wire.serverSends(native::MSG_TAG::Task_Complete, "奖励已领取");
  EXPECT_EQ(flown.size(), 3u);
  // One toast after two replies also shows that the successful claim raised none.
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("奖励已领取"), false));
}

// Template 202 is used because it has a go-to, which 201 lacks. Its toast is the visible trace
// that the go-to ran.
TEST_F(UITaskTest, GoToClosesTheWindowFirst) {
  runScene();
  row(1, 202, 0);
  UITask& w = open();
  std::vector<UITinyTask*> rows = cells(w);
  ASSERT_EQ(rows.size(), 1u);
  rows[0]->pressGoto();
  // Comparing addresses is sound here because the fixture still holds the closed window, so its
  // address cannot be reused by another view.
  for (const auto& e : app::SecondaryView::openingView()) EXPECT_NE(e.view.get(), &w) << "still open";
  ASSERT_EQ(toasts.shown.size(), 1u) << "the go-to ran";
  EXPECT_EQ(toasts.shown[0].first, "去收集石料");
}

TEST_F(UITaskTest, RebuildScrollsBackToTheTop) {
  runScene();
  for (int i = 0; i < 9; ++i) row(10 + i, 201, i);
  UITask& w = open();
  ASSERT_NE(w.table(), nullptr);
  // The top is measured on the fresh window, as the offset there depends on the height of the list
  // and need not be 0.
  const float top = w.table()->getContentOffset().y;
  w.table()->setContentOffset({0, top + 200}, false);
  // Syncing data id 10 again changes the existing record from 0 to 9 and makes the list rebuild.
  // The goal of 201 is 10, so the quest is still running and the list keeps its nine rows.
  row(10, 201, 9);
  EXPECT_EQ(w.table()->getContentOffset().y, top);
}

TEST_F(UITaskTest, PictureOfARunningAndAWaitingRow) {
  // Without a GL context there is nothing to draw into, so the test skips instead of failing.
  auto screen = engine::render::testing::makePictureScreen();
  if (!screen.context) GTEST_SKIP() << "no GL context: " << screen.error;
  runScene();
  auto ground = engine::ui::Layout::create();
  ground->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
  ground->setBackGroundColor({70, 110, 80});
  ground->setContentSize(engine::Director::instance().getVisibleSize());
  scene_->addChild(ground);
  // The waiting record 2 sorts above the running record 1, so rows[0] further down is the one with
  // the claim button.
  row(1, 101, 3);
  row(2, 102, 1, 101);
  UITask& w = open();
  // Runs 30 more frames before the picture is taken, on top of the 18 from open.
  step(0.5f);
  const engine::render::Image shot = testsupport::shootPicture(screen, "task_window.png");
  const engine::Size vis = engine::Director::instance().getVisibleSize();
  const engine::Rect screenBox(0, 0, vis.width, vis.height);
  const engine::Rect panel = testsupport::worldBox(*w.getResourceNode()->getChildByName("bg"));
  EXPECT_TRUE(testsupport::insideWithMargin(panel, screenBox, 0));
  const std::vector<UITinyTask*> rows = cells(w);
  ASSERT_EQ(rows.size(), 2u);
  const engine::Rect list = testsupport::worldBox(*app::ViewUtil::BoundNode(w, "nodeTaskList"));
  for (UITinyTask* r : rows) {
    const engine::Rect box = testsupport::worldBox(*r->getResourceNode()->getChildByName("plate"));
    EXPECT_TRUE(testsupport::insideWithMargin(box, list, 0)) << "a row outside the list";
    // A reward slot is measured by its visible parts, since hidden ones are not drawn and may lie
    // anywhere.
    for (const auto& slot : r->rewardNodes())
      for (const auto& part : slot->getChildren())
        if (part->isVisible()) {
          EXPECT_TRUE(testsupport::insideWithMargin(testsupport::worldBox(*part), box, 0)) << "a reward";
        }
    for (const char* name : {"taskName", "taskProcess", "btGoto", "btComplete"}) {
      engine::Node* n = app::ViewUtil::BoundNode(*r, name);
      // The buttons differ from row to row, so one that is hidden is passed over, not counted as a
      // failure.
      if (!n || !n->isVisible()) continue;
      EXPECT_TRUE(testsupport::insideWithMargin(testsupport::worldBox(*n), box, 0)) << name;
    }
  }
  // The claim button stands out of the row's plate.
  const engine::Rect claim = testsupport::worldBox(*app::ViewUtil::BoundNode(*rows[0], "btComplete"));
  EXPECT_GT(testsupport::pixelsIn(shot, claim, {46, 56, 80, 255}, false, 30), 50);
}

}  // namespace
