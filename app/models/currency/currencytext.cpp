/*
 * Writes amounts as text by flooring them into units or groups of three digits. The short form
 * picks the unit and the number of decimals from the size of the value and leaves the digits to
 * one helper; the full form joins its groups with commas.
 */
#include "app/models/currency/currencytext.hpp"

#include <cmath>

#include "core/format.hpp"

namespace currency {
namespace {

// floor(value / unit) written with `decimals` digits after the point, the
// digits being those of the floored quotient (no rounding anywhere).
std::string flooredUnits(double value, double unit, int decimals, const char* suffix) {
  const double scale = decimals == 1 ? 10 : 100;
  // 1234567 in millions with two decimals floors 1234567 / 10000 to 123, which splits into whole 1
  // and fraction 23.
  const double q = std::floor(value / (unit / scale));
  const double whole = std::floor(q / scale);
  const double fraction = q - whole * scale;
  // The fraction is padded with zeros to its full width, so 1050000 reads 1.05M and not 1.5M.
  return core::strprintf("%.0f.%0*.0f%s", whole, decimals, fraction, suffix);
}

}  // namespace

std::string shortAmountText(double value) {
  // The largest limit must be tested first. From ten of a unit up, one decimal is dropped: 1.23M,
  // but 12.3M.
  if (value >= 1e10) return flooredUnits(value, 1e9, 1, "B");
  if (value >= 1e9) return flooredUnits(value, 1e9, 2, "B");
  if (value >= 1e7) return flooredUnits(value, 1e6, 1, "M");
  if (value >= 1e6) return flooredUnits(value, 1e6, 2, "M");
  if (value >= 1e4) return flooredUnits(value, 1e3, 1, "K");
  return core::formatNumber(value);
}

std::string fullAmountText(double value) {
  // Negating >= sends NaN down this path too.
  if (!(value >= 1000)) return core::formatNumber(value);
  const double v = std::floor(value);
  const double billions = std::floor(v / 1e9);
  // 1000500 gives the groups 1, 0 and 500.
  const double groups[] = {std::fmod(std::floor(v / 1e6), 1000), std::fmod(std::floor(v / 1e3), 1000),
                           std::fmod(v, 1000)};
  std::string out;
  if (billions > 0) out = core::strprintf("%.0f", billions);
  for (double g : groups) {
    // Zero groups are skipped until a digit has been written; after that each group needs all
    // three digits, or 1,000,500 would lose its middle.
    if (out.empty()) {
      if (g > 0) out = core::strprintf("%.0f", g);
    } else {
      out += core::strprintf(",%03.0f", g);
    }
  }
  return out;
}

}  // namespace currency
