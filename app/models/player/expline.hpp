#pragma once
// What a profile's experience line shows: the bar's percent and the two
// numbers of its label.

#include <optional>
#include <string>

namespace player {

struct ExpLine {
  double percent = 100;
  std::string exp = "-";
  std::string max = "-";
};

// Without a maximum (past the level table) a full bar and "-" twice; with
// one, exp of it held to 0..100 percent and both numbers; a maximum of 0
// or below fills the bar and still shows the numbers.
ExpLine expLineOf(double exp, std::optional<double> max);

}  // namespace player
