#include "app/views/combat/result/registration.hpp"

#include "app/views/combat/result/uicombatcontrast.hpp"
#include "app/views/combat/result/uicombatresult.hpp"

void combatresult::registerCombatResultViews() {
  registerUICombatResult();
  registerUICombatContrast();
}
