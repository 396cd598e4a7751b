/*
 * Checks the order, arguments and error handling of NotifyDispatch, both for immediate dispatch
 * and for notifications queued until the scheduler's next update. Bus resets the static
 * dispatcher, gives it a scheduler and a clock the test controls, and collects a trace that
 * recording listeners write to. Each delivery case is a table row that drives a Bus and states the
 * expected trace and logged errors. Two separate tests cover the fixed log texts and the table of
 * notification tags.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "engine/clock.hpp"
#include "tests/app/controls/common/recording_session.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using app::NOTIFY_TAG;
using app::NotifyDispatch;
using core::Value;

constexpr int N = NOTIFY_TAG::COMBAT_END;
constexpr int M = NOTIFY_TAG::COMBAT_REAL_START;
constexpr int Q = NOTIFY_TAG::BINDING_SUCCESS;
constexpr int P = NOTIFY_TAG::PLAYERDATA_CHANGE;

// An empty list gives an empty text while a single nil gives "nil", so a trace can tell no
// argument from an empty one.
std::string join(core::Args values) {
  std::string out;
  for (const auto& v : values) out += (out.empty() ? "" : ",") + core::toDisplayText(v);
  return out;
}

// A bus on its own scheduler and device clock, with a stand-in session.
struct Bus {
  std::vector<std::string> trace;
  engine::Scheduler scheduler;
  // Device time stands still unless a listener moves it, so the measured length of a run is
  // exactly what the case adds.
  std::int64_t now = 1000;
  testsupport::ScopedRecordingSession session;

  Bus() {
    // Listeners and queued notifications are static and would otherwise carry over from an earlier
    // user of the dispatcher.
    NotifyDispatch::Reset();
    engine::setDeviceClock([this] { return now; });
    NotifyDispatch::Init(scheduler);
  }
  ~Bus() {
    // Runs before the members are destroyed, so the dispatcher is cleared while the scheduler
    // still exists. The clock is unhooked next because its lambda holds a pointer to this Bus.
    NotifyDispatch::Reset();
    engine::setDeviceClock(nullptr);
  }

  // A listener that records its name, its extra arguments and the current
  // notification's arguments, then does `then`.
  core::Ref<core::Callable> recorder(std::string name, std::function<void()> then = {}) {
    // The callable keeps a pointer to this Bus and must not be called after it is gone. The extra
    // arguments are those bound when the listener was added; the notification's own are read from
    // the dispatcher.
    return core::function([this, name, then](core::Args extra) {
      trace.push_back(name + "(" + join(extra) + ") <" + join(NotifyDispatch::curNotifyParam()) + ">");
      // The line is recorded before this runs, so whatever a nested delivery records comes after
      // its cause in the trace.
      if (then) then();
    });
  }
  void note(std::string line) { trace.push_back(std::move(line)); }
  void noteCurrent() { note(NotifyDispatch::s_curNotify ? "current set" : "current none"); }
  void frame() { scheduler.update(1.f / 60); }
};

void listen(int id, const core::Ref<core::Callable>& fn) { NotifyDispatch::AddNotifyListener(id, fn); }
void raiseBoom() { core::raise("boom"); }

struct DeliveryCase {
  const char* name;
  std::function<void(Bus&)> run;
  std::vector<std::string> trace;
  // Defaults to none, so a case that lists no errors also asserts that nothing was logged as one.
  std::vector<std::string> errors = {};
};

// GoogleTest finds this by overload when it prints a parameter; otherwise it would fall back to
// dumping the struct's bytes.
void PrintTo(const DeliveryCase& c, std::ostream* os) { *os << c.name; }

const DeliveryCase kDeliveryCases[] = {
    {"removed during a delivery: still called in it, not in the next",
     [](Bus& b) {
       // Kept in a variable because removal needs the very callable that was added. A removes B
       // during the first delivery, B is still called in that one, and the second delivery reaches
       // A alone.
       auto recorderB = b.recorder("B");
       listen(N, b.recorder("A", [recorderB] { NotifyDispatch::RemoveNotifyListener(N, recorderB); }));
       listen(N, recorderB);
       NotifyDispatch::DispatchNotification(N);
       NotifyDispatch::DispatchNotification(N);
     },
     {"A() <>", "B() <>", "A() <>"}},
    {"added during a delivery: not called in it",
     [](Bus& b) {
       auto recorderB = b.recorder("B");
       // A adds B on every call. The second delivery calls B once, for the first addition; the one
       // made during that delivery has to wait for another.
       listen(N, b.recorder("A", [recorderB] { listen(N, recorderB); }));
       NotifyDispatch::DispatchNotification(N);
       NotifyDispatch::DispatchNotification(N);
     },
     {"A() <>", "A() <>", "B() <>"}},
    {"one callback added twice: called twice; one remove takes the first",
     [](Bus& b) {
       auto recorderA = b.recorder("A");
       listen(N, recorderA);
       listen(N, b.recorder("B"));
       listen(N, recorderA);
       NotifyDispatch::DispatchNotification(N);
       // The list is A, B, A. Removing the first A leaves B, A, which is why the next delivery
       // starts with B; removing the last would have left A, B.
       b.note(NotifyDispatch::RemoveNotifyListener(N, recorderA) ? "removed" : "not removed");
       NotifyDispatch::DispatchNotification(N);
     },
     {"A() <>", "B() <>", "A() <>", "removed", "B() <>", "A() <>"}},
    {"trailing empty arguments are counted",
     [](Bus& b) {
       listen(N, b.recorder("L"));
       NotifyDispatch::AddNotification(N, "x", Value(), Value());
       // Read before the frame, since the frame empties the queue. "x" and the two nils count as
       // 3.
       b.note("m_nParam " + std::to_string(NotifyDispatch::s_NotificationList.back().m_nParam));
       b.frame();
     },
     {"m_nParam 3", "L() <x,nil,nil>"}},
    {"extra arguments reach the listener whatever the notification carries",
     [](Bus& b) {
       NotifyDispatch::AddNotifyListener(N, b.recorder("L"), "a", "b");
       NotifyDispatch::AddNotifyListener(N, b.recorder("E"), "a", Value());
       NotifyDispatch::DispatchNotification(N, 1);
       NotifyDispatch::DispatchNotification(N);
     },
     {"L(a,b) <1>", "E(a,nil) <1>", "L(a,b) <>", "E(a,nil) <>"}},
    {"queued during the run: same frame, after those queued before",
     [](Bus& b) {
       // Q joins the queue while M is being delivered, behind N which was already waiting, and
       // still goes out in this frame. The empty second frame confirms it is not sent twice.
       listen(M, b.recorder("first", [] { NotifyDispatch::AddNotification(Q, 3); }));
       listen(N, b.recorder("second"));
       listen(Q, b.recorder("third"));
       NotifyDispatch::AddNotification(M, 1);
       NotifyDispatch::AddNotification(N, 2);
       b.frame();
       b.note("next frame");
       b.frame();
       b.note(NotifyDispatch::s_NotificationList.empty() ? "queue empty" : "queue not empty");
     },
     {"first() <1>", "second() <2>", "third() <3>", "next frame", "queue empty"}},
    {"nested delivery: the outer listeners still read their own arguments",
     [](Bus& b) {
       listen(N, b.recorder("A", [] { NotifyDispatch::DispatchNotification(M, "m"); }));
       listen(M, b.recorder("M"));
       // Added after A, so B runs once the inner delivery of M has ended; reading <n> there shows
       // that the outer notification was restored.
       listen(N, b.recorder("B"));
       b.noteCurrent();
       NotifyDispatch::DispatchNotification(N, "n");
       b.noteCurrent();
       b.note("outside <" + join(NotifyDispatch::curNotifyParam()) + ">");
     },
     {"current none", "A() <n>", "M() <m>", "B() <n>", "current none", "outside <>"}},
    {"a raising listener ends the delivery and leaves no current notification",
     [](Bus& b) {
       listen(N, b.recorder("boom", raiseBoom));
       listen(N, b.recorder("after"));
       // guarded catches the error and logs it, so the case can go on to check that the current
       // notification was cleared despite the throw.
       core::guarded([] { NotifyDispatch::DispatchNotification(N, "n"); });
       b.noteCurrent();
     },
     {"boom() <n>", "current none"},
     {"boom"}},
    {"a raising listener abandons the run; the rest goes out next frame",
     [](Bus& b) {
       listen(M, b.recorder("raises", raiseBoom));
       listen(N, b.recorder("later"));
       NotifyDispatch::AddNotification(M);
       NotifyDispatch::AddNotification(N);
       // M has left the queue by the time its listener's error ends the run. N stays queued, so
       // the next frame delivers it and does not repeat M.
       b.frame();
       b.note("next frame");
       b.frame();
     },
     {"raises() <>", "next frame", "later() <>"},
     {"boom"}},
    {"an empty id is logged, queued and reaches no listener",
     [](Bus& b) {
       listen(N, b.recorder("L"));
       NotifyDispatch::AddNotification(Value(), "x");
       b.note("queued " + std::to_string(NotifyDispatch::s_NotificationList.size()));
       b.frame();
       b.note("queued " + std::to_string(NotifyDispatch::s_NotificationList.size()));
     },
     {"queued 1", "queued 0"},
     {"add nil notification"}},
    {"a run of 3 s is reported with the per-tag tally",
     [](Bus& b) {
       listen(P, b.recorder("data"));
       // Moving the clock by 3 stands in for a slow listener without any real waiting.
       listen(N, b.recorder("slow", [&b] { b.now += 3; }));
       auto empty = [] { return Value(core::Table::make()); };
       // The tally counts the keys of the tables sent with this tag: "hero" appears in both
       // notifications and "item" in one, giving 2 and 1.
       NotifyDispatch::AddNotification(P, core::Table::map({{"hero", empty()}, {"item", empty()}}));
       NotifyDispatch::AddNotification(N);
       NotifyDispatch::AddNotification(P, core::Table::map({{"hero", empty()}}));
       b.frame();
     },
     {"data() <table>", "slow() <>", "data() <table>", "ReportBug: DispatchNotifications use long time 3",
      "ReportBug: data hero dispatch 2 times", "ReportBug: data item dispatch 1 times"}},
    {"a run of 1 s is not reported",
     [](Bus& b) {
       // Together with the case above this places the reporting limit above 1 s and no higher than
       // 3 s.
       listen(N, b.recorder("slow", [&b] { b.now += 1; }));
       NotifyDispatch::AddNotification(N);
       b.frame();
     },
     {"slow() <>"}},
};

class NotifyDelivery : public ::testing::TestWithParam<DeliveryCase> {};

TEST_P(NotifyDelivery, FollowsTheDeliveryRules) {
  const DeliveryCase& c = GetParam();
  Bus bus;
  c.run(bus);
  // Reports are added after the run, so they come last in the trace whenever they were made.
  for (const auto& r : bus.session.reports) bus.trace.push_back("ReportBug: " + r);
  EXPECT_EQ(bus.trace, c.trace);
  EXPECT_EQ(testsupport::takeErrors(), c.errors);
}

INSTANTIATE_TEST_SUITE_P(Cases, NotifyDelivery, ::testing::ValuesIn(kDeliveryCases), [](const auto& info) {
  std::string name = info.param.name;
  // Test names may hold only letters, digits and underscores. Titles that differ in nothing but
  // punctuation would therefore end up with the same name, which GoogleTest rejects.
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

TEST(NotifyDispatchLog, WritesTheFixedTexts) {
  Bus bus;
  EXPECT_TRUE(testsupport::loggedInfo("notify dispatch initialization"));
  auto fn = bus.recorder("L");
  // The nil counts as a bound argument, so the logged number is 2.
  NotifyDispatch::AddNotifyListener(N, fn, "a", Value());
  EXPECT_TRUE(testsupport::loggedInfo("add notify listener param num:2"));
  EXPECT_TRUE(NotifyDispatch::RemoveNotifyListener(N, fn));
  EXPECT_TRUE(testsupport::loggedInfo("remove listener success"));
  // The first removal took the sole registration, so a repeat must report failure.
  EXPECT_FALSE(NotifyDispatch::RemoveNotifyListener(N, fn));
  EXPECT_TRUE(testsupport::loggedInfo("remove listener failed, type:" + std::to_string(N)));
}

TEST(NotifyTag, IdsAreDistinctAndFoundByName) {
  const core::Table& tags = app::notifyTagTable();
  std::set<double> ids;
  tags.forEach([&](const Value& name, const Value& id) {
    // Inside the lambda a failed ASSERT leaves just this call; forEach still goes on to the next
    // entry.
    ASSERT_TRUE(name.isText());
    ASSERT_TRUE(id.isNumber());
    ids.insert(id.asNumber());
    EXPECT_EQ(app::notifyTagId(name.asText()), static_cast<int>(id.asNumber()));
  });
  // The set drops repeated ids, so equal sizes mean that no two names share one.
  EXPECT_EQ(ids.size(), tags.size());
  // Adding or removing a tag means changing this number too.
  EXPECT_EQ(tags.size(), 35u);
  EXPECT_EQ(app::notifyTagId("PLAYERDATA_CHANGE"), NOTIFY_TAG::PLAYERDATA_CHANGE);
  EXPECT_EQ(app::notifyTagId("EDITOR_TEAM_SELECT_CHANGE"), NOTIFY_TAG::EDITOR_TEAM_SELECT_CHANGE);
  EXPECT_EQ(app::notifyTagId("NO_SUCH_TAG"), std::nullopt);
}

}  // namespace
