#pragma once
// A login fixture whose client talks to a localserver on the loopback
// interface: the real wait lock (a stuck wait would show as locked
// touches), no reply time limit (frames here pass faster than the server
// answers), and a login scene that holds the reset, as on a first login.
// A test makes `server` before it logs in.

#include <memory>
#include <thread>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/component/waitingutil.hpp"
#include "app/views/base/baseutil.hpp"
#include "tests/app/models/login/login_fixture.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tools/localserver/localserver.hpp"

namespace loopback {

class LoginLoopbackFixture : public logintest::LoginFixture {
 protected:
  void SetUp() override {
    LoginFixture::SetUp();
    app::registerBaseUtil();
    app::WaitingUtil::Install();
    app::globalSettings().set(login::LoginManager::kReplyTimeoutSetting, 0);
    mgr().lockReset = true;
    mgr().platformInfo.loginSta = login::PlatSta::Sta_LsAllocate;
  }
  void TearDown() override {
    native::NetWork::instance().reset();
    server.reset();
    app::globalSettings().set(login::LoginManager::kReplyTimeoutSetting, core::Value());
    LoginFixture::TearDown();
  }

  // Frames until done() holds; bounded, for the server's thread.
  template <class F>
  bool run(F done) {
    return pumpUntil([&] {
      engine::Director::instance().step(0.05f);
      return done();
    });
  }
  // A few more frames for anything that would still arrive.
  void settle() {
    for (int i = 0; i < 20; ++i) {
      frame(0.05f);
      std::this_thread::yield();
    }
  }

  std::unique_ptr<localserver::LocalServer> server;
};

}  // namespace loopback
