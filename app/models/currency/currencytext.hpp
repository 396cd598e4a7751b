#pragma once
// The two ways an amount is written: the short form of counters and prices
// (K, M and B with the digits beyond the shown ones dropped, so an amount
// never reads as the next unit), and the comma-grouped full form whose
// billions stay one group however many digits they have.

#include <string>

namespace currency {

// 999999 -> "999.9K", 1234567 -> "1.23M", 12345678901 -> "12.3B"; below
// 10000 (negative amounts too) the plain decimal text.
std::string shortAmountText(double value);
// 1000500 -> "1,000,500", 10^12 -> "1000,000,000,000"; below 1000 the
// plain decimal text.
std::string fullAmountText(double value);

}  // namespace currency
