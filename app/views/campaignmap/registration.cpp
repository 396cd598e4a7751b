/*
 * Makes the war-map views known to the view registry, so that they can be created by name.
 */
#include "app/views/campaignmap/registration.hpp"

#include "app/views/campaignmap/campaignmap.hpp"
#include "app/views/campaignmap/hintcityfarm.hpp"
#include "app/views/campaignmap/hintraid.hpp"
#include "app/views/campaignmap/mapscene.hpp"
#include "app/views/campaignmap/nodecity.hpp"
#include "app/views/campaignmap/teamhints.hpp"
#include "app/views/campaignmap/uiline.hpp"
#include "app/views/campaignmap/uiraidnode.hpp"
#include "app/views/campaignmap/uiraidnodeopt.hpp"
#include "app/views/campaignmap/uiwarcity.hpp"
#include "app/views/campaignmap/uiwarcitybepower.hpp"
#include "app/views/campaignmap/uiwarcitybuilding.hpp"
#include "app/views/campaignmap/uiwarcityfarm.hpp"
#include "app/views/campaignmap/uiwarcityopt.hpp"
#include "app/views/campaignmap/uiwarcitypersonalbuilding.hpp"
#include "app/views/campaignmap/uiwarcitypower.hpp"
#include "app/views/campaignmap/uiwarminimap.hpp"
#include "app/views/campaignmap/uiwarpathbreak.hpp"
#include "packages/mvc/modulecatalog.hpp"

// Only the map view is registered directly; the other calls go to functions kept beside their
// views, some of which add several: registerNodeCity adds the node and its two plates,
// registerTeamHints two hints. A new view of this folder needs its call here, and it has to run
// before something creates that view by name.
void campaignmap::registerCampaignMapViews() {
  app::registerView<CampaignMap>(CampaignMap::kViewName);
  registerUIMarchNode();
  registerMapScene();
  registerUIWarCity();
  registerUIWarCityOpt();
  registerUIWarCityFarm();
  registerHintCityFarm();
  registerUIWarCityPersonalBuilding();
  registerUIWarCityPower();
  registerUIWarCityBePower();
  registerUIWarCityBuilding();
  registerUIRaidNode();
  registerUIRaidNodeOpt();
  registerHintRaid();
  registerUIWarPathBreak();
  registerTeamHints();
  registerUIWarMiniMap();
  registerNodeCity();
}
