#include "app/models/campaignmap/fiefrules.hpp"

#include <cmath>

namespace campaignmap {

bool showsUpgradeSign(const FiefUpgrade& f) {
  return f.held && f.hasNextLevel && f.level < f.titleLimit && f.silverCovers;
}

bool incomeReady(bool held, double now, double rewardFreshTime, double buildTime) {
  return held && buildTime > 0 && now - rewardFreshTime >= buildTime;
}

bool storageFull(std::optional<double> capacity, double amount) { return capacity && amount >= *capacity; }

double hourlyYield(double buildAmt, double buildTime, double bonusPercent) {
  if (!(buildTime > 0)) return 0;
  return std::floor(buildAmt * 3600 / buildTime * (100 + bonusPercent) / 100);
}

FiefStatus fiefStatusOf(const FiefStanding& s) {
  if (s.held) return FiefStatus::Held;
  if (s.now < s.occupyColdTime) return FiefStatus::Cooldown;
  if (s.hasTitle && s.cityPowerNum <= s.fiefCount) return FiefStatus::Full;
  return FiefStatus::Normal;
}

bool mayOpenFief(const FiefStanding& s, bool conditionsMet) {
  return !s.held && s.now >= s.occupyColdTime && conditionsMet && s.hasTitle && s.cityPowerNum > s.fiefCount;
}

double buildPercent(double points, double needed) {
  if (!(needed > 0)) return 100;
  return std::floor(points * 100 / needed);
}

std::optional<double> clearPrice(double remaining, double secondsPerUnit) {
  if (!(secondsPerUnit > 0)) return std::nullopt;
  return std::ceil(remaining / secondsPerUnit);
}

std::string cutBeforeNextLevel(std::string_view line) {
  const std::size_t at = line.find(kNextLevelTag);
  return std::string(at == std::string_view::npos ? line : line.substr(0, at));
}

}  // namespace campaignmap
