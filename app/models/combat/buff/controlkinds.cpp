/*
 * Enters the control kinds' handlers into the given table, each under its BUFFDEFINES id; a
 * handler newly declared in the header also needs a line here to be found through that table.
 */
#include "app/models/combat/buff/controlkinds.hpp"

namespace combat::BuffHandle {

void RegisterControlKinds(BuffHandleTable& table) {
  table.Register(BUFFDEFINES::ADD_STREAK, AddStreak);
  table.Register(BUFFDEFINES::MARK, Mark);
  table.Register(BUFFDEFINES::CONFUSE, Confuse);
  table.Register(BUFFDEFINES::CHANGECOLD, ChangeSkillCold);
  table.Register(BUFFDEFINES::DECAY, Decay);
  table.Register(BUFFDEFINES::SHACKLES, Shackles);
  table.Register(BUFFDEFINES::REFUSE_ACTION, RefuseAction);
  table.Register(BUFFDEFINES::PLAGUE_DIFFUSE, PlagueDiffuse);
  table.Register(BUFFDEFINES::PURSUIT, Pursuit);
}

}  // namespace combat::BuffHandle
