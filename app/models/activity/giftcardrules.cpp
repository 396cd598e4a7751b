/*
 * Decides which gift-card exchange is running and whether a typed code or a granted id can be
 * used. Date fields go through exchangeDate, which hands texts to TransTime, and runningExchange
 * compares the results with the time its caller gives. The functions keep no state; a date, row or
 * id that does not qualify comes back as none.
 */
#include "app/models/activity/giftcardrules.hpp"

#include <cstdio>
#include <map>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/models/activity/activityrules.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace activity {

std::optional<double> TransTime(std::string_view text) { return dateTextTime(text, "/"); }

std::string TransDate(double stamp) {
  const app::TimeUtil::YMDT d = app::TimeUtil::GetYMDT(stamp);
  char date[32];
  // The remainder cuts 2024 to 24; the pattern's width of two only pads and would print all four
  // digits.
  std::snprintf(date, sizeof date, "%02lld.%02lld.%02lld ", static_cast<long long>(d.year % 100),
                static_cast<long long>(d.month), static_cast<long long>(d.day));
  return date + app::TimeUtil::FormatTime(app::TimeUtil::kDefaultFormat, d.secondsSinceMidnight);
}

std::optional<double> exchangeDate(const core::Value& field) {
  if (field.isNumber()) return field.asNumber();
  if (field.isText()) return TransTime(field.asText());
  return std::nullopt;
}

std::optional<ExchangeRow> runningExchange(const core::Value& table, double now) {
  if (!table.isTable()) return std::nullopt;
  // Ordered by id, so overlapping periods always give the same row.
  std::map<double, core::Value> rows;
  table.asTable().forEach([&](const core::Value& key, const core::Value& row) {
    if (key.isNumber() && row.isTable()) rows.emplace(key.asNumber(), row);
  });
  for (const auto& [id, row] : rows) {
    const std::optional<double> start = exchangeDate(app::recordField(row, "startDate"));
    const std::optional<double> end = exchangeDate(app::recordField(row, "exchangeDate"));
    if (start && end && *start <= now && now <= *end) return ExchangeRow{id, row};
  }
  return std::nullopt;
}

bool sendableCode(std::string_view code) {
  if (code.empty() || code.size() > kMaxCodeBytes) return false;
  // Taken as unsigned, bytes from 0x80 up pass, so UTF-8 text is accepted; as negative signed
  // chars they would fail the test below 0x20.
  for (unsigned char c : code)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

std::optional<long long> giftFileId(double id) { return core::wholeIn<long long>(id, {1, 999999999}); }

}  // namespace activity
