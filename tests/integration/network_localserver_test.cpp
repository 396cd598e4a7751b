/*
 * Runs the real network client over a loopback connection against a server object living in the
 * test's own process. Typically a test connects, sends a message or makes the server act, and
 * pumps until the result has reached a catch-all handler, which appends it to a list that the
 * assertions read. The fields of a message are read in sequence, so the order of the Read calls
 * matters. The client is a single shared instance and is therefore reset around every test.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/error.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tools/localserver/localserver.hpp"

using loopback::loginRequest;
using loopback::message;
using loopback::pumpUntil;
using loopback::waitUntil;
using native::NetWork;
using native::QelNetMsg;
namespace tag = native::MSG_TAG;

namespace {

class ClientAndServer : public ::testing::Test {
 protected:
  void SetUp() override {
    net.reset();
    net.RegService(NetWork::kAnyNumber, [this](const core::Ref<QelNetMsg>& m) { got.push_back(m); });
    server = std::make_unique<localserver::LocalServer>(loopback::scenarioOptions());
  }
  void TearDown() override {
    // The handler from SetUp captures this fixture while the client outlives it, so the client is
    // reset before the fixture goes. The error hook is cleared for a like reason: one test
    // installs a lambda that refers to its local vector.
    net.reset();
    server.reset();
    core::setErrorHook(nullptr);
  }

  int count(int type) const {
    int n = 0;
    for (const auto& m : got) n += m->type() == type;
    return n;
  }
  // Searches from the back for the newest message of the type, null if there is none. The pointer
  // leads into got and holds only until got grows or is cleared.
  const core::Ref<QelNetMsg>* last(int type) const {
    for (auto it = got.rbegin(); it != got.rend(); ++it)
      if ((*it)->type() == type) return &*it;
    return nullptr;
  }
  // Compares with the count from before, since got may still hold the report of an earlier
  // connection.
  void connect() {
    const int before = count(tag::MsgTpSessionConnect);
    net.Connect("127.0.0.1", server->port());
    ASSERT_TRUE(pumpUntil([&] { return count(tag::MsgTpSessionConnect) > before; }));
    ASSERT_TRUE(net.isConnected());
  }

  NetWork& net = NetWork::instance();
  std::unique_ptr<localserver::LocalServer> server;
  std::vector<core::Ref<QelNetMsg>> got;
};

}  // namespace

TEST_F(ClientAndServer, SessionReportCarriesTheServersSessionId) {
  connect();
  connect();  // a new connect replaces the old connection without a loss notice
  EXPECT_EQ(count(tag::MsgTpSocketDisConnect), 0);
  ASSERT_EQ(count(tag::MsgTpSessionConnect), 2);
  EXPECT_EQ(got[0]->ReadNumber(), 1);
  EXPECT_EQ(got[1]->ReadNumber(), 2);
  EXPECT_EQ(server->acceptedConnections(), 2u);
}

TEST_F(ClientAndServer, LoginIsAnsweredOrRefusedAsScripted) {
  struct Case {
    std::int64_t result;
    std::int64_t minVersion;
  };
  // Result 0 is the accepted login, the other two are refusals. Both variables are set each round
  // because the server lives through all three.
  for (const Case c : {Case{0, 0}, Case{0x201, 0}, Case{0x20a, 12}}) {
    server->setVar("loginResult", c.result);
    server->setVar("minClientVersion", c.minVersion);
    got.clear();
    connect();
    net.SendMsg(loginRequest());
    ASSERT_TRUE(pumpUntil([&] { return last(tag::MsgTpChannelLogin); })) << c.result;
    // Refers to an element of got, so it is read in full before the next pumping, which may move
    // the elements.
    const auto& reply = *last(tag::MsgTpChannelLogin);
    EXPECT_EQ(reply->ReadNumber(), c.result);
    EXPECT_EQ(reply->ReadNumber(), c.minVersion);
    if (c.result == 0) {
      EXPECT_EQ(reply->ReadLLong(), 10001);
      // The server's first clock push comes unasked with an accepted login.
      ASSERT_TRUE(pumpUntil([&] { return last(tag::Base_TimeSync); }));
    } else {
      EXPECT_EQ(reply->fields().size(), 2u) << "no player id with a refusal";
    }
  }
  // Covers all three rounds; the first entry is the first login, with its fields unchanged by the
  // trip.
  auto seen = server->received();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0]->type(), tag::MsgTpChannelLogin);
  EXPECT_EQ(seen[0]->fields(), loginRequest()->fields());
}

TEST_F(ClientAndServer, TimeSyncRequestGetsServerTimeAndZone) {
  server->setVar("now", std::int64_t{1000});
  connect();
  net.SendMsg(message(tag::Base_TimeSync));
  ASSERT_TRUE(pumpUntil([&] { return last(tag::Base_TimeSync); }));
  const auto& reply = *last(tag::Base_TimeSync);
  EXPECT_EQ(reply->ReadLLong(), 1000);
  // 28800 seconds are eight hours, the zone offset that follows the time.
  EXPECT_EQ(reply->ReadLLong(), 28800);
}

TEST_F(ClientAndServer, BugReportTextReachesTheServer) {
  connect();
  auto m = message(tag::BugReport);
  m->WriteString("stack: x");
  net.SendMsg(m);
  // Nothing comes back to the client for this message, so the wait is on the server's own list.
  ASSERT_TRUE(waitUntil([&] { return !server->bugReports().empty(); }));
  EXPECT_EQ(server->bugReports(), std::vector<std::string>{"stack: x"});
}

TEST_F(ClientAndServer, EveryLossIsReportedOnceAndTheClientConnectsAgain) {
  struct Case {
    const char* what;
    std::function<void(localserver::LocalServer&, NetWork&)> lose;
    const char* note;
  };
  // Each loss is paired with its exact log note. The bad frame needs the explicit length 9, as a
  // plain C string would end at its first zero byte; its last byte, 0x09, is the tag the note
  // names.
  const Case cases[] = {
      {"server closes", [](auto& s, auto&) { s.closeConnections(); },
       "NetWork: connection lost: the server closed the connection"},
      {"server closes mid-frame", [](auto& s, auto&) { s.closeMidFrame(*loginRequest()); },
       "NetWork: connection lost: the server closed the connection mid-frame"},
      {"bad frame", [](auto& s, auto&) { s.sendRaw(std::string("\x00\x00\x00\x05\x00\x00\x00\x01\x09", 9)); },
       "NetWork: connection lost: bad frame: message 1: unknown field tag 0x09 at byte 4"},
      {"client closes", [](auto&, auto& n) { n.Close(); }, "NetWork: connection lost: closed by the client"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The waits below look for a count of exactly 1, so messages and log start empty in each
    // round.
    got.clear();
    testsupport::clearLog();
    connect();
    // A push ahead of the loss still arrives, in order.
    server->push(*message(tag::Base_ClientVersion));
    ASSERT_TRUE(pumpUntil([&] { return count(tag::Base_ClientVersion) == 1; }));
    c.lose(*server, net);
    ASSERT_TRUE(pumpUntil([&] { return count(tag::MsgTpSocketDisConnect) == 1; }));
    EXPECT_FALSE(net.isConnected());
    EXPECT_TRUE(testsupport::loggedInfo(c.note));
    // The server sees the close on its own side, perhaps later than the client.
    ASSERT_TRUE(waitUntil([&] { return server->openConnections() == 0; }));
    net.Close();  // closing what is already lost reports nothing more
    // A message sent without a connection is dropped with a log line.
    net.SendMsg(message(tag::Base_TimeSync));
    EXPECT_TRUE(testsupport::loggedInfo("NetWork: not connected, message 6 (Base_TimeSync) dropped"));
    connect();
    // Counted after the new connection, so a second notice from Close() or from connecting again
    // would show.
    EXPECT_EQ(count(tag::MsgTpSocketDisConnect), 1);
  }
}

TEST_F(ClientAndServer, FailedConnectIsReportedAsDisconnect) {
  std::uint16_t closedPort;
  {
    // This server exists only to obtain a port number; it is gone at the end of the block, so the
    // connect finds nobody listening there.
    localserver::LocalServer gone({});
    closedPort = gone.port();
  }
  net.Connect("127.0.0.1", closedPort);
  ASSERT_TRUE(pumpUntil([&] { return count(tag::MsgTpSocketDisConnect) == 1; }));
  EXPECT_EQ(count(tag::MsgTpSessionConnect), 0);
}

TEST_F(ClientAndServer, RaisingHandlerIsReportedAndLaterMessagesStillArrive) {
  std::vector<std::string> reported;
  core::setErrorHook([&](const std::string& e) { reported.push_back(e); });
  // The login reply starts with a number, so reading a string raises an error in the handler.
  net.RegService(tag::MsgTpChannelLogin, [](const core::Ref<QelNetMsg>& m) { m->ReadString(); });
  connect();
  net.SendMsg(loginRequest());
  // The clock push follows the accepted login, so its arrival shows that the error did not stop
  // delivery.
  ASSERT_TRUE(pumpUntil([&] { return last(tag::Base_TimeSync); }));
  EXPECT_EQ(reported, std::vector<std::string>{"message 3: field 1 is a number, read as a string"});
}

TEST_F(ClientAndServer, DelayedAndDroppedReplies) {
  server->setDropped(tag::Base_TimeSync, true);
  server->setReplyDelay(std::chrono::milliseconds(20));
  connect();
  net.SendMsg(message(tag::Base_TimeSync));
  // A refusal, because an accepted login brings a clock push of its own, which would blur the zero
  // count below.
  server->setVar("loginResult", std::int64_t{0x203});
  net.SendMsg(loginRequest());
  // The login is answered after the delay; the clock request before it was not.
  ASSERT_TRUE(pumpUntil([&] { return last(tag::MsgTpChannelLogin); }));
  EXPECT_EQ(count(tag::Base_TimeSync), 0);
  // Both requests did reach the server; only the answer to the first was held back.
  EXPECT_EQ(server->received().size(), 2u);
}
