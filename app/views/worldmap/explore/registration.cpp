/*
 * Ties the explore and treasure view classes to their names in the view registry.
 */
#include "app/views/worldmap/explore/registration.hpp"

#include "app/views/worldmap/explore/hints.hpp"
#include "app/views/worldmap/explore/uiexplore.hpp"
#include "app/views/worldmap/explore/uiexploreconfirm.hpp"
#include "app/views/worldmap/explore/uiexploremonster.hpp"
#include "app/views/worldmap/explore/uitreasurechoose.hpp"
#include "app/views/worldmap/explore/uitreasureconfirm.hpp"
#include "packages/mvc/modulecatalog.hpp"

// Has to run before one of these names is used to create a view; UIExplore, for instance, makes
// its monster markers by name. Taking the name from the class's own kViewName keeps registration
// and callers on one constant.
void worldmap::registerWorldMapExploreViews() {
  app::registerView<UIExplore>(UIExplore::kViewName);
  app::registerView<UIExploreMonster>(UIExploreMonster::kViewName);
  app::registerView<UIExploreConfirm>(UIExploreConfirm::kViewName);
  app::registerView<UITreasureChoose>(UITreasureChoose::kViewName);
  app::registerView<UITreasureChooseNode>(UITreasureChooseNode::kViewName);
  app::registerView<UITreasureConfirm>(UITreasureConfirm::kViewName);
  app::registerView<UITreasureConfirmNode>(UITreasureConfirmNode::kViewName);
  app::registerView<UIExploreHint>(UIExploreHint::kViewName);
  app::registerView<HintTreasure>(HintTreasure::kViewName);
}
