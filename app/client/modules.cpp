#include "app/client/modules.hpp"

#include "app/controls/common/services.hpp"
#include "app/controls/component/animationutil.hpp"
#include "app/controls/component/btpressaction.hpp"
#include "app/controls/component/builtininits.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/compautoswitch.hpp"
#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/mapviewutil.hpp"
#include "app/controls/component/musicservice.hpp"
#include "app/controls/component/musicutil.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/scaledview.hpp"
#include "app/controls/component/swapdata.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/timelineutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewcache.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/component/waitingutil.hpp"
#include "app/controls/message/errorreport.hpp"
#include "app/controls/message/services.hpp"
#include "app/debug/appdebug.hpp"
#include "app/debug/registration.hpp"
#include "app/models/activity/registration.hpp"
#include "app/models/actpoint/registration.hpp"
#include "app/models/alliance/registration.hpp"
#include "app/models/barrack/registration.hpp"
#include "app/models/buff/registration.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/channel/registration.hpp"
#include "app/models/chat/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/combat/spell/spellmanager.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/models/cost/registration.hpp"
#include "app/models/currency/registration.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/forge/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/models/liveness/registration.hpp"
#include "app/models/login/registration.hpp"
#include "app/models/player/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/plot/registration.hpp"
#include "app/models/ranking/registration.hpp"
#include "app/models/shop/registration.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/registration.hpp"
#include "app/models/task/registration.hpp"
#include "app/models/tavern/registration.hpp"
#include "app/models/team/registration.hpp"
#include "app/models/worldmap/registration.hpp"
#include "app/views/academy/registration.hpp"
#include "app/views/activity/registration.hpp"
#include "app/views/alliance/registration.hpp"
#include "app/views/bag/registration.hpp"
#include "app/views/barrack/registration.hpp"
#include "app/views/base/alertutil.hpp"
#include "app/views/base/autoviewutil.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/floatbonus.hpp"
#include "app/views/base/floatmsg.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "app/views/base/purchasedialog.hpp"
#include "app/views/base/trans/transdoor.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/base/uihugeliststatus.hpp"
#include "app/views/base/uinameplayer.hpp"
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

void registerModules(bool game) {
  // The shared layers, bottom up.
  app::registerCommonServices();
  app::registerMessageServices();
  playerdata::registerPlayerDataMgr();
  app::ViewUtil::registerViewUtilBinding();
  app::ViewUtil::registerViewUtilCalls();
  app::ViewUtil::registerViewUtilNodes();
  app::ViewUtil::registerBuiltinInits();
  app::registerTimeUtil();
  app::registerRichText();
  app::registerWaitingUtil();
  app::registerBaseUtil();
  app::registerAlerts();
  app::registerFloatMsg();
  app::registerFloatBonus();
  app::registerMusicUtil();
  app::registerColorUtil();
  app::registerQualityUtil();
  app::registerBtPressAction();
  app::registerTimeLineUtil();
  app::registerViewCache();
  app::registerPortraitUtil();
  app::registerAnimationUtil();
  app::registerTransDoor();
  app::registerUIEmptyView();
  app::AutoViewUtil::registerAutoViewUtil();
  app::registerTableViewUtil();
  app::registerHugeListUtil();
  app::registerMapViewUtils();
  app::registerUIHugeListStatus();
  app::registerTab();
  app::ViewUtil::registerScaledView();
  app::ViewUtil::registerSwapDataAction();
  app::ViewUtil::registerCompAutoSwitch();
  app::registerUIPlayerName();
  app::registerHintViews();
  app::registerPurchaseDialogs();

  // The features: models, then views.
  if (game) login::registerLoginModels();
  skill::registerSkillModels();
  currency::registerCurrencyModels();
  cost::registerCostModels();
  actpoint::registerActPointModels();
  item::registerItemModels();
  drop::registerDropModels();
  city::registerCityModels();
  channel::registerChannelModels();
  hero::registerHeroModels();
  tavern::registerTavernModels();
  shop::registerShopModels();
  barrack::registerBarrackModels();
  worldmap::registerWorldMapModels();
  worldmap::registerWorldMapOlderModels();
  soldier::registerSoldierModels();
  team::registerTeamModels();
  forge::registerForgeModels();
  buff::registerBuffModels();
  combatteam::registerCombatTeamModels();
  combat::registerCombatControlModels();
  spell::registerSpellManager();
  if (game) guide::registerGuideModels();  // no tutorial in the editor
  if (game) plot::registerPlotModels();
  campaignmap::registerCampaignMapModels();
  liveness::registerLivenessModels();
  player::registerPlayerModels();
  ranking::registerRankingModels();
  activity::registerActivityModels();
  alliance::registerAllianceModels();
  chat::registerChatModels();
  task::registerTaskModels();
  if (game) login::registerLoginViews();
  hint::registerHintViews();
  bag::registerBagViews();
  taskview::registerTaskViewModules();
  guide::registerGuideViews();
  plot::registerPlotViews();
  equip::registerEquipViews();
  city::registerCityViews();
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
  appdebug::registerDebugViews();

  if (!game) return;
  // Script errors and error lines go to the server; the earlier hook only logs.
  app::installErrorReporting([](const std::string& m) { core::logLine(core::LogLevel::Error, m); });
  // A picture that cannot be loaded is reported without ending the wait for it.
  app::setResKeepWaitsReport([](const std::string& text) { app::printErrorWithoutThrow("%s", text.c_str()); });
}

void installServices() {
  app::installBaseServices();
  app::installMusicService();
  appdebug::installDebugOverlayService();
}

}  // namespace client
