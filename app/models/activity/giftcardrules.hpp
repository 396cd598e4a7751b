#pragma once
// The gift-card exchange's and the gift codes' rules as plain queries:
// date texts and stamps of the exchange table, the running row, and what
// a typed code and a granted gift id may be.

#include <optional>
#include <string>
#include <string_view>

#include "core/value.hpp"

namespace activity {

// "year/month/day hour:minute:second", leading zeros optional, as a
// server-zone time; none for any other form.
std::optional<double> TransTime(std::string_view text);
// "yy.mm.dd hh:mm:ss" of a server time in the server's zone.
std::string TransDate(double stamp);
// A date field: a stamp as it is, a text through TransTime; none for
// anything else or a text that does not read.
std::optional<double> exchangeDate(const core::Value& field);

// The running exchange: the row of lowest id whose startDate <= now <=
// exchangeDate. A row with a date that does not read never runs.
struct ExchangeRow {
  double id = 0;
  core::Value row;
};
std::optional<ExchangeRow> runningExchange(const core::Value& table, double now);

// A code the player typed goes on the wire only when it is not empty, at
// most kMaxCodeBytes long and free of control characters; blanks are kept.
inline constexpr std::size_t kMaxCodeBytes = 64;
bool sendableCode(std::string_view code);
// The gift file a granted id names: only a whole id from 1.
std::optional<long long> giftFileId(double id);

}  // namespace activity
