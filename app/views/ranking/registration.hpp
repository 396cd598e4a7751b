#pragma once

namespace ranking {

// The ranking window, its page and its row.
void registerRankingViews();

}  // namespace ranking
