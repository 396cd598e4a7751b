// What the music scanner and data reach on the inner battle field by name:
// its background music and the holy-city redraw.

#include "app/views/war/uiwarbattle.hpp"
#include "core/host.hpp"

namespace war {
namespace {

const core::MemberTable<UIWarBattle>& members() {
  static const auto table = [] {
    core::MemberTable<UIWarBattle> t;
    t.field("BGM", [](UIWarBattle&) {
       return core::Value(UIWarBattle::kMusic);
     }).method("onUpdateHoly", [](UIWarBattle& f, core::Args) {
      f.onUpdateHoly();
      return core::Value();
    });
    return t;
  }();
  return table;
}

}  // namespace

core::Value UIWarBattle::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return ViewBase::member(name); });
}

core::Value UIWarBattle::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace war
