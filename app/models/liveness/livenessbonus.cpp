/*
 * Works out thresholds, the dot, keys and chest checks from values the caller passes in; the only
 * state is the caller's SeenLiveness. A threshold's index from 1 ties the list to the pending map.
 * seeLiveness fills or empties that map, keysAtHand leaves its entries out of the balance, and
 * chestShakes and openCheck take that balance. livenessDot moves the last-seen value only when
 * none is set, so the dot can stay lit until seeLiveness runs.
 */
#include "app/models/liveness/livenessbonus.hpp"

#include "app/controls/common/recordfields.hpp"
#include "core/table.hpp"

namespace liveness {

std::vector<Threshold> thresholdsOf(const core::Value& table) {
  std::vector<Threshold> out;
  if (!table.isTable()) return out;
  for (int i = 1;; ++i) {
    const core::Value e = table.asTable().get(core::Value(i));
    if (e.isNil()) break;
    out.push_back({app::numberField(e, "liveValue"), app::numberField(e, "keyAmt")});
  }
  return out;
}

bool livenessDot(SeenLiveness& seen, double value, const std::vector<Threshold>& thresholds) {
  if (!seen.last) {
    seen.last = value;
    seen.pending.clear();
  }
  for (const Threshold& t : thresholds)
    if (t.liveValue > *seen.last && t.liveValue <= value) return true;
  return false;
}

void seeLiveness(SeenLiveness& seen, double value, const std::vector<Threshold>& thresholds) {
  if (!seen.last) {
    seen.pending.clear();
  } else if (value > *seen.last) {
    // With last 20, value 60 and thresholds 20, 40 and 60, indices 2 and 3 become pending. emplace
    // leaves an index that is already pending as it was.
    for (std::size_t i = 0; i < thresholds.size(); ++i)
      if (thresholds[i].liveValue > *seen.last && thresholds[i].liveValue <= value)
        seen.pending.emplace(static_cast<int>(i + 1), thresholds[i]);
  } else if (value < *seen.last) {
    seen.pending.clear();
  }
  seen.last = value;
}

double keysAtHand(double value, const std::vector<Threshold>& thresholds, std::size_t markers, const SeenLiveness& seen,
                  const std::vector<ChestCount>& chests) {
  double keys = 0;
  for (std::size_t i = 0; i < thresholds.size() && i < markers; ++i)
    if (!seen.pending.count(static_cast<int>(i + 1)) && value >= thresholds[i].liveValue) keys += thresholds[i].keyAmt;
  for (const ChestCount& c : chests) keys -= c.taken * c.keyAmt;
  return keys;
}

bool chestShakes(double keys, const ChestCount& chest) { return keys >= chest.keyAmt && chest.limit - chest.taken > 0; }

OpenCheck openCheck(double keys, const ChestCount& chest) {
  // Tested before the keys, so a chest with no openings at this level answers CannotOpen even when
  // keys are short too.
  if (chest.limit == 0) return OpenCheck::CannotOpen;
  if (keys < chest.keyAmt) return OpenCheck::NoKeys;
  if (chest.limit <= chest.taken) return OpenCheck::LimitReached;
  return OpenCheck::Open;
}

ForceBonus forceBonusOf(bool records, double takenTime, double refreshTime, double current, double forceNow,
                        double bonusForce) {
  if (!records) return {};
  // Strictly later: with refreshTime 100 and takenTime 150, current 100 leaves the bonus
  // unavailable, while 101 makes it available with forceNow.
  const bool hourPassed = current > refreshTime;
  return {takenTime < refreshTime || hourPassed, hourPassed ? forceNow : bonusForce};
}

}  // namespace liveness
