/*
 * Declares the single entry point that registers the country-fight views.
 */
#pragma once

namespace war::campaignfight {

void registerCampaignFightViews();

}  // namespace war::campaignfight
