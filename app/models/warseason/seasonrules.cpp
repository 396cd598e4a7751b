/*
 * Answers the war season's questions by arithmetic and ordering on the values passed in, keeping
 * nothing between calls. Times are in seconds, and a day is 86400 of them. Several functions fit
 * together: totalChoices yields the total countrySelectable takes, nextAllocationTime the instant
 * shownWarLevel takes, and devoteList the list whose openingPosition goes into openingOffset.
 * countryRank reads positions as they stand, so sortCountries has to run first. Ranks and
 * positions count from 1.
 */
#include "app/models/warseason/seasonrules.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/controls/common/recordfields.hpp"
#include "core/format.hpp"
#include "core/table.hpp"

namespace warseason {

bool countrySelectable(bool destroyed, double amount, double total) {
  if (destroyed) return false;
  // With 16 choices a quarter is 4, so a country holding 3 can be chosen and one holding 4 cannot.
  // At 15 or fewer the amount does not matter.
  return total <= kFreeChoices || amount < total * kFullShare;
}

double totalChoices(const std::vector<CountryChoices>& counts) {
  double total = 0;
  for (const CountryChoices& c : counts) total += c.amount;
  return total;
}

std::optional<double> leastChosen(const std::vector<CountryChoices>& counts) {
  const CountryChoices* least = nullptr;
  for (const CountryChoices& c : counts)
    if (!least || c.amount < least->amount) least = &c;
  if (!least) return std::nullopt;
  return least->countryId;
}

double choicesOf(const std::vector<CountryChoices>& counts, double countryId) {
  for (const CountryChoices& c : counts)
    if (c.countryId == countryId) return c.amount;
  return 0;
}

std::optional<double> nextAllocationTime(double now, double midnight, const std::vector<double>& hours) {
  std::optional<double> next;
  for (double h : hours) {
    double t = midnight + h * 3600;
    // An hour that is exactly now stays today. At 10:00 with hours 8 and 20, 8 moves to tomorrow
    // and 20 wins.
    if (now > t) t += 86400;
    if (!next || t < *next) next = t;
  }
  return next;
}

std::vector<WarLevelTmpl> warLevelsOf(const core::Value& table) {
  std::vector<WarLevelTmpl> out;
  if (!table.isTable()) return out;
  table.asTable().forEach([&](const core::Value&, const core::Value& row) {
    const std::optional<double> id = app::numberFieldIf(row, "id");
    if (!id) return;
    out.push_back({*id, app::numberField(row, "playerLv"), app::numberField(row, "lastTime"),
                   core::toDisplayText(app::recordField(row, "name"))});
  });
  return out;
}

// The result points into levels, so it is valid only while that vector lives unchanged.
const WarLevelTmpl* shownWarLevel(const std::vector<WarLevelTmpl>& levels, const WaitingPlayer& player,
                                  std::optional<double> nextAllocation) {
  // Indexed by id: a later row of one id stands for it.
  std::map<double, const WarLevelTmpl*> byId;
  for (const WarLevelTmpl& t : levels) byId[t.id] = &t;
  auto of = [&](double id) -> const WarLevelTmpl* {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
  };
  const WarLevelTmpl* shown = of(player.warLevel);
  const WarLevelTmpl* byLevel = nullptr;
  for (const WarLevelTmpl& t : levels)
    if (t.playerLv <= player.level && (!byLevel || t.playerLv > byLevel->playerLv)) byLevel = &t;
  // Returning here keeps the two raises from adding up: a template won by player level is not
  // moved on again by waiting time.
  if (byLevel && (!shown || byLevel->playerLv > shown->playerLv)) return byLevel;
  // With lastTime 600 and warLevelTime 1000, an allocation at 1601 shows the next level, one at
  // 1600 does not. Without a template for warLevel + 1 the current one stays.
  if (shown && nextAllocation && *nextAllocation > shown->lastTime + player.warLevelTime)
    if (const WarLevelTmpl* up = of(player.warLevel + 1)) return up;
  return shown;
}

double heldSeconds(double now, double targetEndTime) {
  // An end 600 seconds away means 1200 held. An end more than 1800 away gives 0, and one already
  // past gives 1800.
  return std::clamp(kHoldSeconds - (targetEndTime - now), 0.0, kHoldSeconds);
}

const char* trucePattern(double secondsLeft) { return secondsLeft < 86400 ? "hhmmss" : "ddhhmmss"; }

// Entries equal in every key must compare false both ways, as the sort requires. deadTime counts
// only between two destroyed countries.
bool countryBefore(const CountryEntry& a, const CountryEntry& b) {
  if (a.dead != b.dead) return !a.dead;
  if (a.dead && a.deadTime != b.deadTime) return a.deadTime > b.deadTime;
  if (a.force != b.force) return a.force > b.force;
  return a.dataId > b.dataId;
}

void sortCountries(std::vector<CountryEntry>& countries) {
  std::stable_sort(countries.begin(), countries.end(), countryBefore);
}

double countryRank(const std::vector<CountryEntry>& sorted, double countryId) {
  for (std::size_t i = 0; i < sorted.size(); ++i)
    if (sorted[i].countryId == countryId) return static_cast<double>(i + 1);
  return 0;
}

DevoteList devoteList(std::vector<DevoteRow> received, const DevoteRow& own) {
  DevoteList list;
  list.received = received.size();
  for (std::size_t i = 0; i < received.size(); ++i) {
    received[i].rank = static_cast<double>(i + 1);
    // Keeps the first match, should the player appear twice.
    if (!list.ownRank && received[i].playerId == own.playerId) list.ownRank = received[i].rank;
  }
  list.rows = std::move(received);
  if (!list.ownRank) {
    DevoteRow mine = own;
    // Only the row gets 101, which rankText shows as "100+"; ownRank stays empty to tell that the
    // player was not received.
    mine.rank = kOwnRank;
    mine.heroes.clear();
    list.rows.push_back(std::move(mine));
  }
  return list;
}

std::string rankText(double rank) { return rank > 100 ? "100+" : core::formatNumber(rank); }

double openingPosition(const DevoteList& list) {
  // When the own row was appended it is the last one, so the length is its position: 100 received
  // rows give 101.
  return list.ownRank ? *list.ownRank : static_cast<double>(list.rows.size());
}

double openingOffset(double position, double rowHeight, double viewHeight) {
  // Row 12 at height 50 ends at 600, so a view of 400 opens at 200.
  return std::max(0.0, position * rowHeight - viewHeight);
}

double dailyRankTarget(double now, double midnight) {
  const double target = midnight + kDailyRankHour * 3600;
  return now > target ? target + 86400 : target;
}

bool taskBefore(const TaskOrder& a, const TaskOrder& b) {
  // Each key decides only when the ones before it tie; the id comes last to settle the order of
  // otherwise equal tasks.
  if (a.taken != b.taken) return !a.taken;
  if (a.takeable != b.takeable) return a.takeable;
  if (a.remainder != b.remainder) return a.remainder < b.remainder;
  if (a.workerlimit != b.workerlimit) return a.workerlimit < b.workerlimit;
  return a.id < b.id;
}

bool taskTakeable(bool taken, double value, double parama, double workId, double workerlimit) {
  return !taken && value >= parama && workId >= workerlimit;
}

double taskPercent(double value, double parama) {
  // Also keeps the division below from a zero target. Rounding down keeps an unfinished task short
  // of full: 999 of 1000 gives 99.
  if (!(parama > 0)) return 100;
  return std::floor(std::min(value, parama) * 100 / parama);
}

double treasurePosition(double smallNum, double maxgetbox) { return smallNum < maxgetbox ? smallNum + 1 : smallNum; }

double trailPercent(double p, double maxgetbox) {
  // The guard avoids dividing by zero for a single box. With 5 boxes, position 1 is 0, position 3
  // is 50 and position 5 is 100.
  if (!(maxgetbox > 1)) return 100;
  return (p - 1) * 100 / (maxgetbox - 1);
}

double nextTreasureRefresh(double now) {
  // Rounding up keeps a now that falls exactly on a refresh at that instant; one second later
  // gives the next day's.
  const double k = std::ceil((now - kTreasureRefreshBase) / 86400);
  return kTreasureRefreshBase + k * 86400;
}

}  // namespace warseason
