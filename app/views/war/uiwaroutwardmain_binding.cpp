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

core::Value UIWarOutwardMain::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return ViewBase::member(name); });
}

}  // namespace war
