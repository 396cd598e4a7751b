/*
 * Computes how full the experience bar is: 250 of 1000 gives 25 percent, and 1500 of 1000 is
 * clamped to 100.
 */
#include "app/models/player/expline.hpp"

#include <algorithm>

#include "core/format.hpp"

namespace player {

ExpLine expLineOf(double exp, std::optional<double> max) {
  if (!max) return {};
  ExpLine line{100, core::formatNumber(exp), core::formatNumber(*max)};
  if (*max > 0) line.percent = std::clamp(exp / *max * 100, 0.0, 100.0);
  return line;
}

}  // namespace player
