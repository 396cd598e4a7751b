#pragma once
// The recharge activities' rules and the paid offers' rules as plain
// queries: bit sets of taken tiers, the judgement of one tier, a row's
// progress and buttons, the growth plan's and month card's refusals, and
// the rebate sums. Inputs are read by the caller from the mirror and the
// tables.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"

namespace activity {

// The bit of n in a 32-bit set: 1 to 31 own bit n - 1; any other n none.
std::uint32_t idBit(double n);
// Whether bit n - 1 of the set is on; a set counts only its low 32 bits,
// and a bit is on while the masked value is above 0 (so never past 31).
bool bitOn(double set, double n);
// The set with bit n - 1 on (unchanged for an n without a bit).
double withBit(double set, double n);

// Whether the rule type resets with the server day (1, 3 and 7).
bool dailyRule(std::optional<int> type);

// What one tier's judgement reads of its record and tier.
struct TierFacts {
  std::optional<int> type;  // none: the record's actId names no calendar row
  double progress = 0;      // rechargeParam
  double taken = 0;         // bitGetReward
  bool sameDay = true;      // refreshTime lies on today's server date
  double value = 0;         // the tier's target
  double id = 0;            // the tier's number
};
struct Judgement {
  bool reached = false;
  bool taken = false;
};
// A daily rule on another day judges progress and taken bits as 0; types
// 1 to 4 and 6 reach at progress >= value, 5 and 7 at bit value - 1; an
// unknown type never reaches.
Judgement judgeTier(const TierFacts& f);

// A row's progress: the text kind, its numbers and the bar (0 to 1).
struct RechargeProgress {
  bool percent = false;  // "{1}%" with first; else the layout's template
  double first = 0;
  double second = 0;
  double bar = 0;
};
// A tier value of 0 or less counts as reached in full: a full bar, 100 %.
RechargeProgress rechargeProgress(const TierFacts& f);

struct RowButtons {
  bool taken = false;
  bool take = false;
  bool go = false;
};
// Taken: the mark; reached: take; unreached spending (3, 4): nothing;
// else the way to the store.
RowButtons rowButtons(const Judgement& j, std::optional<int> type);

// Growth plan: the refusal of taking tier i, in order, or none.
std::optional<std::string> growTakeRefusal(bool havePlan, double level, double playerLv, double taken, double i);
// Month card: a card is active while now is not past its endTime.
bool cardActive(bool haveRow, double endTime, double now);
// The refusal of the day's take, or none.
std::optional<std::string> cardTakeRefusal(bool haveRow, double endTime, bool takenToday, double now);
// Whole days left; never below 0.
double cardDaysLeft(double endTime, double now);

// The rebate sums: slot 1 month card days (param 102), slot 2 growth plans
// (param 9), slot 3 premium currency (any other param); an absent slot had
// nothing added to it.
using RebateSums = std::array<std::optional<double>, 3>;
struct RebateDrop {
  double param = 0;
  bool haveTemplate = false;  // the payment template of that id exists
  double lastDay = 1;         // the template's (1 when it has none)
  double currencyValue = 0;
};
void addRebateDrop(RebateSums& sums, const RebateDrop& d);
// The x of the k-th shown slot (from 0) of n.
double rebateSlotX(int k, int n);

}  // namespace activity
