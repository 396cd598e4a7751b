/*
 * Checks PriorityQueue, a binary heap with a map from key to position, so that elements can be
 * found, removed or moved by key. Short scripted cases pin down the exact heap layout, and a long
 * random run is compared with a sorted set. Other tests cover elements that lost their key to a
 * later push, and queues that were reset or moved. Much of the work goes through consistent(),
 * which verifies heap order and position map together after a change.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/controls/common/priorityqueue.hpp"
#include "tests/support/log_capture.hpp"

namespace {

// The queue stores pointers to these, so a test can change a time in place. The heap is then out
// of date until changeData or changeElement is called for that timer.
struct Timer {
  double time;
  int key;
};

struct TimerKey {
  int operator()(const Timer* t) const { return t->key; }
};

// Earlier time first; on equal times the smaller key when tieByKey.
struct Earlier {
  bool tieByKey = true;
  bool operator()(const Timer* a, const Timer* b) const {
    if (a->time != b->time) return a->time < b->time;
    return tieByKey && a->key < b->key;
  }
};

using TimerQueue = app::PriorityQueue<Timer*, TimerKey, Earlier>;

// Every key finds an element of that key, each element is found by its key
// or is one of the elements that lost it, and no element goes before its
// parent.
::testing::AssertionResult consistent(const TimerQueue& q) {
  // Slot 0 is unused, so the array is one longer than the element count and the parent of position
  // p is p / 2.
  if (q.m_dataAry.size() != q.m_dataAmt + 1) return ::testing::AssertionFailure() << "heap size";
  // An element either holds its key in the map or counts as an orphan, so the two numbers must add
  // up to the total.
  if (q.m_dataPos.size() + q.orphanCount() != q.m_dataAmt) return ::testing::AssertionFailure() << "position map size";
  for (const auto& [key, p] : q.m_dataPos)
    if (p < 1 || p > q.m_dataAmt || q.m_dataAry[p]->key != key)
      return ::testing::AssertionFailure() << "key " << key << " not at position " << p;
  for (std::size_t p = 1; p <= q.m_dataAmt; ++p) {
    if (!q.contains(q.m_dataAry[p])) return ::testing::AssertionFailure() << "position " << p << " not found";
    // The comparison is strict, so a child equal to its parent is accepted.
    if (p > 1 && q.m_compareFunc(q.m_dataAry[p], q.m_dataAry[p / 2]))
      return ::testing::AssertionFailure() << "position " << p << " goes before its parent";
  }
  return ::testing::AssertionSuccess();
}

enum class Op { Push, Pop, Change, Front, PopFront };

// Operations that need no key or time leave the defaults; Front and PopFront use neither.
struct Step {
  Op op;
  int key = 0;
  double time = 0;
};

struct QueueCase {
  const char* name;
  bool tieByKey;
  std::vector<Step> steps;
  std::vector<int> results;  // of Pop, Front and PopFront in order; -1 for nothing
  std::vector<int> layout;   // keys at positions 1..n at the end
};

void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.name; }

// Layouts are worked out by hand. In the middle removal the times by position are 1 5 2 6 7 3. Key
// 4 leaves position 4, key 6 with time 3 moves there from the end and rises past key 2 with time
// 5, giving keys 1 6 3 2 5. In the root removal key 6 lands on top and sinks below key 3, whose
// time 2 is the smaller of the two children, giving 3 2 6 4 5.
const QueueCase kQueueCases[] = {
    {"times 5 3 8 come out 3 5 8",
     true,
     {{Op::Push, 1, 5},
      {Op::Push, 2, 3},
      {Op::Push, 3, 8},
      {Op::Front},
      {Op::PopFront},
      {Op::PopFront},
      {Op::PopFront},
      {Op::PopFront}},
     {2, 2, 1, 3, -1},
     {}},
    {"popData of the last position",
     true,
     {{Op::Push, 1, 1}, {Op::Push, 2, 5}, {Op::Push, 3, 2}, {Op::Push, 4, 6}, {Op::Pop, 4}},
     {4},
     {1, 2, 3}},
    {"popData in the middle sifts the last element up",
     true,
     {{Op::Push, 1, 1},
      {Op::Push, 2, 5},
      {Op::Push, 3, 2},
      {Op::Push, 4, 6},
      {Op::Push, 5, 7},
      {Op::Push, 6, 3},
      {Op::Pop, 4}},
     {4},
     {1, 6, 3, 2, 5}},
    {"popData of the root sifts the last element down",
     true,
     {{Op::Push, 1, 1},
      {Op::Push, 2, 5},
      {Op::Push, 3, 2},
      {Op::Push, 4, 6},
      {Op::Push, 5, 7},
      {Op::Push, 6, 3},
      {Op::Pop, 1}},
     {1},
     {3, 2, 6, 4, 5}},
    {"a lowered time comes forward, a raised one goes back",
     true,
     {{Op::Push, 1, 1},
      {Op::Push, 2, 2},
      {Op::Push, 3, 3},
      {Op::Change, 3, 0},
      {Op::Front},
      {Op::Change, 3, 10},
      {Op::Front},
      {Op::PopFront},
      {Op::PopFront},
      {Op::PopFront}},
     {3, 1, 1, 2, 3},
     {}},
    {"missing keys and an empty queue give nothing",
     true,
     {{Op::Front}, {Op::PopFront}, {Op::Pop, 9}, {Op::Change, 9}, {Op::Push, 1, 1}, {Op::Pop, 9}, {Op::Change, 9}},
     {-1, -1, -1, -1},
     {1}},
    {"equal times ordered by key give 4 before 7",
     true,
     {{Op::Push, 7, 5}, {Op::Push, 4, 5}, {Op::PopFront}, {Op::PopFront}},
     {4, 7},
     {}},
    {"an element equal to its parent stays below",
     false,
     {{Op::Push, 1, 5}, {Op::Push, 2, 5}, {Op::Front}},
     {1},
     {1, 2}},
    {"of two equal children the left is taken",
     false,
     {{Op::Push, 1, 1}, {Op::Push, 2, 5}, {Op::Push, 3, 5}, {Op::Push, 4, 9}, {Op::PopFront}},
     {1},
     {2, 4, 3}},
};

class PriorityQueueCases : public ::testing::TestWithParam<QueueCase> {};

TEST_P(PriorityQueueCases, FollowsTheHeapRules) {
  const QueueCase& c = GetParam();
  // A map keeps its nodes in place as it grows, so the pointers given to the queue stay valid
  // through later pushes.
  std::map<int, Timer> timers;
  TimerQueue q(TimerKey{}, Earlier{c.tieByKey});
  std::vector<int> results;
  // Takes a pointer so that front(), which returns one, and the optional results can share it;
  // null is recorded as -1.
  auto record = [&](Timer* const* t) { results.push_back(t ? (*t)->key : -1); };
  for (const Step& s : c.steps) {
    switch (s.op) {
      case Op::Push:
        timers[s.key] = Timer{s.time, s.key};
        q.pushData(&timers[s.key]);
        break;
      case Op::Pop: {
        auto t = q.popData(s.key);
        record(t ? &*t : nullptr);
        break;
      }
      case Op::Change:
        // The new time has to be in place before changeData compares it. The count check keeps a
        // missing key from being created by the map's operator[].
        if (timers.count(s.key)) timers[s.key].time = s.time;
        q.changeData(s.key);
        break;
      case Op::Front: record(q.front()); break;
      case Op::PopFront: {
        auto t = q.popFront();
        record(t ? &*t : nullptr);
        break;
      }
    }
    // Checked after every step, so a failure points at the operation that broke the heap and not
    // at a later one.
    ASSERT_TRUE(consistent(q));
  }
  std::vector<int> layout;
  // Starts at 1 because slot 0 holds no element.
  for (std::size_t p = 1; p <= q.m_dataAmt; ++p) layout.push_back(q.m_dataAry[p]->key);
  EXPECT_EQ(results, c.results);
  EXPECT_EQ(layout, c.layout);
}

INSTANTIATE_TEST_SUITE_P(Cases, PriorityQueueCases, ::testing::ValuesIn(kQueueCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

TEST(PriorityQueue, LongRandomRunMatchesASortedReference) {
  // The fixed seed makes a failing step number repeatable with the same standard library.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> keyOf(0, 599);
  std::uniform_int_distribution<int> timeOf(0, 99);  // many equal times
  std::uniform_int_distribution<int> opOf(0, 9);
  std::map<int, Timer> timers;
  // Pairs sort by time and then by key, the same order as the default Earlier, so begin() is
  // exactly the element the queue must give next.
  std::set<std::pair<double, int>> reference;
  TimerQueue q;

  for (int step = 0; step < 40000; ++step) {
    const int key = keyOf(rng);
    const bool present = timers.count(key) > 0;
    const int op = opOf(rng);
    // Of the ten values, four push, two pop by key, two change a time and two pop the front.
    if (op < 4) {
      // Pushing a held key would create an orphan, which this reference cannot represent.
      if (present) continue;
      timers[key] = Timer{double(timeOf(rng)), key};
      reference.insert({timers[key].time, key});
      q.pushData(&timers[key]);
    } else if (op < 6) {
      auto got = q.popData(key);
      ASSERT_EQ(got.has_value(), present) << "step " << step;
      if (present) {
        ASSERT_EQ((*got)->key, key);
        // The pair is looked up by the timer's time, so this has to come before the timer itself
        // is erased.
        reference.erase({timers[key].time, key});
        timers.erase(key);
      }
    } else if (op < 8) {
      if (present) {
        // The old time is part of the set's key, so the pair must go before the time changes and
        // be inserted again afterwards.
        reference.erase({timers[key].time, key});
        timers[key].time = timeOf(rng);
        reference.insert({timers[key].time, key});
      }
      // Also called for absent keys, where it has to leave the queue as it was.
      q.changeData(key);
    } else {
      auto got = q.popFront();
      ASSERT_EQ(got.has_value(), !reference.empty()) << "step " << step;
      if (got) {
        ASSERT_EQ((*got)->key, reference.begin()->second) << "step " << step;
        // The queue's pointer refers into this map, so the key is compared first and the timer
        // erased after.
        timers.erase(reference.begin()->second);
        reference.erase(reference.begin());
      }
    }
    ASSERT_EQ(q.m_dataAmt, reference.size()) << "step " << step;
    if (!reference.empty()) {
      ASSERT_EQ((*q.front())->key, reference.begin()->second) << "step " << step;
    }
    ASSERT_TRUE(consistent(q)) << "step " << step;
  }
}

// Stored by value and keyed by text, unlike the timer queue, so the template is exercised with
// both kinds of element and key.
struct Job {
  std::string name;
  double at;
};
struct JobName {
  std::string operator()(const Job& j) const { return j.name; }
};
struct JobEarlier {
  bool operator()(const Job& a, const Job& b) const { return a.at < b.at; }
};

TEST(PriorityQueue, DuplicateKeyIsLoggedAndTheNewElementTakesTheKey) {
  app::PriorityQueue<Job, JobName, JobEarlier> q;
  q.pushData({"b", 2});
  q.pushData({"a", 3});
  q.pushData({"b", 1});
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"duplicate dataKey b"});
  ASSERT_EQ(q.m_dataAmt, 3u);
  // Three elements share two keys: the new b holds the key and the older b, with time 2, is the
  // one orphan.
  EXPECT_EQ(q.orphanCount(), 1u);
  EXPECT_EQ(q.m_dataAry[q.m_dataPos.at("b")].at, 1);
  EXPECT_EQ(q.popData("b")->at, 1) << "the key finds the newer element";
  EXPECT_FALSE(q.popData("b")) << "the older can no longer be found by its key";
  EXPECT_EQ(q.front()->at, 2) << "but is still queued in its turn";
  EXPECT_EQ(q.popFront()->at, 2);
  // An orphan stops being counted once it leaves the queue by the front.
  EXPECT_EQ(q.orphanCount(), 0u);
  EXPECT_EQ(q.popFront()->name, "a");
  EXPECT_TRUE(q.empty());
}

TEST(PriorityQueue, DuplicateNumberKeyIsWrittenShortest) {
  // The map keys 7 and 8 are just storage slots; both timers carry the key 7, which is what the
  // queue sees.
  std::map<int, Timer> timers{{7, {1, 7}}, {8, {2, 7}}};
  TimerQueue q;
  q.pushData(&timers[7]);
  q.pushData(&timers[8]);
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"duplicate dataKey 7"});
  EXPECT_TRUE(consistent(q));
  EXPECT_EQ(q.m_dataAmt, 2u);
}

TEST(PriorityQueue, ElementsThatLostTheirKeyStayInOrderUnderRandomWork) {
  // Keys 0..9 only, so pushes often take a key that is still held.
  std::mt19937 rng(7);
  // Owns every timer until the test ends. Each has its own allocation, so growth of the vector
  // does not move it and the raw pointers remain valid.
  std::vector<std::unique_ptr<Timer>> owned;
  std::vector<Timer*> live;
  TimerQueue q;
  for (int step = 0; step < 4000; ++step) {
    const int op = static_cast<int>(rng() % 4);
    // Pushes when nothing is queued, and otherwise for half the draws while fewer than 60 are
    // live. At 60 those draws fall through to the removal branch, which keeps the heap small.
    if (live.empty() || (op < 2 && live.size() < 60)) {
      owned.push_back(std::make_unique<Timer>(Timer{double(rng() % 50), static_cast<int>(rng() % 10)}));
      live.push_back(owned.back().get());
      q.pushData(live.back());
    } else if (op == 2) {
      const std::size_t i = rng() % live.size();
      live[i]->time = double(rng() % 50);
      // Several live timers can share a key, so changes and removals go by element; a key would
      // reach just the one that currently holds it.
      q.changeElement(live[i]);
    } else {
      const std::size_t i = rng() % live.size();
      ASSERT_TRUE(q.popElement(live[i])) << "step " << step;
      live.erase(live.begin() + static_cast<long>(i));
    }
    ASSERT_EQ(q.m_dataAmt, live.size());
    ASSERT_TRUE(consistent(q)) << "step " << step;
  }
  // Repeated keys logged errors throughout the run; they are expected, so they are taken here and
  // dropped.
  testsupport::takeErrors();
  // Times are never below 0, so the first element always passes the comparison.
  double last = -1;
  std::size_t count = 0;
  while (auto t = q.popFront()) {
    EXPECT_GE((*t)->time, last);
    last = (*t)->time;
    ++count;
    ASSERT_TRUE(consistent(q));
  }
  // Draining by the front must return every live element, including those no key leads to.
  EXPECT_EQ(count, live.size());
  EXPECT_EQ(q.orphanCount(), 0u);
}

TEST(PriorityQueue, ResetEmptiesAndTheQueueStaysUsable) {
  std::map<int, Timer> timers{{1, {5, 1}}, {2, {3, 2}}};
  TimerQueue q;
  q.pushData(&timers[1]);
  q.pushData(&timers[2]);
  q.reset();
  EXPECT_EQ(q.front(), nullptr);
  // On an empty queue this requires an array of size 1 and an empty position map, so reset has to
  // keep slot 0.
  EXPECT_TRUE(consistent(q));
  q.pushData(&timers[1]);
  EXPECT_EQ((*q.front())->key, 1);
  EXPECT_TRUE(consistent(q));
}

TEST(PriorityQueue, AMovedQueueKeepsItsPositions) {
  std::map<int, Timer> timers{{1, {5, 1}}, {2, {3, 2}}, {3, {4, 3}}, {4, {1, 4}}};
  TimerQueue q;
  for (auto& [key, t] : timers) q.pushData(&t);
  TimerQueue moved(std::move(q));
  timers[1].time = 0;
  // Works only if the positions moved along with the heap. With time 0 timer 1 rises to the front,
  // ahead of times 1, 3 and 4, giving the order 1, 4, 2, 3.
  moved.changeData(1);
  ASSERT_TRUE(consistent(moved));
  std::vector<int> order;
  while (auto t = moved.popFront()) order.push_back((*t)->key);
  EXPECT_EQ(order, (std::vector<int>{1, 4, 2, 3}));
}

}  // namespace
