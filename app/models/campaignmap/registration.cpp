#include "app/models/campaignmap/registration.hpp"

#include "app/models/campaignmap/campaignmapmgr.hpp"

namespace campaignmap {

void registerCampaignMapModels() { registerCampaignMapMgr(); }

}  // namespace campaignmap
