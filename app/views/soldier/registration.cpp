/*
 * Gathers the registration of the soldier screens behind one call.
 */
#include "app/views/soldier/registration.hpp"

#include "app/views/soldier/uinewsoldier.hpp"
#include "app/views/soldier/uisoldier.hpp"
#include "app/views/soldier/uisoldierbase.hpp"
#include "app/views/soldier/uisoldierfeat.hpp"
#include "app/views/soldier/uisoldierlist.hpp"
#include "app/views/soldier/uisoldierrecruit.hpp"
#include "app/views/soldier/uisoldierreset.hpp"
#include "app/views/soldier/uisoldierupgrade.hpp"
#include "app/views/soldier/uiteamsoldier.hpp"
#include "app/views/soldier/uitinysoldierskill.hpp"
#include "app/views/soldier/uitinysoldierunite.hpp"

namespace soldier {

// Has to run before any of these views is created by name; UISoldier, for instance, makes its
// detail that way in onCreate. A new soldier screen needs its own line here, or createView won't
// know its name.
void registerSoldierViews() {
  registerUISoldierList();
  registerUISoldier();
  registerUISoldierRecruit();
  registerUITinySoldierUnite();
  registerUISoldierFeat();
  registerUISoldierBase();
  registerUISoldierUpgrade();
  registerUISoldierReset();
  registerUINewSoldier();
  registerUITinySoldierSkill();
  registerUITeamSoldier();
}

}  // namespace soldier
