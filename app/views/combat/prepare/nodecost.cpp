/*
 * Fills the cost cell once, at creation: the first argument is read as a cost and drawn on the
 * view itself by the cost manager; without either, an error is logged and the cell stays undrawn.
 */
#include "app/views/combat/prepare/nodecost.hpp"

#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/cost/costmgr.hpp"
#include "core/log.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace combatprepare {

void NodeCost::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const std::optional<cost::Cost> c = cost::costOf(core::arg(args, 0));
  auto* costs = getApp().managerIfAny<cost::CostMgr>().get();
  if (!c || !costs) {
    core::printError("combat.nodecost: no cost to draw");
    return;
  }
  costs->SetCost(*this, *c);
}

void registerNodeCost() { app::registerView<NodeCost>(NodeCost::kViewName); }

}  // namespace combatprepare
