/*
 * Brings up the program's parts in two separate steps: registerModules registers the models and
 * then the views, and installServices puts in the base, music and debug overlay services. With
 * game set, registerModules ends by installing two error hooks; without it, login and those hooks
 * are left out. Neither function calls the other, so their order is up to the caller.
 */
#include "app/client/modules.hpp"

#include "app/controls/component/musicservice.hpp"
#include "app/controls/message/errorreport.hpp"
#include "app/debug/appdebug.hpp"
#include "app/debug/registration.hpp"
#include "app/views/academy/registration.hpp"
#include "app/views/activity/registration.hpp"
#include "app/views/alliance/registration.hpp"
#include "app/views/bag/registration.hpp"
#include "app/views/barrack/registration.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/campaignmap/registration.hpp"
#include "app/views/chat/registration.hpp"
#include "app/views/city/registration.hpp"
#include "app/views/combat/hud/uicombat.hpp"
#include "app/views/combat/prepare/registration.hpp"
#include "app/views/combat/registration.hpp"
#include "app/views/combat/result/registration.hpp"
#include "app/views/combat/watch/warscenes.hpp"
#include "app/views/equip/registration.hpp"
#include "app/views/guide/registration.hpp"
#include "app/views/hero/registration.hpp"
#include "app/views/hint/registration.hpp"
#include "app/views/liveness/registration.hpp"
#include "app/views/login/registration.hpp"
#include "app/views/mail/registration.hpp"
#include "app/views/player/registration.hpp"
#include "app/views/plot/registration.hpp"
#include "app/views/raid/registration.hpp"
#include "app/views/ranking/registration.hpp"
#include "app/views/shop/registration.hpp"
#include "app/views/soldier/registration.hpp"
#include "app/views/task/registration.hpp"
#include "app/views/tavern/registration.hpp"
#include "app/views/team/registration.hpp"
#include "app/views/war/country/registration.hpp"
#include "app/views/war/lostcity/registration.hpp"
#include "app/views/war/registration.hpp"
#include "app/views/war/season/registration.hpp"
#include "app/views/war/uirankreward/registration.hpp"
#include "app/views/war/warcampainfight/registration.hpp"
#include "app/views/war/warholyactivity/registration.hpp"
#include "app/views/worldmap/explore/registration.hpp"
#include "app/views/worldmap/hint/registration.hpp"
#include "app/views/worldmap/panel/registration.hpp"
#include "app/views/worldmap/respoint/registration.hpp"
#include "app/views/worldmap/scene/registration.hpp"
#include "app/views/worldmap/travel/registration.hpp"
#include "app/views/worldmap/ui/registration.hpp"
#include "core/log.hpp"
#include "packages/resource/analyzer.hpp"

namespace client {

// game is handed on unchanged, so models and views are chosen by the same flag. Nothing is
// remembered between calls.
void registerModules(bool game) {
  // Has to stay first: the shared layers and models are registered in here, and the view
  // registrations below run after them.
  registerModels(game);

  // The features' views.
  if (game) login::registerLoginViews();
  hint::registerHintViews();
  bag::registerBagViews();
  taskview::registerTaskViewModules();
  // Guide and plot views are registered whatever game is, though their models are skipped when it
  // is false.
  guide::registerGuideViews();
  plot::registerPlotViews();
  equip::registerEquipViews();
  city::registerCityViews();
  // The world map's views take seven calls: these first, the scene's after the team views, and the
  // other five after the academy's.
  worldmap::registerWorldMapUiViews();
  heroview::registerHeroViews();
  tavern::registerTavernViews();
  shop::registerShopViews();
  barrack::registerBarrackViews();
  soldier::registerSoldierViews();
  team::registerTeamViews();
  worldmap::registerWorldMapSceneViews();
  academy::registerAcademyViews();
  worldmap::registerWorldMapHintViews();
  worldmap::registerWorldMapResPointViews();
  worldmap::registerWorldMapPanelViews();
  worldmap::registerWorldMapExploreViews();
  worldmap::registerWorldMapTravelViews();
  alliance::registerAllianceViews();
  // The combat views come before those for preparing, the HUD and the result, and the war scenes
  // close the group.
  combatview::registerCombatViews();
  combatprepare::registerPrepareViews();
  combatview::registerCombatHudViews();
  combatresult::registerCombatResultViews();
  combatview::registerWarScenes();
  war::registerWarViews();
  campaignmap::registerCampaignMapViews();
  raidview::registerRaidViews();
  war::country::registerCountryViews();
  warseason::registerSeasonViews();
  war::campaignfight::registerCampaignFightViews();
  war::holyactivity::registerHolyActivityViews();
  war::lostcity::registerLostCityViews();
  war::rankreward::registerRankRewardViews();
  liveness::registerLivenessViews();
  activity::registerActivityViews();
  mail::registerMailViews();
  chat::registerChatViews();
  player::registerPlayerViews();
  ranking::registerRankingViews();
  // Registers the debug views in both modes; the overlay's service is a separate step, in
  // installServices.
  appdebug::registerDebugViews();

  // Past this point are two hooks for the game alone, put in after all registrations. Their
  // lambdas capture nothing, so they hold no reference to this call's locals. The second passes
  // its text as an argument to "%s", so a percent sign in it is printed and not read as a format.
  if (!game) return;
  // Script errors and error lines go to the server; the earlier hook only logs.
  app::installErrorReporting([](const std::string& m) { core::logLine(core::LogLevel::Error, m); });
  // A picture that cannot be loaded is reported without ending the wait for it.
  app::setResKeepWaitsReport([](const std::string& text) { app::printErrorWithoutThrow("%s", text.c_str()); });
}

// Takes no flag, so the same three services are installed for the game and the editor.
void installServices() {
  app::installBaseServices();
  app::installMusicService();
  appdebug::installDebugOverlayService();
}

}  // namespace client
