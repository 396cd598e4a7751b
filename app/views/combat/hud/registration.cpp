#include "app/views/combat/hud/hintskill.hpp"
#include "app/views/combat/hud/uicombat.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace combatview {

void registerCombatHudViews() {
  app::registerView<UICombat>(UICombat::kViewName);
  app::registerView<HintSkill>(HintSkill::kViewName);
}

}  // namespace combatview
