#pragma once
// The quest the upper bar's strip offers next: the row whose own template
// sorts first (strictly smaller wins, so the first walked keeps a tie), the
// seven-day goals' quests (ids 1000 to 2000) left out. A finished line
// (value below 0) shows the template whose reward waits, if any.

#include <functional>
#include <optional>
#include <vector>

namespace city::quicktask {

struct Row {
  double dataId = 0;
  double tmplId = 0;
  double value = 0;
  double completeTmplId = 0;
};

struct Choice {
  std::optional<std::size_t> row;  // index of the chosen row
  double showTmplId = 0;           // the template the strip shows
  bool rewardWaits = false;        // the chosen row's reward waits
  bool anyReward = false;          // some walked row has a reward waiting
};

// The sort of a template, or nothing when it does not exist.
using SortOf = std::function<std::optional<double>(double tmplId)>;

inline constexpr double kSevenDayFirst = 1000;
inline constexpr double kSevenDayLast = 2000;

Choice Choose(const std::vector<Row>& rows, const SortOf& sortOf);

}  // namespace city::quicktask
