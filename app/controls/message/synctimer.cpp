/*
 * Keeps a clock that runs on the server's time between messages and turns times into dates of the
 * server's zone and back. The first accepted Base_TimeSync sets the base and schedules Tick, which
 * adds up frame time and sends a request when one is due or when the device clock disagrees. Each
 * later answer goes through OnTimeSync, which corrects the ratio and the request interval and then
 * starts again from the new base. All of it shares the static state s, and Init has to register
 * the handler before an answer can have an effect.
 */
#include "app/controls/message/synctimer.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"

namespace app {

SyncTimer::State SyncTimer::s;

namespace {

constexpr double kRatioCap = 1.01;
constexpr double kIntervalCapAboveOne = 50;
constexpr double kIntervalCap = 300;
constexpr std::int64_t kDriftSpan = 5;

engine::Scheduler::Id g_tick = 0;

// What a server may send: times from 1970 to the end of the year 9999 and
// zone offsets within a day. Anything else is not taken.
constexpr std::int64_t kMaxServerTime = 253402300799;
constexpr std::int64_t kMaxZoneOffset = 86400;
// Doubles are whole up to 2^53: beyond, no time or date field means
// anything, and the date arithmetic below stays far from int64 limits.
constexpr double kMaxSeconds = 9007199254740992.0;
constexpr double kMaxDateField = 2147483647.0;

// The whole part of x, held within +-2^53 (NaN gives the lower end), so
// that clock sums cannot overflow whatever the ratio has become.
std::int64_t wholeSeconds(double x) {
  constexpr auto kLimit = static_cast<std::int64_t>(kMaxSeconds);
  return core::clampWhole<std::int64_t>(std::floor(x), -kLimit, {-kLimit, kLimit});
}

// The whole seconds of a time that has a date.
std::int64_t datedSeconds(double time) {
  // Negated so that NaN raises too, since a comparison with NaN is false.
  if (!(std::fabs(time) <= kMaxSeconds)) core::raise("GetLocalDate: time " + core::formatNumber(time) + " has no date");
  return wholeSeconds(time);
}

// Rounds down where plain division rounds toward zero: -1 over 86400 gives -1, so the second
// before 1970 belongs to day -1 and not to day 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  // January and February count as months of the year before, which puts the leap day last in a
  // year that starts in March. For 1970-01-01 that gives year 1969, yoe 369, doy 306 and doe
  // 135080; with era 4 the sum is 719468 and the result 0.
  y -= m <= 2;
  const std::int64_t era = floorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  std::int64_t y, m, d;
};

Civil civilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = floorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  // The corrections take out the leap days before the division by 365. On the last day of an era
  // doe is 146096, and (146096 - 100 + 4 - 1) / 365 gives 399, where the plain division would give
  // 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  return {yoe + era * 400 + (m <= 2), m, d};
}

// Rounds a fraction down, so -0.5 gives -1. A value that is not a number counts as missing, which
// raises unless there is a fallback.
std::int64_t dateField(const core::Table& date, const char* key, std::optional<std::int64_t> fallback) {
  core::Value v = date.get(key);
  if (v.isNumber()) {
    constexpr auto kLimit = static_cast<std::int64_t>(kMaxDateField);
    const std::optional<std::int64_t> n = core::wholeIn<std::int64_t>(std::floor(v.asNumber()), {-kLimit, kLimit});
    if (!n) core::raise(core::strprintf("field '%s' out of range in date table", key));
    return *n;
  }
  if (fallback) return *fallback;
  core::raise(core::strprintf("field '%s' missing in date table", key));
}

}  // namespace

void SyncTimer::Install() {
  setServerTimeSource([] { return static_cast<double>(GetServerTime().first); });
}

void SyncTimer::Init() {
  MessageDelegate::AddMsgHandle(native::MSG_TAG::Base_TimeSync, core::function([](core::Args a) {
                                  const core::Value& m = core::arg(a, 0);
                                  auto* msg = m.isHost() ? dynamic_cast<native::QelNetMsg*>(&m.asHost()) : nullptr;
                                  if (!msg) core::raise("SyncTimer: Base_TimeSync handler expects a message");
                                  OnTimeSync(*msg);
                                }));
}

std::int64_t SyncTimer::serverClock() {
  return *s.m_nServerBaseTime + wholeSeconds(s.m_nServerTickTime * s.m_nServerTickRatio);
}

std::pair<std::int64_t, double> SyncTimer::GetServerTime() {
  if (!s.m_nServerBaseTime) return {engine::deviceSeconds(), 0.0};
  const double x = s.m_nServerTickTime * s.m_nServerTickRatio;
  const std::int64_t whole = wholeSeconds(x);
  return {*s.m_nServerBaseTime + whole, x - static_cast<double>(whole)};
}

void SyncTimer::sendRequest() { MessageDelegate::SendSimpleMsg(native::MSG_TAG::Base_TimeSync, {}); }

void SyncTimer::OnTimeSync(native::QelNetMsg& msg) {
  // Both values are read and checked before either is stored, so a zone out of range also keeps
  // the time from being taken.
  const std::int64_t serverTime = msg.ReadLLong();
  const std::int64_t zone = msg.ReadLLong();
  // Left before anything changes: the server's numbers, not a fault here,
  // so information, and the clock runs on as it was.
  if (serverTime < 0 || serverTime > kMaxServerTime) {
    core::printInfo("message %d: server time %lld outside 0..%lld", msg.type(), static_cast<long long>(serverTime),
                    static_cast<long long>(kMaxServerTime));
    return;
  }
  if (zone < -kMaxZoneOffset || zone > kMaxZoneOffset) {
    core::printInfo("message %d: zone offset %lld outside -%lld..%lld", msg.type(), static_cast<long long>(zone),
                    static_cast<long long>(kMaxZoneOffset), static_cast<long long>(kMaxZoneOffset));
    return;
  }
  s.m_nServerZoneTime = zone;

  if (!s.m_nServerBaseTime) {
    s.m_nServerBaseTime = serverTime;
    s.m_nCheckLocalTime = engine::deviceSeconds();
    s.m_nCheckLocalData = serverTime;
    s.m_nErrorCount = s.m_nErrReport;
    g_tick = engine::Director::instance().scheduler().schedule(Tick, 0);
    return;
  }

  const std::int64_t clientClock = serverClock();
  const double d = static_cast<double>(serverTime - *s.m_nServerBaseTime);
  const double n = s.m_nServerTickTime;
  const double ratio = s.m_nServerTickRatio;
  const double interval = s.m_nCheckDeltaTime;
  // Any ratio that maps the n frame seconds to within half a second of d fits the server's whole
  // seconds, and the old one is kept if it does. With d 10, n 11 and ratio 1 the bounds are about
  // 0.864 and 0.955, so newRatio is 0.955.
  const double newRatio = std::clamp(ratio, (d - 0.5) / n, (d + 0.5) / n);
  const bool ahead = clientClock > serverTime;

  if (ahead) {
    // Only an unbroken run of answers with the clock ahead is reported: with m_nErrReport 3 the
    // third one reports and restarts the count.
    if (--s.m_nErrorCount <= 0) {
      s.m_nErrorCount = s.m_nErrReport;
      if (Session* session = app::session())
        session->reportBug("syncTime find error ratio " + core::formatNumber(ratio) + "/" +
                           core::formatNumber(newRatio) + " checkDelta " + core::formatNumber(interval) + " diff " +
                           std::to_string(clientClock - serverTime));
    }
  } else {
    s.m_nErrorCount = s.m_nErrReport;
  }

  const bool changed = newRatio != ratio;
  if (changed) {
    // Goes only part of the way, half when slowing and a fifth when speeding up, so one late
    // answer does not swing the clock: from 1 toward 0.955 the ratio becomes about 0.977.
    const double step = newRatio > ratio ? 0.2 : 0.5;
    s.m_nServerTickRatio = std::min(ratio + (newRatio - ratio) * step, kRatioCap);
    s.m_nCheckDeltaTime = ahead ? s.m_nCheckTimeMin : std::max(interval - s.m_nCheckTimeMin, s.m_nCheckTimeMin);
  } else if (d > interval - s.m_nCheckTimeMin) {
    const double cap = newRatio > 1 ? kIntervalCapAboveOne : kIntervalCap;
    s.m_nCheckDeltaTime = std::min(interval + s.m_nCheckTimeMin, cap);
  }

  s.m_nCheckStartTime = s.m_nCheckDeltaTime;
  core::printInfo("syncTime unixtime %f ratio %f checkdelta %f diff %f", static_cast<double>(serverTime),
                  s.m_nServerTickRatio, s.m_nCheckDeltaTime, static_cast<double>(clientClock - serverTime));
  // The clock jumps to the server's time, backwards if it was ahead. The ratio has to be worked
  // out first, since it needs the old base and tick time.
  s.m_nServerBaseTime = serverTime;
  // Not 0, because the next answer divides by it. If that answer came before another tick and one
  // second later, the lower bound would be 0.5 / 0.001 = 500, and kRatioCap would hold the ratio
  // at 1.01.
  s.m_nServerTickTime = 0.001;
  s.m_nCheckLocalTime = engine::deviceSeconds();
  s.m_nCheckLocalData = serverTime;
}

void SyncTimer::Tick(float dt) {
  s.m_nServerTickTime += dt;
  if (s.m_nServerTickTime >= s.m_nCheckStartTime) {
    // Moves on without waiting for an answer, so with interval 5 unanswered requests go out at
    // about 5, 10 and 15 seconds.
    s.m_nCheckStartTime += s.m_nCheckDeltaTime;
    sendRequest();
    return;
  }
  const std::int64_t deviceNow = engine::deviceSeconds();
  const std::int64_t serverNow = serverClock();
  const std::int64_t localSpan = deviceNow - *s.m_nCheckLocalTime;
  const std::int64_t serverSpan = serverNow - *s.m_nCheckLocalData;
  // Both spans are whole seconds and can differ by 1 through rounding alone. If 60 device seconds
  // pass without frame time, the spans are 60 and 0 and a request goes out.
  if (localSpan >= kDriftSpan && std::abs(localSpan - serverSpan) > 1) {
    core::printInfo("syncTime drift local %lld server %lld", static_cast<long long>(localSpan),
                    static_cast<long long>(serverSpan));
    // New marks, so that one gap does not send a request on each tick until the answer comes.
    s.m_nCheckLocalTime = deviceNow;
    s.m_nCheckLocalData = serverNow;
    sendRequest();
  }
}

bool SyncTimer::HasLocalDate(double time) { return std::fabs(time) <= kMaxSeconds; }

SyncTimer::LocalDate SyncTimer::localDate(std::optional<double> time) {
  const std::int64_t t = time ? datedSeconds(*time) : GetServerTime().first;
  const std::int64_t zone = s.m_nServerZoneTime.value_or(0);
  const std::int64_t local = t + zone;
  // With zone 28800 and t 100000, local is 128800: day 1 and secs 42400, so 11:46:40 on the second
  // of January 1970, and midnight is 86400 - 28800 = 57600.
  const std::int64_t days = floorDiv(local, 86400);
  const std::int64_t secs = local - days * 86400;
  const Civil c = civilFromDays(days);
  LocalDate d;
  d.year = c.y;
  d.month = c.m;
  d.day = c.d;
  d.hour = secs / 3600;
  d.min = secs % 3600 / 60;
  d.sec = secs % 60;
  // 1970-01-01 was a Thursday; 1 is Sunday.
  d.wday = ((days + 4) % 7 + 7) % 7 + 1;
  d.yday = days - daysFromCivil(c.y, 1, 1) + 1;
  d.midnight = static_cast<double>(days * 86400 - zone);
  return d;
}

core::Ref<core::Table> SyncTimer::GetLocalDate(std::optional<double> time) {
  const LocalDate d = localDate(time);
  auto date = core::Table::make();
  date->set("year", d.year);
  date->set("month", d.month);
  date->set("day", d.day);
  date->set("hour", d.hour);
  date->set("min", d.min);
  date->set("sec", d.sec);
  date->set("wday", d.wday);
  date->set("yday", d.yday);
  date->set("isdst", false);
  return date;
}

double SyncTimer::GetLocalTime(const core::Table& date) {
  std::int64_t year = dateField(date, "year", std::nullopt);
  const std::int64_t month0 = dateField(date, "month", std::nullopt) - 1;
  const std::int64_t day = dateField(date, "day", std::nullopt);
  // The runtime's own date-to-time function takes noon for a missing hour.
  const std::int64_t hour = dateField(date, "hour", 12);
  const std::int64_t min = dateField(date, "min", 0);
  const std::int64_t sec = dateField(date, "sec", 0);
  // Brings the month into 1..12 before daysFromCivil, which relies on it: month 14 becomes
  // February of the next year, month 0 December of the year before. The smaller fields carry
  // through the sums below.
  year += floorDiv(month0, 12);
  const std::int64_t month = month0 - floorDiv(month0, 12) * 12 + 1;
  const std::int64_t days = daysFromCivil(year, month, 1) + day - 1;
  const std::int64_t utc = days * 86400 + hour * 3600 + min * 60 + sec;
  return static_cast<double>(utc - s.m_nServerZoneTime.value_or(0));
}

void SyncTimer::resetState() {
  // Stopped first, because a Tick after the state is cleared would dereference empty optionals.
  if (g_tick) engine::Director::instance().scheduler().unschedule(g_tick);
  g_tick = 0;
  s = State{};
}

[[maybe_unused]] const bool kResetListed = addStaticReset("SyncTimer", &SyncTimer::resetState);

bool sameServerDay(double a, double b) {
  const std::int64_t zone = SyncTimer::state().m_nServerZoneTime.value_or(0);
  const std::int64_t first = datedSeconds(a);
  const std::int64_t second = datedSeconds(b);
  // The zone is added before dividing: with zone 28800, the times 57599 and 57600 fall on days 0
  // and 1.
  return floorDiv(first + zone, 86400) == floorDiv(second + zone, 86400);
}

}  // namespace app
