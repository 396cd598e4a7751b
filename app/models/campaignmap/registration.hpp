#pragma once
// The war map's models.

namespace campaignmap {

void registerCampaignMapModels();

}  // namespace campaignmap
