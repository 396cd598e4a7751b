#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error.hpp"
#include "engine/scheduler.hpp"
#include "tests/support/log_capture.hpp"

TEST(Scheduler, IntervalsFireWhenTheirTimeHasGathered) {
  engine::Scheduler s;
  int everyFrame = 0, everyHalf = 0;
  s.schedule([&](float) { ++everyFrame; }, 0);
  s.schedule([&](float) { ++everyHalf; }, 0.5f);
  for (int i = 0; i < 10; ++i) s.update(0.125f);
  EXPECT_EQ(everyFrame, 10);
  EXPECT_EQ(everyHalf, 2);
}

TEST(Scheduler, CallbacksMayAddAndRemoveEntries) {
  engine::Scheduler s;
  std::vector<int> calls;
  engine::Scheduler::Id second = 0;
  engine::Scheduler::Id first = s.schedule(
      [&](float) {
        calls.push_back(1);
        s.unschedule(second);
        s.schedule([&](float) { calls.push_back(3); }, 0);
      },
      0);
  second = s.schedule([&](float) { calls.push_back(2); }, 0);
  s.update(0.016f);
  EXPECT_EQ(calls, (std::vector<int>{1}));  // the removed one is skipped, the new one waits a frame
  s.unschedule(first);
  s.update(0.016f);
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(Scheduler, AnErrorInOneCallbackIsReportedAndOthersRun) {
  engine::Scheduler s;
  int ran = 0;
  s.schedule([](float) { core::raise("boom"); }, 0);
  s.schedule([&](float) { ++ran; }, 0);
  s.update(0.016f);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(testsupport::takeErrors(), (std::vector<std::string>{"boom"}));
}

TEST(Scheduler, AnUpdateSlotPerTargetReplacesTheOldOne) {
  engine::Scheduler s;
  int a = 0, b = 0;
  int target = 0;
  s.scheduleUpdate(&target, [&](float) { ++a; });
  s.scheduleUpdate(&target, [&](float) { ++b; });
  s.update(0.1f);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  s.unscheduleUpdate(&target);
  s.update(0.1f);
  EXPECT_EQ(b, 1);
}

TEST(Scheduler, SlotsRunBeforeTimedEntriesAndNewOnesWaitAFrame) {
  engine::Scheduler s;
  std::vector<std::string> order;
  int target = 0, later = 0;
  s.schedule([&](float) { order.push_back("entry"); }, 0);
  s.scheduleUpdate(&target, [&](float) {
    order.push_back("slot");
    s.scheduleUpdate(&later, [&](float) { order.push_back("later"); });
  });
  s.update(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"slot", "entry"}));
  s.unscheduleUpdate(&target);
  s.update(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"slot", "entry", "later", "entry"}));
}

TEST(Scheduler, AnEntryAddedByASlotWaitsAFrame) {
  engine::Scheduler s;
  int target = 0, runs = 0;
  bool added = false;
  s.scheduleUpdate(&target, [&](float) {
    if (!added) s.schedule([&](float) { ++runs; }, 0);
    added = true;
  });
  s.update(0.1f);
  EXPECT_EQ(runs, 0);
  s.update(0.1f);
  EXPECT_EQ(runs, 1);
}

TEST(Scheduler, PausingATargetHoldsItsSlotAndEntries) {
  engine::Scheduler s;
  int target = 0, slot = 0, entry = 0, free = 0;
  s.scheduleUpdate(&target, [&](float) { ++slot; });
  s.schedule([&](float) { ++entry; }, 0.2f, &target);
  s.schedule([&](float) { ++free; }, 0);
  s.pauseTarget(&target);
  s.update(0.25f);
  EXPECT_TRUE(s.isTargetPaused(&target));
  EXPECT_EQ(slot + entry, 0);
  s.resumeTarget(&target);
  s.update(0.25f);
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(entry, 1);  // paused time does not count
  EXPECT_EQ(free, 2);
  s.unscheduleAllForTarget(&target);
  s.update(0.25f);
  EXPECT_EQ(slot + entry, 2);
  EXPECT_EQ(s.count(), 1u);
}
