/*
 * Registers the liveness pages by calling each page group's own register function, so callers need
 * just one call.
 */
#include "app/views/liveness/registration.hpp"

#include "app/views/liveness/uiactivityorange.hpp"
#include "app/views/liveness/uiliveness.hpp"
#include "app/views/liveness/uilivenessbonus.hpp"
#include "app/views/liveness/uimapactiveinfo.hpp"

void liveness::registerLivenessViews() {
  registerActivityViews();
  registerBonusViews();
  registerHubViews();
  registerActivityOrange();
}
