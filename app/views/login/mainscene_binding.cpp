// What data may reach of the login scene by name: whether the channel path
// is in use, the progress bar's state, and the two buttons' handlers.

#include "app/views/login/mainscene.hpp"

#include "core/host.hpp"

namespace login {
namespace {

const core::MemberTable<MainScene>& members() {
  static const auto table = [] {
    core::MemberTable<MainScene> t;
    t.field("usePlatform", [](MainScene& v) { return core::Value(v.usesPlatform()); })
        .field("progress", [](MainScene& v) { return core::Value(v.isProgressRunning()); })
        .field("shownPercent", [](MainScene& v) { return core::Value(v.shownPercent()); })
        .field("targetPercent", [](MainScene& v) { return core::Value(v.targetPercent()); })
        .method("onLoginPressed",
                [](MainScene& v, core::Args) {
                  v.onLoginPressed();
                  return core::Value();
                })
        .method("onOkPressed", [](MainScene& v, core::Args) {
          v.onOkPressed();
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

core::Value MainScene::member(std::string_view name) {
  core::Value out;
  if (members().get(*this, name, out)) return out;
  return ViewBase::member(name);
}

core::Value MainScene::call(std::string_view method, core::Args args) {
  core::Value out;
  if (members().call(*this, method, args, out)) return out;
  return ViewBase::call(method, args);
}

}  // namespace login
