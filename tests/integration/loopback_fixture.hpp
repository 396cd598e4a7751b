#pragma once
// Helpers for tests that run the client's network against a local server on
// the loopback interface.

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "tools/localserver/localserver.hpp"

namespace loopback {

// How long a loopback wait gives up after. Only a failing test waits this
// long; a loaded machine (parallel test runs, sanitizers) can take seconds
// for a reply that normally takes milliseconds.
inline constexpr std::chrono::seconds kGiveUp{30};

// 2026-03-10 12:00:00 UTC: the server's clock at the login of every loopback
// test that does not need another hour.
inline constexpr std::int64_t kNow = 1773144000;

// Pumps the main-thread queue until done() holds or kGiveUp passes.
template <class F>
bool pumpUntil(F done) {
  const auto deadline = std::chrono::steady_clock::now() + kGiveUp;
  for (;;) {
    native::NetWork::instance().poll();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
}

// Pumps until every request the client sent is answered and every frame the
// server queued is delivered: the clock sync's replies, the pushes of an
// advanced clock. A test stepping many frames settles after each, so what a
// reply changes (the synced clock above all) lands in the same frame however
// slow the machine. One connection to the server.
inline bool settle(const localserver::LocalServer& server) {
  native::NetWork& net = native::NetWork::instance();
  return pumpUntil([&] {
    const localserver::LocalServer::Traffic t = server.traffic();
    return !t.posting && t.handled == net.sentFrames() && net.deliveredFrames() == t.queued;
  });
}

// For what the server's thread does: no pumping.
template <class F>
bool waitUntil(F done) {
  const auto deadline = std::chrono::steady_clock::now() + kGiveUp;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// The client's network side fresh for a test: no connection, no handlers
// but the default ones, the server clock installed and unsynced.
inline void resetClientNetwork() {
  native::NetWork::instance().reset();
  app::MessageDelegate::resetAll();
  app::SyncTimer::resetState();
  app::SyncTimer::Install();
  app::SyncTimer::Init();
  app::MessageDelegate::AddDefaultHandler();
}

// Closes the connection and drops every handler and the clock's state.
inline void releaseClientNetwork() {
  native::NetWork::instance().reset();
  app::MessageDelegate::resetAll();
  app::SyncTimer::resetState();
}

// The server's log of the requests of that name.
inline std::vector<std::string> requests(localserver::LocalServer& server, const std::string& name) {
  std::vector<std::string> out;
  for (const std::string& r : server.requestLog())
    if (r.rfind(name + "(", 0) == 0) out.push_back(r);
  return out;
}

// A server that plays the default scenario.
inline localserver::LocalServer::Options scenarioOptions() {
  localserver::LocalServer::Options o;
  o.scenario = localserver::Scenario::load(localserver::defaultScenarioPath());
  return o;
}

// A server that plays that file of tools/localserver/scenarios/.
inline localserver::LocalServer::Options scenarioOptions(const std::string& file) {
  localserver::LocalServer::Options o;
  o.scenario = localserver::Scenario::load(std::string(GAME_SOURCE_DIR) + "/tools/localserver/scenarios/" + file);
  return o;
}

// A server that plays that file of tests/fixtures/ ("drop/scenario.json").
inline localserver::LocalServer::Options fixtureScenarioOptions(const std::string& file) {
  localserver::LocalServer::Options o;
  o.scenario = localserver::Scenario::load(std::string(GAME_FIXTURES_DIR) + "/" + file);
  return o;
}

inline core::Ref<native::QelNetMsg> message(int type) {
  auto m = native::QelNetMsg::create();
  m->WriteType(type);
  return m;
}

inline core::Ref<native::QelNetMsg> loginRequest(const std::string& password = "secret") {
  auto m = message(native::MSG_TAG::MsgTpChannelLogin);
  m->WriteString("dev");
  m->WriteString(password);
  m->WriteNumber(3);
  m->WriteNumber(0);
  return m;
}

// Fixes the server's clock at now, connects (connected is set by the test's
// session-connect service), sends the developer login and pumps until
// arrived() holds. Whatever must hear the login's pushes is made before:
// the first poll may bring them all.
template <class F>
bool logIn(localserver::LocalServer& server, std::int64_t now, const bool& connected, F arrived) {
  server.setVar("now", now);
  native::NetWork::instance().Connect("127.0.0.1", server.port());
  if (!pumpUntil([&] { return connected; })) return false;
  native::NetWork::instance().SendMsg(loginRequest());
  return pumpUntil(arrived);
}

}  // namespace loopback
