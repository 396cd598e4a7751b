
/*
 * Gathers the city battle screens into one call that runs the register function of each view or
 * group of views. The calls take no arguments and hand no result to one another. A new screen
 * needs both its header above and its call in the list below, since including a header does not
 * run its register function.
 */
#include "app/views/war/registration.hpp"
#include "app/views/war/dispatchcard.hpp"
#include "app/views/war/gatebattle.hpp"
#include "app/views/war/gatebattleteam.hpp"
#include "app/views/war/guidebattle.hpp"
#include "app/views/war/guidebattleteam.hpp"
#include "app/views/war/guideviews.hpp"
#include "app/views/war/uicityshadow.hpp"
#include "app/views/war/uihintcitywar.hpp"
#include "app/views/war/uihintwarcity.hpp"
#include "app/views/war/uihintwarpathbreak.hpp"
#include "app/views/war/uinationcityinforesponse.hpp"
#include "app/views/war/uiwarbattle.hpp"
#include "app/views/war/uiwarbattlebefore.hpp"
#include "app/views/war/uiwarbattledurable.hpp"
#include "app/views/war/uiwarbattlerank.hpp"
#include "app/views/war/uiwarbattleteam.hpp"
#include "app/views/war/uiwarbattleteambefore.hpp"
#include "app/views/war/uiwarbattleui.hpp"
#include "app/views/war/uiwarbattlewatch.hpp"
#include "app/views/war/uiwarcitydetail.hpp"
#include "app/views/war/uiwarcityinfo.hpp"
#include "app/views/war/uiwarcityrank.hpp"
#include "app/views/war/uiwarcitytrans.hpp"
#include "app/views/war/uiwarcitywar.hpp"
#include "app/views/war/uiwardeclare.hpp"
#include "app/views/war/uiwardispatcharmy.hpp"
#include "app/views/war/uiwardispatchteambayonet.hpp"
#include "app/views/war/uiwardispatchteamnode.hpp"
#include "app/views/war/uiwardispatchteamselectone.hpp"
#include "app/views/war/uiwarothercitydetail.hpp"
#include "app/views/war/uiwaroutwarddefnode.hpp"
#include "app/views/war/uiwaroutwardmain.hpp"
#include "app/views/war/uiwaroutwardnode.hpp"
#include "app/views/war/uiwarresult.hpp"
#include "app/views/war/uiwarretreatcity.hpp"
#include "app/views/war/uiwarseasonnotice.hpp"
#include "app/views/war/uiwarselectcountry.hpp"

// The qualified name puts this body in namespace war, which is why the calls below find that
// namespace's functions without a prefix.
void war::registerWarViews() {
  registerUIWarResult();
  registerRankViews();
  // This name has a small b in the middle, unlike its neighbours; C++ names are case-sensitive, so
  // it has to be written this way.
  registerUIWarbattleDurable();
  registerUIWarBattleUI();
  registerUIWarOutWardNode();
  registerUIWarOutwardMain();
  registerUIWarBattleBefore();
  registerUIWarBattleTeamBefore();
  registerDefenderViews();
  registerUIWarBattleTeam();
  registerUIWarBattle();
  registerSideRankViews();
  // These two share their names with the two plain calls above. Without the aftergate prefix the
  // plain functions would run twice and the aftergate ones not at all.
  aftergate::registerUIWarBattleTeam();
  aftergate::registerUIWarBattle();
  registerSelectCountryViews();
  registerSeasonNoticeViews();
  registerUIHintCityWar();
  registerUIWarDispatchTeamNode();
  registerUIWarDispatchArmy();
  registerUIWarCityTrans();
  registerUICityShadow();
  registerUIWarBattleWatch();
  registerUIWarOtherCityDetail();
  registerUIHintWarPathBreak();
  registerDispatchCards();
  registerUIWarDispatchTeamSelectOne();
  registerUIWarDispatchTeamBayonet();
  registerUIWarCityWar();
  registerUINationCityInfoResponse();
  registerUIWarCityDetail();
  registerGuildWarHints();
  registerUIWarDeclare();
  registerRetreatViews();
  registerCityInfoViews();
  // The guide variants have function names of their own, so they need no prefix.
  registerUIWarBattleTeamGuide();
  registerUIWarBattleGuide();
  registerGuideViews();
}
