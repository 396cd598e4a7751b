/*
 * Registers the views shown around a battle's result by calling the register function of each
 * group in turn.
 */
#include "app/views/combat/result/registration.hpp"

#include "app/views/combat/result/uicombatcontrast.hpp"
#include "app/views/combat/result/uicombatresult.hpp"
#include "app/views/combat/result/uicombatstrong.hpp"
#include "app/views/combat/result/uisaodang.hpp"

void combatresult::registerCombatResultViews() {
  registerUICombatResult();
  registerUICombatContrast();
  registerStrongViews();
  registerSweepViews();
}
