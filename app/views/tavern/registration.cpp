#include "app/views/tavern/registration.hpp"

#include "app/views/tavern/uitavern.hpp"
#include "app/views/tavern/uitavernexhibition.hpp"
#include "app/views/tavern/uitavernrarehero.hpp"
#include "app/views/tavern/uitavernresult.hpp"

namespace tavern {

void registerTavernViews() {
  registerUITavern();
  registerUITavernRareHero();
  registerUITavernResult();
  registerExhibitionViews();
}

}  // namespace tavern
