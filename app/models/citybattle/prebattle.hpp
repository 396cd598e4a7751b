#pragma once
// What the pre-battle view of an enemy city shows as answers over numbers:
// the wall's maximum with the public buildings' bonus, a big city's
// garrison and wall recovering by whole minutes with how long their
// refresh runs, and which battle scene takes over. A zero garrison or
// wall shows 0 and runs no refresh: nothing is divided by zero.

#include <optional>
#include <string>

namespace citybattle {

inline constexpr double kGarrisonShare = 0.05;  // of the garrison per whole minute
inline constexpr const char* kInnerFieldView = "war.warbattle.uiwarbattle";
inline constexpr const char* kGateSiegeView = "war.uiwaroutwardmain";

// floor((100 + percentSum) * full / 100).
double publicDurableMax(double full, double percentSum);
// ceil(value * 100 / max) from 0 to 100; 0 without a maximum.
double ceilPercent(double value, double max);

struct Recovery {
  double shown = 0;
  double refreshSeconds = 0;  // 0: no refresh count-down
};
// A big city's garrison: min(A, floor(n + A * 0.05 * m)) with m the whole
// minutes since the recovery start, refreshed for
// (floor((A - n) * 20 / A) + 1) * 60 seconds from that start.
Recovery bigCityGarrison(double total, double atStart, double elapsedSeconds);
// A big city's wall: min(T, floor(d + T * share * m)), refreshed for
// (floor((T - d) / (share * T)) + 1) * 60 seconds from the start.
Recovery bigCityDurable(double full, double atStart, double share, double elapsedSeconds);

// The scene that takes over when a battle record of the city exists: the
// inner battle first.
std::optional<std::string> handOverView(bool innerBattle, bool gateBattle);

}  // namespace citybattle
