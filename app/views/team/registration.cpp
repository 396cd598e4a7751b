/*
 * Gathers the team views' registration in one call that runs each view's own register function. A
 * new team view needs its call added here, or creating it by name will not find it.
 */
#include "app/views/team/registration.hpp"

#include "app/views/team/hintteamtired.hpp"
#include "app/views/team/uihomesoldier.hpp"
#include "app/views/team/uiteam.hpp"
#include "app/views/team/uiteamcreate.hpp"
#include "app/views/team/uiteampage.hpp"
#include "app/views/team/uiteamsoldier.hpp"
#include "app/views/team/uiteamveteran.hpp"
#include "app/views/team/uiwallpage.hpp"

namespace team {

void registerTeamViews() {
  registerUITeamVeteran();
  registerUITeamSoldierTile();
  registerUITeamCreate();
  registerUIHomeSoldier();
  registerUITeamPage();
  registerHintTeamTired();
  registerUIWallPage();
  registerUITeam();
}

}  // namespace team
