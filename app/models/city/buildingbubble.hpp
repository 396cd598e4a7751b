#pragma once
// Which bubble a city building shows: the most pressing action on it.

namespace city {

enum class CollectStyle {
  Style_UpgradeFree = 1,
  Style_UpgradeHelp = 2,
  Style_UpgradeGold = 3,
  Style_CollectCurrency = 4,
  Style_None = 5,
  Style_UseWallProtect = 6,
};

struct BubbleFacts {
  double remaining = 0;  // seconds left of the running upgrade (0 or less idle)
  bool canAskHelp = false;
  bool isOre = false;
  bool isWall = false;
  bool hasRecord = false;
  bool productionReady = false;
};

// The last seconds of an upgrade are free; a second or less left counts as done.
inline constexpr double kFreeSeconds = 300;

inline CollectStyle ChooseBubble(const BubbleFacts& f) {
  if (f.remaining > 1 && f.remaining <= kFreeSeconds) return CollectStyle::Style_UpgradeFree;
  if (f.remaining > kFreeSeconds)
    return f.canAskHelp ? CollectStyle::Style_UpgradeHelp : CollectStyle::Style_UpgradeGold;
  if (f.isOre && f.hasRecord) return f.productionReady ? CollectStyle::Style_CollectCurrency : CollectStyle::Style_None;
  if (f.isWall && f.hasRecord) return CollectStyle::Style_UseWallProtect;
  return CollectStyle::Style_None;
}

// Percent of a build step done with r seconds left of buildTime; none
// without a usable build time.
inline bool UpgradePercent(double remaining, double buildTime, double& percent) {
  if (!(buildTime > 0)) return false;
  percent = 100 - 100 * remaining / buildTime;
  return true;
}

}  // namespace city
