#pragma once
// A channel build over the loopback: the scripted SDK of a channel,
// localserver's game side playing a scenario and its channel backend
// answering that scenario's "http" routes, and the settings the channel
// tables read pointed at them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/controls/common/globalsettings.hpp"
#include "native/httprequest.hpp"
#include "native/msgtag.hpp"
#include "native/platforminterface.hpp"
#include "tests/integration/login_loopback.hpp"
#include "tools/fakesdk/fakesdk.hpp"
#include "tools/localserver/http_channel.hpp"
#include "tools/localserver/httpside.hpp"

namespace loopback {

inline constexpr const char* kReportKey = "k3y_for_this_test1";

class ChannelLoopback : public LoginLoopbackFixture {
 protected:
  // The scenario file the server and the backend play: the default one.
  virtual std::string scenarioPath() const { return localserver::defaultScenarioPath(); }

  void SetUp() override {
    LoginLoopbackFixture::SetUp();
    mgr().platformInfo.loginSta = login::PlatSta::Sta_PlatBeforeInit;
    native::HttpRequest::instance().reset();
    localserver::LocalServer::Options options;
    options.scenario = localserver::Scenario::load(scenarioPath());
    server = std::make_unique<localserver::LocalServer>(std::move(options));
    std::ifstream file(scenarioPath());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto routes = localserver::readHttpSection(text, server->port());
    // The first backend's channel answers as the third's does.
    routes["/kwLogin.do"] = routes.at("/mvLogin.do");
    localserver::mountChannelRoutes(http.server(), std::move(routes), [this](const std::string& line) {
      std::lock_guard lock(hitsMutex);
      hits.push_back(line);
    });
    ::setenv("MORVANT_REPORT_KEY", kReportKey, 1);
    http.start(0);
    app::resetGlobalSettings();
    app::loadGlobalSettings(std::string(GAME_SOURCE_DIR) + "/res/config.json");
    app::setSetting("CHANNEL_BACKEND_1", core::Value("127.0.0.1"));
    app::setSetting("CHANNEL_BACKEND_3", core::Value("127.0.0.1"));
    app::setSetting("MORVANT_REPORT_HOST", core::Value("127.0.0.1"));
    app::setSetting("CHANNEL_BACKEND_PORT", core::Value(http.port()));
    app::globalSettings().set(login::LoginManager::kReplyTimeoutSetting, 0);
    sdk = fakesdk::installFakeSdk("morvant");
    sdk->script().params->set("autoLogin", core::Value("true"));
  }
  void TearDown() override {
    native::HttpRequest::instance().reset();
    native::IPlatformInterface::installSdk(nullptr);
    ::unsetenv("MORVANT_REPORT_KEY");
    app::resetGlobalSettings();
    LoginLoopbackFixture::TearDown();
  }
  template <class F>
  bool play(F done) {
    return run([&] {
      native::HttpRequest::instance().poll();
      return done();
    });
  }
  int received(int type) const {
    int n = 0;
    for (const auto& m : server->received()) n += m->type() == type;
    return n;
  }
  void signIn() {
    ASSERT_TRUE(mgr().IsUsePlatform());
    mgr().DoPlatformOpt(login::PlatOpt::OptTp_PreInit);
    ASSERT_TRUE(play([&] { return mgr().platformInfo.loginSta == login::PlatSta::Sta_LoginComplete; }));
  }

  // Requests the backend answered on path with 200.
  std::size_t backendHits(const std::string& path) {
    std::lock_guard lock(hitsMutex);
    return static_cast<std::size_t>(std::count(hits.begin(), hits.end(), "http " + path + ": 200"));
  }

  std::mutex hitsMutex;
  std::vector<std::string> hits;
  localserver::HttpSide http;
  std::shared_ptr<fakesdk::FakeSdk> sdk;
};

}  // namespace loopback
