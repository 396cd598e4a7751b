/*
 * Drives the ViewUtil calls through a live scene, scheduler and notification dispatcher, with
 * frames advanced by hand through step(). A change is raised as a table under one dispatcher tag
 * and either reaches its listeners inside the call or waits in the queue for the next frame.
 * Timers, delayed calls and frame callbacks run from the same steps, so a test arranges callbacks,
 * steps, and then compares what they recorded. The dispatcher, the director and the ViewUtil state
 * are shared by the whole process, so the fixture resets them around each test. Most callbacks
 * capture locals of the test body and must not outlive it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/node.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"

namespace {

namespace VU = app::ViewUtil;
using app::NotifyDispatch;
using core::Value;
using engine::Node;

const Value kChange(app::NOTIFY_TAG::PLAYERDATA_CHANGE);

// Counts registrations in the dispatcher's own map, so a test can tell a listener that was removed
// from one that is merely no longer called. A tag without a map entry counts as 0.
std::size_t changeListeners() {
  auto it = NotifyDispatch::s_ListenerMap.find(kChange);
  return it == NotifyDispatch::s_ListenerMap.end() ? 0 : it->second.size();
}

core::Ref<core::Table> changes(std::initializer_list<std::pair<Value, Value>> entries) {
  return core::Table::map(entries);
}

// Goes straight to the dispatcher, since the ViewUtil raising calls take one table name at a time
// and some tests need several names in a single notification.
void deliverNow(const core::Ref<core::Table>& list) { NotifyDispatch::DispatchNotification(kChange, Value(list)); }

class ViewUtilCalls : public ::testing::Test {
 protected:
  // Init comes after the resets and leaves one scheduler entry, the dispatcher's; that is the 1
  // expected wherever a test checks scheduler().count(). The log is cleared last, so set-up
  // messages do not count.
  void SetUp() override {
    testsupport::resetAppSingletons();
    VU::ResetCalls();
    NotifyDispatch::Init();
    scene_ = Node::create();
    engine::Director::instance().runWithScene(scene_);
    testsupport::clearLog();
  }
  // By now the locals captured by a test's callbacks are gone, so listeners, timers and queued
  // calls have to be dropped before another test steps the director.
  void TearDown() override {
    VU::ResetCalls();
    engine::Director::instance().reset();
    NotifyDispatch::Reset();
  }
  // A node running in the scene.
  core::Ref<Node> child() {
    // The scene holds a reference too: letting go of the returned one does not free the node until
    // it has also been removed from its parent.
    auto n = Node::create();
    scene_->addChild(n);
    return n;
  }
  // Each frame gets the full dt, so step(0.125f, 4) advances half a second. The timer tests use
  // powers of two, whose sums are exact in a float, so a period is met on a definite frame.
  static void step(float dt = 1.0f / 60, int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Director::instance().step(dt);
  }

  core::Ref<Node> scene_;
};

// ---- player-data listeners ----

TEST_F(ViewUtilCalls, ListenerOfTwoTablesIsCalledOnceWithOneOfThem) {
  std::vector<std::string> got;
  // The tags are alternatives. Both names are in the one notification below, yet it gives a single
  // call, and the name passed depends on the table's order, so either is accepted.
  VU::ListenPlayerDataChange(nullptr, {"hero", "item"},
                             [&](const Value& tag, const Value&) { got.push_back(core::toDisplayText(tag)); });
  deliverNow(changes({{"item", Value(core::Table::make())}, {"hero", Value(core::Table::make())}}));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0] == "hero" || got[0] == "item");
  deliverNow(changes({{"map", Value(core::Table::make())}}));
  EXPECT_EQ(got.size(), 1u) << "a table nobody listens to calls nothing";
}

TEST_F(ViewUtilCalls, ListenerWithoutTagsHearsEveryChangeWithOne) {
  std::vector<Value> got;
  // Without tags the listener is not told which table changed: it gets the number 1 and nil,
  // whether the change came from a table or was raised by name.
  VU::ListenPlayerDataChange(nullptr, {}, [&](const Value& tag, const Value& value) {
    got.push_back(tag);
    EXPECT_TRUE(value.isNil());
  });
  deliverNow(changes({{"hero", Value(core::Table::make())}}));
  VU::DispatchPlayerDataChangeImmediately("playerReset");
  ASSERT_EQ(got.size(), 2u);
  for (const auto& v : got) EXPECT_EQ(v, Value(1));
}

TEST_F(ViewUtilCalls, QueuedChangeCarriesItsValueOnTheNextFrame) {
  std::vector<std::string> got;
  VU::ListenPlayerDataChange(nullptr, "loginDesc", [&](const Value& tag, const Value& value) {
    got.push_back(core::toDisplayText(tag) + "=" + core::toDisplayText(value));
  });
  VU::DispatchPlayerDataChange("loginDesc", Value("资源加载中..."));
  EXPECT_TRUE(got.empty()) << "queued, not delivered inside the call";
  step();
  EXPECT_EQ(got, std::vector<std::string>{"loginDesc=资源加载中..."});
}

TEST_F(ViewUtilCalls, RaisedChangesDefaultToAnEmptyMap) {
  std::vector<Value> values;
  // A change raised without a value carries an empty table, not nil, on both the immediate and the
  // queued route, so a listener may look into it without a nil check.
  VU::ListenPlayerDataChange(nullptr, "player", [&](const Value&, const Value& v) { values.push_back(v); });
  VU::DispatchPlayerDataChangeImmediately("player");
  ASSERT_EQ(values.size(), 1u) << "delivered before returning";
  VU::DispatchPlayerDataChange("player");
  step();
  ASSERT_EQ(values.size(), 2u);
  for (const auto& v : values) {
    ASSERT_TRUE(v.isTable());
    EXPECT_TRUE(v.asTable().empty());
  }
}

TEST_F(ViewUtilCalls, CallableListenersGetOneArgumentOrTagAndValue) {
  std::vector<std::size_t> counts;
  auto record = core::function([&](core::Args a) { counts.push_back(a.size()); });
  // A nil tag value converts to no tags, and such a callable gets 1 argument; the list with one
  // name below gives a tagged listener, which gets 2. The listeners run in order of registration,
  // hence {1, 2}.
  VU::ListenPlayerDataChange(nullptr, VU::PlayerDataTags::fromValue(Value()), record);
  VU::ListenPlayerDataChange(nullptr, VU::PlayerDataTags::fromValue(Value(core::Table::list({"hero"}))), record);
  VU::DispatchPlayerDataChangeImmediately("hero");
  EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2}));
}

TEST_F(ViewUtilCalls, NodeListenersGoWithTheNodeCleanup) {
  int calls = 0;
  {
    auto view = child();
    // A plain pointer on purpose: a counted reference inside the callback would keep the node
    // alive, and the test could not see a call that comes too late.
    Node* raw = view.get();
    VU::ListenPlayerDataChange(view.get(), "hero", [&calls, raw](const Value&, const Value&) {
      // Touches the node: a call after it is freed shows under ASan.
      calls += raw->getTag() == Node::kNoTag;
    });
    VU::DispatchPlayerDataChangeImmediately("hero");
    EXPECT_EQ(calls, 1);
    view->removeFromParent(true);
    // The node is still held by view here, so it is the cleanup, not the destructor, that took the
    // listener out of the map.
    EXPECT_EQ(changeListeners(), 0u);
  }
  VU::DispatchPlayerDataChangeImmediately("hero");
  VU::DispatchPlayerDataChange("hero");
  step();
  EXPECT_EQ(calls, 1);
}

TEST_F(ViewUtilCalls, NodeListenersGoWithANodeFreedWithoutCleanup) {
  int calls = 0;
  {
    auto loose = Node::create();  // never in a tree, never cleaned up
    Node* raw = loose.get();
    // This listener's only tie to the node is its lifetime: loose is the sole reference, so the
    // end of the block destroys the node, and that alone has to unregister the callback.
    VU::ListenPlayerDataChange(loose.get(), {},
                               [&calls, raw](const Value&, const Value&) { calls += raw->getTag() == Node::kNoTag; });
    EXPECT_EQ(changeListeners(), 1u);
  }
  EXPECT_EQ(changeListeners(), 0u);
  VU::DispatchPlayerDataChangeImmediately("hero");
  EXPECT_EQ(calls, 0);
}

TEST_F(ViewUtilCalls, ListenerOfANodeCleanedUpDuringADeliveryIsNotCalled) {
  auto view = child();
  std::vector<std::string> order;
  // Registered first: closes the view while the change goes out.
  VU::ListenPlayerDataChange(nullptr, "hero", [&](const Value&, const Value&) {
    order.push_back("closer");
    // Both listeners are registered when the delivery starts. The second loses its node before its
    // turn, so the delivery may not rely on who was listening at the start.
    view->removeFromParent(true);
  });
  VU::ListenPlayerDataChange(view.get(), "hero", [&](const Value&, const Value&) { order.push_back("view"); });
  VU::DispatchPlayerDataChangeImmediately("hero");
  EXPECT_EQ(order, std::vector<std::string>{"closer"});
}

TEST_F(ViewUtilCalls, OtherOwnersKeepTheirListeners) {
  int calls = 0;
  // With a null owner the listener belongs to no node, so the cleanup of some other node must
  // leave it in place.
  VU::ListenPlayerDataChange(nullptr, "hero", [&](const Value&, const Value&) { ++calls; });
  auto view = child();
  VU::ListenPlayerDataChange(view.get(), "hero", [&](const Value&, const Value&) { ++calls; });
  view->removeFromParent(true);
  view = nullptr;
  VU::DispatchPlayerDataChangeImmediately("hero");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(changeListeners(), 1u);
}

// ---- withdrawing queued changes ----

TEST_F(ViewUtilCalls, RemovePlayerDataChangeDropsWholeQueuedNotifications) {
  std::vector<std::string> got;
  VU::ListenPlayerDataChange(nullptr, {"hero", "item", "map", "temppay"},
                             [&](const Value& tag, const Value&) { got.push_back(core::toDisplayText(tag)); });
  // Added through the dispatcher so that one notification can hold two names. Withdrawing a name
  // works on whole notifications, not on single entries of their tables.
  NotifyDispatch::AddNotification(kChange, Value(changes({{"hero", Value(1)}, {"item", Value(1)}})));
  NotifyDispatch::AddNotification(kChange, Value(changes({{"map", Value(1)}})));
  NotifyDispatch::AddNotification(kChange, Value(changes({{"hero", Value(false)}, {"temppay", Value(1)}})));
  NotifyDispatch::AddNotification(Value(app::NOTIFY_TAG::COMBAT_END), Value(changes({{"hero", Value(1)}})));
  testsupport::clearLog();
  VU::RemovePlayerDataChange("hero");
  // Of the four queued, only the first has both the change tag and a true value for hero: 4 - 1 =
  // 3. The last has a true hero value but another tag.
  EXPECT_EQ(NotifyDispatch::s_NotificationList.size(), 3u) << "other notification types stay";
  int removed = 0;
  for (const auto& line : testsupport::infoLines()) removed += line == "notify removed";
  EXPECT_EQ(removed, 1);
  step();
  // The item change went with the hero one; a false value does not count,
  // so its notification still goes out.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], "map");
  // The kept notification still has two matching names and again makes one call, so either name
  // may appear.
  EXPECT_TRUE(got[1] == "hero" || got[1] == "temppay");
}

TEST_F(ViewUtilCalls, RemovePlayerDataChangeLeavesTheDeliveryUnderWay) {
  std::vector<std::string> got;
  VU::ListenPlayerDataChange(nullptr, "hero", [&](const Value&, const Value&) {
    got.push_back("first");
    // Runs while the first notification is going out. That delivery goes on to the second
    // listener, but the queued second notification is dropped; had it stayed, four entries would
    // be recorded instead of two.
    VU::RemovePlayerDataChange("hero");
  });
  VU::ListenPlayerDataChange(nullptr, "hero", [&](const Value&, const Value&) { got.push_back("second"); });
  VU::DispatchPlayerDataChange("hero");
  VU::DispatchPlayerDataChange("hero");
  step();
  // The first notification is out of the queue while it is delivered; the
  // second was still queued and is withdrawn.
  EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(NotifyDispatch::s_NotificationList.empty());
}

// ---- safe callbacks ----

TEST_F(ViewUtilCalls, SafeAckFuncLifetimes) {
  // Each case calls the wrapper callsBeforeCleanup times, cleans the node up, then calls twice
  // more. For the first case that is 3 + 2 calls but 1 run, as the wrapper is spent; with
  // keep-alive the 3 early calls run and the 2 late ones do not.
  struct Case {
    const char* name;
    bool keepAlive;
    int callsBeforeCleanup;
    int expectedRuns;
  };
  const Case cases[] = {
      {"spent after the first call", false, 3, 1},
      {"keep-alive runs until the cleanup", true, 3, 3},
      {"nothing after the cleanup", false, 0, 0},
      {"keep-alive, nothing after the cleanup", true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = child();
    int runs = 0;
    auto wrapper = VU::SafeAckFunc(view.get(), core::function([&](core::Args) { ++runs; }), c.keepAlive);
    for (int i = 0; i < c.callsBeforeCleanup; ++i) wrapper->call({});
    view->removeFromParent(true);
    wrapper->call({});
    wrapper->call({});
    EXPECT_EQ(runs, c.expectedRuns);
  }
}

TEST_F(ViewUtilCalls, SafeAckFuncPassesArgumentsAndResults) {
  auto view = child();
  // On its one run the wrapper is transparent: both arguments reach the callback and its result
  // comes back to the caller. Later calls are dropped quietly with nil instead of raising an
  // error.
  auto wrapper =
      VU::SafeAckFunc(view.get(), core::function([](core::Args a) {
                        return Value(core::toDisplayText(core::arg(a, 0)) + "/" + core::toDisplayText(core::arg(a, 1)));
                      }));
  EXPECT_EQ(wrapper->invoke("", 7), Value("/7"));
  EXPECT_TRUE(wrapper->invoke("again").isNil()) << "spent: nothing returned";
}

TEST_F(ViewUtilCalls, SafeAckFuncCalledFromItsOwnCallbackFindsItSpent) {
  auto view = child();
  int runs = 0;
  // Declared before it is assigned so that the callback can refer to it and call it again.
  core::Ref<core::Callable> wrapper;
  wrapper = VU::SafeAckFunc(view.get(), core::function([&](core::Args) {
                              ++runs;
                              // The wrapper has to count as spent before it runs its callback. If
                              // it were marked only afterwards, this call would enter the callback
                              // again without end.
                              wrapper->call({});
                            }));
  wrapper->call({});
  EXPECT_EQ(runs, 1);
  wrapper = nullptr;
}

TEST_F(ViewUtilCalls, ReplyToAClosedViewIsDropped) {
  // A reply arrives after its view closed and was freed: the wrapper, kept
  // by the message delegate, must not reach the view.
  core::Ref<core::Callable> reply;
  int handled = 0;
  {
    auto view = child();
    Node* raw = view.get();
    reply = VU::SafeAckFunc(view.get(), core::function([&handled, raw](core::Args) {
                              // Post-increment: handled grows on each run that gets through, so it
                              // also counts calls that reached the view.
                              raw->setTag(handled++);  // writes into the view
                            }));
    view->removeFromParent(true);
  }
  // The wrapper outlives the freed node and must find that out without touching it, since the
  // callback holds only a plain pointer.
  EXPECT_TRUE(reply->invoke("").isNil());
  EXPECT_EQ(handled, 0);

  // Freed without any cleanup: dropped too.
  {
    auto loose = Node::create();
    Node* raw = loose.get();
    // The std::function form gives back a copyable function. It is keep-alive here, so only the
    // node's end can stop it, not an earlier call.
    auto keep = VU::SafeAckFunc(loose.get(), std::function<void()>([&handled, raw] { raw->setTag(handled++); }), true);
    keep();
    // The copy of keep carries the wrapper out of the block, past the node's destruction. The call
    // made while the node lived accounts for the 1 expected at the end; the one after the block
    // adds nothing.
    reply = core::function([keep](core::Args) { keep(); });
  }
  reply->call({});
  EXPECT_EQ(handled, 1);
}

// ---- CallLater ----

TEST_F(ViewUtilCalls, CallLaterRunsOnTheNextFrameNotDuringTheCall) {
  int runs = 0;
  VU::CallLater([&] { ++runs; });
  EXPECT_EQ(runs, 0);
  step();
  EXPECT_EQ(runs, 1);
  step(1.0f / 60, 3);
  EXPECT_EQ(runs, 1) << "one call only";
}

TEST_F(ViewUtilCalls, CallLaterFromInsideAFrameWaitsForTheNextOne) {
  std::vector<int> frames;
  auto& director = engine::Director::instance();
  VU::CallLater([&] {
    frames.push_back(static_cast<int>(director.frameCount()));
    // Queued from inside a running frame. It must not join that frame, or a callback that queues
    // itself again would never let the frame finish.
    VU::CallLater([&] { frames.push_back(static_cast<int>(director.frameCount())); });
  });
  // One frame more than the two calls need, so a call that wrongly repeated would show up as a
  // third entry.
  step(1.0f / 60, 3);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(ViewUtilCalls, CallLaterCountsDownFrameTime) {
  int runs = 0;
  // The frame times add up to 0.25, 0.375 and 0.5, so the call runs on the third frame, as soon as
  // the delay is reached rather than exceeded.
  VU::CallLater([&] { ++runs; }, 0.5f);
  step(0.25f);
  EXPECT_EQ(runs, 0);
  step(0.125f);
  EXPECT_EQ(runs, 0);
  step(0.125f);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(engine::Director::instance().scheduler().count(), 1u) << "only the notification dispatcher is left";
}

// ---- DelayCallQueue ----

class DelayQueueTest : public ViewUtilCalls {
 protected:
  void SetUp() override {
    ViewUtilCalls::SetUp();
    // Set after the base set-up, so that its resets cannot undo it. The queue now measures its
    // budget by cpu_, which moves only when a test moves it, while its period still follows the
    // frame time given to step().
    VU::setProcessorClock([this] { return cpu_; });
  }
  // A queued step that takes `cost` seconds of processor time.
  std::function<void()> work(std::string name, double cost) {
    // The name and cost are copied, because the step runs frames after work() has returned. The
    // cost is added inside the call, so the queue sees it when it decides whether to start
    // another.
    return [this, name, cost] {
      ran_.push_back(name);
      cpu_ += cost;
    };
  }
  // Far from zero, so a budget not measured from the start of a run would cut each run to a single
  // call and fail the tests.
  double cpu_ = 100;
  std::vector<std::string> ran_;
};

TEST_F(DelayQueueTest, QuickCallsRunTogetherAboutATenthOfASecondLaterInOrder) {
  // The three steps cost 0.0003 s together, well under the 0.01 s budget, so one run takes them
  // all. The period is 0.1 s: the first half step must run nothing, the second completes it.
  for (const char* n : {"a", "b", "c"}) VU::DelayCallQueue(work(n, 0.0001));
  step(0.05f);
  EXPECT_TRUE(ran_.empty());
  step(0.05f);
  EXPECT_EQ(ran_, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(VU::DelayCallQueueSize(), 0u);
  EXPECT_EQ(engine::Director::instance().scheduler().count(), 1u) << "the queue's entry is gone with the queue";
}

TEST_F(DelayQueueTest, StopsWithinItsBudgetAndResumesInOrder) {
  for (int i = 1; i <= 7; ++i) VU::DelayCallQueue(work(std::to_string(i), 0.004));
  step(0.1f);
  // 0, 0.004, 0.008 start below the 0.01 deadline; 0.012 does not.
  EXPECT_EQ(ran_, (std::vector<std::string>{"1", "2", "3"}));
  step(0.05f);
  EXPECT_EQ(ran_.size(), 3u) << "nothing between runs";
  // Completes the second period. Processor time stands at 100.012, so the deadline is 100.022:
  // calls 4, 5 and 6 start at 100.012, 100.016 and 100.020, and 100.024 is too late for 7.
  step(0.05f);
  EXPECT_EQ(ran_, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  step(0.1f);
  EXPECT_EQ(ran_.back(), "7");
  EXPECT_EQ(ran_.size(), 7u);
}

TEST_F(DelayQueueTest, AtLeastOneCallPerRunAndQueuedCallsMayJoinTheRun) {
  // Costs fifty times the budget. The deadline is looked at between calls and cannot interrupt
  // one, so slow runs whole and next waits for another period. Without the guarantee of one call
  // per run, a costly step could block the queue.
  VU::DelayCallQueue(work("slow", 0.5));
  VU::DelayCallQueue(work("next", 0));
  step(0.1f);
  EXPECT_EQ(ran_, std::vector<std::string>{"slow"});
  step(0.1f);
  EXPECT_EQ(ran_.back(), "next");

  ran_.clear();
  VU::DelayCallQueue([this] {
    ran_.push_back("outer");
    // Added while the queue is being worked through. No processor time has passed, so the run goes
    // on to it instead of leaving it for a later period.
    VU::DelayCallQueue(work("inner", 0));
  });
  step(0.1f);
  EXPECT_EQ(ran_, (std::vector<std::string>{"outer", "inner"}));
  EXPECT_EQ(VU::DelayCallQueueSize(), 0u);
}

TEST_F(DelayQueueTest, AFailingCallIsNotRepeated) {
  int fails = 0;
  VU::DelayCallQueue([&] {
    ++fails;
    // The call never returns normally, yet it must still leave the queue; otherwise each run would
    // meet it again at the head.
    core::raise("queued step failed");
  });
  VU::DelayCallQueue(work("after", 0));
  step(0.1f);
  // The second run leaves open whether the rest of the queue continues in the failing run or in
  // the one after; it would also expose a repeat of the failure.
  step(0.1f);
  EXPECT_EQ(fails, 1);
  EXPECT_EQ(ran_, std::vector<std::string>{"after"});
  // The failure ends up in the error log and does not escape from step(), so the frame loop
  // survives a broken call.
  auto errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("queued step failed"), std::string::npos);
}

TEST_F(DelayQueueTest, ANewQueueStartsAfterTheOldOneEmptied) {
  VU::DelayCallQueue(work("a", 0));
  step(0.1f);
  step(0.05f);  // half a period with no queue
  VU::DelayCallQueue(work("b", 0));
  // Only 0.05 s after b was queued, but 0.1 s after the run that emptied the queue. An entry left
  // over from the first queue would fire here and run b too early.
  step(0.05f);
  EXPECT_EQ(ran_, std::vector<std::string>{"a"}) << "a fresh entry counts its own period";
  step(0.05f);
  EXPECT_EQ(ran_, (std::vector<std::string>{"a", "b"}));
}

TEST_F(DelayQueueTest, TheSharedResetForgetsTheQueueAndItsEntry) {
  VU::DelayCallQueue(work("left", 0));
  // Comes while a call is queued and its scheduler entry is active. If the queue still believed in
  // that entry afterwards, it would schedule no new one and the next call would never run.
  testsupport::resetAppSingletons();
  EXPECT_EQ(VU::DelayCallQueueSize(), 0u);
  VU::setProcessorClock([this] { return cpu_; });
  VU::DelayCallQueue(work("next", 0));
  step(0.1f);
  EXPECT_EQ(ran_, std::vector<std::string>{"next"}) << "a fresh queue, with an entry of its own";
}

// ---- SetFrequenceCall ----

TEST_F(ViewUtilCalls, FrequenceCallCadenceReplaceAndStop) {
  auto node = child();
  std::string trace;
  VU::SetFrequenceCall(node.get(), 0.25f, [&] { trace += "a"; });
  // Four frames of 0.125 s against a period of 0.25 s: the callback runs on the second and the
  // fourth.
  step(0.125f, 4);
  EXPECT_EQ(trace, "aa") << "every second frame";
  VU::SetFrequenceCall(node.get(), 0.125f, [&] { trace += "b"; });
  // A node has one such timer. Two frames give "bb"; if the first timer were still there, its 0.25
  // s would also be up and an "a" would appear.
  step(0.125f, 2);
  EXPECT_EQ(trace, "aabb") << "the new timer replaced the old";
  // Leaving out the callback stops the timer, whatever period is given.
  VU::SetFrequenceCall(node.get(), 0.125f);
  EXPECT_FALSE(VU::HasFrequenceCall(node.get()));
  step(0.125f, 4);
  EXPECT_EQ(trace, "aabb");
}

TEST_F(ViewUtilCalls, FrequenceCallEndsWithTheNodeAndCanStartAgain) {
  auto node = child();
  int runs = 0;
  VU::SetFrequenceCall(node.get(), 0.125f, [&] { ++runs; });
  step(0.125f);
  EXPECT_EQ(runs, 1);
  // The test still holds the node, so the timer has to end with the cleanup and not wait for the
  // destructor.
  node->removeFromParent(true);
  EXPECT_FALSE(VU::HasFrequenceCall(node.get()));
  step(0.125f, 2);
  EXPECT_EQ(runs, 1);
  // The cleanup hook is registered again for the new timer.
  scene_->addChild(node);
  VU::SetFrequenceCall(node.get(), 0.125f, [&] { ++runs; });
  step(0.125f);
  EXPECT_EQ(runs, 2);
  node->removeFromParent(true);
  step(0.125f);
  EXPECT_EQ(runs, 2);
}

TEST_F(ViewUtilCalls, FrequenceCallGoesWithANodeFreedWithoutCleanup) {
  int runs = 0;
  {
    auto loose = Node::create();
    Node* raw = loose.get();
    VU::SetFrequenceCall(loose.get(), 0.125f, [&runs, raw] { runs += raw->getTag() == Node::kNoTag; });
  }
  step(0.125f, 3);
  EXPECT_EQ(runs, 0);
  // The callback not running is not enough: the scheduler entry itself must be gone, leaving just
  // the dispatcher's.
  EXPECT_EQ(engine::Director::instance().scheduler().count(), 1u);
}

// ---- extendEnterFrame ----

TEST_F(ViewUtilCalls, EnterFrameCallbacksChainOnTheUpdateSlot) {
  auto node = child();
  int other = 0;
  // A node has a single update slot, so whoever schedules last replaces the one before. The first
  // addEnterFrame below takes it away from this callback.
  node->scheduleUpdate([&](float) { ++other; });
  auto frames = VU::extendEnterFrame(node.get());
  EXPECT_EQ(VU::extendEnterFrame(node.get()), frames) << "one stack per node";
  std::vector<std::string> trace;
  frames->addEnterFrame("afterEnter", [&](float dt) { trace.push_back("first " + std::to_string(dt)); });
  frames->addEnterFrame("afterEnter", [&](float) { trace.push_back("afterEnter"); });
  frames->addEnterFrame("scale", [&](float) { trace.push_back("scale"); });
  step(0.5f);
  EXPECT_EQ(other, 0) << "the stack took the node's update slot";
  // Only the second callback of a name is kept.
  EXPECT_EQ(trace, (std::vector<std::string>{"afterEnter", "scale"}));
  frames->removeEnterFrame("afterEnter");
  step(0.5f);
  EXPECT_EQ(trace.back(), "scale");
  EXPECT_EQ(trace.size(), 3u);
  frames->removeEnterFrame("scale");
  EXPECT_EQ(frames->size(), 0u);
  node->scheduleUpdate([&](float) { ++other; });
  frames->removeEnterFrame("scale");  // the stack is empty: stops the slot again
  step(0.5f);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(trace.size(), 3u);
}

TEST_F(ViewUtilCalls, RemovingBeforeAnyAddLeavesTheNodesOwnUpdate) {
  auto node = child();
  int own = 0;
  node->scheduleUpdate([&](float) { ++own; });
  // Asking for the stack does not claim the slot; that happens with the first addEnterFrame. A
  // stack that never had a callback must therefore not stop an update it does not own.
  auto frames = VU::extendEnterFrame(node.get());
  frames->removeEnterFrame("afterEnter");  // no map yet: nothing to stop
  step();
  EXPECT_EQ(own, 1);
}

TEST_F(ViewUtilCalls, EnterFrameChangesDuringAPass) {
  auto node = child();
  auto frames = VU::extendEnterFrame(node.get());
  std::vector<std::string> trace;
  // The callback uses frames by reference, so the stack does not hold a counted reference to
  // itself. In the second frame it runs again: removing the absent b is harmless, and adding c
  // anew keeps it due in that same pass.
  frames->addEnterFrame("a", [&](float) {
    trace.push_back("a");
    frames->removeEnterFrame("b");
    frames->addEnterFrame("c", [&](float) { trace.push_back("c"); });
  });
  frames->addEnterFrame("b", [&](float) { trace.push_back("b"); });
  step();
  EXPECT_EQ(trace, std::vector<std::string>{"a"}) << "b removed before its turn; c waits";
  step();
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "a", "c"}));
  frames = nullptr;
  node->removeFromParent(true);
}

// What a pass runs when the stack changes under it: the names there when
// the pass began, each by its entry at its turn; the new order from the
// next frame.
TEST_F(ViewUtilCalls, EnterFrameChangesMidPassRunByTheNamesThePassBeganWith) {
  using Frames = core::Ref<VU::EnterFrameStack>;
  using Trace = std::vector<std::string>;
  // The two traces are what the frame of the change and the following frame must record, in order.
  struct Case {
    const char* what;
    std::function<void(Frames&, Trace&)> change;  // made once, in a's first call
    Trace first, second;
  };
  // The name is copied, but the trace is written through a reference, so the stack must be gone
  // before the trace it writes to.
  auto entry = [](Trace& trace, std::string name) { return [&trace, name](float) { trace.push_back(name); }; };
  const std::vector<Case> cases = {
      {"a removes itself", [](Frames& f, Trace&) { f->removeEnterFrame("a"); }, {"a", "b", "c"}, {"b", "c"}},
      {"a replaces itself",
       [&](Frames& f, Trace& t) { f->addEnterFrame("a", entry(t, "a2")); },
       {"a", "b", "c"},
       {"a2", "b", "c"}},
      {"a replaces c",
       [&](Frames& f, Trace& t) { f->addEnterFrame("c", entry(t, "c2")); },
       {"a", "b", "c2"},
       {"a", "b", "c2"}},
      {"a removes b and adds it again",
       [&](Frames& f, Trace& t) {
         // The pass began with a, b, c. At b's turn the name leads to the new entry, giving a, b2,
         // c; the removal cost b its place, so from the next frame it comes last: a, c, b2.
         f->removeEnterFrame("b");
         f->addEnterFrame("b", entry(t, "b2"));
       },
       {"a", "b2", "c"},
       {"a", "c", "b2"}},
      {"a adds d and removes c",
       [&](Frames& f, Trace& t) {
         // d was not among the names at the start, so it waits a frame, while c no longer has an
         // entry when its turn comes. That leaves a, b now and a, b, d afterwards.
         f->addEnterFrame("d", entry(t, "d"));
         f->removeEnterFrame("c");
       },
       {"a", "b"},
       {"a", "b", "d"}},
      {"a runs the stack itself",
       [](Frames& f, Trace&) { f->onEnterFrame(0); },
       {"a", "a", "b", "c", "b", "c"},
       {"a", "b", "c"}},
      {"a runs the stack, which removes b",
       [](Frames& f, Trace&) {
         // The inner pass records a, b, c after the outer a. The outer pass then goes on from its
         // own position and finds b removed, so only c follows: a, a, b, c, c.
         f->onEnterFrame(0);  // the inner a changes nothing: the change is made
         f->removeEnterFrame("b");
       },
       {"a", "a", "b", "c", "c"},
       {"a", "c"}},
  };
  for (const Case& c : cases) {
    auto node = child();
    Frames frames = VU::extendEnterFrame(node.get());
    Trace trace;
    bool changed = false;
    frames->addEnterFrame("a", [&](float) {
      trace.push_back("a");
      if (changed) return;
      // Set before the change is made, because a change that runs the stack calls this callback
      // again and would otherwise recurse without end.
      changed = true;
      c.change(frames, trace);
    });
    frames->addEnterFrame("b", entry(trace, "b"));
    frames->addEnterFrame("c", entry(trace, "c"));
    step();
    EXPECT_EQ(trace, c.first) << c.what << ": the frame of the change";
    trace.clear();
    step();
    EXPECT_EQ(trace, c.second) << c.what << ": the frame after";
    frames = nullptr;
    node->removeFromParent(true);
  }
}

// A callback that removes or replaces itself still has what it holds until
// its call returns; then it is let go.
TEST_F(ViewUtilCalls, EnterFrameCallbackRemovedDuringItsCallLivesToItsEnd) {
  // Statics: after the removal the callback reads nothing of its own.
  static bool released, heldThroughTheCall;
  struct Held {
    ~Held() { released = true; }
  };
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replaced" : "removed");
    auto node = child();
    auto frames = VU::extendEnterFrame(node.get());
    released = heldThroughTheCall = false;
    auto held = std::make_shared<Held>();
    // A counted reference in the callback would form a cycle with the stack that stores it.
    VU::EnterFrameStack* raw = frames.get();
    frames->addEnterFrame("self", [held, raw, replace](float) {
      if (replace)
        raw->addEnterFrame("self", [](float) {});
      else
        raw->removeEnterFrame("self");
      // Still false in released means the captured object survived its own removal. If the stack
      // destroyed the callback at once, the destructor would already have set it.
      heldThroughTheCall = !released;
    });
    // Leaves the callback as the only owner, so released turns true exactly when the stack lets
    // the callback go.
    held = nullptr;
    step();
    EXPECT_TRUE(heldThroughTheCall);
    EXPECT_TRUE(released) << "let go after the call";
    EXPECT_EQ(frames->size(), replace ? 1u : 0u);
    frames = nullptr;
    node->removeFromParent(true);
  }
}

TEST_F(ViewUtilCalls, EnterFrameStackOutlivingItsNodeIsInert) {
  core::Ref<VU::EnterFrameStack> frames;
  {
    auto loose = Node::create();
    frames = VU::extendEnterFrame(loose.get());
    frames->addEnterFrame("a", [](float) {});
  }
  // The end of the node clears the stack's pointer to it and empties the stack, which is why the
  // size below is 0 despite the callback added earlier. A later add is ignored, not an error.
  EXPECT_EQ(frames->node(), nullptr);
  frames->addEnterFrame("b", [](float) {});
  EXPECT_EQ(frames->size(), 0u);
}

TEST_F(ViewUtilCalls, NodeOperationsRejectANilNode) {
  // These calls tie something to a node and raise a script error without one, unlike
  // ListenPlayerDataChange, where null means a listener without an owner.
  for (auto& fn : std::vector<std::function<void()>>{
           [] { VU::SafeAckFunc(nullptr, core::function([](core::Args) {})); },
           [] { VU::SetFrequenceCall(nullptr, 1, [] {}); },
           [] { VU::extendEnterFrame(nullptr); },
       })
    EXPECT_THROW(fn(), core::ScriptError);
}

// ---- by name, through the component registry ----

TEST_F(ViewUtilCalls, RegistryModuleKeepsEarlierMembersAndAddsTheCalls) {
  auto& catalog = app::ServiceCatalog::instance();
  // Provided before registerViewUtilCalls, which has to build on the loader already in the catalog
  // rather than replace its module.
  catalog.provide("component", "viewUtil", [] {
    auto m = app::ServiceModule::create("viewUtil");
    m->field("spInit", Value(core::Table::make()));
    return Value(m);
  });
  VU::registerViewUtilCalls();
  const auto* loader = catalog.find("component", "viewUtil");
  ASSERT_NE(loader, nullptr);
  Value module = (*loader)();
  ASSERT_TRUE(module.isHost());
  core::HostObject& vu = module.asHost();
  EXPECT_TRUE(vu.member("spInit").isTable());

  // One counter serves four routes: the immediate change adds 1, the frame adds 2 through
  // CallLater and tick, and the direct call of ack adds 1, which makes 4.
  int runs = 0;
  auto node = child();
  auto cb = core::function([&](core::Args) { ++runs; });
  vu.invoke("CallLater", cb);
  Value ack = vu.invoke("SafeAckFunc", Value(core::Ref<core::HostObject>(node)), cb);
  ASSERT_TRUE(ack.isCallable());
  Value frames = vu.invoke("extendEnterFrame", Value(core::Ref<core::HostObject>(node)));
  ASSERT_TRUE(frames.isHost());
  frames.asHost().invoke("addEnterFrame", "tick", cb);
  vu.invoke("ListenPlayerDataChange", Value(core::Ref<core::HostObject>(node)), "hero", cb);
  vu.invoke("DispatchPlayerDataChangeImmediately", "hero");
  EXPECT_EQ(runs, 1);
  step();
  EXPECT_EQ(runs, 3) << "CallLater and the frame callback";
  ack.asCallable().call({});
  EXPECT_EQ(runs, 4);
  // One cleanup must end both the listener and the frame callback; CallLater and ack have already
  // used up their single run.
  node->removeFromParent(true);
  vu.invoke("DispatchPlayerDataChangeImmediately", "hero");
  step();
  EXPECT_EQ(runs, 4);
}

}  // namespace
