#pragma once

namespace player {

// The profile window, its two tabs and another player's profile.
void registerPlayerViews();

}  // namespace player
