/*
 * Computes the assassinations left from the arguments alone, relying on app::sameServerDay for the
 * day test.
 */
#include "app/models/campaignmap/assassinrules.hpp"

#include <algorithm>

#include "app/controls/message/synctimer.hpp"

namespace campaignmap {

double assassinationsLeft(double daily, double used, double refreshTime, double now) {
  // Daily 3 with 1 used leaves 2 today and 3 on another day.
  const double left = app::sameServerDay(refreshTime, now) ? daily - used : daily;
  return std::max(0.0, left);
}

}  // namespace campaignmap
