#pragma once
// The war season's rules, as pure queries over plain values: the views of
// the season gates and the season window ask them and draw the answers.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/value.hpp"

namespace warseason {

// ---- country choice

// More choices than this and a country must hold less than a quarter.
inline constexpr double kFreeChoices = 15;
inline constexpr double kFullShare = 0.25;

// Whether a country can be chosen now: not destroyed, and while more than
// 15 choices were made, holding strictly less than a quarter of them.
bool countrySelectable(bool destroyed, double amount, double total);

struct CountryChoices {
  double countryId = 0;
  double amount = 0;
};
// The sum of every count.
double totalChoices(const std::vector<CountryChoices>& counts);
// The least chosen country, the first met on a tie; none for no counts.
std::optional<double> leastChosen(const std::vector<CountryChoices>& counts);
// A country's count, 0 without one.
double choicesOf(const std::vector<CountryChoices>& counts, double countryId);

// ---- allocation wait

// The next allocation in server time: each hour h today at h:00:00 (today's
// midnight given), a day later when now is past it; the earliest. None
// without hours.
std::optional<double> nextAllocationTime(double now, double midnight, const std::vector<double>& hours);

struct WarLevelTmpl {
  double id = 0;
  double playerLv = 0;
  double lastTime = 0;
  std::string name;
};
// Reads a "config/war/warcampaignlevel" value: its rows in file order;
// a row without a numeric id is skipped.
std::vector<WarLevelTmpl> warLevelsOf(const core::Value& table);

struct WaitingPlayer {
  double warLevel = 0;
  double warLevelTime = 0;
  double level = 0;
};
// The war level a waiting player is shown: the template of the player's
// war level, replaced by the one of greatest playerLv at most the level
// when that playerLv is greater; only when none replaced it, the next one
// (warLevel + 1) once the next allocation lies beyond warLevelTime +
// lastTime. Null when no template fits.
const WarLevelTmpl* shownWarLevel(const std::vector<WarLevelTmpl>& levels, const WaitingPlayer& player,
                                  std::optional<double> nextAllocation);

// ---- season targets

inline constexpr double kHoldSeconds = 1800;
// Seconds the target city has been held: 1800 - seconds left until the
// end of the holding time, kept within 0..1800.
double heldSeconds(double now, double targetEndTime);
// The unit pattern of a truce's count-down: days while a day or more is
// left.
const char* trucePattern(double secondsLeft);

struct CountryEntry {
  double countryId = 0;
  double force = 0;
  double dataId = 0;
  bool dead = false;
  double deadTime = 0;
};
// The season pages' order: living first, of the destroyed the later
// destruction first, then greater force, then greater dataId.
bool countryBefore(const CountryEntry& a, const CountryEntry& b);
void sortCountries(std::vector<CountryEntry>& countries);
// The 1-based position of the country, 0 when it is not there.
double countryRank(const std::vector<CountryEntry>& sorted, double countryId);

// ---- devote rankings

inline constexpr double kOwnRank = 101;
inline constexpr double kRankingSeconds = 300;

struct DevoteRow {
  double playerId = 0;
  std::string name;
  double level = 0;
  double rank = 0;
  double devote = 0;
  std::vector<std::pair<double, double>> heroes;  // (hero template id, stars)
};
struct DevoteList {
  std::vector<DevoteRow> rows;    // received rows, then the own row when it was not among them
  std::optional<double> ownRank;  // the own rank among the received rows
  std::size_t received = 0;
};
// Ranks the received rows by position and appends the player's own row at
// rank 101 when the player is not among them.
DevoteList devoteList(std::vector<DevoteRow> received, const DevoteRow& own);
// "100+" above 100, else the rank.
std::string rankText(double rank);
// The position a ranking list opens at: the own rank, else the list's length.
double openingPosition(const DevoteList& list);

// How far below the list's top the view opens so that the row at the
// position (from 1) is the lowest fully visible one; 0 while that row lies
// within the first screenful.
double openingOffset(double position, double rowHeight, double viewHeight);

// The daily ranking's count-down target: 22:00:00 of today (midnight given),
// a day later once now is past it.
inline constexpr double kDailyRankHour = 22;
double dailyRankTarget(double now, double midnight);

// ---- season tasks

struct TaskOrder {
  bool taken = false;
  bool takeable = false;
  double remainder = 0;  // parama - value
  double workerlimit = 0;
  double id = 0;
};
// The task list's order: untaken first, then takeable, then the smaller
// remainder (a negative one before zero), the lower title, the lower id.
bool taskBefore(const TaskOrder& a, const TaskOrder& b);
// Whether a task's reward can be taken: not taken, the target reached and
// the title high enough.
bool taskTakeable(bool taken, double value, double parama, double workId, double workerlimit);
// The progress bar's whole per cent of min(value, parama) of parama; a
// target of 0 or less reads as reached.
double taskPercent(double value, double parama);

// ---- treasure boxes

// The trail's current position: smallNum + 1 below maxgetbox, else smallNum.
double treasurePosition(double smallNum, double maxgetbox);
// The trail bar's per cent at position p; a trail of one box or less is full.
double trailPercent(double p, double maxgetbox);
// The big box opens from this position on, whatever the trail's length.
inline constexpr double kBigBoxPosition = 5;
// The daily refresh instants: 1483200000 + k * 86400 (midnight at UTC+8).
inline constexpr double kTreasureRefreshBase = 1483200000;
// The first refresh instant not earlier than now.
double nextTreasureRefresh(double now);

}  // namespace warseason
