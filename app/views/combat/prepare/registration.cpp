/*
 * Gathers the registration calls of the preparation views into one entry point, which has to run
 * before any of them is created by its view name.
 */
#include "app/views/combat/prepare/registration.hpp"

#include "app/views/combat/prepare/nodecost.hpp"
#include "app/views/combat/prepare/uimultiprepare.hpp"
#include "app/views/combat/prepare/uipreparemanypeople.hpp"
#include "app/views/combat/prepare/uisingleprepare.hpp"
#include "app/views/combat/prepare/uiteamselect.hpp"

namespace combatprepare {

void registerPrepareViews() {
  registerUISinglePrepare();
  registerUIMultiPrepare();
  registerUIPrepareManyPeople();
  registerUITeamSelect();
  registerNodeCost();
}

}  // namespace combatprepare
