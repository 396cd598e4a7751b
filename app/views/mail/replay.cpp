/*
 * Gives the report views their battle replay, soldier lookup and entry layout, each passing the
 * work to a manager of the app.
 */
#include "app/views/mail/replay.hpp"

#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/mail/reportbody.hpp"
#include "core/callable.hpp"
#include "packages/mvc/myapp.hpp"

namespace mail {

void startReplay(app::MyApp& app, const core::Ref<core::Table>& exItem) {
  if (!exItem || exItem->get("source").isNil()) {
    app::toasts().show(kNoReplay, false);
    return;
  }
  auto combat = app.manager<combat::CombatManager>();
  combat->PlayCombatCamera(core::Value(exItem));
  // Looked at after PlayCombatCamera has run; without a field no callback is left on the manager.
  if (combat->field)
    combat->callback = core::Value(core::function([](core::Args) {
      app::ViewStack::openBottom();
      return core::Value();
    }));
}

SoldierKnown soldierKnown(app::MyApp& app) {
  auto soldiers = app.managerIfAny<soldier::SoldierManager>();
  // The lambda carries its own copy of the manager handle. Without a soldier manager each id
  // counts as unknown.
  return [soldiers](double id) { return soldiers && soldiers->findSoldierTemplate(id).isTable(); };
}

void flowEntries(app::MyApp& app, const std::vector<drop::Drop>& entries, engine::Node* content, engine::Node* node) {
  // A layout without this panel draws nothing.
  if (!node) return;
  app.manager<drop::DropManager>()->SetNodeDropAryContainer(entries, *node, flowWidth(content, *node), 12, 2);
}

}  // namespace mail
