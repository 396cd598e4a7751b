#include "native/network.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <asio.hpp>
#include <chrono>
#include <thread>

#include "core/error.hpp"
#include "core/format.hpp"
#include "native/msgtag.hpp"
#include "native/wirecodec.hpp"
#include "tests/support/log_capture.hpp"

using native::NetWork;
using native::QelNetMsg;

namespace {

// Numbers outside the message table.
constexpr int kA = 9010;
constexpr int kB = 9011;

core::Ref<QelNetMsg> message(int type, double field) {
  auto m = QelNetMsg::create();
  m->WriteType(type);
  m->WriteNumber(field);
  return m;
}

class NetWorkRouting : public ::testing::Test {
 protected:
  void SetUp() override { net.reset(); }
  void TearDown() override {
    net.reset();
    core::setErrorHook(nullptr);
  }
  NetWork& net = NetWork::instance();
};

}  // namespace

TEST_F(NetWorkRouting, OwnRegistrationThenCatchAllThenDropped) {
  std::vector<std::string> seen;
  net.RegService(kA, [&](const core::Ref<QelNetMsg>& m) { seen.push_back("own " + std::to_string(m->ReadNumber())); });
  net.RegService(NetWork::kAnyNumber,
                 [&](const core::Ref<QelNetMsg>& m) { seen.push_back("any " + std::to_string(m->ReadType())); });
  net.injectReceived(message(kA, 1));
  net.injectReceived(message(kB, 2));
  EXPECT_TRUE(seen.empty()) << "nothing before poll";
  net.poll();
  EXPECT_EQ(seen, (std::vector<std::string>{"own 1.000000", "any 9011"}));

  net.UnRegService(NetWork::kAnyNumber);
  net.injectReceived(message(kB, 2));
  net.poll();
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_TRUE(testsupport::loggedInfo("NetWork: no handler for message 9011, dropped"));
}

TEST_F(NetWorkRouting, LaterRegistrationReplacesEarlierAndReadStartsAtFirstField) {
  double got = 0;
  net.RegService(kA, [&](const core::Ref<QelNetMsg>&) { got = -1; });
  net.RegService(kA, [&](const core::Ref<QelNetMsg>& m) { got = m->ReadNumber(); });
  auto m = message(kA, 5);
  m->ReadNumber();  // a read position left behind by the sender
  net.injectReceived(m);
  net.poll();
  EXPECT_EQ(got, 5);
}

TEST_F(NetWorkRouting, RaisingHandlerIsReportedAndNextMessageStillArrives) {
  std::vector<std::string> reported;
  core::setErrorHook([&](const std::string& e) { reported.push_back(e); });
  int delivered = 0;
  net.RegService(kA, [&](const core::Ref<QelNetMsg>& m) {
    ++delivered;
    m->ReadString();
  });
  net.injectReceived(message(kA, 1));
  net.injectReceived(message(kA, 2));
  net.poll();
  EXPECT_EQ(delivered, 2);
  EXPECT_EQ(reported, (std::vector<std::string>{"message 9010: field 1 is a number, read as a string",
                                                "message 9010: field 1 is a number, read as a string"}));
}

TEST_F(NetWorkRouting, SendHookTakesSentMessagesAndUnconnectedSendIsDropped) {
  std::vector<int> sent;
  net.setSendHook([&](const core::Ref<QelNetMsg>& m) { sent.push_back(m->type()); });
  net.SendMsg(message(native::MSG_TAG::BugReport, 0));
  EXPECT_EQ(sent, std::vector<int>{native::MSG_TAG::BugReport});

  net.reset();
  net.SendMsg(message(native::MSG_TAG::BugReport, 0));
  EXPECT_TRUE(testsupport::loggedInfo("NetWork: not connected, message 8 (BugReport) dropped"));
  EXPECT_FALSE(net.isConnected());
}

TEST_F(NetWorkRouting, ResetForgetsHandlersAndQueue) {
  int calls = 0;
  net.RegService(NetWork::kAnyNumber, [&](const core::Ref<QelNetMsg>&) { ++calls; });
  net.injectReceived(message(kA, 1));
  net.reset();
  net.RegService(kA, [&](const core::Ref<QelNetMsg>&) { ++calls; });
  net.poll();
  EXPECT_EQ(calls, 0);
}

namespace {

// A peer that sends given bytes to the first client and then closes (or,
// with keepOpen, stays until the client closes).

// Declared after the peers that stay open: the client closes before they join.
struct ClientClosesFirst {
  ~ClientClosesFirst() { NetWork::instance().reset(); }
};

class ScriptedPeer {
 public:
  explicit ScriptedPeer(std::string bytes, bool keepOpen = false)
      : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
    thread_ = std::thread([this, keepOpen, bytes = std::move(bytes)] {
      asio::ip::tcp::socket s(io_);
      asio::error_code ec;
      acceptor_.accept(s, ec);
      asio::write(s, asio::buffer(bytes), ec);
      if (!keepOpen) s.shutdown(asio::ip::tcp::socket::shutdown_send, ec);
      // Waits for the client's close so the bytes are not cut by a reset.
      char byte;
      asio::read(s, asio::buffer(&byte, 1), ec);
    });
  }
  ~ScriptedPeer() { thread_.join(); }
  std::uint16_t port() const { return acceptor_.local_endpoint().port(); }

 private:
  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_;
  std::thread thread_;
};

}  // namespace

TEST_F(NetWorkRouting, ConnectionWithoutProperSessionReportIsLostOnce) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* note;
  };
  auto frameOf = [](int type, bool withId) {
    auto m = QelNetMsg::create();
    m->WriteType(type);
    if (withId) m->WriteNumber(1);
    return native::wire::encodeFrame(*m);
  };
  const Case cases[] = {
      {"another message first", frameOf(native::MSG_TAG::Base_TimeSync, true),
       "NetWork: connection lost: the first message is 6 (Base_TimeSync), not a session report"},
      {"report without an id", frameOf(native::MSG_TAG::MsgTpSessionConnect, false),
       "NetWork: connection lost: the first message is 1 (MsgTpSessionConnect), not a session report"},
      {"closed before the report", "", "NetWork: connection lost: the server closed the connection"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::clearLog();
    std::vector<int> seen;
    net.RegService(NetWork::kAnyNumber, [&](const core::Ref<QelNetMsg>& m) { seen.push_back(m->type()); });
    ScriptedPeer peer(c.bytes);
    net.Connect("127.0.0.1", peer.port());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (seen.empty() && std::chrono::steady_clock::now() < deadline) net.poll();
    EXPECT_EQ(seen, std::vector<int>{native::MSG_TAG::MsgTpSocketDisConnect});
    EXPECT_TRUE(testsupport::loggedInfo(c.note));
    EXPECT_FALSE(net.isConnected());
  }
}

TEST_F(NetWorkRouting, AConnectThatReplacesALiveConnectionDropsWhatTheOldOneQueued) {
  auto frameOf = [](int type, double field) { return native::wire::encodeFrame(*message(type, field)); };
  const int data = kA;
  std::vector<std::string> seen;
  net.RegService(NetWork::kAnyNumber, [&](const core::Ref<QelNetMsg>& m) {
    const int type = m->ReadType();
    if (type == native::MSG_TAG::MsgTpSocketDisConnect) return seen.push_back("lost");
    seen.push_back((type == data ? "data " : "session ") + core::formatNumber(m->ReadNumber()));
  });
  ScriptedPeer old(frameOf(native::MSG_TAG::MsgTpSessionConnect, 1) + frameOf(data, 1), true);
  ClientClosesFirst oldCloser;
  net.Connect("127.0.0.1", old.port());
  // Connected means the old session report is in the queue, not yet polled.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!net.isConnected() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(net.isConnected());

  ScriptedPeer fresh(frameOf(native::MSG_TAG::MsgTpSessionConnect, 2) + frameOf(data, 2), true);
  ClientClosesFirst closer;
  net.Connect("127.0.0.1", fresh.port());
  while (std::find(seen.begin(), seen.end(), "data 2") == seen.end() && std::chrono::steady_clock::now() < deadline)
    net.poll();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 2),
            (std::vector<std::string>{"session 2", "data 2"}));
  for (const auto& s : seen) EXPECT_EQ(s.find('1'), std::string::npos) << s << ": from the replaced connection";
}

TEST_F(NetWorkRouting, CanSendWhileAConnectionIsOpenOrBeingMade) {
  EXPECT_FALSE(net.canSend()) << "never connected";
  net.setSendHook([](const core::Ref<QelNetMsg>&) {});
  EXPECT_TRUE(net.canSend()) << "a hook takes everything";
  net.setSendHook(nullptr);
  ScriptedPeer peer(native::wire::encodeFrame(*message(native::MSG_TAG::MsgTpSessionConnect, 1)), true);
  ClientClosesFirst closer;
  net.Connect("127.0.0.1", peer.port());
  EXPECT_TRUE(net.canSend()) << "being made: sent once the socket is up";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!net.isConnected() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_TRUE(net.canSend());
  net.Close();
  EXPECT_FALSE(net.canSend());
}
