#pragma once
// The cost cell ("combat.nodecost", layout "ui/combat/node_cost"): one cost
// record {type, param, value} drawn on the view itself by the cost manager.
// The dialogs draw their costs on plain nodes; this cell is for hosts that
// want a cost as a view of its own.

#include "packages/mvc/viewbase.hpp"

namespace combatprepare {

class NodeCost final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "combat.nodecost";
  static inline const app::ViewClass<NodeCost> kViewClass{{.RESOURCE_FILENAME = "ui/combat/node_cost"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "NodeCost"; }

 protected:
  void onCreate(core::Args args) override;
};

void registerNodeCost();

}  // namespace combatprepare
