#pragma once
// The chests page's rules: which thresholds are pending (reached since the
// value was last seen and not yet collected), the red dot, the keys at
// hand, and whether a chest shakes or may be opened.

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "core/value.hpp"

namespace liveness {

struct Threshold {
  double liveValue = 0;
  double keyAmt = 0;
};
// The entries of "config/liveness/liveness" from index 1 to the first hole.
std::vector<Threshold> thresholdsOf(const core::Value& table);

// The liveness last seen and the pending thresholds by index (from 1).
struct SeenLiveness {
  std::optional<double> last;
  std::map<int, Threshold> pending;
};
// The dot: the first call only records the value (and empties the pending
// map); then on while some threshold lies in (last, value].
bool livenessDot(SeenLiveness& seen, double value, const std::vector<Threshold>& thresholds);
// A draw's look at the value: a rise adds the thresholds passed to the
// pending map, a fall empties it; the value is then the last seen.
void seeLiveness(SeenLiveness& seen, double value, const std::vector<Threshold>& thresholds);

struct ChestCount {
  double keyAmt = 0;
  double limit = 0;  // openings a day at the country level
  double taken = 0;  // openings today
};
// Keys at hand: the keyAmt of every reached threshold with a marker that is
// not pending, less each chest's openings times its price.
double keysAtHand(double value, const std::vector<Threshold>& thresholds, std::size_t markers, const SeenLiveness& seen,
                  const std::vector<ChestCount>& chests);
bool chestShakes(double keys, const ChestCount& chest);

// The open button's checks, in order.
enum class OpenCheck { Open, CannotOpen, NoKeys, LimitReached };
OpenCheck openCheck(double keys, const ChestCount& chest);

// The force bonus of the player's country: available while the bonus of
// the last refresh is not taken or a bonus hour (current) has passed since
// it; its force is the country's force now after such an hour, else the
// force recorded at the refresh.
struct ForceBonus {
  bool available = false;
  double force = 0;
};
ForceBonus forceBonusOf(bool records, double takenTime, double refreshTime, double current, double forceNow,
                        double bonusForce);

}  // namespace liveness
