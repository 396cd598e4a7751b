#pragma once

namespace activity {

// The events side's views: the top-up store with its cells and the reward
// list popup.
void registerActivityViews();

}  // namespace activity
