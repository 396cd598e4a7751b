#include "app/views/combat/result/registration.hpp"

#include "app/views/combat/result/uicombatcontrast.hpp"
#include "app/views/combat/result/uicombatresult.hpp"
#include "app/views/combat/result/uicombatstrong.hpp"

void combatresult::registerCombatResultViews() {
  registerUICombatResult();
  registerUICombatContrast();
  registerStrongViews();
}
