/*
 * Checks the touch lock, the scene timers and the client settings file of BaseUtil, then the lock
 * together with waiting messages. The fixture owns a fake server clock that moves with the stepped
 * frames, so a timer's due time translates into an exact frame number. Locks and timers are tied
 * to the scene that was running when the first of them was taken, and several tests replace, push
 * or pop scenes to see what survives. The static state outlives a test, so set-up and tear-down
 * reset it; within the settings tests the same reset stands in for a new run.
 */
#include "app/views/base/baseutil.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/component/waitingutil.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/services.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/network.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using app::BaseUtil;
using core::Value;

// Four frames make one second, so with the clock starting at 1000 a timer for 1001 is due in frame
// 4.
constexpr float kDt = 0.25f;  // exact in binary: the timer clock adds up exactly

class BaseUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    now_ = 1000.0;
    app::setServerTimeSource([this] { return now_; });
    engine::FileUtils::instance().setWritablePath(testsupport::tempDir());
    scene_ = engine::Node::create();
    director().runWithScene(scene_);
  }
  // The time source captures this fixture, so it has to be replaced before the fixture is
  // destroyed.
  void TearDown() override {
    BaseUtil::Reset();
    director().reset();
    app::setServerTimeSource({});
  }
  static engine::Director& director() { return engine::Director::instance(); }
  static bool inputOn() { return director().eventDispatcher().isEnabled(); }
  // The counter and the server clock move before the director steps, so a callback that reads
  // frame_ sees the number of the frame it fires in, counted from 1.
  void step(int frames, float dt = kDt) {
    for (int i = 0; i < frames; ++i) {
      ++frame_;
      now_ += dt;  // the server clock goes on with the frames
      director().step(dt);
    }
  }
  // A new root scene in place of the running one, which is cleaned up.
  void replaceRoot() {
    scene_ = engine::Node::create();
    director().runWithScene(scene_);
  }

  double now_ = 1000.0;
  int frame_ = 0;
  core::Ref<engine::Node> scene_;
};

// ---- touch lock ----

struct LockCase {
  const char* name;
  std::vector<std::pair<const char*, bool>> ops;
  // One character per entry of ops, read straight after that entry is applied.
  std::string inputAfterEach;  // '1' input on, '0' off
};

std::ostream& operator<<(std::ostream& os, const LockCase& c) { return os << c.name; }

class TouchLockCases : public BaseUtilTest, public ::testing::WithParamInterface<LockCase> {};

// For the first case, locking "a" and "b" gives 0 and 0, releasing "a" still gives 0 because "b"
// is held, and releasing "b" gives 1, hence "0001".
TEST_P(TouchLockCases, InputIsOffWhileAnyTagIsHeld) {
  const LockCase& c = GetParam();
  std::string seen;
  for (const auto& [tag, lock] : c.ops) {
    BaseUtil::LockTouch(tag, lock);
    seen += inputOn() ? '1' : '0';
  }
  EXPECT_EQ(seen, c.inputAfterEach);
}

// In the third case the string "10011" comes from x released (1), a locked (0), x released (0), a
// released (1), a released again (1). Surplus releases must not upset the count in either
// direction.
INSTANTIATE_TEST_SUITE_P(
    BaseUtil, TouchLockCases,
    ::testing::Values(
        LockCase{"two tags, one released: still off until the second goes",
                 {{"a", true}, {"b", true}, {"a", false}, {"b", false}},
                 "0001"},
        LockCase{"the same tag twice counts once", {{"a", true}, {"a", true}, {"a", false}}, "001"},
        LockCase{"releasing a tag not held changes nothing",
                 {{"x", false}, {"a", true}, {"x", false}, {"a", false}, {"a", false}},
                 "10011"},
        LockCase{"a released tag can be taken again", {{"a", true}, {"a", false}, {"a", true}, {"a", false}}, "0101"},
        LockCase{"interleaved tags",
                 {{"a", true}, {"b", true}, {"b", false}, {"c", true}, {"a", false}, {"c", false}},
                 "000001"}));

// The other lock tests read the dispatcher's enabled flag; this one sends real taps, to show that
// the flag does keep them from a listener.
TEST_F(BaseUtilTest, TouchLockBlocksTapsUntilReleased) {
  int taps = 0;
  auto l = engine::TouchListener::create();
  l->onBegan = [&](const engine::Touch&) {
    ++taps;
    return true;
  };
  ASSERT_TRUE(director().eventDispatcher().addListener(l, -1));
  BaseUtil::LockTouch("worldmap", true);
  director().eventDispatcher().tap({10, 10});
  EXPECT_EQ(taps, 0);
  BaseUtil::LockTouch("worldmap", false);
  director().eventDispatcher().tap({10, 10});
  EXPECT_EQ(taps, 1);
}

// Two tags are held, so a cleanup that released just one would leave the input off. After the
// change both the count and the tag names must be gone, or a late release by the old owner could
// disturb locks taken later.
TEST_F(BaseUtilTest, CleanupOfTheLockingSceneFreesInputAndForgetsTags) {
  BaseUtil::LockTouch("blink", true);
  BaseUtil::LockTouch("magiceye", true);
  replaceRoot();
  EXPECT_TRUE(inputOn());
  EXPECT_EQ(BaseUtil::lockAmount(), 0);
  EXPECT_FALSE(BaseUtil::isLockHeld("blink"));
  BaseUtil::LockTouch("blink", false);  // no longer held: nothing
  EXPECT_TRUE(inputOn());
  EXPECT_EQ(BaseUtil::lockAmount(), 0);

  // The next lock hangs on the scene running now.
  BaseUtil::LockTouch("pathbreak", true);
  EXPECT_FALSE(inputOn());
  replaceRoot();
  EXPECT_TRUE(inputOn());
}

// The first lock is taken on the lower scene, so the cleanup listener hangs there. The tag taken
// while the upper scene runs joins the same set, and popping that scene must not release it even
// though "worldmap" has been let go meanwhile.
TEST_F(BaseUtilTest, LocksOfAnUpperSceneGoWithTheSceneBelow) {
  BaseUtil::LockTouch("worldmap", true);
  auto upper = engine::Node::create();
  director().pushScene(upper);
  // The pushed scene becomes the running one during a frame, so one step is needed before the next
  // lock; the pop below needs one as well.
  step(1);
  ASSERT_EQ(director().getRunningScene(), upper.get());
  BaseUtil::LockTouch("WaitingUtil", true);
  BaseUtil::LockTouch("worldmap", false);
  director().popScene();
  step(1);
  ASSERT_EQ(director().getRunningScene(), scene_.get());
  EXPECT_FALSE(inputOn()) << "the upper scene held no listener";
  EXPECT_TRUE(BaseUtil::isLockHeld("WaitingUtil"));
  replaceRoot();
  EXPECT_TRUE(inputOn());
  EXPECT_EQ(BaseUtil::lockAmount(), 0);
}

TEST_F(BaseUtilTest, AStaleListenerLeftOnAnOldSceneDropsNothing) {
  // This reference keeps the old scene alive after it is replaced, so that it can be cleaned up a
  // second time further down.
  auto old = scene_;
  BaseUtil::LockTouch("a", true);
  BaseUtil::AddTimer(2000, [] {});
  BaseUtil::Reset();  // forgets the listeners; the old scene still carries them
  replaceRoot();      // the old scene's cleanup runs them
  BaseUtil::LockTouch("b", true);
  const int id = BaseUtil::AddTimer(2000, [] {});
  old->cleanup();  // cleaned up once more: still not the listeners' scene
  EXPECT_FALSE(inputOn());
  EXPECT_TRUE(BaseUtil::isLockHeld("b"));
  EXPECT_EQ(BaseUtil::pendingTimers(), 1);
  // The reset also restarts the ids, so the first timer on the new scene gets 1 again.
  EXPECT_EQ(id, 1);
}

// ---- scene timers ----

// The frame in which a timer due at t fires, the pump having started with
// the server clock at 1000 and frames of kDt.
int dueFrame(double t) { return std::max(1, static_cast<int>(std::ceil((t - 1000) / kDt))); }

struct RemovalCase {
  const char* name;
  std::vector<double> times;
  // Ids are positions in times counted from 1, so {4} removes the fourth entry. An id may be
  // repeated or unknown.
  std::vector<int> removeIds;  // in this order
};

std::ostream& operator<<(std::ostream& os, const RemovalCase& c) { return os << c.name; }

class TimerRemovalCases : public BaseUtilTest, public ::testing::WithParamInterface<RemovalCase> {};

// Expected frames come from dueFrame: 1002.5 gives 2.5 / 0.25 = frame 10, and 1000.25 gives frame
// 1. A removal that left the heap out of order would make some other timer fire late, which is why
// the survivors are compared by exact frame.
TEST_P(TimerRemovalCases, RemovingTimersNeverDelaysTheOthers) {
  const RemovalCase& c = GetParam();
  std::map<int, int> firedAt;
  std::map<int, double> timeOf;
  for (double t : c.times) {
    int id = 0;
    // The callback is built before AddTimer returns the id, so it carries its own slot number
    // instead. The two agree because ids count up from 1 in the order of adding.
    id = BaseUtil::AddTimer(t, [&, slot = timeOf.size() + 1] { firedAt[static_cast<int>(slot)] = frame_; });
    timeOf[id] = t;
  }
  for (int id : c.removeIds) {
    BaseUtil::RemoveTimer(id);
    timeOf.erase(id);
  }
  // Sixty frames are 15 s, enough for the latest time in the cases, 1010, which is due in frame
  // 40.
  step(60);
  for (const auto& [id, t] : timeOf) {
    ASSERT_TRUE(firedAt.count(id)) << "timer " << id << " never fired";
    EXPECT_EQ(firedAt[id], dueFrame(t)) << "timer " << id << " due at " << t;
  }
  // Equal sizes show that no removed timer fired, as the loop above has found an entry for each
  // one that was kept.
  EXPECT_EQ(firedAt.size(), timeOf.size());
  EXPECT_FALSE(BaseUtil::isTimerPumpRunning());
}

// Take the records as a binary min-heap. In the "move up" case, removing 1006 puts the last
// record, 1004, under the parent 1005, so it has to rise. In the "move down" case, removing 1002
// puts 1010 above 1003 and 1004, so it has to sink.
INSTANTIATE_TEST_SUITE_P(
    BaseUtil, TimerRemovalCases,
    ::testing::Values(
        RemovalCase{"none removed", {1003, 1001, 1002.5, 1001, 1004.75, 1000.25}, {}},
        RemovalCase{"the earliest removed", {1003, 1001, 1002.5, 1000.5, 1004.75}, {4}},
        RemovalCase{"the last of the heap removed", {1001, 1002, 1003, 1004}, {4}},
        RemovalCase{"a middle record whose replacement must move up", {1001, 1005, 1002, 1006, 1007, 1003, 1004}, {4}},
        RemovalCase{
            "a middle record whose replacement must move down", {1001, 1002, 1008, 1003, 1004, 1009, 1010}, {2}},
        RemovalCase{
            "several, in an order unlike the times", {1004, 1001.5, 1006, 1002, 1003, 1001, 1007, 1005}, {7, 2, 5, 1}},
        RemovalCase{"removed twice and unknown ids", {1001, 1002, 1003}, {2, 2, 9, 0}}));

// The fixed seed repeats the same adds and removes on each run. Times are eighths of a second from
// 1000 to 1019.875, so the last is due in frame 80 of the 100 stepped, and those between two
// frames round up: 1000.125 fires in frame 1.
TEST_F(BaseUtilTest, TimersFireInTheirFrameUnderRandomAddsAndRemoves) {
  std::mt19937 rng(99);
  std::map<int, double> pending;
  std::map<int, int> firedAt;
  std::vector<std::pair<int, double>> expected;
  for (int i = 0; i < 300; ++i) {
    const double t = 1000 + static_cast<double>(rng() % 160) * 0.125;
    const int id = BaseUtil::AddTimer(t, [&, i] { firedAt[i] = frame_; });
    pending[id] = t;
    expected.emplace_back(i, t);
    if (rng() % 3 == 0) {
      // A timer has just been added, so pending holds at least one entry and the modulus cannot be
      // zero.
      auto it = std::next(pending.begin(), static_cast<long>(rng() % pending.size()));
      BaseUtil::RemoveTimer(it->first);
      // Ids start at 1 and the vector at 0, hence the subtraction. The time -1 marks the entry as
      // removed for the check below.
      expected[static_cast<std::size_t>(it->first - 1)].second = -1;
      pending.erase(it);
    }
  }
  step(100);
  for (const auto& [i, t] : expected) {
    if (t < 0) {
      EXPECT_FALSE(firedAt.count(i)) << "removed timer " << i << " fired";
    } else {
      ASSERT_TRUE(firedAt.count(i)) << "timer " << i << " never fired";
      EXPECT_EQ(firedAt[i], dueFrame(t)) << "timer " << i << " due at " << t;
    }
  }
}

// After one frame the clock is 1000.25, which is past 990 but short of 1000.5; the second frame
// reaches 1000.5. By then the heap is empty, yet the next id is 3, so running out of timers must
// not restart the numbering.
TEST_F(BaseUtilTest, TimerIdsCountFromOneAndAPastTimerFiresOnTheNextFrame) {
  std::vector<std::string> fired;
  EXPECT_EQ(BaseUtil::AddTimer(990, [&] { fired.push_back("past"); }), 1);
  EXPECT_EQ(BaseUtil::AddTimer(1000.5, [&] { fired.push_back("later"); }), 2);
  EXPECT_TRUE(fired.empty());
  step(1);
  EXPECT_EQ(fired, std::vector<std::string>{"past"});
  step(1);
  EXPECT_EQ(fired, (std::vector<std::string>{"past", "later"}));
  EXPECT_EQ(BaseUtil::AddTimer(5000, [] {}), 3) << "ids keep counting while the scene lives";
}

// From 1000 the time 1000.5 is reached in frame 2. A clock that started at 1000.75 would already
// be past it and fire in frame 1.
TEST_F(BaseUtilTest, TheTimerClockStartsAtTheWholeSecondOfTheServerTime) {
  now_ = 1000.75;  // read as 1000
  int frame = 0;
  BaseUtil::AddTimer(1000.5, [&] { frame = frame_; });
  step(4);
  EXPECT_EQ(frame, 2);
}

// One scheduler entry serves the timers, and it has to go when the last of them is removed, not
// just when the last one fires.
TEST_F(BaseUtilTest, RemovingTheLastTimerStopsThePumpAndTheNextRestartsTheClock) {
  const std::size_t before = director().scheduler().count();
  const int id = BaseUtil::AddTimer(1010, [] {});
  EXPECT_TRUE(BaseUtil::isTimerPumpRunning());
  EXPECT_EQ(director().scheduler().count(), before + 1);
  step(8);  // the timer clock is now 1002
  BaseUtil::RemoveTimer(id);
  EXPECT_FALSE(BaseUtil::isTimerPumpRunning());
  EXPECT_EQ(director().scheduler().count(), before);

  // The restarted clock reads 2000, so 2000.5 is two frames away. If the old clock had gone on
  // from 1002, nothing would fire within the four frames stepped.
  now_ = 2000.2;
  int frame = 0;
  const int start = frame_;
  BaseUtil::AddTimer(2000.5, [&] { frame = frame_ - start; });
  step(4);
  EXPECT_EQ(frame, 2) << "the clock restarted from the server time read then";
  EXPECT_FALSE(BaseUtil::isTimerPumpRunning());
}

// A timer whose callback adds a second one: the frames, counted from the
// first frame, in which each fires.
struct AddedByCallbackCase {
  const char* name;
  double serverTime;  // when the pump starts
  float dt;
  // Server times at which the outer timer and the one added inside its callback are due.
  double first, added;
  int firstFrame, addedFrame;
};

std::ostream& operator<<(std::ostream& os, const AddedByCallbackCase& c) { return os << c.name; }

class TimerAddedByCallbackCases : public BaseUtilTest, public ::testing::WithParamInterface<AddedByCallbackCase> {};

// In the first case the outer timer fires at clock 1001 in frame 4 and adds one for 1000. That one
// is already due, so the same tick must pick it up. Its frame is therefore 4, not 5.
TEST_P(TimerAddedByCallbackCases, AnAlreadyDueTimerFiresInTheSameTick) {
  const AddedByCallbackCase& c = GetParam();
  now_ = c.serverTime;
  int firstAt = 0, addedAt = 0;
  BaseUtil::AddTimer(c.first, [&] {
    firstAt = frame_;
    BaseUtil::AddTimer(c.added, [&] { addedAt = frame_; });
  });
  // At 1/16 s a frame, 80 frames are 5 s. In the third case the clock is 1001.875 in frame 30 and
  // 1001.9375 in frame 31, the first to reach 1001.9. A time of 1001.95 has to wait for frame 32,
  // at 1002.
  step(80, c.dt);
  EXPECT_EQ(firstAt, c.firstFrame);
  EXPECT_EQ(addedAt, c.addedFrame);
  EXPECT_FALSE(BaseUtil::isTimerPumpRunning());
}

// The pump's clock reads 1000 + frames x dt; 1/16 s frames keep it exact.
INSTANTIATE_TEST_SUITE_P(BaseUtil, TimerAddedByCallbackCases,
                         ::testing::Values(AddedByCallbackCase{"added one already past", 1000, kDt, 1001, 1000, 4, 4},
                                           AddedByCallbackCase{"added one later", 1000, kDt, 1001, 1001.5, 4, 6},
                                           // The first fires at clock 1001.9375 while the server reads 1001.9875:
                                           // the emptied heap must not restart the clock from 1001.
                                           AddedByCallbackCase{"due between the whole second and the clock", 1000.05,
                                                               1.0f / 16, 1001.9, 1001.5, 31, 31},
                                           AddedByCallbackCase{"due just after the clock", 1000.05, 1.0f / 16, 1001.9,
                                                               1001.95, 31, 32}));

TEST_F(BaseUtilTest, ACallbackMayRemoveAnotherDueTimer) {
  std::vector<std::string> fired;
  // Captured by reference, since the id to remove is known only after the first timer has been
  // added.
  int second = 0;
  BaseUtil::AddTimer(1001, [&] {
    fired.push_back("first");
    BaseUtil::RemoveTimer(second);
  });
  second = BaseUtil::AddTimer(1001, [&] { fired.push_back("second"); });
  BaseUtil::AddTimer(1001, [&] { fired.push_back("third"); });
  step(4);
  // Equal times fire in the same tick in no promised order; "second" may
  // fire before "first" removes it.
  EXPECT_TRUE(std::count(fired.begin(), fired.end(), "first") == 1 &&
              std::count(fired.begin(), fired.end(), "third") == 1);
  // Whichever of the two ran first, no record may stay behind: removing a timer that has already
  // fired has to be harmless.
  EXPECT_EQ(BaseUtil::pendingTimers(), 0);
}

// Both timers are due in the same tick, so the error has to be caught around the single callback.
// It must still be reported, once and with its text.
TEST_F(BaseUtilTest, AFailingCallbackHoldsBackNoOtherTimer) {
  std::vector<std::string> fired;
  BaseUtil::AddTimer(1001, [] { core::raise("timer went wrong"); });
  BaseUtil::AddTimer(1001, [&] { fired.push_back("ok"); });
  step(4);
  EXPECT_EQ(fired, std::vector<std::string>{"ok"});
  const auto errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("timer went wrong"), std::string::npos);
}

// The twenty frames run to 1005, beyond the three due times, so a timer that outlived its scene
// would have been counted. The id 1 afterwards shows that a scene cleanup restarts the numbering,
// unlike a heap that merely runs empty.
TEST_F(BaseUtilTest, SceneCleanupDropsTimersUncalledAndRestartsIds) {
  int calls = 0;
  BaseUtil::AddTimer(1001, [&] { ++calls; });
  BaseUtil::AddTimer(1002, [&] { ++calls; });
  EXPECT_EQ(BaseUtil::AddTimer(1003, [&] { ++calls; }), 3);
  replaceRoot();
  EXPECT_EQ(BaseUtil::pendingTimers(), 0);
  EXPECT_FALSE(BaseUtil::isTimerPumpRunning());
  step(20);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(BaseUtil::AddTimer(1000, [&] { ++calls; }), 1);
  step(1);
  EXPECT_EQ(calls, 1);
}

// Both timers are due far beyond the frames stepped here, so a change in the pending count can
// come only from a scene change. The pump belongs to the lower scene, where the first timer was
// added, and so the second one survives the pop.
TEST_F(BaseUtilTest, TimersOfAnUpperSceneGoWithTheSceneBelow) {
  int calls = 0;
  BaseUtil::AddTimer(5000, [&] { ++calls; });
  auto upper = engine::Node::create();
  director().pushScene(upper);
  step(1);
  BaseUtil::AddTimer(5000, [&] { ++calls; });
  director().popScene();
  step(1);
  EXPECT_EQ(BaseUtil::pendingTimers(), 2);
  replaceRoot();
  EXPECT_EQ(BaseUtil::pendingTimers(), 0);
}

// ---- client settings file ----

TEST_F(BaseUtilTest, ClientCfgIsEmptyWithoutAFile) {
  EXPECT_TRUE(BaseUtil::LoadClientCfg("combatTimeScale").isNil());
  EXPECT_EQ(BaseUtil::clientCfgPath(), engine::FileUtils::instance().writablePath() + "clientcfg.xml");
  EXPECT_FALSE(std::filesystem::exists(BaseUtil::clientCfgPath())) << "loading writes nothing";
}

// Four saves leave three keys, the second "combatTimeScale" replacing the first. The kinds matter
// as well as the values: a number must not come back as text.
TEST_F(BaseUtilTest, ClientCfgRoundTripKeepsEveryKeyAndItsKind) {
  BaseUtil::SaveClientCfg("combatTimeScale", 2);
  BaseUtil::SaveClientCfg("name", Value("战斗"));
  BaseUtil::SaveClientCfg("flag", Value(false));
  BaseUtil::SaveClientCfg("combatTimeScale", 4);
  ASSERT_TRUE(std::filesystem::exists(BaseUtil::clientCfgPath()));

  BaseUtil::Reset();  // a new run reads the file
  Value scale = BaseUtil::LoadClientCfg("combatTimeScale");
  ASSERT_TRUE(scale.isNumber()) << scale.kindName();
  EXPECT_EQ(scale.asNumber(), 4);
  EXPECT_EQ(BaseUtil::LoadClientCfg("name").asText(), "战斗");
  // Checked for its kind first, because a saved false must be told apart from a key that is
  // absent.
  ASSERT_TRUE(BaseUtil::LoadClientCfg("flag").isBool());
  EXPECT_FALSE(BaseUtil::LoadClientCfg("flag").asBool());

  // Saving nil removes the key, and the other keys must still be in the file after that rewrite.
  BaseUtil::SaveClientCfg("name", Value());
  BaseUtil::Reset();
  EXPECT_TRUE(BaseUtil::LoadClientCfg("name").isNil());
  EXPECT_EQ(BaseUtil::LoadClientCfg("combatTimeScale").asNumber(), 4);
}

TEST_F(BaseUtilTest, ClientCfgIsReadOnceAndKeptForTheRun) {
  BaseUtil::SaveClientCfg("combatTimeScale", 1);
  // The file is overwritten without a Reset, so the value read next can come only from the copy
  // kept in memory.
  std::ofstream(BaseUtil::clientCfgPath(), std::ios::trunc) << "changed behind our back";
  EXPECT_EQ(BaseUtil::LoadClientCfg("combatTimeScale").asNumber(), 1);
}

TEST_F(BaseUtilTest, AnUnreadableClientCfgCountsAsEmptyAndIsRewrittenOnSave) {
  const std::string path = engine::FileUtils::instance().writablePath() + "clientcfg.xml";
  // The document breaks off inside the number, so it cannot be parsed although the key is there.
  // Loading must give nil rather than part of the content, and must not raise.
  std::ofstream(path) << "<plist><dict><key>combatTimeScale</key><real>2";
  EXPECT_TRUE(BaseUtil::LoadClientCfg("combatTimeScale").isNil());
  bool named = false;
  for (const auto& line : testsupport::infoLines()) named = named || line.find(path) != std::string::npos;
  EXPECT_TRUE(named) << "the info line names the file";
  BaseUtil::SaveClientCfg("combatTimeScale", 2);
  // Without this the last load could be answered from memory and would say nothing about whether
  // the damaged file was replaced.
  BaseUtil::Reset();
  EXPECT_EQ(BaseUtil::LoadClientCfg("combatTimeScale").asNumber(), 2);
}

TEST_F(BaseUtilTest, ValuesAFileCannotHoldAreRefused) {
  BaseUtil::SaveClientCfg("combatTimeScale", 2);
  EXPECT_EQ(testsupport::errorOf([] { BaseUtil::SaveClientCfg("combatTimeScale", Value(core::Table::make())); }),
            "SaveClientCfg: a table cannot be saved");
  // Dropping the copy in memory makes the next load read the file, which shows that the refused
  // save changed nothing on disk either.
  BaseUtil::Reset();
  EXPECT_EQ(BaseUtil::LoadClientCfg("combatTimeScale").asNumber(), 2);
}

// ---- as data sees it ----

TEST_F(BaseUtilTest, TheSameModuleServesCommonAndComponent) {
  app::registerBaseUtil();
  auto& c = app::ServiceCatalog::instance();
  ASSERT_NE(c.find("common", "BaseUtil"), nullptr);
  ASSERT_NE(c.find("component", "baseUtil"), nullptr);
  Value common = (*c.find("common", "BaseUtil"))();
  Value component = (*c.find("component", "baseUtil"))();
  ASSERT_TRUE(common.isHost());
  // Comparing addresses proves that both names lead to one object, so a lock taken through one is
  // seen through the other.
  EXPECT_EQ(&common.asHost(), &component.asHost());

  const Value lock[] = {"worldmap", true};
  common.asHost().call("LockTouch", lock);
  EXPECT_FALSE(inputOn());
  const Value unlock[] = {"worldmap", false};
  common.asHost().call("LockTouch", unlock);
  EXPECT_TRUE(inputOn());

  int calls = 0;
  // The due time equals the current server time, so a single frame is enough.
  const Value add[] = {1000, Value(core::function([&](core::Args) { ++calls; }))};
  EXPECT_EQ(common.asHost().call("AddTimer", add).asNumber(), 1);
  step(1);
  EXPECT_EQ(calls, 1);

  const Value save[] = {"combatTimeScale", 2};
  common.asHost().call("SaveClientCfg", save);
  const Value load[] = {"combatTimeScale"};
  EXPECT_EQ(common.asHost().call("LoadClientCfg", load).asNumber(), 2);
}

// ---- with the wait lock and the message delegate ----

class WaitLockTouchTest : public BaseUtilTest {
 protected:
  void SetUp() override {
    BaseUtilTest::SetUp();
    native::NetWork::instance().reset();
    native::NetWork::instance().setSendHook([this](const core::Ref<native::QelNetMsg>&) { ++sent_; });
    app::MessageDelegate::resetAll();
    engine::FileUtils::instance().setSearchPaths({testsupport::tempDir(), GAME_SOURCE_DIR});
    app::registerMessageServices();
    app::registerBaseUtil();
    app::registerWaitingUtil();
    app_ = app::MyApp::create();
    listener_ = engine::TouchListener::create();
    listener_->onBegan = [this](const engine::Touch&) {
      ++taps_;
      return true;
    };
    director().eventDispatcher().addListener(listener_, -1);
    testsupport::clearLog();
  }
  // The delegate and the network go first, as the send hook captures this fixture. The base
  // tear-down then clears BaseUtil and the director, and the singletons are reset last.
  void TearDown() override {
    app::MessageDelegate::resetAll();
    native::NetWork::instance().reset();
    BaseUtilTest::TearDown();
    testsupport::resetAppSingletons();
  }
  // Compares the count before and after its own tap, so it can be called repeatedly in one test.
  bool tapReaches() {
    const int before = taps_;
    director().eventDispatcher().tap({5, 5});
    return taps_ > before;
  }
  // The type number is written ahead of the body. Polling straight away delivers the message
  // within this call, so callers can check the outcome on the next line.
  void reply(int number) {
    auto msg = native::QelNetMsg::create();
    msg->WriteType(number);
    msg->Write(Value(""));
    native::NetWork::instance().injectReceived(msg);
    native::NetWork::instance().poll();
  }

  core::Ref<app::MyApp> app_;
  core::Ref<engine::TouchListener> listener_;
  int taps_ = 0;
  int sent_ = 0;
};

// Used for the request and for its reply, which is how the reply ends the wait.
constexpr int kReq = 9100;

TEST_F(WaitLockTouchTest, TouchesStayLockedUntilTheReply) {
  app::MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true);
  EXPECT_EQ(sent_, 1);
  EXPECT_TRUE(app::WaitingUtil::isWaiting());
  EXPECT_FALSE(tapReaches());
  step(40);  // 10 s: the spinner shows, touches still locked
  EXPECT_NE(app::WaitingUtil::spinner(), nullptr);
  EXPECT_FALSE(tapReaches());
  reply(kReq);
  EXPECT_FALSE(app::WaitingUtil::isWaiting());
  EXPECT_EQ(app::WaitingUtil::spinner(), nullptr);
  EXPECT_TRUE(tapReaches());
  // The tag itself must be released too, not just the input turned on again, or the next lock
  // under that name would count as already held.
  EXPECT_FALSE(BaseUtil::isLockHeld("WaitingUtil"));
}

// Lock and wait have different lifetimes: the lock ends with its scene, the wait ends with the
// reply. The late reply then releases a tag that is gone, and must not free the input that
// "worldmap" has locked on the new scene.
TEST_F(WaitLockTouchTest, ARootSceneChangeFreesTouchesWhileTheWaitGoesOn) {
  app::MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true);
  replaceRoot();
  EXPECT_TRUE(app::WaitingUtil::isWaiting());
  EXPECT_TRUE(tapReaches()) << "the lock went with the scene that took it";
  BaseUtil::LockTouch("worldmap", true);
  reply(kReq);  // releases a WaitingUtil tag no longer held: nothing
  EXPECT_FALSE(app::WaitingUtil::isWaiting());
  EXPECT_FALSE(tapReaches()) << "another tag's lock stays";
  BaseUtil::LockTouch("worldmap", false);
  EXPECT_TRUE(tapReaches());
}

}  // namespace
