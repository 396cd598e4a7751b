#pragma once
// The power comparison's arithmetic: the two shares of one scored item,
// the floored values, which side leads, the heads the teams stand in and
// how far the bars have grown.

#include <array>
#include <optional>
#include <string>

namespace combatresult {

// The six items, by order 1..6.
inline constexpr std::array<const char*, 6> kContrastKeys = {"soldierDeng", "soldierXing", "soldierNum",
                                                             "heroTianfu",  "heroShuxing", "heroMofa"};

struct Shares {
  double own = 0;
  double enemy = 0;
};
// The larger score gets 1 and the other its ratio to it; both 0 give none.
Shares CompareShares(double own, double enemy);
// floor(share x 100).
int ShareValue(double share);

// Which mark a pair of powers shows.
enum class Lead { Own, Enemy, Level };
Lead CompareLead(int own, int enemy);

// Heads 1..3 hold own teams 3..1, heads 4..6 enemy teams 1..3; none for a
// team beyond the third.
std::optional<int> HeadOf(bool ownSide, int teamIndex);
inline constexpr float kHeadScale = 0.55f;
inline constexpr float kChosenHeadScale = 0.75f;

// The bars reach their shares linearly in 0.8 s.
inline constexpr double kBarSeconds = 0.8;
double BarProgress(double progress, double dt);

}  // namespace combatresult

#include <functional>
#include <map>

#include "core/value.hpp"

namespace combatresult {

// What scoring a team asks of the soldier and hero models and the weights.
struct ScoreSources {
  std::function<double(double level, double star)> soldierPower;
  std::function<double(double star)> starPower;
  std::function<core::Value(double tmplid)> heroTemplate;
  std::map<int, double> skillRatio;   // skill quality -> weight
  std::map<int, double> talentRatio;  // hero quality -> weight of a match
};
// The six scores of a TeamInfo, by item order 1..6 (index 0 unused).
std::array<double, 7> GetScore(const core::Value& teamInfo, const ScoreSources& sources);

}  // namespace combatresult
