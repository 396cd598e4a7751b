#pragma once
// TimeUtil: count-down labels on server time, clock texts (01:02:03), texts
// with unit words (1时5秒) and calendar days in the server's time zone.
//
// A count-down lives on its node: it refreshes in the frame in which the
// server clock reaches a new whole second, writes the label through
// SetLocalString and calls its callbacks. Leaving the scene suspends it;
// entering again restarts it on the next frame.
//
// FormatTime formats with its own small formatter, never printf with the
// caller's text: only "%[flags][width][.prec]d" fields take a value.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/node.hpp"

namespace app {

class ServiceModule;

class TimeUtil {
 public:
  static constexpr std::string_view kDefaultFormat = "%.2hh:%.2mm:%.2ss";
  // None (kDefaultFormat), a format text for FormatTime, or a function of
  // the remaining seconds.
  using Format = std::variant<std::monostate, std::string, std::function<std::string(std::int64_t remaining)>>;
  using EndFunc = std::function<void()>;
  using UpdateFunc = std::function<void(std::int64_t remaining)>;

  // Starts, retargets or (without an end time) parks the node's count-down.
  // A running one shows the new values at its next refresh. The node holds
  // the callbacks until its cleanup.
  static void SetTimeCountDown(engine::Node& node, Format format = {}, std::optional<double> endTime = std::nullopt,
                               EndFunc endFunc = {}, UpdateFunc updateFunc = {});
  // Ends the count-down; the label keeps its text.
  static void StopTimeCountDown(engine::Node& node);
  // Whether the node's count-down has its refresh step (running, finished
  // or parked).
  static bool IsCountingDown(const engine::Node& node);

  // hh, mm and ss stand for whole hours, minutes and seconds of seconds
  // (floored, at least 0); the largest one present absorbs larger units.
  static std::string FormatTime(std::string_view format, double seconds);

  // Unit texts by tag ("dd", "hh", "mm", "ss"); missing ones are looked up.
  using UnitTexts = std::map<std::string, std::string, std::less<>>;
  static std::string DescTime(std::string_view format, double seconds, bool trim = false,
                              std::optional<int> maxUnits = std::nullopt, const UnitTexts& units = {});

  // What DescTime shows of those seconds in that format: the value of
  // each unit it writes ("dd", "hh", "mm", "ss"; -1 for one it leaves
  // out). Equal for equal texts (with the same unit words), and made
  // without the heap: a count-down asks it every second to know whether
  // its text needs making again.
  struct DescShown {
    std::array<std::int64_t, 4> values{-1, -1, -1, -1};
    bool operator==(const DescShown&) const = default;
  };
  static DescShown DescTimeShown(std::string_view format, double seconds, bool trim = false,
                                 std::optional<int> maxUnits = std::nullopt);

  struct YMDT {
    std::int64_t year = 0, month = 0, day = 0;
    double secondsSinceMidnight = 0;
  };
  // The date of a server time in the server's time zone.
  static YMDT GetYMDT(double time);
  // The next midnight after that date, in the server's time zone.
  static double GetNextDayTime(double time);
};

// Provides the component registry's "timeUtil".
void registerTimeUtil();

}  // namespace app
