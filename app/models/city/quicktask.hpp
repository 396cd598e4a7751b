#pragma once
// The quest the upper bar's strip offers next: the row whose own template
// sorts first (strictly smaller wins, so the first walked keeps a tie), the
// seven-day goals' quests (ids 1000 to 2000) left out. A finished line
// (value below 0) shows the template whose reward waits, if any.

#include <functional>
#include <optional>
#include <set>
#include <string>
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

namespace city::quicktask {

// The strip's width from its text's place and width; the light's
// horizontal scale for a strip width.
inline constexpr float kOutline = 10;
inline float StripWidth(float textX, float textWidth) { return 2 * textX + textWidth - 22; }
inline float LightScaleX(float stripWidth) { return stripWidth / 160; }
inline constexpr float kLightScaleY = 1.6f;

// A highlight shows while some tag wants it; the set goes when it empties.
class LightTags {
 public:
  void set(const std::string& tag, bool enabled);
  bool shown() const { return tags_.has_value(); }

 private:
  std::optional<std::set<std::string>> tags_;
};

}  // namespace city::quicktask
