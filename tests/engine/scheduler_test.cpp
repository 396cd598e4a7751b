#include <gtest/gtest.h>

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
