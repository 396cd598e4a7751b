#include "app/views/team/registration.hpp"

#include "app/views/team/hintteamtired.hpp"
#include "app/views/team/uihomesoldier.hpp"
#include "app/views/team/uiteamcreate.hpp"
#include "app/views/team/uiteampage.hpp"
#include "app/views/team/uiteamsoldier.hpp"
#include "app/views/team/uiteamveteran.hpp"

namespace team {

void registerTeamViews() {
  registerUITeamVeteran();
  registerUITeamSoldierTile();
  registerUITeamCreate();
  registerUIHomeSoldier();
  registerUITeamPage();
  registerHintTeamTired();
}

}  // namespace team
