/*
 * Tests BaseQueue, a first-in first-out queue whose entries are lists of values and whose ids can
 * remove an entry from any place. PushBack hands out an id, both kinds of pop free it again, and
 * later pushes take freed ids before new ones. Fixed sequences pin down the order and the edge
 * cases, a long random run checks the id rules against a simple model, and the last test goes
 * through the registry with plain values.
 */
#include "app/views/base/container/basequeue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/controls/common/servicemodule.hpp"
#include "app/views/base/baseutil.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/errors.hpp"

namespace {

using app::BaseQueue;
using core::Value;

// Keeps two results apart that are easily confused: no entry gives "<nothing>", while an entry
// without values gives an empty string.
std::string text(const std::optional<BaseQueue::Values>& v) {
  if (!v) return "<nothing>";
  std::string out;
  for (const auto& x : *v) out += (out.empty() ? "" : ",") + core::toDisplayText(x);
  return out;
}

TEST(BaseQueue, IdsAreReusedMostRecentlyFreedFirst) {
  auto q = BaseQueue::create();
  EXPECT_EQ(q->PushBack({"a"}), 1);
  EXPECT_EQ(q->PushBack({"b"}), 2);
  EXPECT_EQ(q->PushBack({"c"}), 3);
  EXPECT_EQ(text(q->PopById(2)), "b");
  EXPECT_EQ(q->PushBack({"d"}), 2);
  // The pops free 1 and then 3, so the next pushes get 3, then 1, and only then the new id 4. The
  // entry d keeps its place behind c although it took over the id 2 from the middle.
  EXPECT_EQ(text(q->PopFront()), "a");
  EXPECT_EQ(text(q->PopFront()), "c");
  EXPECT_EQ(q->PushBack({"e"}), 3);
  EXPECT_EQ(q->PushBack({"f"}), 1);
  EXPECT_EQ(q->PushBack({"g"}), 4);
  std::vector<std::string> order;
  q->ForEach([&](const BaseQueue::Values& v) { order.push_back(text(v)); });
  EXPECT_EQ(order, (std::vector<std::string>{"d", "e", "f", "g"}));
  EXPECT_EQ(q->Size(), 4);
}

TEST(BaseQueue, EntriesKeepEveryValueInOrder) {
  auto q = BaseQueue::create();
  // The nil in the middle counts as a value, so the entry has four, and true stays at index 3.
  q->PushBack({Value(7), Value("x"), Value(), Value(true)});
  q->PushBack({});
  auto first = q->PopFront();
  ASSERT_TRUE(first);
  ASSERT_EQ(first->size(), 4u);
  EXPECT_EQ((*first)[0].asNumber(), 7);
  EXPECT_EQ((*first)[1].asText(), "x");
  EXPECT_TRUE((*first)[2].isNil());
  EXPECT_TRUE((*first)[3].asBool());
  auto empty = q->PopFront();
  ASSERT_TRUE(empty);  // an entry without values is still an entry
  EXPECT_TRUE(empty->empty());
}

TEST(BaseQueue, PoppingWhatIsNotThereChangesNothing) {
  auto q = BaseQueue::create();
  EXPECT_FALSE(q->PopFront());
  EXPECT_FALSE(q->PopById(1));
  q->PushBack({"a"});
  EXPECT_FALSE(q->PopById(2));
  EXPECT_FALSE(q->PopById(0));
  EXPECT_FALSE(q->PopById(-1));
  EXPECT_EQ(q->Size(), 1);
  // A failed pop must not put its id on the freed list, or a later push could hand out an id that
  // was never in use or still is.
  EXPECT_TRUE(q->freedIds().empty());
  EXPECT_EQ(text(q->PopById(1)), "a");
  EXPECT_FALSE(q->PopById(1));  // already gone
  EXPECT_EQ(q->freedIds(), std::vector<int>{1});
}

TEST(BaseQueue, PopByIdUnlinksHeadMiddleAndTail) {
  struct Case {
    int id;
    const char* left;
  };
  // Entry 1 is the head, 2 the middle and 3 the tail, each with its own links to repair.
  for (const Case& c : {Case{1, "b,c"}, Case{2, "a,c"}, Case{3, "a,b"}}) {
    auto q = BaseQueue::create();
    q->PushBack({"a"});
    q->PushBack({"b"});
    q->PushBack({"c"});
    q->PopById(c.id);
    std::string left;
    q->ForEach([&](const BaseQueue::Values& v) { left += (left.empty() ? "" : ",") + text(v); });
    EXPECT_EQ(left, c.left) << "popped " << c.id;
    // The queue stays linked both ways: popping the rest from the front
    // gives the same order, then nothing.
    std::string popped;
    while (auto v = q->PopFront()) popped += (popped.empty() ? "" : ",") + text(v);
    EXPECT_EQ(popped, c.left);
    EXPECT_EQ(q->Size(), 0);
  }
}

// Ids present and ids freed are always exactly 1..N, each once.
TEST(BaseQueue, IdsStayUniqueUnderAnyMixOfOperations) {
  // The fixed seed repeats the same sequence on every run, so a failure can be reproduced.
  std::mt19937 rng(12345);
  auto q = BaseQueue::create();
  std::vector<int> present;  // in queue order
  int made = 0;
  for (int step = 0; step < 4000; ++step) {
    const int op = static_cast<int>(rng() % 3);
    if (op == 0 || present.empty()) {
      const int id = q->PushBack({Value(step)});
      EXPECT_EQ(std::count(present.begin(), present.end(), id), 0) << "id " << id << " given twice";
      present.push_back(id);
      made = std::max(made, id);
    } else if (op == 1) {
      auto v = q->PopFront();
      ASSERT_TRUE(v);
      present.erase(present.begin());
    } else {
      const int id = present[rng() % present.size()];
      ASSERT_TRUE(q->PopById(id));
      present.erase(std::find(present.begin(), present.end(), id));
    }
    std::set<int> all(present.begin(), present.end());
    for (int id : q->freedIds()) EXPECT_TRUE(all.insert(id).second) << "id " << id << " both freed and present";
    // made is the highest id given so far. With 1 and 3 present and 2 freed, the set holds three
    // ids with a maximum of 3, so there is neither a gap nor a lost id.
    ASSERT_EQ(static_cast<int>(all.size()), made);
    ASSERT_EQ(*all.rbegin(), made);
    ASSERT_EQ(q->Size(), static_cast<int>(present.size()));
  }
}

TEST(BaseQueue, ChangingTheQueueInsideForEachRaisesAndLeavesItWhole) {
  auto q = BaseQueue::create();
  q->PushBack({"a"});
  q->PushBack({"b"});
  // The change is refused before anything is removed, so both entries remain.
  EXPECT_EQ(testsupport::errorOf([&] { q->ForEach([&](const BaseQueue::Values&) { q->PopFront(); }); }),
            "BaseQueue: changed inside ForEach");
  EXPECT_EQ(q->Size(), 2);
  // The id 3 shows that no id was freed, and the successful push that the guard is lifted even
  // when the walk ends in an error.
  EXPECT_EQ(q->PushBack({"c"}), 3);  // usable again after the failed walk
}

TEST(BaseQueue, DataReachesTheClassThroughTheCommonRegistry) {
  // The registration goes into process-wide singletons, so they are reset before the test and
  // again at its end.
  testsupport::resetAppSingletons();
  app::registerBaseUtil();
  const auto* loader = app::ServiceCatalog::instance().find("common", "BaseQueue");
  ASSERT_NE(loader, nullptr);
  Value cls = (*loader)();
  ASSERT_TRUE(cls.isHost());
  Value q = cls.asHost().call("create", {});
  ASSERT_TRUE(q.isHost());
  const Value ab[] = {"a", 2};
  EXPECT_EQ(q.asHost().call("PushBack", ab).asNumber(), 1);
  const Value c[] = {"c"};
  EXPECT_EQ(q.asHost().call("PushBack", c).asNumber(), 2);
  EXPECT_EQ(q.asHost().call("Size", {}).asNumber(), 2);

  // Each entry's values arrive as separate arguments, not as one table, which gives "a;2;" for the
  // entry with two.
  std::vector<std::string> seen;
  auto fn = core::function([&](core::Args a) {
    std::string line;
    for (const auto& v : a) line += core::toDisplayText(v) + ";";
    seen.push_back(line);
  });
  const Value fnArg[] = {Value(fn)};
  q.asHost().call("ForEach", fnArg);
  EXPECT_EQ(seen, (std::vector<std::string>{"a;2;", "c;"}));

  Value first = q.asHost().call("PopFront", {});
  ASSERT_TRUE(first.isTable());
  EXPECT_EQ(first.asTable().length(), 2u);
  EXPECT_EQ(first.asTable().get(1.0).asText(), "a");
  EXPECT_EQ(first.asTable().get(2.0).asNumber(), 2);
  // A fractional id matches nothing and gives nil. If 1.5 were rounded up to 2, the entry c would
  // be gone and the next pop would fail.
  const Value badId[] = {1.5};
  EXPECT_TRUE(q.asHost().call("PopById", badId).isNil());
  const Value id2[] = {2};
  EXPECT_EQ(q.asHost().call("PopById", id2).asTable().get(1.0).asText(), "c");
  EXPECT_TRUE(q.asHost().call("PopFront", {}).isNil());
  testsupport::resetAppSingletons();
}

}  // namespace
