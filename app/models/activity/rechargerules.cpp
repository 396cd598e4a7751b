/*
 * Judges recharge tiers and paid offers from plain numbers, without state of its own. A tier's
 * facts go through judgeTier, whose result rowButtons turns into one button state, while
 * rechargeProgress works out the text numbers and the bar from the same facts. Both apply the same
 * daily reset, so a row's bar and its buttons agree. Taken tiers are bits of a number, read
 * through idBit and low32.
 */
#include "app/models/activity/rechargerules.hpp"

#include <algorithm>
#include <cmath>

#include "core/whole.hpp"

namespace activity {

namespace {

constexpr const char* kGrowNotBought = "还未购买成长计划";
constexpr const char* kGrowTooLow = "未达到领取条件";
constexpr const char* kGrowTaken = "已经领取过该";
constexpr const char* kCardNone = "尚未购买月卡";
constexpr const char* kCardTakenToday = "今天已经领过奖励";

constexpr double kMonthCardParam = 102;
constexpr double kGrowPlanParam = 9;

// Sets arrive as doubles: the fraction is dropped, and a number that does not fit 64 bits counts
// as the empty set.
std::uint32_t low32(double set) {
  return static_cast<std::uint32_t>(core::wholeOr<std::int64_t>(std::floor(set), 0) & 0xffffffff);
}

}  // namespace

std::uint32_t idBit(double n) {
  // Tier 9 gives 1 << 8 = 256.
  const std::optional<int> i = core::wholeIn<int>(n, {1, 31});
  return i ? std::uint32_t{1} << (*i - 1) : 0;
}

bool bitOn(double set, double n) { return (low32(set) & idBit(n)) > 0; }

double withBit(double set, double n) {
  const std::uint32_t bit = idBit(n);
  return bit ? static_cast<double>(low32(set) | bit) : set;
}

bool dailyRule(std::optional<int> type) { return type == 1 || type == 3 || type == 7; }

Judgement judgeTier(const TierFacts& f) {
  const bool reset = dailyRule(f.type) && !f.sameDay;
  const double p = reset ? 0 : f.progress;
  const double g = reset ? 0 : f.taken;
  Judgement j;
  if (f.type && *f.type >= 1 && *f.type <= 7)
    j.reached = (*f.type == 5 || *f.type == 7) ? bitOn(p, f.value) : p >= f.value;
  j.taken = bitOn(g, f.id);
  return j;
}

RechargeProgress rechargeProgress(const TierFacts& f) {
  const double p = dailyRule(f.type) && !f.sameDay ? 0 : f.progress;
  RechargeProgress out;
  if (f.type == 5 || f.type == 7) {
    const bool on = bitOn(p, f.value);
    out.first = on ? 1 : 0;
    out.second = 1;
    out.bar = on ? 1 : 0;
    return out;
  }
  out.percent = f.type == 1 || f.type == 2;
  const double shown = std::min(p, f.value);
  // A target of 0 or less is met by any progress.
  out.bar = f.value > 0 ? std::clamp(shown / f.value, 0.0, 1.0) : 1;
  if (out.percent) {
    // 100 x first, then the division: the bar's quotient times 100 lands a
    // hair below some whole percents (29 of 100 read 28).
    out.first = f.value > 0 ? std::clamp(std::floor(100 * shown / f.value), 0.0, 100.0) : 100;
  } else {
    out.first = shown;
    out.second = f.value;
  }
  return out;
}

RowButtons rowButtons(const Judgement& j, std::optional<int> type) {
  if (j.taken) return {true, false, false};
  if (j.reached) return {false, true, false};
  if (type == 3 || type == 4) return {};
  return {false, false, true};
}

std::optional<std::string> growTakeRefusal(bool havePlan, double level, double playerLv, double taken, double i) {
  if (!havePlan) return kGrowNotBought;
  if (level < playerLv) return kGrowTooLow;
  if (bitOn(taken, i)) return kGrowTaken;
  return std::nullopt;
}

bool cardActive(bool haveRow, double endTime, double now) { return haveRow && now <= endTime; }

std::optional<std::string> cardTakeRefusal(bool haveRow, double endTime, bool takenToday, double now) {
  if (!cardActive(haveRow, endTime, now)) return kCardNone;
  if (takenToday) return kCardTakenToday;
  return std::nullopt;
}

// A card with 36 hours left shows 1; in its last 24 hours it shows 0 although cardActive still
// holds.
double cardDaysLeft(double endTime, double now) { return std::max(0.0, std::floor((endTime - now) / 86400)); }

void addRebateDrop(RebateSums& sums, const RebateDrop& d) {
  auto add = [&](std::size_t slot, double v) { sums[slot] = sums[slot].value_or(0) + v; };
  // Tested before haveTemplate, so a growth plan counts even without a payment template. Slots
  // here count from 0.
  if (d.param == kGrowPlanParam) return add(1, 1);
  if (!d.haveTemplate) return;
  if (d.param == kMonthCardParam) return add(0, d.lastDay);
  add(2, d.currencyValue);
}

// Centres the row on 245 with steps of 210: three slots stand at 35, 245 and 455, two at 140 and
// 350. Dividing by 2.0 keeps the half step that an even n needs.
double rebateSlotX(int k, int n) { return 245 + (k - (n - 1) / 2.0) * 210; }

}  // namespace activity
