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

const core::MemberTable<UIWarBattle>& UIWarBattle::memberTable() { return members(); }

}  // namespace war
