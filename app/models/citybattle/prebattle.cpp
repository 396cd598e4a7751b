/*
 * Computes the wall, garrison and percentage figures of the pre-battle view, and picks the battle
 * scene that follows, from the arguments alone.
 */
#include "app/models/citybattle/prebattle.hpp"

#include <algorithm>
#include <cmath>

namespace citybattle {

namespace {

// Whole minutes only: 119 seconds count as 1, and a start still in the future counts as 0.
double minutes(double elapsed) { return elapsed > 0 ? std::floor(elapsed / 60) : 0; }

}  // namespace

double publicDurableMax(double full, double percentSum) { return std::floor((100 + percentSum) * full / 100); }

// Rounding up keeps a small remainder visible: 1 of 3000 shows 1, not 0.
double ceilPercent(double value, double max) {
  if (!(max > 0)) return 0;
  return std::clamp(std::ceil(value * 100 / max), 0.0, 100.0);
}

// With total 1000, 400 at the start and 125 seconds gone, two minutes add 100, so 500 is shown;
// the refresh runs (12 + 1) * 60 - 125 = 655 seconds more.
Recovery bigCityGarrison(double total, double atStart, double elapsedSeconds) {
  if (!(total > 0)) return {};
  const double shown = std::min(total, std::floor(atStart + total * kGarrisonShare * minutes(elapsedSeconds)));
  // The 20 is the inverse of kGarrisonShare; the two have to change together.
  const double run = (std::floor((total - atStart) * 20 / total) + 1) * 60 - elapsedSeconds;
  return {shown, std::max(0.0, run)};
}

Recovery bigCityDurable(double full, double atStart, double share, double elapsedSeconds) {
  // The share is a divisor below, so a share of 0 is turned away as well as an empty wall.
  if (!(full > 0) || !(share > 0)) return {};
  const double shown = std::min(full, std::floor(atStart + full * share * minutes(elapsedSeconds)));
  const double run = (std::floor((full - atStart) / (share * full)) + 1) * 60 - elapsedSeconds;
  return {shown, std::max(0.0, run)};
}

std::optional<std::string> handOverView(bool innerBattle, bool gateBattle) {
  if (innerBattle) return std::string(kInnerFieldView);
  if (gateBattle) return std::string(kGateSiegeView);
  return std::nullopt;
}

}  // namespace citybattle
