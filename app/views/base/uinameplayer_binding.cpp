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

core::Value UIPlayerName::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return ViewBase::member(name); });
}

core::Value UIPlayerName::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace app
