/*
 * Calls the register function of each raid view source, so that these views can be created and
 * opened by name.
 */
#include "app/views/raid/registration.hpp"

#include "app/views/raid/uidispatch.hpp"
#include "app/views/raid/uiinvestigate.hpp"
#include "app/views/raid/uiraidsetdefenceteam.hpp"
#include "app/views/raid/uiteamselect.hpp"
#include "app/views/raid/uiwallprotectopen.hpp"

void raidview::registerRaidViews() {
  registerUIInvestigate();
  registerUITeamSelect();
  registerUIDispatch();
  registerUIRaidSetDefenceTeam();
  registerUIWallProtectOpen();
}
