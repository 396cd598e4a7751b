#include "app/views/soldier/registration.hpp"

#include "app/views/soldier/uisoldier.hpp"
#include "app/views/soldier/uisoldierbase.hpp"
#include "app/views/soldier/uisoldierfeat.hpp"
#include "app/views/soldier/uisoldierlist.hpp"
#include "app/views/soldier/uisoldierrecruit.hpp"
#include "app/views/soldier/uitinysoldierunite.hpp"
#include "app/views/soldier/uiteamsoldier.hpp"

namespace soldier {

void registerSoldierViews() {
  registerUISoldierList();
  registerUISoldier();
  registerUISoldierRecruit();
  registerUITinySoldierUnite();
  registerUISoldierFeat();
  registerUISoldierBase();
  registerUITeamSoldier();
}

}  // namespace soldier
