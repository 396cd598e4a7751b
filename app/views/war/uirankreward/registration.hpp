#pragma once

namespace war::rankreward {

void registerRankRewardViews();

}  // namespace war::rankreward
