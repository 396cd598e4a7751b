/*
 * Puts the view classes of the activity pages, their row cells and their popups under the names by
 * which other code opens them. It is a plain list of calls that keeps no state and returns
 * nothing.
 */
#include "app/views/activity/registration.hpp"

#include "app/views/activity/uiactivityaim.hpp"
#include "app/views/activity/uiactivitybigwheel.hpp"
#include "app/views/activity/uiactivitycard.hpp"
#include "app/views/activity/uiactivitycheckin.hpp"
#include "app/views/activity/uiactivitycode.hpp"
#include "app/views/activity/uiactivitydinner.hpp"
#include "app/views/activity/uiactivityget.hpp"
#include "app/views/activity/uiactivitygrowup.hpp"
#include "app/views/activity/uiactivitymain.hpp"
#include "app/views/activity/uiactivitynotice.hpp"
#include "app/views/activity/uiactivityorange.hpp"
#include "app/views/activity/uiactivitypayview.hpp"
#include "app/views/activity/uiactivityrecharge.hpp"
#include "app/views/activity/uiactivitysales.hpp"
#include "app/views/activity/uicardjingdong.hpp"
#include "app/views/activity/uichest.hpp"
#include "app/views/activity/uifirstblood.hpp"
#include "app/views/activity/uipurchase.hpp"

namespace activity {

// The aims page builds its rows, and the wheel page its chest popup, from view names alone, so
// this has to run before such a page opens. A new view of this module needs its own call here.
void registerActivityViews() {
  registerUIPurchase();
  registerUIActivityGet();
  registerUIActivityMain();
  registerUIActivityCheckIn();
  registerUIActivityDinner();
  registerUIActivitySales();
  registerUIFirstBlood();
  registerUIActivityRecharge();
  registerUIActivityGrowup();
  registerUIActivityCard();
  registerUIActivityPayView();
  registerUIActivityNotice();
  registerUIActivityAim();
  registerUIActivityBigWheel();
  registerUIChest();
  registerUICardJingdong();
  registerUIActivityCode();
  registerActivityOrangeCells();
}

}  // namespace activity
