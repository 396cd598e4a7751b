#pragma once

namespace warseason {

// The season window and its war pages.
void registerSeasonViews();

}  // namespace warseason
