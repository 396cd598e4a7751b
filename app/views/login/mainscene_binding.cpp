// What data may reach of the login scene by name: whether the channel path
// is in use, the progress bar's state, and the two buttons' handlers.

#include "app/views/login/mainscene.hpp"

#include "core/host.hpp"

namespace login {
namespace {

const core::MemberTable<MainScene>& members() {
  static const auto table = [] {
    core::MemberTable<MainScene> t;
    t.field("usePlatform", &MainScene::usesPlatform)
        .field("progress", &MainScene::isProgressRunning)
        .field("shownPercent", &MainScene::shownPercent)
        .field("targetPercent", &MainScene::targetPercent)
        .method("onLoginPressed", &MainScene::onLoginPressed)
        .method("onOkPressed", &MainScene::onOkPressed);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<MainScene>& MainScene::memberTable() { return members(); }

}  // namespace login
