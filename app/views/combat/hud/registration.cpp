/*
 * Registers the HUD views under the names they are created by; UICombatTiny goes in twice, one
 * class serving both the watch and the war view.
 */
#include "app/views/combat/hud/hintskill.hpp"
#include "app/views/combat/hud/uicombat.hpp"
#include "app/views/combat/hud/uicombattiny.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace combatview {

void registerCombatHudViews() {
  app::registerView<UICombat>(UICombat::kViewName);
  app::registerView<HintSkill>(HintSkill::kViewName);
  app::registerView<UICombatTiny>(UICombatTiny::kWatchView);
  app::registerView<UICombatTiny>(UICombatTiny::kWarView);
}

}  // namespace combatview
