// What data may call on the battle HUD: a refresh and the restart.

#include "app/views/combat/hud/uicombat.hpp"
#include "core/host.hpp"

namespace combatview {
namespace {

const core::MemberTable<UICombat>& members() {
  static const auto table = [] {
    core::MemberTable<UICombat> t;
    t.method("Update", [](UICombat& h, core::Args) {
       h.Update();
       return core::Value();
     }).method("ReStart", &UICombat::ReStart);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UICombat>& UICombat::memberTable() { return members(); }

}  // namespace combatview
