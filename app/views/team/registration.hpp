#pragma once

namespace team {

// The team screens: the troops scene, team page, reserve list, team
// creation, stack tile, fatigue tooltip, wall page and the veteran popup.
void registerTeamViews();

}  // namespace team
