#pragma once
// The daily raid truce on the server's calendar: 1 outside it, 2 in its
// first half, 3 in its second. A window whose end lies before its start
// runs over midnight.

#include "app/models/team/wartunables.hpp"

namespace campaignmap {

// t the server time and dayStart the start of its day, both in seconds.
int raidTruceStatus(double t, double dayStart, const team::LogicGlobalDef::DailyWindow& window);

// The state and the time its count-down runs to: the next truce start
// (state 1), the truce's midpoint (2) or the next truce end (3).
struct RaidTruceCountdown {
  int state = 1;
  double until = 0;
};
RaidTruceCountdown raidTruceCountdown(double t, double dayStart, const team::LogicGlobalDef::DailyWindow& window);

}  // namespace campaignmap
