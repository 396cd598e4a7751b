/*
 * Passes registration on to the window, which registers its five views.
 */
#include "app/views/war/uirankreward/registration.hpp"

#include "app/views/war/uirankreward/uicampaignshengyou.hpp"

void war::rankreward::registerRankRewardViews() { registerUICampaignShengYou(); }
