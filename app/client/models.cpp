/*
 * Runs the registration functions of the shared layers and then those of the features' models, one
 * after another in a fixed order. The calls pass nothing to one another and return nothing that is
 * looked at, so the order of the lines is all that ties them together here. The game flag leaves
 * out three features and changes nothing else. registerModules calls this before it registers a
 * single view.
 */
#include "app/client/modules.hpp"

#include "app/controls/common/services.hpp"
#include "app/controls/component/animationutil.hpp"
#include "app/controls/component/btpressaction.hpp"
#include "app/controls/component/builtininits.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/compautoswitch.hpp"
#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/mapviewutil.hpp"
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
#include "app/controls/message/services.hpp"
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
#include "app/views/base/alertutil.hpp"
#include "app/views/base/autoviewutil.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/floatbonus.hpp"
#include "app/views/base/floatmsg.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "app/views/base/purchasedialog.hpp"
#include "app/views/base/trans/transdoor.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/base/uihugeliststatus.hpp"
#include "app/views/base/uinameplayer.hpp"

namespace client {

// Plain calls give an order that C++ does not promise for static initialisers in different source
// files. Naming each function also makes the linker keep its object file, which it may drop from a
// static library when nothing refers to it. No state is kept here, so a second call would run all
// the registrations again.
void registerModels(bool game) {
  // The shared layers, bottom up.
  app::registerCommonServices();
  app::registerMessageServices();
  // Player data is included from the models but registered among the shared layers, so it is in
  // place before the first feature's models.
  playerdata::registerPlayerDataMgr();
  // The first four ViewUtil registrations stand together, ahead of the utilities and shared views
  // below.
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
  // Three more registrations under ViewUtil, run after those for tables, huge lists, maps and
  // tabs. Moving them up to the first four would change what is already registered when they run.
  app::ViewUtil::registerScaledView();
  app::ViewUtil::registerSwapDataAction();
  app::ViewUtil::registerCompAutoSwitch();
  app::registerUIPlayerName();
  app::registerHintViews();
  app::registerPurchaseDialogs();

  // The features' models.
  if (game) login::registerLoginModels();
  // From here on the calls run with either value of game unless they test it. A skipped feature
  // leaves the order of the others as it is.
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
  // The world map registers in two calls, kept side by side, so no other feature's models come
  // between its two parts.
  worldmap::registerWorldMapModels();
  worldmap::registerWorldMapOlderModels();
  soldier::registerSoldierModels();
  team::registerTeamModels();
  forge::registerForgeModels();
  buff::registerBuffModels();
  combatteam::registerCombatTeamModels();
  // Combat control comes after the heroes, soldiers, teams and combat teams, and ahead of the
  // spell manager. Keep that order when adding a call among them.
  combat::registerCombatControlModels();
  spell::registerSpellManager();
  if (game) guide::registerGuideModels();  // no tutorial in the editor
  // For the guide and the plot just the models depend on game: registerModules registers their
  // views in both modes. Login differs, as its models and its views are both left out when game is
  // false.
  if (game) plot::registerPlotModels();
  campaignmap::registerCampaignMapModels();
  liveness::registerLivenessModels();
  player::registerPlayerModels();
  ranking::registerRankingModels();
  activity::registerActivityModels();
  alliance::registerAllianceModels();
  chat::registerChatModels();
  // When this returns, the shared layers and the chosen models have all been through registration,
  // and registerModules goes on to the views.
  task::registerTaskModels();
}

}  // namespace client
