/*
 * Drives app::SyncTimer along the path a running client uses: a Base_TimeSync message is polled
 * into the delegate, director frames advance the estimate, and requests land in the wire's trace.
 * The expected numbers follow one model, server time = base + (frame seconds + 0.001) * ratio,
 * where an accepted reply sets a new base and may correct the ratio and the request interval. The
 * device clock stands still unless a test moves it, so frame time and device time can be pulled
 * apart. The state is process-wide, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "tests/app/controls/common/recording_session.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using app::SyncTimer;

// The server clock on the connection stand-in, with its own device clock
// and the director's frames.
class ServerClock : public ::testing::Test {
 protected:
  // Members are built before SetUp runs, so wire has already reset the network and the delegate
  // when the timer is installed here. One test also calls this by hand in a loop, so it has to
  // stand repeated runs on one fixture.
  void SetUp() override {
    engine::Director::instance().reset();
    SyncTimer::resetState();
    engine::setDeviceClock([this] { return device; });
    SyncTimer::Install();
    SyncTimer::Init();
  }
  // The device clock lambda captures this, so it must be dropped before the fixture dies.
  void TearDown() override {
    SyncTimer::resetState();
    engine::Director::instance().reset();
    engine::setDeviceClock(nullptr);
    app::setServerTimeSource(nullptr);
  }

  void serverSends(std::int64_t time, std::int64_t zone = 0) {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::Base_TimeSync);
    m->WriteLLong(time);
    m->WriteLLong(zone);
    wire.serverSends(m);
  }
  // Runs n frames of dt seconds each, so seconds(5, 0.5f) is 2.5 seconds. The device clock does
  // not move along; a test that needs that adds to device itself.
  void seconds(int n, float dt = 1.0f) {
    for (int i = 0; i < n; ++i) engine::Director::instance().step(dt);
  }
  // Base_TimeSync requests sent so far.
  long requests() const {
    // A request carries no fields, so its whole trace line is known and an exact match counts it.
    const std::string request = "sent " + std::to_string(native::MSG_TAG::Base_TimeSync) + "[]";
    return std::count(wire.trace.begin(), wire.trace.end(), request);
  }
  const SyncTimer::State& st() const { return SyncTimer::state(); }

  testsupport::Wire wire;
  std::int64_t device = 50000;
};

// Without a base the reading falls back to the device clock and the zone counts as 0. Thirty
// seconds are six times the starting interval of 5, so the silence shows that requests wait for a
// first push.
TEST_F(ServerClock, BeforeTheFirstMessageItIsTheDeviceClockInUtcAndAsksNothing) {
  EXPECT_EQ(SyncTimer::GetServerTime(), (std::pair<std::int64_t, double>{50000, 0.0}));
  EXPECT_EQ(app::serverTime(), 50000);
  auto date = SyncTimer::GetLocalDate(0);
  EXPECT_EQ(date->get("year").asNumber(), 1970);
  EXPECT_EQ(date->get("hour").asNumber(), 0);
  seconds(30);
  EXPECT_EQ(requests(), 0);
}

// Five half-second frames give 1000 + (2.5 + 0.001) * 1 = 1002.501, split into 1002 and 0.501.
TEST_F(ServerClock, FirstPushThenTwoAndAHalfSecondsOfFrames) {
  serverSends(1000);
  seconds(5, 0.5f);
  auto [whole, fraction] = SyncTimer::GetServerTime();
  EXPECT_EQ(whole, 1002);
  EXPECT_NEAR(fraction, 0.501, 1e-6);
  EXPECT_EQ(app::serverTime(), 1002);
  EXPECT_EQ(st().m_nErrorCount, 3);
}

// No reply arrives here, so the second request shows that the countdown restarts without an
// answer.
TEST_F(ServerClock, RequestsGoOutEachIntervalOfFrameTime) {
  serverSends(1000);
  seconds(4);
  EXPECT_EQ(requests(), 0);
  seconds(1);
  EXPECT_EQ(requests(), 1);
  seconds(5);
  EXPECT_EQ(requests(), 2);
}

// The request due at second 5 is lost to the lock, yet the countdown restarts as if it had gone
// out, so the next one leaves at second 10.
TEST_F(ServerClock, RequestDroppedByASendLockIsNotRetriedEarly) {
  serverSends(1000);
  app::MessageDelegate::LockSendMsg("login");
  seconds(5);
  app::MessageDelegate::UnLockSendMsg("login");
  seconds(4);
  EXPECT_EQ(requests(), 0);
  seconds(1);
  EXPECT_EQ(requests(), 1);
}

// Replies after frames of whole seconds, starting from a first push.
struct Rebase {
  const char* name;
  std::int64_t firstPush;
  std::vector<std::pair<int, std::int64_t>> replies;  // seconds of frames, server time
  double ratio;
  double interval;
  int errorsLeft;
};

std::ostream& operator<<(std::ostream& os, const Rebase& r) { return os << r.name; }

// Server times are whole seconds, so d told seconds over t frame seconds only bound the ratio,
// from (d - 0.5) / (t + 0.001) to (d + 0.5) / (t + 0.001). For 1021 after 20 seconds the lower
// bound is 20.5 / 20.001 = 1.02495, and a fifth of the way from 1 gives 1.00499. For 1006 after 5
// seconds that step would give 1.01996, so the cap of 1.01 applies to its result.
const Rebase kRebases[] = {
    {"reply on time confirms ratio 1 and widens the interval", 1000, {{5, 1005}}, 1, 10, 3},
    {"reply a second late: the estimate 1.0997800439912 is capped at 1.01, interval stays 5",
     1000,
     {{5, 1006}},
     1.01,
     5,
     3},
    {"late reply under the cap: the ratio rises a fifth of the way to the estimate",
     1000,
     {{20, 1021}},
     1.0049897505124743,
     5,
     3},
    {"client ahead (reads 1010, told 1009): ratio halves towards the estimate, interval 5",
     984,
     {{5, 990}, {5, 995}, {5, 1000}, {10, 1009}},
     0.979952504749525,
     5,
     2},
    {"a reply that finds the client behind restores three errors left",
     1000,
     {{5, 1004}, {5, 1009}},
     0.9499100179964006,
     10,
     3},
};

class ServerClockRebase : public ServerClock, public ::testing::WithParamInterface<Rebase> {};

// In the fourth case the first reply sets the ratio to 1.01; later 10.001 * 1.01 reads 1010
// against 1009, the upper bound is 9.5 / 10.001 = 0.94991, and halfway there is 0.97995. In the
// last case the clock reads 1008 against 1009, but the lower bound 4.5 / 5.001 = 0.89982 is under
// the ratio 0.94991, so the ratio stays and the interval widens.
TEST_P(ServerClockRebase, RatioIntervalAndErrorsLeft) {
  const Rebase& r = GetParam();
  serverSends(r.firstPush);
  for (const auto& [secs, time] : r.replies) {
    seconds(secs);
    serverSends(time);
  }
  EXPECT_NEAR(st().m_nServerTickRatio, r.ratio, 1e-12);
  EXPECT_EQ(st().m_nCheckDeltaTime, r.interval);
  EXPECT_EQ(st().m_nCheckStartTime, r.interval);
  EXPECT_EQ(st().m_nErrorCount, r.errorsLeft);
  EXPECT_EQ(*st().m_nServerBaseTime, r.replies.back().second);
  // Elapsed time restarts at 0.001 instead of 0, which keeps the estimate's divisor above zero
  // when two messages arrive with no frame between them.
  EXPECT_EQ(st().m_nServerTickTime, 0.001);
}

INSTANTIATE_TEST_SUITE_P(WorkedNumbers, ServerClockRebase, ::testing::ValuesIn(kRebases));

// diff is the client's reading minus the server's, 1005 - 1006 = -1, so a negative value means the
// client is behind.
TEST_F(ServerClock, RebaseIsLogged) {
  serverSends(1000);
  seconds(5);
  serverSends(1006);
  EXPECT_TRUE(
      testsupport::loggedInfo("syncTime unixtime 1006.000000 ratio 1.010000 checkdelta 5.000000 diff -1.000000"));
}

// A reply that finds the client ahead uses up one of three errors; the third files a report and
// refills the count. The ratio goes from 1 to (1 + 4.5 / 5.001) / 2 = 0.94991, then to (0.94991 +
// 3.5 / 5.001) / 2 = 0.82489, which is the value the report quotes.
TEST_F(ServerClock, ThirdReplyInARowThatFindsTheClientAheadIsReported) {
  testsupport::ScopedRecordingSession session;
  serverSends(1000);
  seconds(5);
  serverSends(1004);
  seconds(5);
  serverSends(1007);
  EXPECT_TRUE(session.reports.empty());
  EXPECT_EQ(st().m_nErrorCount, 1);
  const double ratioBefore = st().m_nServerTickRatio;
  seconds(5);
  serverSends(1010);  // the client reads 1011; the estimate is the upper bound 3.5 / 5.001
  ASSERT_EQ(session.reports.size(), 1u);
  EXPECT_EQ(session.reports[0], "syncTime find error ratio " + core::formatNumber(ratioBefore) + "/" +
                                    core::formatNumber(3.5 / 5.001) + " checkDelta 5 diff 1");
  EXPECT_EQ(core::formatNumber(ratioBefore).substr(0, 6), "0.8248");
  EXPECT_EQ(st().m_nErrorCount, 3);
}

// From 5, reply i leaves 10 + 5 * i, which reaches 300 at i = 58; the sixtieth reply shows that
// the bound holds.
TEST_F(ServerClock, ConfirmedRatioOfOneWidensTheIntervalByFiveUpTo300) {
  std::int64_t time = 1000;
  serverSends(time);
  std::vector<double> seen;
  for (int i = 0; i < 60; ++i) {
    const int interval = static_cast<int>(st().m_nCheckDeltaTime);
    seconds(interval);
    serverSends(time += interval);
    seen.push_back(st().m_nCheckDeltaTime);
  }
  ASSERT_EQ(st().m_nServerTickRatio, 1);
  for (int i = 0; i < 59; ++i) EXPECT_EQ(seen[i], 10 + 5 * i) << i;
  EXPECT_EQ(seen[59], 300);
}

// A reply one second late after 300 gives the lower bound 300.5 / 300.001 = 1.00166, so the ratio
// becomes about 1.00033 and the interval drops by 5 to 295. The next confirming reply does not add
// 5 but falls to the limit of 50 for ratios above 1.
TEST_F(ServerClock, ConfirmedRatioAboveOneStopsAt50AndBringsALargerIntervalDownTo50) {
  std::int64_t time = 1000;
  serverSends(time);
  // Each reply `interval` frame seconds after the last, with the server
  // time the current ratio predicts.
  auto confirm = [&] {
    const int interval = static_cast<int>(st().m_nCheckDeltaTime);
    seconds(interval);
    time += static_cast<std::int64_t>(std::llround((interval + 0.001) * st().m_nServerTickRatio));
    serverSends(time);
  };
  while (st().m_nCheckDeltaTime < 300) confirm();
  // One second late: the ratio rises past 1.
  seconds(300);
  serverSends(time += 301);
  ASSERT_GT(st().m_nServerTickRatio, 1);
  EXPECT_EQ(st().m_nCheckDeltaTime, 295);
  confirm();
  EXPECT_EQ(st().m_nCheckDeltaTime, 50);
  std::vector<double> seen;
  for (int i = 0; i < 3; ++i) {
    confirm();
    seen.push_back(st().m_nCheckDeltaTime);
  }
  EXPECT_EQ(seen, (std::vector<double>{50, 50, 50}));
}

TEST_F(ServerClock, ADeviceClockSetAnHourWrongDoesNotMoveServerTime) {
  serverSends(1000);
  seconds(2);
  device += 3600;
  seconds(1);
  EXPECT_EQ(SyncTimer::GetServerTime().first, 1003);
  EXPECT_EQ(app::serverTime(), 1003);
}

// The device has gone 20 seconds since the base while the frames counted about one, so the request
// leaves well before the 5-second interval. The gap is still there in the second short frame,
// which must not ask again, or each frame would send until a reply came.
TEST_F(ServerClock, FrameTimeFallingBehindTheDeviceClockAsksAtOnce) {
  serverSends(1000);
  seconds(1);
  device += 20;  // twenty seconds in the background, never counted as frames
  seconds(1, 0.016f);
  EXPECT_EQ(requests(), 1);
  EXPECT_TRUE(testsupport::loggedInfo("syncTime drift local 20 server 1"));
  seconds(1, 0.016f);
  EXPECT_EQ(requests(), 1);
}

// Four seconds stay under the interval, so a request here could only come from the drift check.
// The gap is one second, 5 on the device against 4 in frames.
TEST_F(ServerClock, SmallDriftIsTolerated) {
  serverSends(1000);
  device += 1;  // the device runs a second ahead of the frames
  for (int i = 0; i < 4; ++i) {
    device += 1;
    seconds(1);
  }
  EXPECT_EQ(requests(), 0);
}

// Second 0 plus 28800 is 08:00 on Thursday, 1 January 1970. Weekdays count from Sunday as 1, hence
// 5. GetLocalTime takes the offset off again and returns 0.
TEST_F(ServerClock, DatesAreInTheServersZone) {
  serverSends(1000, 28800);
  auto date = SyncTimer::GetLocalDate(0);
  const std::vector<std::pair<const char*, double>> want = {{"year", 1970}, {"month", 1}, {"day", 1},  {"hour", 8},
                                                            {"min", 0},     {"sec", 0},   {"wday", 5}, {"yday", 1}};
  for (const auto& [key, value] : want) EXPECT_EQ(date->get(key).asNumber(), value) << key;
  EXPECT_EQ(date->get("isdst"), core::Value(false));
  EXPECT_EQ(SyncTimer::GetLocalTime(*date), 0);
}

// No message has arrived, so the zone is 0. Month 13 of 2023 becomes January 2024, 1704067200, and
// the 61 seconds bring it to 1704067261.
TEST_F(ServerClock, OutOfRangeDateFieldsCarryIntoTheNextUnit) {
  auto jan32 = core::Table::map({{"year", 2024}, {"month", 1}, {"day", 32}, {"hour", 0}, {"min", 0}, {"sec", 0}});
  auto feb1 = core::Table::map({{"year", 2024}, {"month", 2}, {"day", 1}, {"hour", 0}, {"min", 0}, {"sec", 0}});
  EXPECT_EQ(SyncTimer::GetLocalTime(*jan32), 1706745600);
  EXPECT_EQ(SyncTimer::GetLocalTime(*feb1), 1706745600);
  auto month13 = core::Table::map({{"year", 2023}, {"month", 13}, {"day", 1}, {"hour", 0}, {"min", 0}, {"sec", 61}});
  EXPECT_EQ(SyncTimer::GetLocalTime(*month13), 1704067261);
  auto date = SyncTimer::GetLocalDate(1706745600);
  EXPECT_EQ(date->get("wday").asNumber(), 5);
  EXPECT_EQ(date->get("yday").asNumber(), 32);
}

TEST_F(ServerClock, DateTableWithoutADayIsAnError) {
  auto t = core::Table::map({{"year", 2024}, {"month", 1}});
  EXPECT_EQ(testsupport::errorOf([&] { SyncTimer::GetLocalTime(*t); }), "field 'day' missing in date table");
}

// The upper limit is the last second of year 9999 in UTC, and a zone may be a day either way. One
// bad field rejects the whole message, so a good time beside a bad zone is not stored either.
TEST_F(ServerClock, AbsurdTimesFromTheWireAreInformationAndChangeNothing) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  struct Case {
    std::int64_t time, zone;
    std::string info;
  };
  const Case cases[] = {
      {kMax, 0, "message 6: server time 9223372036854775807 outside 0..253402300799"},
      {kMin, 0, "message 6: server time -9223372036854775808 outside 0..253402300799"},
      {-1, 0, "message 6: server time -1 outside 0..253402300799"},
      {253402300800, 0, "message 6: server time 253402300800 outside 0..253402300799"},
      {1000, kMax, "message 6: zone offset 9223372036854775807 outside -86400..86400"},
      {1000, kMin, "message 6: zone offset -9223372036854775808 outside -86400..86400"},
      {1000, -86401, "message 6: zone offset -86401 outside -86400..86400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.info);
    // Each case needs a timer without a base, so the fixture's steps run by hand in addition to
    // the calls gtest makes.
    SetUp();
    serverSends(c.time, c.zone);
    // The server's numbers, not a fault of the client: no error road.
    EXPECT_TRUE(testsupport::loggedInfo(c.info)) << "as the first message";
    EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{}) << "as the first message";
    EXPECT_FALSE(st().m_nServerBaseTime);
    EXPECT_FALSE(st().m_nServerZoneTime);

    serverSends(1000, 28800);
    seconds(2);
    // The first half of the case logged the same text, and the check below would pass on that old
    // line.
    testsupport::clearLog();
    serverSends(c.time, c.zone);
    EXPECT_TRUE(testsupport::loggedInfo(c.info)) << "as a later message";
    EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{}) << "as a later message";
    EXPECT_EQ(st().m_nServerBaseTime, 1000);
    EXPECT_EQ(st().m_nServerZoneTime, 28800);
    seconds(1);
    EXPECT_EQ(SyncTimer::GetServerTime().first, 1003);
    EXPECT_EQ(SyncTimer::GetLocalDate()->get("hour").asNumber(), 8);
    TearDown();
  }
  // The widest values that pass keep every sum defined.
  SetUp();
  serverSends(253402300799, -86400);
  seconds(3);
  EXPECT_EQ(SyncTimer::GetLocalDate()->get("year").asNumber(), 9999);
}

// With no frame between the pushes the divisor is 0.001, so the bound is about -2.5e14 and half of
// it -1.27e14. Over 1e5 seconds that makes about -1.27e19, below the int64 range, so the value has
// to be limited before it becomes an integer.
TEST_F(ServerClock, AClockRatioDrivenFarBelowZeroStaysDefined) {
  serverSends(253402300799);
  serverSends(0);  // far behind: the ratio falls by half of a huge step
  ASSERT_LT(st().m_nServerTickRatio, -1e13);
  seconds(1, 1e5f);
  EXPECT_EQ(SyncTimer::GetServerTime().first, -9007199254740992) << "held at -2^53";
  EXPECT_TRUE(SyncTimer::GetLocalDate()->get("year").isNumber());
}

// Dates reach to 2^53 either way; 9007199254740994 is the next double above that and is refused.
// -0.5 is floored to -1, the second before midnight, so sec is 59.
TEST_F(ServerClock, DatesForAnyNumber) {
  serverSends(1000, 86400);
  const double inf = std::numeric_limits<double>::infinity();
  for (double t : {std::nan(""), inf, -inf, 1e300, -1e300, 9007199254740994.0}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(testsupport::errorOf([&] { SyncTimer::GetLocalDate(t); }),
              "GetLocalDate: time " + core::formatNumber(t) + " has no date");
  }
  EXPECT_EQ(SyncTimer::GetLocalDate(9007199254740992.0)->get("year").asNumber(), 285428751);
  EXPECT_EQ(SyncTimer::GetLocalDate(-9007199254740992.0)->get("year").asNumber(), -285424812);
  EXPECT_EQ(SyncTimer::GetLocalDate(-0.5)->get("sec").asNumber(), 59);
  for (const char* field : {"year", "month", "day", "hour", "min", "sec"}) {
    SCOPED_TRACE(field);
    auto t = core::Table::map({{"year", 2024}, {"month", 1}, {"day", 1}, {"hour", 0}, {"min", 0}, {"sec", 0}});
    t->set(field, 1e300);
    EXPECT_EQ(testsupport::errorOf([&] { SyncTimer::GetLocalTime(*t); }),
              std::string("field '") + field + "' out of range in date table");
    t->set(field, std::nan(""));
    EXPECT_EQ(testsupport::errorOf([&] { SyncTimer::GetLocalTime(*t); }),
              std::string("field '") + field + "' out of range in date table");
  }
}

// The expected answers follow floor((t + zone) / 86400). Flooring matters below zero: -1 is in day
// -1, where truncation would put it in day 0. At UTC+8, 57600 + 28800 = 86400 opens day 1 and
// 86400 + 57599 + 28800 = 172799 closes it.
TEST_F(ServerClock, SameServerDayCountsDaysOnTheServersWallClock) {
  struct Case {
    const char* name;
    std::int64_t zone;
    double a, b;
    bool same;
  };
  const Case cases[] = {
      {"one second apart inside a day", 0, 1000, 1001, true},
      {"the last and the first second of two days", 0, 86399, 86400, false},
      {"a fraction before midnight", 0, 86399.9, 86399, true},
      {"a whole day apart", 0, 100, 86500, false},
      {"the order does not matter", 0, 86400, 86399, false},
      {"before 1970 the day still ends at midnight", 0, -1, 0, false},
      {"the first and last second of the day before 1970", 0, -86400, -1, true},
      {"UTC+8: 16:00 UTC is midnight", 28800, 57599, 57600, false},
      {"UTC+8: one local day across the UTC midnight", 28800, 57600, 86400 + 57599, true},
      {"UTC+8: a UTC day split in two", 28800, 0, 86399, false},
      {"UTC-5: 05:00 UTC is midnight", -18000, 18000 - 1, 18000, false},
      {"UTC-5: early UTC hours are the day before", -18000, 0, -1, true},
      {"a year boundary", 0, 1704067199, 1704067200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    serverSends(1000, c.zone);
    EXPECT_EQ(app::sameServerDay(c.a, c.b), c.same);
    // The date table tells the same.
    auto da = SyncTimer::GetLocalDate(c.a), db = SyncTimer::GetLocalDate(c.b);
    // yday repeats each year, so the year has to match too.
    EXPECT_EQ(da->get("year") == db->get("year") && da->get("yday") == db->get("yday"), c.same);
  }
}

TEST_F(ServerClock, SameServerDayRefusesATimeWithoutADate) {
  EXPECT_EQ(testsupport::errorOf([] { app::sameServerDay(std::nan(""), 0); }),
            "GetLocalDate: time " + core::formatNumber(std::nan("")) + " has no date");
  EXPECT_EQ(testsupport::errorOf([] { app::sameServerDay(0, 1e300); }),
            "GetLocalDate: time " + core::formatNumber(1e300) + " has no date");
}

}  // namespace
