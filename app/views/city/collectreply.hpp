#pragma once
// The reply of a collect-all: the error text, then (when it is empty) a
// count and that many (currency, amount) pairs gained in the city, then the
// same for the field. A reply short of what its counts name or of another
// layout is refused whole; a pair whose currency type is not a whole number
// is left out (logged as information).

#include <string>
#include <utility>
#include <vector>

#include "native/qelnetmsg.hpp"

namespace app {
class MyApp;
}

namespace city {

struct CollectGains {
  std::string error;
  std::vector<std::pair<int, double>> city, field;
  // Why the reply was refused (then no gains), or "".
  std::string refused;
};

CollectGains ReadCollectReply(native::QelNetMsg& msg);

// Shows a collect reply: a refused reply on the error road, a failure
// toast, or the gains in the reward popup
// while the currency bar holds the shown balances. Locks are released when
// the popup goes, or at once when it cannot open.
void ShowCollectReply(app::MyApp& app, native::QelNetMsg& msg);

inline constexpr const char* kCityCollectTag = "UICityMainBuilding";
inline constexpr const char* kFieldCollectTag = "UICityResPoint";
inline constexpr double kCollectLockSeconds = 0xffffff;

}  // namespace city
