/*
 * Registers the ten travel and story views, each under its own kViewName: the transfer, portal,
 * plot and switch hints, the older hints, the transfer list and the join views. A new view of this
 * folder needs its line here as well.
 */
#include "app/views/worldmap/travel/registration.hpp"

#include "app/views/worldmap/travel/travelhints.hpp"
#include "app/views/worldmap/travel/uimapjoin.hpp"
#include "app/views/worldmap/travel/uitransfer.hpp"
#include "packages/mvc/modulecatalog.hpp"

void worldmap::registerWorldMapTravelViews() {
  app::registerView<HintTransfer>(HintTransfer::kViewName);
  app::registerView<UITransfer>(UITransfer::kViewName);
  app::registerView<NodeTransfer>(NodeTransfer::kViewName);
  app::registerView<HintPortal>(HintPortal::kViewName);
  app::registerView<HintPlot>(HintPlot::kViewName);
  app::registerView<HintSwitch>(HintSwitch::kViewName);
  app::registerView<HintSimple>(HintSimple::kViewName);
  app::registerView<HintTransferDot>(HintTransferDot::kViewName);
  app::registerView<UIMapJoin>(UIMapJoin::kViewName);
  app::registerView<UIMapJoinNode>(UIMapJoinNode::kViewName);
}
