#include "app/views/team/registration.hpp"

#include "app/views/team/uiteamcreate.hpp"
#include "app/views/team/uiteamsoldier.hpp"
#include "app/views/team/uiteamveteran.hpp"

namespace team {

void registerTeamViews() {
  registerUITeamVeteran();
  registerUITeamSoldierTile();
  registerUITeamCreate();
}

}  // namespace team
