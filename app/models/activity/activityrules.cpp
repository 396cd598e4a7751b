/*
 * Computes the answers behind the events and store screens from plain values, keeping no state of
 * its own. Date texts are cut into digit pieces and handed to SyncTimer, which turns them into a
 * server-zone time. Costs pass through priceOf, which checks the amount once, so the text
 * functions can rely on a valid Price. The dinner watch is the one rule with memory, and its
 * caller owns that memory and passes it in on each run.
 */
#include "app/models/activity/activityrules.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/message/synctimer.hpp"
#include "core/splittext.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace activity {

namespace {

// A piece made of digits only, as a whole number.
std::optional<double> numberPiece(const std::string& piece) {
  // Nine digits at most keep the value within an int. The empty test is needed because the loop
  // below would turn an empty piece into 0.
  if (piece.empty() || piece.size() > 9) return std::nullopt;
  double n = 0;
  for (char c : piece) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

// Keeps the last level not above worldLevel without comparing the levels to each other, hence the
// need for ascending order. With levels 10, 30 and 50, world level 42 gives 30 and world level 5
// gives 0.
double dailySellBand(const std::vector<double>& levels, double worldLevel) {
  double band = 0;
  for (double l : levels)
    if (l <= worldLevel) band = l;
  return band;
}

std::optional<double> dateTextTime(std::string_view text, std::string_view dateSeparator) {
  const std::vector<std::string> halves = core::splitText(text, " ");
  if (halves.size() != 2) return std::nullopt;
  const std::vector<std::string> date = core::splitText(halves[0], dateSeparator);
  const std::vector<std::string> clock = core::splitText(halves[1], ":");
  if (date.size() != 3 || clock.size() != 3) return std::nullopt;
  static const char* const keys[] = {"year", "month", "day", "hour", "min", "sec"};
  auto fields = core::Table::make();
  for (int i = 0; i < 6; ++i) {
    // Keys 0 to 2 come from the date half and 3 to 5 from the clock half. One piece that is not
    // all digits rejects the whole text.
    const std::optional<double> n = numberPiece(i < 3 ? date[i] : clock[i - 3]);
    if (!n) return std::nullopt;
    fields->set(keys[i], core::Value(*n));
  }
  return app::SyncTimer::GetLocalTime(*fields);
}

double FormatTime2Time_t(std::string_view text) { return dateTextTime(text, "-").value_or(0); }

std::string getTimeStr(double time) {
  const app::TimeUtil::YMDT d = app::TimeUtil::GetYMDT(time);
  return app::Localization::GetDescText("{1}月{2}日", static_cast<double>(d.month), static_cast<double>(d.day)) +
         app::TimeUtil::FormatTime(app::TimeUtil::kDefaultFormat, d.secondsSinceMidnight);
}

void stepDinnerWatch(DinnerWatch& watch, int hour, double fromHour, double toHour) {
  // On the first run the previous hour is taken to be the current one, so no turn is seen and
  // nothing is granted.
  const int previous = watch.lastHour.value_or(hour);
  watch.lastHour = hour;
  if (previous == hour || watch.dinnerTimes >= 1) return;
  // With hours 22 to 24, the turn to hour 0 counts as 24 and grants the chance; with hours 0 to 2
  // it does not, as 24 lies above 2.
  const int counted = hour == 0 ? 24 : hour;
  if (fromHour <= counted && counted <= toHour) watch.dinnerTimes = 1;
}

std::optional<Price> priceOf(const core::Value& cost) {
  if (!cost.isTable()) return std::nullopt;
  const std::optional<std::int64_t> value =
      core::wholeIn<std::int64_t>(cost.asTable().get("value"), {0, std::int64_t{1} << 50});
  if (!value) return std::nullopt;
  return Price{app::textField(cost, "symbol"), *value};
}

// Expects an amount from 0 up, which priceOf ensures. The padding matters for small remainders:
// 1205 becomes "12.05".
std::string amountText(std::int64_t hundredths) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld.%02lld", static_cast<long long>(hundredths / 100),
                static_cast<long long>(hundredths % 100));
  return buf;
}

std::string priceText(const Price& price) { return price.symbol + amountText(price.value); }

std::uint32_t firstPayBit(double id) {
  const std::optional<int> n = core::wholeIn<int>(id, {1, 31});
  return n ? std::uint32_t{1} << (*n - 1) : 0;
}

bool firstDoubleBadge(double payment, bool havePayInfo, double firstPay, double id) {
  if (!(payment > 0) || !havePayInfo) return true;
  const std::uint32_t bit = firstPayBit(id);
  // A firstPay that is not a whole number counts as 0, an empty set, and so shows the badge.
  const auto set = static_cast<std::uint32_t>(core::wholeOr<std::int64_t>(firstPay, 0) & 0xffffffff);
  // A set of 5 holds the bits of ids 1 and 3, so id 3 has lost its badge and id 2 still shows it.
  return set == 0 || (set & bit) == 0;
}

bool dailyFirstBadge(bool havePayInfo, double dailyFirstPayTime, double todayStart) {
  return !havePayInfo || todayStart > dailyFirstPayTime;
}

// The ratio is a percentage that includes the base amount: 60 at ratio 150 gives a bonus of 30.
double dailyFirstBonus(double currencyValue, double ratio) { return std::floor(currencyValue * (ratio - 100) / 100); }

}  // namespace activity
