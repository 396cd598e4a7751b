/*
 * Turns the war manager's rank templates, for a city level or for the season's total devote, into
 * tiers through tiersOf. Without that manager, both functions give empty tiers, so callers need no
 * check of their own.
 */
#include "app/views/war/ranktiers.hpp"

#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

namespace {
constexpr double kTotalDevote = 1;
}

citybattle::Tiers cityBattleTiers(app::MyApp& app, double cityLevel) {
  core::Ref<campaignmap::CampaignMapMgr> war = app.managerIfAny<campaignmap::CampaignMapMgr>();
  return war ? citybattle::tiersOf(war->GetWarBattleRankTmpls(cityLevel)) : citybattle::Tiers{};
}

citybattle::Tiers totalDevoteTiers(app::MyApp& app) {
  core::Ref<campaignmap::CampaignMapMgr> war = app.managerIfAny<campaignmap::CampaignMapMgr>();
  return war ? citybattle::tiersOf(war->GetWarDevoteRankTmpls(kTotalDevote)) : citybattle::Tiers{};
}

}  // namespace war
