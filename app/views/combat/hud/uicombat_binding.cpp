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

core::Value UICombat::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace combatview
