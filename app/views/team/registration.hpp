#pragma once

namespace team {

// The team screens built so far: the veteran popup and its rows.
void registerTeamViews();

}  // namespace team
