/*
 * Ties each tooltip class to its view name, so that the tooltips can be created by name. The names
 * come from the classes' own kViewName, so a rename there carries over to here.
 */
#include "app/views/hint/registration.hpp"

#include "app/views/hint/hintcitycurrency.hpp"
#include "app/views/hint/hintcost.hpp"
#include "app/views/hint/hinthero.hpp"
#include "app/views/hint/hintplayerenergy.hpp"
#include "app/views/hint/hintsoldier.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace hint {

// A new tooltip class needs its own line here; defining the class with a kViewName alone doesn't
// register it.
void registerHintViews() {
  app::registerView<HintCost>(HintCost::kViewName);
  app::registerView<HintDrop>(HintDrop::kViewName);
  app::registerView<HintPlayerEnergy>(HintPlayerEnergy::kViewName);
  app::registerView<HintPlayerExp>(HintPlayerExp::kViewName);
  app::registerView<HintCityCurrency>(HintCityCurrency::kViewName);
  app::registerView<HintHeroAttrBrief>(HintHeroAttrBrief::kViewName);
  app::registerView<HintHeroAttrDetail>(HintHeroAttrDetail::kViewName);
  app::registerView<HintHeroExp>(HintHeroExp::kViewName);
  app::registerView<HintHeroTalent>(HintHeroTalent::kViewName);
  app::registerView<HintSkill>(HintSkill::kViewName);
  app::registerView<HintSoldier>(HintSoldier::kViewName);
}

}  // namespace hint
