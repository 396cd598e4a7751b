#pragma once
// The client's clock on the server's time: rebased by every Base_TimeSync,
// advanced between them by frame time scaled by an estimated ratio of
// server seconds per frame second. Dates are in the server's time zone.

#include <cstdint>
#include <optional>
#include <utility>

#include "core/table.hpp"
#include "native/qelnetmsg.hpp"

namespace app {

class SyncTimer {
 public:
  struct State {
    double m_nCheckTimeMin = 5;
    int m_nErrReport = 3;
    std::optional<std::int64_t> m_nServerBaseTime;
    std::optional<std::int64_t> m_nServerZoneTime;
    double m_nServerTickTime = 0.001;
    double m_nServerTickRatio = 1;
    double m_nCheckDeltaTime = 5;
    double m_nCheckStartTime = 5;
    std::optional<std::int64_t> m_nCheckLocalTime;
    std::optional<std::int64_t> m_nCheckLocalData;
    int m_nErrorCount = 0;
  };

  // Routes app::serverTime() to this clock: what loading the module does.
  static void Install();
  // Registers the Base_TimeSync handler with the message delegate.
  static void Init();

  // Whole server seconds and the fraction beyond; device time and 0 before
  // the first Base_TimeSync.
  static std::pair<std::int64_t, double> GetServerTime();
  // Date table (year, month, day, hour, min, sec, wday, yday, isdst) of the
  // server's wall clock; now when no time is given. A time that is not a
  // number or lies beyond +-2^53 seconds raises.
  static core::Ref<core::Table> GetLocalDate(std::optional<double> time = std::nullopt);
  // GetLocalDate's fields without its table (asked every second), and the
  // time the day began: what GetLocalTime gives for its midnight.
  struct LocalDate {
    std::int64_t year = 0, month = 0, day = 0, hour = 0, min = 0, sec = 0, wday = 0, yday = 0;
    double midnight = 0;
  };
  static LocalDate localDate(std::optional<double> time = std::nullopt);
  // Whether GetLocalDate gives the time a date rather than raising.
  static bool HasLocalDate(double time);
  // The UTC time at which the server's wall clock shows date; fields out of
  // range carry into the next unit. A field beyond +-2^31 raises.
  static double GetLocalTime(const core::Table& date);

  static const State& state() { return s; }
  // Tests: a fresh module, tick stopped.
  static void resetState();

 private:
  static void OnTimeSync(native::QelNetMsg& msg);
  static void Tick(float dt);
  static std::int64_t serverClock();
  static void sendRequest();

  static State s;
};

// Whether two times fall on one calendar day of the server's wall clock (its
// zone from the last Base_TimeSync). A time GetLocalDate refuses raises.
bool sameServerDay(double a, double b);

}  // namespace app
