/*
 * Registers the country-fight window by calling its view's own registration function.
 */
#include "app/views/war/warcampainfight/registration.hpp"

#include "app/views/war/warcampainfight/uiwarcampaignfight.hpp"

void war::campaignfight::registerCampaignFightViews() { registerUIWarCampaignFight(); }
