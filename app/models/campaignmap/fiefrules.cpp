/*
 * Computes what the fief views show and whether a fief may be opened, as functions that depend on
 * their arguments alone. Divisors are tested before use, and each function has its own answer for
 * a bad one: 0, 100 or none. fiefStatusOf and mayOpenFief read the same FiefStanding, but the
 * status alone does not settle whether opening is allowed.
 */
#include "app/models/campaignmap/fiefrules.hpp"

#include <cmath>
#include <cstdint>
#include <optional>

#include "core/whole.hpp"

namespace campaignmap {

namespace {

// At the three limits the numerator is about 3.6e18, below the 9.2e18 a signed 64-bit number
// holds. Raising one limit means checking that product again.
constexpr std::int64_t kMostWholeAmount = 1'000'000'000;
constexpr std::int64_t kMostWholePeriod = 1'000'000'000'000;
constexpr std::int64_t kMostWholeBonus = 1'000'000;

}  // namespace

bool showsUpgradeSign(const FiefUpgrade& f) {
  return f.held && f.hasNextLevel && f.level < f.titleLimit && f.silverCovers;
}

bool incomeReady(bool held, double now, double rewardFreshTime, double buildTime) {
  return held && buildTime > 0 && now - rewardFreshTime >= buildTime;
}

bool storageFull(std::optional<double> capacity, double amount) { return capacity && amount >= *capacity; }

double hourlyYield(double buildAmt, double buildTime, double bonusPercent) {
  if (!(buildTime > 0)) return 0;
  // Whole inputs in these ranges keep amount * 3600 * (100 + bonus) within
  // 64 bits, so the quotient is exact: in doubles a whole yield can come
  // out one low (1 per 21 s at +75 % is 300 an hour, not 299).
  const std::optional<std::int64_t> amount =
      core::wholeIn<std::int64_t>(buildAmt, {-kMostWholeAmount, kMostWholeAmount});
  const std::optional<std::int64_t> period = core::wholeIn<std::int64_t>(buildTime, {1, kMostWholePeriod});
  const std::optional<std::int64_t> bonus =
      core::wholeIn<std::int64_t>(bonusPercent, {-kMostWholeBonus, kMostWholeBonus});
  if (amount && period && bonus) {
    const std::int64_t num = *amount * 3600 * (100 + *bonus), den = *period * 100;
    const std::int64_t q = num / den;
    // Integer division cuts toward zero, so a negative quotient with a remainder is lowered by one
    // to match floor: -7 / 2 gives -3 and becomes -4.
    return static_cast<double>(num % den != 0 && num < 0 ? q - 1 : q);
  }
  // Fractions and numbers past those ranges: the same formula in doubles.
  const double v = buildAmt * 3600 * (100 + bonusPercent) / (buildTime * 100);
  return std::isfinite(v) ? std::floor(v) : 0;
}

FiefStatus fiefStatusOf(const FiefStanding& s) {
  if (s.held) return FiefStatus::Held;
  if (s.now < s.occupyColdTime) return FiefStatus::Cooldown;
  // Without a title the status is Normal, not Full, while mayOpenFief still refuses; a Normal
  // status is no permission.
  if (s.hasTitle && s.cityPowerNum <= s.fiefCount) return FiefStatus::Full;
  return FiefStatus::Normal;
}

bool mayOpenFief(const FiefStanding& s, bool conditionsMet) {
  return !s.held && s.now >= s.occupyColdTime && conditionsMet && s.hasTitle && s.cityPowerNum > s.fiefCount;
}

// Not capped: 150 points of 100 needed give 150.
double buildPercent(double points, double needed) {
  if (!(needed > 0)) return 100;
  return std::floor(points * 100 / needed);
}

std::optional<double> clearPrice(double remaining, double secondsPerUnit) {
  if (!(secondsPerUnit > 0)) return std::nullopt;
  // A started unit costs a whole one: 61 seconds at 60 per unit cost 2.
  return std::ceil(remaining / secondsPerUnit);
}

std::string cutBeforeNextLevel(std::string_view line) {
  const std::size_t at = line.find(kNextLevelTag);
  return std::string(at == std::string_view::npos ? line : line.substr(0, at));
}

}  // namespace campaignmap
