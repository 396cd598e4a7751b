#pragma once
// The rules the fief-site marker, its hint and the private-building panel
// draw: the upgrade sign, when the income is ready, a full storage, the
// hourly yield and the cut of an effect line before its next-level part.
// Pure functions over numbers and texts; a zero production period never
// divides: it yields nothing and its income is never ready.

#include <optional>
#include <string>
#include <string_view>

namespace campaignmap {

// What the upgrade sign of a fief site reads, afresh for the site shown.
struct FiefUpgrade {
  bool held = false;          // the viewer has the site's "warPrivateBuild" record
  bool hasNextLevel = false;  // the level table has a row for level + 1
  double level = 1;
  double titleLimit = 0;      // `privatebuildlvlimit` of the viewer's title
  bool silverCovers = false;  // the viewer's silver covers `costVal` of the level
};
bool showsUpgradeSign(const FiefUpgrade& f);

// The income of a held site is ready once a whole production period has
// passed since the last taking; never with a period of 0 or less.
bool incomeReady(bool held, double now, double rewardFreshTime, double buildTime);

// Full when the storage has a capacity for the currency and the amount is
// at or above it; a currency without capacity is never full.
bool storageFull(std::optional<double> capacity, double amount);

// floor(buildAmt * 3600 * (100 + bonus) / (buildTime * 100)), exact for
// whole inputs and floored once; 0 for a period of 0 or less and for a
// result that is no number.
double hourlyYield(double buildAmt, double buildTime, double bonusPercent);

// The fief panel's status of a city for the viewer, first case first.
enum class FiefStatus { Held, Cooldown, Full, Normal };
struct FiefStanding {
  bool held = false;  // a "warplyPowerCity" record of the city
  double now = 0;
  double occupyColdTime = 0;  // no fief may be opened before it
  bool hasTitle = false;
  double cityPowerNum = 0;  // fiefs the title allows at once
  double fiefCount = 0;     // fiefs held now
};
FiefStatus fiefStatusOf(const FiefStanding& s);
// Opening a fief: all four tests (cooldown over, conditions met, a title,
// room for one more fief).
bool mayOpenFief(const FiefStanding& s, bool conditionsMet);

// A public building's progress: floor(points * 100 / needed); a level
// that needs no points is full.
double buildPercent(double points, double needed);
// The premium price of clearing the remaining build cooldown:
// ceil(remaining / secondsPerUnit); none without a clearing rate.
std::optional<double> clearPrice(double remaining, double secondsPerUnit);

// The line up to the first next-level tag; a line without one stays whole.
inline constexpr std::string_view kNextLevelTag = "<font color='#23EC39'>";
std::string cutBeforeNextLevel(std::string_view line);

}  // namespace campaignmap
