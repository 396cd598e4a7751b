/*
 * Pins down when the scheduler runs callbacks and when it lets them go. Timed entries are known by
 * id and update slots by the address of a target; slots run first in a frame, and what is added
 * during a frame waits for the next. The table in the second half re-enters the scheduler from
 * running callbacks and from the destructors of what they hold. Each case gives the log after its
 * run, the timed entries left, and the log when the scheduler itself is destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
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
  // Ten steps of 0.125 make 1.25 s, so the half-second entry fires at steps 4 and 8 and 0.25 s
  // stays gathered. These values are exact in binary, so rounding cannot shift a firing.
  for (int i = 0; i < 10; ++i) s.update(0.125f);
  EXPECT_EQ(everyFrame, 10);
  EXPECT_EQ(everyHalf, 2);
}

TEST(Scheduler, CallbacksMayAddAndRemoveEntries) {
  engine::Scheduler s;
  std::vector<int> calls;
  // Captured by reference below, as its id is known only after the first callback has been
  // scheduled; it is set before any update runs.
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
  // Just the address matters, as the key of the slot; the value is not read.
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
  // Without its slot, target cannot schedule later again, so the second frame shows later's own
  // first run, still ahead of the timed entry.
  s.unscheduleUpdate(&target);
  s.update(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"slot", "entry", "later", "entry"}));
}

TEST(Scheduler, AnEntryAddedByASlotWaitsAFrame) {
  engine::Scheduler s;
  int target = 0, runs = 0;
  bool added = false;
  s.scheduleUpdate(&target, [&](float) {
    // The guard keeps the slot, which runs again in the second frame, from adding a second entry.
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
  // The entry without a target is untouched by the pause and by the removal, and is the one still
  // counted.
  EXPECT_EQ(s.count(), 1u);
}

namespace {

using Id = engine::Scheduler::Id;

// Runs an action when the last copy of the callback that holds it goes:
// the way a captured node or view re-enters the scheduler from its
// destructor.
struct OnGone {
  std::function<void()> action;
  ~OnGone() {
    // Calling an empty std::function throws, which inside a destructor would end the program.
    if (action) action();
  }
};

// A scheduler and what its callbacks did, written to a log that outlives
// the scheduler, so callbacks that go with it can still write.
struct Reentry {
  explicit Reentry(std::vector<std::string>& out) : log(out) {}
  std::vector<std::string>& log;
  std::map<std::string, Id> ids;
  int target = 0, other = 0;
  // Declared last so that it is destroyed first: callbacks that go with it still read ids, target
  // and other from their destructors.
  engine::Scheduler s;

  // Logs the name on each run and "~name" when the callback goes; onRun and
  // onGone re-enter the scheduler.
  engine::Scheduler::Callback callback(const std::string& name, std::function<void()> onRun = {},
                                       std::function<void()> onGone = {}) {
    // Shared because a std::function may be copied; the "~name" line is written once, when the
    // last copy goes, and not for each copy.
    auto gone = std::make_shared<OnGone>();
    gone->action = [this, name, onGone] {
      log.push_back("~" + name);
      if (onGone) onGone();
    };
    // The body does not use gone; capturing it ties the OnGone object's life to the callback's.
    return [this, name, onRun, gone](float) {
      log.push_back(name);
      if (onRun) onRun();
    };
  }
  Id add(const std::string& name, std::function<void()> onRun = {}, std::function<void()> onGone = {}) {
    // Filed by name so that a lambda can look up an id when it runs, even its own, which does not
    // exist yet while the lambda is being built.
    return ids[name] = s.schedule(callback(name, std::move(onRun), std::move(onGone)), 0);
  }
  void frame() { s.update(0.016f); }
};

struct ReentryCase {
  const char* name;
  void (*run)(Reentry& r);
  std::vector<std::string> log;   // after run
  std::size_t count;              // timed entries left after run
  std::vector<std::string> gone;  // when the scheduler itself goes
};

const ReentryCase kReentryCases[] = {
    {"UnscheduleSelfInCallback",
     [](Reentry& r) {
       r.add("a", [&r] { r.s.unschedule(r.ids["a"]); });
       r.frame();
       r.frame();
     },
     {"a", "~a"},
     0,
     {}},
    {"ScheduleFromCallbackStartsNextFrame",
     [](Reentry& r) {
       r.add("a", [&r] {
         r.s.unschedule(r.ids["a"]);
         r.add("b");
       });
       r.frame();
       r.log.push_back("|");
       r.frame();
     },
     {"a", "~a", "|", "b"},
     1,
     {"~b"}},
    {"UnscheduleAllFromCallback",
     [](Reentry& r) {
       // The slot has already run when a clears everything, so just b misses its turn. The
       // callbacks then go in the order a, b, slot: timed entries before slots.
       r.add("a", [&r] { r.s.unscheduleAll(); });
       r.add("b");
       r.s.scheduleUpdate(&r.target, r.callback("slot"));
       r.frame();
       r.frame();
     },
     {"slot", "a", "~a", "~b", "~slot"},
     0,
     {}},
    {"DestructorUnschedulesAnotherOnUnschedule",
     [](Reentry& r) {
       r.add("b");
       Id a = r.add("a", {}, [&r] { r.s.unschedule(r.ids["b"]); });
       r.s.unschedule(a);
       r.frame();
     },
     {"~a", "~b"},
     0,
     {}},
    {"DestructorsUnscheduleAndScheduleDuringUnscheduleAll",
     [](Reentry& r) {
       // Each one's end takes the next one; what is added once the old
       // entries are unlinked stays.
       r.add("a", {}, [&r] {
         r.s.unschedule(r.ids["b"]);
         r.add("late");
       });
       r.add("b", {}, [&r] { r.s.unschedule(r.ids["c"]); });
       r.add("c", {}, [&r] { r.s.unscheduleAllForTarget(&r.target); });
       r.s.scheduleUpdate(&r.target,
                          r.callback("slot", {}, [&r] { r.s.scheduleUpdate(&r.other, r.callback("next")); }));
       // late and next both survive, being added after the old ones were unlinked. next runs first
       // because it is a slot, and for the same reason the count is 1, not 2.
       r.s.unscheduleAll();
       r.frame();
     },
     {"~a", "~b", "~c", "~slot", "next", "late"},
     1,
     {"~late", "~next"}},
    {"DestructorCallsUnscheduleAll",
     [](Reentry& r) {
       r.add("b");
       Id a = r.add("a", {}, [&r] { r.s.unscheduleAll(); });
       r.add("c");
       r.s.unschedule(a);
       r.frame();
     },
     {"~a", "~b", "~c"},
     0,
     {}},
    {"DestructorOfAnEntryDroppedAtTheEndOfAFrame",
     [](Reentry& r) {
       // b still gets its turn in the first frame, because a's callback is let go after the
       // frame's callbacks have run. Were it let go inside unschedule, its destructor would remove
       // b before b ran.
       r.add(
           "a", [&r] { r.s.unschedule(r.ids["a"]); },
           [&r] {
             r.s.unschedule(r.ids["b"]);
             r.add("c");
           });
       r.add("b");
       r.frame();
       r.log.push_back("|");
       r.frame();
     },
     {"a", "b", "~a", "~b", "|", "c"},
     1,
     {"~c"}},
    {"DestructorDropsAnotherWhileTheFramesEndLetsGo",
     [](Reentry& r) {
       // The end of a's frame lets it go; its end drops t in a round of its
       // own, and a later frame's end lets b go.
       r.add(
           "a", [&r] { r.s.unschedule(r.ids["a"]); }, [&r] { r.s.unscheduleAllForTarget(&r.target); });
       r.ids["t"] = r.s.schedule(r.callback("t"), 0, &r.target);
       // n belongs to this closure and must survive between frames: b runs in frames one and two,
       // removes itself in the second, and the third logs nothing.
       r.add("b", [&r, n = 0]() mutable {
         if (++n == 2) r.s.unschedule(r.ids["b"]);
       });
       r.frame();
       r.log.push_back("|");
       r.frame();
       r.log.push_back("|");
       r.frame();
     },
     {"a", "t", "b", "~a", "~t", "|", "b", "~b", "|"},
     0,
     {}},
    {"DestructorOfAReplacedSlotReplacesItAgain",
     [](Reentry& r) {
       // Replacing old destroys it, and its destructor puts last in the same slot, which pushes
       // out new before new has ever run. The slot must end with one callback, last.
       r.s.scheduleUpdate(&r.target,
                          r.callback("old", {}, [&r] { r.s.scheduleUpdate(&r.target, r.callback("last")); }));
       r.s.scheduleUpdate(&r.target, r.callback("new"));
       r.frame();
     },
     {"~old", "~new", "last"},
     0,
     {"~last"}},
    {"DestructorForgetsAnotherTarget",
     [](Reentry& r) {
       // A node's end takes its child's entries along.
       r.s.schedule(r.callback("child"), 0, &r.other);
       r.s.schedule(r.callback("parent", {}, [&r] { r.s.forgetTarget(&r.other); }), 0, &r.target);
       r.s.forgetTarget(&r.target);
       r.frame();
     },
     {"~parent", "~child"},
     0,
     {}},
    {"DestructorReentersWhenTheSchedulerGoes",
     [](Reentry& r) {
       r.add("b");
       // b has already gone when a's destructor unschedules it, so a stale id has to be harmless
       // here. orphan enters a scheduler that is being destroyed and must be released without
       // running.
       r.add("a", {}, [&r] {
         r.s.unschedule(r.ids["b"]);
         r.s.schedule(r.callback("orphan"), 0);
       });
     },
     {},
     2,
     {"~b", "~a", "~orphan"}},
};

class SchedulerReentry : public ::testing::TestWithParam<ReentryCase> {};

TEST_P(SchedulerReentry, CallbacksAndDestructorsMayReenter) {
  const ReentryCase& c = GetParam();
  std::vector<std::string> log;
  {
    // The inner block ends r, and with it the scheduler, while log lives on to record the
    // destructors.
    Reentry r(log);
    c.run(r);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(r.s.count(), c.count);
    // Emptied so that the comparison after the block sees just what the scheduler's own end wrote.
    log.clear();
  }
  EXPECT_EQ(log, c.gone);
}

// gtest builds test names from these, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SchedulerReentry, ::testing::ValuesIn(kReentryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Scheduler, AMutableCallbackKeepsItsStateAcrossFrames) {
  engine::Scheduler s;
  std::vector<int> seen;
  // Running a fresh copy of the stored callback each frame would give 1, 1, 1.
  s.schedule([&seen, n = 0](float) mutable { seen.push_back(++n); }, 0);
  for (int i = 0; i < 3; ++i) s.update(0.016f);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(Scheduler, AFrameLeftByAForeignThrowStillEnds) {
  engine::Scheduler s;
  auto token = std::make_shared<int>(0);
  // The callback owns the token after the move, so this weak pointer tells when the callback has
  // been destroyed.
  std::weak_ptr<int> held = token;
  engine::Scheduler::Id id = s.schedule(
      [token = std::move(token)](float) {
        if ((*token)++ == 0) throw 7;  // not a std::exception: passes the error guard
      },
      0);
  EXPECT_THROW(s.update(0.016f), int);
  // If the throw had left the scheduler believing it was still inside a frame, it would hold this
  // callback back for the frame's end and the token would still be alive below.
  s.unschedule(id);
  // Outside a frame a removed callback is let go at once.
  EXPECT_TRUE(held.expired());
  s.update(0.016f);
  EXPECT_TRUE(held.expired());
}

}  // namespace
