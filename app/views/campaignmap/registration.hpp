#pragma once

namespace campaignmap {
// The war-map view and its march figures.
void registerCampaignMapViews();
}  // namespace campaignmap
