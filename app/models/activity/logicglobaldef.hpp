#pragma once
// The events side's tunables: the tab places of the event pages by their
// short key (replacing the configured index), and the payout of the first
// daily-first purchase of a day in percent of its premium currency.

#include <map>
#include <string>

namespace activity::LogicGlobalDef {

inline const std::map<std::string, double>& War_ActivityName_index() {
  // The first payment offer leads; the rest keep their configured places.
  static const std::map<std::string, double> index{{"firstblood", 0}};
  return index;
}

inline constexpr double Payment_DailyFirstPayRatio = 200;

}  // namespace activity::LogicGlobalDef
