#pragma once

namespace ranking {

// The ranking manager.
void registerRankingModels();

}  // namespace ranking
