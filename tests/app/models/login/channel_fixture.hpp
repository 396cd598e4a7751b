/*
 * Runs the login manager with its outside ends replaced, so a test can see what leaves it and
 * decide what comes back. Operations for the SDK collect in sdk->ops, server messages in sent,
 * opened views in views and HTTP requests in stub. Answers go the other way: progress() and
 * command() queue a received message and run a frame to deliver it, while pumpHttp() drives
 * pending requests to their end. The records grow through a whole test, so tests clear them or
 * compare counts between steps.
 */
#pragma once
// The login manager with a recording channel SDK behind the bridge, the
// shipped channel tables with every backend on a loopback stand-in, and
// helpers that play the SDK's answers.

#include <gtest/gtest.h>

#include <chrono>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/services/sceneviews.hpp"
#include "native/httprequest.hpp"
#include "native/msgtag.hpp"
#include "native/platforminterface.hpp"
#include "native/typedvalue.hpp"
#include "tests/app/models/login/login_fixture.hpp"
#include "tests/support/http_stub.hpp"

namespace logintest {

using core::Value;

// Records every operation with its typed value read back.
struct RecordingSdk final : native::PlatformSdk {
  struct Op {
    int code;
    Value params;
  };
  // Reads a copy, so the read position of the message handed in does not move.
  void receive(const core::Ref<native::QelNetMsg>& msg) override {
    auto copy = msg->copy();
    ops.push_back({msg->type(), native::ReadObject(*copy)});
  }
  std::vector<int> codes() const {
    std::vector<int> out;
    for (const auto& o : ops) out.push_back(o.code);
    return out;
  }
  std::vector<Op> ops;
};

inline core::Ref<core::Table> table(std::initializer_list<std::pair<const char*, Value>> entries) {
  auto t = core::Table::make();
  for (const auto& [k, v] : entries) t->set(k, v);
  return t;
}

class ChannelTest : public LoginFixture {
 protected:
  void SetUp() override {
    LoginFixture::SetUp();
    native::HttpRequest::instance().reset();
    sdk = std::make_shared<RecordingSdk>();
    native::IPlatformInterface::installSdk(sdk);
    native::NetWork::instance().setSendHook([this](const core::Ref<native::QelNetMsg>& m) { sent.push_back(m); });
    shippedSettings();
    stand.service<app::SceneViews>(views);
  }
  // The shipped channel tables, every backend on the loopback stand-in.
  void shippedSettings() {
    // Starts from a full reset, so tests also call this between cases to undo settings that a case
    // has changed.
    app::resetGlobalSettings();
    app::loadGlobalSettings(std::string(GAME_SOURCE_DIR) + "/res/config.json");
    for (const char* k : {"CHANNEL_BACKEND_1", "CHANNEL_BACKEND_2", "CHANNEL_BACKEND_3", "MORVANT_REPORT_HOST"})
      app::setSetting(k, Value("127.0.0.1"));
    app::setSetting("CHANNEL_BACKEND_PORT", Value(stub.port()));
    app::setSetting("MORVANT_REPORT_KEY", Value("abcdefgh_123456789"));
  }
  void TearDown() override {
    // Pending requests are dropped while the stub they point at still exists; members are
    // destroyed only after TearDown.
    native::HttpRequest::instance().reset();
    native::IPlatformInterface::installSdk(nullptr);
    app::resetGlobalSettings();
    LoginFixture::TearDown();
  }

  // One progress message from the SDK, delivered on the next frame.
  void progress(int status, int curOpt, int lastOpt, const std::string& err,
                core::Ref<core::Table> params = core::Table::make()) {
    // The fields are read back by position, so this order is part of the protocol: status,
    // operation under way, last operation, error text, parameters. The default table is made anew
    // for each call and never shared.
    auto m = native::QelNetMsg::create();
    m->WriteType(native::kPlatformProgressMsg);
    m->WriteNumber(status);
    m->WriteNumber(curOpt);
    m->WriteNumber(lastOpt);
    m->WriteString(err);
    native::WriteObject(*m, Value(params));
    native::NetWork::instance().injectReceived(m);
    frame();
  }
  void command(int number, const std::string& text) {
    auto m = native::QelNetMsg::create();
    m->WriteType(number);
    m->WriteString(text);
    native::NetWork::instance().injectReceived(m);
    frame();
  }
  // The SDK signed in on a channel, as far as the status machine goes.
  void signedIn(const std::string& channel) {
    // A failed ASSERT leaves only this helper, not the calling test. Walking through the statuses
    // sends init and login to the SDK and starts the HTTP login, so both traces are cleared and
    // the test begins with empty records.
    ASSERT_TRUE(mgr().IsUsePlatform());
    progress(1, 0, 99, "", table({{"platName", Value(channel)}, {"version", Value("9.9")}}));
    progress(2, 0, 100, "");
    progress(3, 0, 101, "");
    native::HttpRequest::instance().reset();
    sdk->ops.clear();
  }
  void player(double id, double level = 3) {
    data().m_nPlayerID = Value(id);
    data().OnSyncData(*rowMessage("player", id, {{"name", Value("Ash")}, {"level", Value(level)}}));
  }
  void pumpHttp() {
    auto& http = native::HttpRequest::instance();
    // The deadline turns a request that never ends into a failed expectation after 5 seconds
    // instead of a hanging test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (http.pending() > 0 && std::chrono::steady_clock::now() < deadline) http.poll();
  }
  std::vector<int> sentNumbers() const {
    std::vector<int> out;
    for (const auto& m : sent) out.push_back(m->type());
    return out;
  }

  test::HttpStub stub;
  std::shared_ptr<RecordingSdk> sdk;
  std::vector<core::Ref<native::QelNetMsg>> sent;
  testsupport::RecordingSceneViews views;
  // Declared after views, so it is destroyed before the object it was given.
  testsupport::StandIns stand;
};

}  // namespace logintest
