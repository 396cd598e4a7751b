#pragma once
// How many of a team's stacks a hero talent favours: its matcher asked of
// each stack, the answers summed and capped. Fight power and the power
// comparison after a battle count alike, except for an answer that is
// neither a number nor false: fight power counts only true, the comparison
// any such answer.

#include <map>
#include <optional>
#include <vector>

#include "core/value.hpp"

namespace core {
class Callable;
}

namespace soldier {

// What an answer of the matcher that is not a number counts.
enum class MatchTruth {
  OnlyTrue,   // true counts one, anything else nothing
  AnyTruthy,  // anything but nil and false counts one
};

struct MatchStack {
  core::Value tmpl;  // the soldier template
  double level = 0;
  double star = 0;
};

// The ratio listed for a quality or level; 0 for one not listed or not whole.
double ratioOf(const std::map<int, double>& ratios, double key);

// The matches over stacks, in their order, at most the cap (a number, or a
// function of talentLevel; a cap that gives no number is 0). None without a
// matcher or a cap: the talent counts for nothing then.
std::optional<double> talentMatches(core::Callable* match, const core::Value& cap, double talentLevel,
                                    const std::vector<MatchStack>& stacks, MatchTruth truth);

}  // namespace soldier
