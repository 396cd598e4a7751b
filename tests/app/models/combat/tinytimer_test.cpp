/*
 * Drives the battle timers: TinyTimer records kept in a TimerQueue and fired by triggerTinyTimer,
 * the TimerCall closures they carry, and CombatTimer, which counts down by elapsed time instead.
 * Most drain tests go through TimerField, whose callbacks append names to one list, so the order
 * of calls can be compared after a drain. The queue orders timers by next time and then by key,
 * and a seeded random test holds it to that order beside a plain keyed heap.
 */
#include "app/models/combat/tinytimer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/controls/common/priorityqueue.hpp"
#include "tests/support/log_capture.hpp"

namespace combat {
namespace {

// One field's queue, key counter and a record of the calls made.
struct TimerField {
  TimerKeyHolder keys;
  TimerQueue queue;
  std::vector<std::string> calls;

  // The callback keeps the address of this field, so the field must stay in place while its timers
  // can fire. amt is the number of calls and interval the gap between them; the defaults make a
  // one-shot.
  TimerRef add(double start, const std::string& name, double amt = 1, double interval = 1) {
    TimerRef t = TinyTimer::Create(
        start, [this, name] { calls.push_back(name); }, amt, interval, keys);
    queue.pushData(t);
    return t;
  }
};

TEST(TinyTimerDrain, FractionalStartFiresInSecondPass) {
  TimerField f;
  f.add(1000.1, "a");
  // 1000.1 is still ahead of 1000, so the timer stays queued; at 1001 it is due, makes its one
  // call and leaves the queue.
  triggerTinyTimer(f.queue, 1000);
  EXPECT_TRUE(f.calls.empty());
  triggerTinyTimer(f.queue, 1001);
  EXPECT_EQ(f.calls, std::vector<std::string>{"a"});
  EXPECT_TRUE(f.queue.empty());
}

TEST(TinyTimerDrain, EqualNextTimesFireInKeyOrder) {
  TimerField f;
  // This timer takes the lowest key but the latest time, which shows that time is compared before
  // key. The three timers at 10 tie, and their keys 2, 3 and 4 decide.
  f.add(50, "later", 1);
  f.add(10, "first");
  f.add(10, "second");
  f.add(10, "third");
  triggerTinyTimer(f.queue, 60);
  EXPECT_EQ(f.calls, (std::vector<std::string>{"first", "second", "third", "later"}));
}

TEST(TinyTimerDrain, RepeatingTimerMakesAllDueCallsBeforeOthers) {
  TimerField f;
  TimerRef poll = f.add(0, "poll", 3, 100);
  f.add(5, "other");
  // By 250 the poll is due at 0, 100 and 200. All three calls come in one run, ahead of "other" at
  // 5, although 5 lies before 100.
  triggerTinyTimer(f.queue, 250);
  EXPECT_EQ(f.calls, (std::vector<std::string>{"poll", "poll", "poll", "other"}));
  // After its last call the timer's callback is emptied, which is how a finished timer can be told
  // from a waiting one.
  EXPECT_FALSE(poll->m_callBack);
  EXPECT_TRUE(f.queue.empty());
}

TEST(TinyTimerDrain, EndlessPollStaysOnItsGrid) {
  TimerField f;
  TimerRef poll = f.add(0, "poll", 0xffffff, 100);
  triggerTinyTimer(f.queue, 33);
  EXPECT_EQ(f.calls.size(), 1u);
  // The next time grows from the previous next time, not from the time of the drain: the call made
  // at 33 leaves 100, not 133. At 233 the calls for 100 and 200 are made and 300 is left.
  EXPECT_EQ(poll->m_nextTime, 100);
  triggerTinyTimer(f.queue, 99);
  EXPECT_EQ(f.calls.size(), 1u);
  triggerTinyTimer(f.queue, 233);
  EXPECT_EQ(f.calls.size(), 3u);
  EXPECT_EQ(poll->m_nextTime, 300);
}

TEST(TinyTimerDrain, TimerCreatedDuringDrainFiresInItsPlace) {
  TimerField f;
  TimerRef a = f.add(10, "a");
  f.add(20, "b");
  // The callback pushes into the queue that is being drained. new15 goes ahead of b at 20, new20
  // ties with b but has a higher key and so follows it, and new21 lies past the drain time and
  // stays queued.
  a->m_callBack = [&f] {
    f.calls.push_back("a");
    f.add(20, "new20");
    f.add(15, "new15");
    f.add(21, "new21");
  };
  triggerTinyTimer(f.queue, 20);
  EXPECT_EQ(f.calls, (std::vector<std::string>{"a", "new15", "b", "new20"}));
  EXPECT_EQ(f.queue.size(), 1u);
}

TEST(TinyTimerDrain, CallbackRemovingItselfStillMakesItsDueCalls) {
  TimerField f;
  TimerRef t = f.add(0, "x", 3, 10);
  t->m_callBack = [&f, &t] {
    f.calls.push_back("x");
    // The timer leaves the queue during its first call, yet the calls due at 0, 10 and 20 are all
    // made: removal does not cut short a run already begun, and the drain must cope with the timer
    // being gone from the queue.
    f.queue.popData(t->m_key);
  };
  triggerTinyTimer(f.queue, 25);
  EXPECT_EQ(f.calls.size(), 3u);
  EXPECT_TRUE(f.queue.empty());
}

TEST(TinyTimerDrain, CallbackClearingItselfEndsTheRun) {
  TimerField f;
  TimerRef t = f.add(0, "x", 5, 10);
  t->m_callBack = [&f, &t] {
    f.calls.push_back("x");
    // Emptying the callback does stop a run, unlike removal from the queue. Five calls are due by
    // 100, at 0 to 40, and two are made.
    if (f.calls.size() == 2) t->m_callBack = nullptr;
  };
  triggerTinyTimer(f.queue, 100);
  EXPECT_EQ(f.calls.size(), 2u);
  EXPECT_TRUE(f.queue.empty());
}

TEST(TinyTimerDrain, MovedTimerWaitsForItsNewTime) {
  TimerField f;
  TimerRef stunned = f.add(10, "s");
  f.add(15, "o");
  stunned->m_nStartTime = stunned->m_nextTime = 0xffffff;
  // The queue has to be told after the time is written, because its order was settled with the old
  // value. Start and next time move together, which keeps the next time from falling before the
  // start.
  f.queue.changeData(stunned->m_key);
  triggerTinyTimer(f.queue, 100);
  EXPECT_EQ(f.calls, std::vector<std::string>{"o"});
  EXPECT_EQ(f.queue.size(), 1u);
}

TEST(TinyTimerDrain, NextTimeBeforeStartDoesNotHangTheDrain) {
  TimerField f;
  TimerRef t = f.add(100, "t");
  f.add(20, "o");
  t->m_nextTime = 10;  // breaks the owners' invariant
  // With next time 10 the timer sorts ahead of "o", but its start of 100 has not come at 50. The
  // drain must pass it without firing it or looping on it, and still reach "o".
  f.queue.changeData(t->m_key);
  triggerTinyTimer(f.queue, 50);
  EXPECT_EQ(f.calls, std::vector<std::string>{"o"});
  triggerTinyTimer(f.queue, 100);
  EXPECT_EQ(f.calls, (std::vector<std::string>{"o", "t"}));
}

TEST(TinyTimerDrain, ZeroIntervalMakesAllCallsAtOnce) {
  TimerField f;
  // With interval 0 the next time does not advance, so the amount of 4 is what ends the run.
  f.add(0, "z", 4, 0);
  triggerTinyTimer(f.queue, 0);
  EXPECT_EQ(f.calls.size(), 4u);
  EXPECT_TRUE(f.queue.empty());
}

TEST(TinyTimerKeys, CountFromOneAndWrapAt24Bits) {
  TimerKeyHolder keys;
  EXPECT_EQ(TinyTimer::Create(
                0, [] {}, 1, 1, keys)
                ->m_key,
            1);
  EXPECT_EQ(TinyTimer::Create(
                0, [] {}, 1, 1, keys)
                ->m_key,
            2);
  // The counter is advanced before it is used: 0xfffffe gives 0xffffff, then the 24-bit wrap gives
  // 0. Zero is therefore a key a timer can hold.
  keys.keySeq = 0xfffffe;
  EXPECT_EQ(TinyTimer::Create(
                0, [] {}, 1, 1, keys)
                ->m_key,
            0xffffff);
  EXPECT_EQ(TinyTimer::Create(
                0, [] {}, 1, 1, keys)
                ->m_key,
            0);  // the 0x1000000-th
  EXPECT_EQ(TinyTimer::Create(
                0, [] {}, 1, 1, keys)
                ->m_key,
            1);
}

// After the key counter wrapped, "new" takes key 1 while "old" still holds it.
struct WrappedKeyCase {
  const char* name;
  double oldStart, oldCalls;  // "old" repeats every 10
  bool removeKey;             // the field removes key 1 before draining
  // The times passed to triggerTinyTimer one after another on the same field.
  std::vector<double> drains;
  std::vector<std::string> calls;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; without it a failing case would be printed as raw bytes.
void PrintTo(const WrappedKeyCase& c, std::ostream* os) { *os << c.name; }

class TinyTimerWrappedKey : public ::testing::TestWithParam<WrappedKeyCase> {};

TEST_P(TinyTimerWrappedKey, IsReportedAndBothTimersStayQueued) {
  const WrappedKeyCase& c = GetParam();
  TimerField f;
  f.add(c.oldStart, "old", c.oldCalls, 10);
  // "old" already holds key 1, and setting the counter back to 0 makes the next Create hand out 1
  // again.
  f.keys.keySeq = 0;
  f.add(5, "new");
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"duplicate dataKey 1"});
  if (c.removeKey) f.queue.popData(1);
  for (double t : c.drains) triggerTinyTimer(f.queue, t);
  EXPECT_EQ(f.calls, c.calls);
  // The older timer drains fully even though its key now leads to the other one.
  EXPECT_TRUE(f.queue.empty());
}

// In the last case "old" fires at 0 and moves to 10, "new" fires at 5, then "old" fires at 10 and
// 20. The cases are named by index because GoogleTest allows only letters, digits and underscores
// there, and the names contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, TinyTimerWrappedKey,
    ::testing::Values(WrappedKeyCase{"both fire in time order", 10, 1, false, {20}, {"new", "old"}},
                      WrappedKeyCase{"the key finds the newer timer", 10, 1, true, {20}, {"old"}},
                      WrappedKeyCase{
                          "the older repeats in its place", 0, 3, false, {0, 5, 10, 20}, {"old", "new", "old", "old"}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(TinyTimerRecord, FractionalIntervalIsReportedAndWorks) {
  TimerField f;
  f.add(0, "f", 3, 2.5);
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"tiny timer interval must be integer"});
  // The calls fall at 0, 2.5 and 5, and a time equal to the drain time counts as due.
  triggerTinyTimer(f.queue, 5);
  EXPECT_EQ(f.calls.size(), 3u);
}

TEST(TinyTimerRecord, PrintAndDeadTimer) {
  TimerKeyHolder keys;
  TimerRef t = TinyTimer::Create(
      2, [] {}, 3, 100, keys);
  EXPECT_EQ(TinyTimer::Print(*t), "start 2.000000 call amt 0/3 intv 100 next 2.000000");
  t->m_callBack = nullptr;
  // Time 1000 is well past the start at 2, so the false result comes from the emptied callback and
  // not from the timer being early.
  EXPECT_FALSE(TinyTimer::Update(*t, 1000));
}

// The keyed heap the timer queue replaced, as the reference for its order.
struct RawKey {
  int operator()(TinyTimer* t) const { return t->m_key; }
};
// A NaN time compares false against any time, itself included, so where such a timer lands depends
// on the moves the heap makes. The queue has to agree with the reference there too.
struct RawBefore {
  bool operator()(const TinyTimer* a, const TinyTimer* b) const {
    return a->m_nextTime < b->m_nextTime || (a->m_nextTime == b->m_nextTime && a->m_key < b->m_key);
  }
};
using ReferenceQueue = app::PriorityQueue<TinyTimer*, RawKey, RawBefore>;

// Random pushes, removals by key and by identity and moved times, with many
// equal times, keys taken again after a wrap and now and then a NaN time:
// the same front after every step and the same order at the end.
TEST(TimerQueueOrder, MatchesTheKeyedHeapStepByStep) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    TimerKeyHolder keys;
    TimerQueue queue;
    ReferenceQueue reference;
    // The reference heap stores raw pointers, so this list keeps the timers alive for it. Timers
    // already popped stay in the list as well, so later steps also remove or move timers that are
    // no longer queued.
    std::vector<TimerRef> made;
    // Needs at least one timer, as the remainder by zero is undefined; the loop forces a push
    // while the list is empty.
    const auto pick = [&]() -> TimerRef& { return made[rng() % made.size()]; };
    const auto timeOf = [&]() {
      const unsigned r = rng() % 40;
      // One draw in forty is NaN and the rest fall on the eight times 0 to 7, so ties are frequent
      // and the key order is put to use.
      return r == 0 ? std::numeric_limits<double>::quiet_NaN() : static_cast<double>(r % 8);
    };
    for (int step = 0; step < 400; ++step) {
      const unsigned op = made.empty() ? 0 : rng() % 6;
      if (op <= 1) {
        if (rng() % 16 == 0) keys.keySeq = static_cast<int>(rng() % 8);  // a wrap: old keys come again
        TimerRef t = TinyTimer::Create(
            timeOf(), [] {}, 1, 1, keys);
        made.push_back(t);
        queue.pushData(t);
        reference.pushData(t.get());
      } else if (op == 2) {
        const int key = pick()->m_key;
        const TimerRef got = queue.popData(key);
        const auto want = reference.popData(key);
        // An empty TimerRef and an empty optional both become a null pointer here, so a miss in
        // one must be a miss in the other.
        ASSERT_EQ(got.get(), want.value_or(nullptr)) << "seed " << seed << " step " << step;
      } else if (op == 3) {
        const TimerRef& t = pick();
        ASSERT_EQ(queue.popElement(t).get(), reference.popElement(t.get()).value_or(nullptr));
      } else if (op == 4) {
        const TimerRef& t = pick();
        // Both queues point at the same timer, so one write changes the time for both, and each
        // must then be told before its order is used again.
        t->m_nextTime = timeOf();
        queue.changeElement(t);
        reference.changeElement(t.get());
      } else {
        const TimerRef& t = pick();
        t->m_nextTime = timeOf();
        queue.changeData(t->m_key);
        reference.changeData(t->m_key);
      }
      ASSERT_EQ(queue.size(), reference.size());
      ASSERT_EQ(queue.orphanCount(), reference.orphanCount());
      ASSERT_EQ(queue.front() ? queue.front()->get() : nullptr, reference.front() ? *reference.front() : nullptr)
          << "seed " << seed << " step " << step;
    }
    while (const TimerRef* front = queue.front()) {
      // Copied out because front points at the queue's own entry, which the next pop removes.
      const TimerRef first = *front;
      ASSERT_EQ(first.get(), *reference.front());
      queue.popElement(first);
      reference.popFront();
    }
    EXPECT_TRUE(reference.empty());
    testsupport::takeErrors();  // the duplicate keys, reported by both
  }
}

TEST(TimerQueueOrder, TimerOfAnotherQueueOrPushedTwiceIsLeftAlone) {
  TimerField f;
  TimerQueue other;
  TimerRef t = f.add(5, "t");
  // The timer sits in f.queue, so the other queue must return an empty reference and leave the
  // timer's place in its own queue untouched.
  EXPECT_FALSE(other.popElement(t));
  other.changeElement(t);
  f.queue.pushData(t);
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"timer 1 is queued already"});
  EXPECT_EQ(f.queue.size(), 1u);
  EXPECT_TRUE(f.queue.contains(t));
  EXPECT_FALSE(other.contains(t));
}

TEST(TimerQueueOrder, TimersOutliveTheirQueue) {
  TimerKeyHolder keys;
  TimerRef t;
  {
    TimerQueue gone;
    t = TinyTimer::Create(
        1, [] {}, 1, 1, keys);
    gone.pushData(t);
  }
  TimerQueue next;
  // The timer outlives the queue that held it. It must not count as a member of a later queue, and
  // it must be free to be pushed there.
  EXPECT_FALSE(next.contains(t));
  next.pushData(t);
  EXPECT_TRUE(next.contains(t));
  next.reset();
  EXPECT_FALSE(next.contains(t));
  EXPECT_TRUE(next.empty());
}

// The running callback stays whole while it replaces its own timer's
// callback; the new one makes the next call.
TEST(TimerCallLife, CallbackReplacingItselfKeepsRunning) {
  TimerField f;
  TimerRef t = f.add(0, "x", 2, 10);
  const std::string name(64, 'n');  // beyond a short string's room, so a freed closure would show
  t->m_callBack = [&f, &t, name] {
    // This assignment drops the timer's hold on the closure now running, and name is read from
    // that closure on the next line. The call itself has to keep the closure alive until it
    // returns.
    t->m_callBack = [&f] { f.calls.push_back("second"); };
    f.calls.push_back(name);
  };
  triggerTinyTimer(f.queue, 10);
  EXPECT_EQ(f.calls, (std::vector<std::string>{name, "second"}));
}

TEST(TimerCallLife, EmptyFunctionsStayEmptyAndCopiesShareTheClosure) {
  EXPECT_FALSE(TimerCall(std::function<void()>()));
  // A null function pointer must give an empty TimerCall, not one that holds a closure which fails
  // when called.
  EXPECT_FALSE(TimerCall(static_cast<void (*)()>(nullptr)));
  int calls = 0;
  // The use count reveals how many closures exist: one for this variable and one for each closure
  // that captured it. A copy of the closure for b would make it 3.
  const auto counted = std::make_shared<int>(0);
  TimerCall a = [&calls, counted] { ++calls; };
  TimerCall b = a;
  EXPECT_EQ(counted.use_count(), 2);  // one closure for both
  a = nullptr;
  b();
  EXPECT_EQ(calls, 1);
  b = nullptr;
  EXPECT_EQ(counted.use_count(), 1);
}

// Timers made and dropped on two threads at once, each on its own store.
TEST(TimerCallLife, ThreadsMakeAndDropTheirOwnTimers) {
  const auto run = [] {
    TimerKeyHolder keys;
    TimerQueue queue;
    int calls = 0;
    for (int i = 0; i < 2000; ++i) {
      const auto held = std::make_shared<int>(i);
      queue.pushData(TinyTimer::Create(
          i % 50, [&calls, held] { calls += *held >= 0; }, 1, 1, keys));
      // Starts run from 0 to 49, so a drain at 50 finds the whole batch due. 2000 is a multiple of
      // 50, so the last batch is drained too and the count comes to 2000.
      if (i % 50 == 49) triggerTinyTimer(queue, 50);
    }
    return calls;
  };
  // Each variable is written by one thread and read after both joins, so no lock is needed.
  int a = 0, b = 0;
  std::thread ta([&] { a = run(); });
  std::thread tb([&] { b = run(); });
  ta.join();
  tb.join();
  EXPECT_EQ(a, 2000);
  EXPECT_EQ(b, 2000);
}

TEST(CombatTimer, OneShotCallsAtSecondUpdateThenInvalid) {
  int calls = 0;
  // 0.5 less 0.3 leaves 0.2, and the second update takes it below zero, which makes the single
  // call and ends the timer.
  CombatTimer t = CombatTimer::CreateTimer([&] { ++calls; }, 0.5, 0, 1);
  t.Update(0.3);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(t.IsValid());
  t.Update(0.3);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(t.IsValid());
  t.Update(1);
  EXPECT_EQ(calls, 1);
}

TEST(CombatTimer, EndlessCallsEveryIntervalAndDropsOvershoot) {
  int calls = 0;
  // A count of -1 does not run out. Had the overshoot been carried over, calls would come at 1.5,
  // 2.25 and 3.0, three instead of two.
  CombatTimer t = CombatTimer::CreateTimer([&] { ++calls; }, 1, 1, -1);
  for (int i = 0; i < 4; ++i) t.Update(0.75);
  // 0.75, 1.5 -> call (remain reset to 1, not 0.5), 2.25, 3.0 -> call
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(t.IsValid());
}

TEST(CombatTimer, CooldownWithoutCallback) {
  // Validity alone serves as the cooldown here: the time runs down from 2 without a callback, and
  // reaching exactly zero ends it.
  CombatTimer t = CombatTimer::CreateTimer(nullptr, 2000 / 1000.0, 0, 1);
  t.Update(1);
  EXPECT_TRUE(t.IsValid());
  t.Update(1);
  EXPECT_FALSE(t.IsValid());
}

}  // namespace
}  // namespace combat
