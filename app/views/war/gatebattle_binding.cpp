// What the music scanner reaches on the battle after the gate by name: its
// background music.

#include "app/views/war/gatebattle.hpp"
#include "core/host.hpp"

namespace war::aftergate {
namespace {

const core::MemberTable<UIWarBattle>& members() {
  static const auto table = [] {
    core::MemberTable<UIWarBattle> t;
    t.field("BGM", [](UIWarBattle&) { return core::Value(UIWarBattle::kMusic); });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIWarBattle>& UIWarBattle::memberTable() { return members(); }

}  // namespace war::aftergate
