/*
 * Makes the hint views, the menu and the combat popup known by name, so that they can be created
 * from their view names. It has to run before the first of them is asked for.
 */
#include "app/views/worldmap/hint/registration.hpp"

#include "app/views/worldmap/hint/hintattrschool.hpp"
#include "app/views/worldmap/hint/hintbootcamp.hpp"
#include "app/views/worldmap/hint/hintbrush.hpp"
#include "app/views/worldmap/hint/hintcity.hpp"
#include "app/views/worldmap/hint/hintmonster.hpp"
#include "app/views/worldmap/hint/hintoutpost.hpp"
#include "app/views/worldmap/hint/hintrespoint.hpp"
#include "app/views/worldmap/hint/mainmenu.hpp"
#include "app/views/worldmap/hint/uipreparecombat.hpp"
#include "packages/mvc/modulecatalog.hpp"

void worldmap::registerWorldMapHintViews() {
  app::registerView<HintBootcamp>(HintBootcamp::kViewName);
  app::registerView<HintAttrSchool>(HintAttrSchool::kViewName);
  app::registerView<HintBrush>(HintBrush::kViewName);
  app::registerView<HintCity>(HintCity::kViewName);
  app::registerView<HintResPoint>(HintResPoint::kViewName);
  // From here on the views bring their own register functions; the outpost's registers two, the
  // hint and its popup.
  registerMainMenu();
  registerHintMonster();
  registerOutpostViews();
  registerUIPrepareCombat();
}
