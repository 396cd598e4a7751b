#include "app/models/soldier/talentmatch.hpp"

#include <algorithm>

#include "core/callable.hpp"
#include "core/whole.hpp"

namespace soldier {

double ratioOf(const std::map<int, double>& ratios, double key) {
  const std::optional<int> k = core::wholeIn<int>(key);
  auto it = k ? ratios.find(*k) : ratios.end();
  return it == ratios.end() ? 0 : it->second;
}

std::optional<double> talentMatches(core::Callable* match, const core::Value& cap, double talentLevel,
                                    const std::vector<MatchStack>& stacks, MatchTruth truth) {
  if (!match || cap.isNil()) return std::nullopt;
  double matches = 0;
  for (const MatchStack& s : stacks) {
    const core::Value m = match->invoke(s.tmpl, s.level, s.star);
    if (m.isNumber())
      matches += m.asNumber();
    else if (truth == MatchTruth::AnyTruthy ? m.truthy() : m.isBool() && m.asBool())
      matches += 1;
  }
  const core::Value most = cap.isCallable() ? cap.asCallable().invoke(talentLevel) : cap;
  return std::min(matches, most.numberOr(0));
}

}  // namespace soldier
