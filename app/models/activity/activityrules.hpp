#pragma once
// The events side's rules as plain queries: daily-sale bands, date texts
// on the server's calendar, the dinner watch, prices, and the top-up
// store's badges and bonus.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.hpp"

namespace activity {

// The greatest listed world level not above worldLevel, else 0; levels
// ascending.
double dailySellBand(const std::vector<double>& levels, double worldLevel);

// "year-month-day hour:minute:second" (blanks, "-" and ":" split, repeated
// separators counting once) as a server-zone time; 0 for any other form.
double FormatTime2Time_t(std::string_view text);
// The same with dateSeparator between year, month and day; none for any
// other form.
std::optional<double> dateTextTime(std::string_view text, std::string_view dateSeparator);
// "{1}月{2}日" of the server-zone date, followed directly by the clock time
// as "%.2hh:%.2mm:%.2ss".
std::string getTimeStr(double time);

// The dinner watch: the hour the previous run saw and the chance granted.
struct DinnerWatch {
  std::optional<int> lastHour;
  double dinnerTimes = 0;
};
// One run at the hour (0 to 23) of the server clock: a turn of the hour
// into a counted hour from fromHour to toHour, both inclusive and hour 0
// counting as 24, grants the chance, which never exceeds 1. The first run
// only remembers the hour.
void stepDinnerWatch(DinnerWatch& watch, int hour, double fromHour, double toHour);

// A price in hundredths of its currency unit, with the currency's sign.
struct Price {
  std::string symbol;
  std::int64_t value = 0;
};
// The price object {symbol, value} as a Price; none when value is no whole
// number of hundredths from 0 up.
std::optional<Price> priceOf(const core::Value& cost);
// value / 100 with exactly two decimals.
std::string amountText(std::int64_t hundredths);
// The symbol followed directly by the amount.
std::string priceText(const Price& price);

// A template id's bit in the first-purchase set: ids 1 to 31 own bit
// id - 1; any other id owns none (0).
std::uint32_t firstPayBit(double id);
// The first-double badge of a plain pack: always before the first payment,
// and without a "payinfo" row; else while the pack's bit is not set (a
// pack without a bit always shows it).
bool firstDoubleBadge(double payment, bool havePayInfo, double firstPay, double id);
// The daily-first badge: without a "payinfo" row, or while today's start is
// later than the last daily-first purchase.
bool dailyFirstBadge(bool havePayInfo, double dailyFirstPayTime, double todayStart);
// The daily-first bonus: floor(value * (ratio - 100) / 100).
double dailyFirstBonus(double currencyValue, double ratio);

}  // namespace activity
