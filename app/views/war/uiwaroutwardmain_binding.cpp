// What the music scanner reaches on the gate siege by name: its background
// music.

#include "app/views/war/uiwaroutwardmain.hpp"
#include "core/host.hpp"

namespace war {
namespace {

const core::MemberTable<UIWarOutwardMain>& members() {
  static const auto table = [] {
    core::MemberTable<UIWarOutwardMain> t;
    t.field("BGM", [](UIWarOutwardMain&) { return core::Value(UIWarOutwardMain::kMusic); });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIWarOutwardMain>& UIWarOutwardMain::memberTable() { return members(); }

}  // namespace war
