// What data may reach of the player name dialog by name.

#include "app/views/base/uinameplayer.hpp"

#include "core/host.hpp"

namespace app {

namespace {

const core::MemberTable<UIPlayerName>& members() {
  static const auto table = [] {
    core::MemberTable<UIPlayerName> t;
    t.field("viewFlag",
            [](UIPlayerName& v) {
              return v.viewFlag() ? core::Value(core::Ref<engine::Node>(v.viewFlag())) : core::Value();
            })
        .method("checkName", &UIPlayerName::checkName)
        .method("onSure", &UIPlayerName::onSure)
        .method("randomName", &UIPlayerName::randomName);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIPlayerName>& UIPlayerName::memberTable() { return members(); }

}  // namespace app
