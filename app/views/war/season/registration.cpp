/*
 * Registers the season window and then the target, daily rank, task and treasure views, through
 * one register function for each.
 */
#include "app/views/war/season/registration.hpp"

#include "app/views/war/season/uiseason.hpp"
#include "app/views/war/season/uiseasondailyrank.hpp"
#include "app/views/war/season/uiseasontarget.hpp"
#include "app/views/war/season/uiseasontask.hpp"
#include "app/views/war/season/uiwartreasure.hpp"

void warseason::registerSeasonViews() {
  registerUISeason();
  registerSeasonTargetViews();
  registerSeasonDailyRank();
  registerSeasonTask();
  registerWarTreasure();
}
