/*
 * Runs the local game server on a real socket and talks to it with a plain blocking client, so the
 * tests see the frames as they travel. Scenarios written inline decide which requests are
 * answered, and the server's log, its traffic counters and a recording battle side show what
 * happened inside. After connecting, a client must first read the session report, or it would take
 * that frame for the reply to its request. The server works alongside the test, so a test waits
 * for a reply, a log line or a count before it checks the outcome.
 */
#include "tools/localserver/localserver.hpp"

#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <mutex>
#include <thread>
#include <tuple>

#include "native/msgtag.hpp"
#include "native/wirecodec.hpp"

using asio::ip::tcp;
using localserver::LocalServer;

namespace {

// A plain blocking client, to see the bytes the server sends.
struct RawClient {
  explicit RawClient(std::uint16_t port) : socket(io) {
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  }
  // Blocks until all n bytes are there; asio::read throws if the connection ends sooner.
  std::string read(std::size_t n) {
    std::string out(n, '\0');
    asio::read(socket, asio::buffer(out));
    return out;
  }
  // Reads one whole frame and decodes it.
  core::Ref<native::QelNetMsg> readMessage() {
    // The decoder lives for one call only, so bytes are read one at a time. A larger read could
    // take the start of the next frame, and that would be lost when the decoder is destroyed.
    native::wire::FrameDecoder d;
    core::Ref<native::QelNetMsg> m;
    char byte;
    while (d.next(m) == native::wire::FrameDecoder::Status::NeedMore) {
      asio::read(socket, asio::buffer(&byte, 1));
      d.feed(&byte, 1);
    }
    return m;
  }
  // Must stay above socket: members are built in this order, and the socket needs the io_context.
  asio::io_context io;
  tcp::socket socket;
};

// Collects the server's log lines under a lock, since they can be added while the test is reading.
// The sink keeps a pointer to this object, so a test declares its log before the server, which
// makes the log the last to be destroyed.
class ServerLog {
 public:
  std::function<void(const std::string&)> sink() {
    return [this](const std::string& l) {
      std::lock_guard lock(mutex_);
      lines_.push_back(l);
    };
  }
  // Looks for a line equal to the whole text, for up to five seconds. It returns as soon as the
  // line is there, so only a failing test takes the full time.
  bool waitFor(const std::string& line) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      {
        std::lock_guard lock(mutex_);
        for (const auto& l : lines_)
          if (l == line) return true;
      }
      std::this_thread::yield();
    }
    return false;
  }
  std::vector<std::string> lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace

TEST(LocalServer, FirstFrameIsTheSessionReportInTheDocumentedBytes) {
  LocalServer server({});
  RawClient client(server.port());
  // The first four bytes hold the length of what follows: 0x0d is 13, and 4 + 13 makes the 17
  // bytes read. The explicit 17 is needed because a string built from the literal alone would end
  // at its first zero byte.
  EXPECT_EQ(client.read(17), std::string("\x00\x00\x00\x0d\x00\x00\x00\x01\x01\x3f\xf0\x00\x00\x00\x00\x00\x00", 17));
}

TEST(LocalServer, BadFrameEndsOnlyThatSession) {
  ServerLog log;
  LocalServer::Options o;
  o.scenario = localserver::Scenario::load(localserver::defaultScenarioPath());
  o.log = log.sink();
  LocalServer server(std::move(o));
  RawClient bad(server.port());
  RawClient good(server.port());
  // Takes both session reports off the sockets, so that the next thing on the bad one is its end
  // and on the good one its reply.
  bad.readMessage();
  good.readMessage();

  // As a frame length these four bytes read 4294967295, far above the maximum of 1048576, so the
  // frame is refused from its length alone.
  asio::write(bad.socket, asio::buffer(std::string("\xff\xff\xff\xff", 4)));
  asio::error_code ec;
  char byte;
  // The overload with an error code reports the end of the stream in ec, where the other one would
  // throw.
  asio::read(bad.socket, asio::buffer(&byte, 1), ec);
  EXPECT_EQ(ec, asio::error::eof) << "the server closes the bad session";
  EXPECT_TRUE(
      log.waitFor("localserver: session 1 ended: bad frame: frame length 4294967295 exceeds the maximum of 1048576"));

  // The default scenario answers a time sync with this variable, so the 5 read back shows that the
  // good session is still served.
  server.setVar("now", std::int64_t{5});
  auto ask = native::QelNetMsg::create();
  ask->WriteType(native::MSG_TAG::Base_TimeSync);
  asio::write(good.socket, asio::buffer(native::wire::encodeFrame(*ask)));
  auto reply = good.readMessage();
  EXPECT_EQ(reply->type(), native::MSG_TAG::Base_TimeSync);
  EXPECT_EQ(reply->ReadLLong(), 5);
  EXPECT_EQ(server.openConnections(), 1u);
}

TEST(LocalServer, RecipeThatCannotBeFilledIsLoggedNotSent) {
  ServerLog log;
  LocalServer::Options o;
  // The recipe copies field 2 of the request, but the message sent below has just one field. The
  // log line names the place in the scenario where filling failed.
  o.scenario = localserver::Scenario::parse(R"({"replies": {"Shop_Buy": [{"send": [{"fields": [{"field": 2}]}]}]}})");
  o.log = log.sink();
  LocalServer server(std::move(o));
  RawClient client(server.port());
  client.readMessage();
  auto buy = native::QelNetMsg::create();
  buy->WriteType(native::MSG_TAG::Shop_Buy);
  buy->WriteNumber(1);
  asio::write(client.socket, asio::buffer(native::wire::encodeFrame(*buy)));
  EXPECT_TRUE(
      log.waitFor("localserver: no reply to message 600: replies.Shop_Buy[0].send[0].fields[0]: message 600 has no "
                  "field 2 to copy"));
}

// A request no rule answers would leave its sender waiting: the log names
// it. A rule that holds and sends nothing takes the message silently.
TEST(LocalServer, RequestWithoutARuleIsNamedInTheLog) {
  ServerLog log;
  LocalServer::Options o;
  // Shop_Buy has a rule that holds and sends nothing, so it stays out of the log. Shop_Refresh has
  // a rule, but mode is 1 where the rule wants 2, so it is logged with that reason. Mail_Read has
  // no rule.
  o.scenario = localserver::Scenario::parse(R"({
    "vars": {"mode": 1},
    "replies": {
      "Shop_Buy": [{}],
      "Shop_Refresh": [{"when": {"mode": 2}}],
      "Base_TimeSync": [{"do": [{"reply": {"fields": [{"llong": "$now"}]}}]}]
    }
  })");
  o.log = log.sink();
  LocalServer server(std::move(o));
  server.setDropped(native::MSG_TAG::Shop_Request, true);
  RawClient client(server.port());
  client.readMessage();
  std::string bytes;
  // Base_TimeSync must come last, because its reply marks the point where the others are done.
  // 65000 has no known name, so the log gives only its number.
  for (int type : {native::MSG_TAG::Shop_Buy, native::MSG_TAG::Mail_Read, native::MSG_TAG::Shop_Refresh, 65000,
                   native::MSG_TAG::Shop_Request, native::MSG_TAG::Base_TimeSync}) {
    auto m = native::QelNetMsg::create();
    m->WriteType(type);
    native::wire::appendFrame(bytes, *m);
  }
  asio::write(client.socket, asio::buffer(bytes));
  // Requests are handled in order: once the last one's reply is here, every
  // line about the others has been written.
  EXPECT_EQ(client.readMessage()->type(), native::MSG_TAG::Base_TimeSync);
  std::vector<std::string> noRule;
  // Keeps only the lines about missing rules, so other log output does not affect the comparison.
  for (const auto& l : log.lines())
    if (l.starts_with("localserver: no rule")) noRule.push_back(l);
  EXPECT_EQ(noRule, (std::vector<std::string>{"localserver: no rule for Mail_Read (2702)",
                                              "localserver: no rule for Shop_Refresh (602): none of its rules held",
                                              "localserver: no rule for message 65000"}))
      << "a dropped request is the test's own doing and is not named";
}

// What a test waits on to see every answer due: each request counts as
// handled whether it is answered, taken silently, has no rule or is
// dropped; every frame queued counts, the session report and pushes too.
TEST(LocalServer, TrafficCountsHandledRequestsAndQueuedFrames) {
  LocalServer::Options o;
  o.scenario = localserver::Scenario::parse(R"({
    "replies": {
      "Shop_Buy": [{}],
      "Base_TimeSync": [{"do": [{"reply": {"fields": [{"llong": "$now"}]}},
                                {"reply": {"fields": [{"llong": "$now"}]}}]}]
    }
  })");
  LocalServer server(std::move(o));
  server.setDropped(native::MSG_TAG::Shop_Request, true);
  RawClient client(server.port());
  client.readMessage();
  // Takes one snapshot as a tuple, so that all three values are compared together.
  const auto traffic = [&] {
    const LocalServer::Traffic t = server.traffic();
    return std::make_tuple(t.handled, t.queued, t.posting);
  };
  EXPECT_EQ(traffic(), std::make_tuple(std::size_t{0}, std::size_t{1}, false)) << "the session report";
  std::string bytes;
  for (int type : {native::MSG_TAG::Shop_Buy, native::MSG_TAG::Mail_Read, native::MSG_TAG::Shop_Request,
                   native::MSG_TAG::Base_TimeSync}) {
    auto m = native::QelNetMsg::create();
    m->WriteType(type);
    native::wire::appendFrame(bytes, *m);
  }
  asio::write(client.socket, asio::buffer(bytes));
  client.readMessage();
  client.readMessage();
  // The counters may settle slightly after the frames arrive, so this polls until they match or
  // five seconds pass. It returns the last values seen, and a failure then shows what they were.
  const auto until = [&](auto wanted) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (traffic() != wanted && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    return traffic();
  };
  // Four requests were handled, though only one was answered. Three frames were queued: the
  // session report and the two replies to Base_TimeSync.
  EXPECT_EQ(until(std::make_tuple(std::size_t{4}, std::size_t{3}, false)),
            std::make_tuple(std::size_t{4}, std::size_t{3}, false));
  auto push = native::QelNetMsg::create();
  push->WriteType(native::MSG_TAG::Base_TimeSync);
  server.push(*push);
  client.readMessage();
  // A push adds a queued frame, 3 to 4, but no handled request.
  EXPECT_EQ(until(std::make_tuple(std::size_t{4}, std::size_t{4}, false)),
            std::make_tuple(std::size_t{4}, std::size_t{4}, false));
}

// The battle side sees every reply and push the server sends and every
// request with its replies; what it adds leaves after those replies, what
// it puts ahead before them. The control channel's plant reaches it.
TEST(LocalServer, TheBattleSideSeesTheTrafficAndPushesAroundTheReplies) {
  // Notes each call it gets, and for Combat_RoundStart alone adds one message ahead of the
  // replies, marked 0, and one after them, marked 1.
  struct Recording final : localserver::BattleSide {
    std::vector<std::string> seen;
    int planted = 0;
    void sent(const native::QelNetMsg& msg) override { seen.push_back("sent " + localserver::describe(msg)); }
    std::vector<core::Ref<native::QelNetMsg>> received(
        const native::QelNetMsg& msg, const std::vector<core::Ref<native::QelNetMsg>>& replies) override {
      seen.push_back("received " + localserver::describe(msg) + " with " + std::to_string(replies.size()));
      if (msg.type() != native::MSG_TAG::Combat_RoundStart) return {};
      auto end = native::QelNetMsg::create();
      end->WriteType(native::MSG_TAG::Combat_RoundEnd);
      end->WriteNumber(1);
      return {end};
    }
    std::vector<core::Ref<native::QelNetMsg>> ahead(const native::QelNetMsg& msg) override {
      if (msg.type() != native::MSG_TAG::Combat_RoundStart) return {};
      auto end = native::QelNetMsg::create();
      end->WriteType(native::MSG_TAG::Combat_RoundEnd);
      end->WriteNumber(0);
      return {end};
    }
    void plantDifference(int rounds) override { planted = rounds; }
  };
  // Shared with the server, so the test can still read what was recorded after the options have
  // been moved away.
  auto side = std::make_shared<Recording>();
  LocalServer::Options o;
  o.scenario = localserver::Scenario::parse(R"({
    "replies": {
      "Combat_RoundStart": [{"do": [{"reply": {"type": "Shop_Buy", "fields": [{"number": 5}]}}]}],
      "Shop_Buy": [{}]
    }
  })");
  o.battles = side;
  LocalServer server(std::move(o));
  RawClient client(server.port());
  client.readMessage();
  std::string bytes;
  // Shop_Buy goes first and gets neither a reply nor an added message, so the first frame read
  // back belongs to Combat_RoundStart.
  for (int type : {native::MSG_TAG::Shop_Buy, native::MSG_TAG::Combat_RoundStart}) {
    auto m = native::QelNetMsg::create();
    m->WriteType(type);
    m->WriteNumber(7);
    native::wire::appendFrame(bytes, *m);
  }
  asio::write(client.socket, asio::buffer(bytes));
  // The order on the wire is ahead (0), the scenario's reply (5), then the message added
  // afterwards (1).
  EXPECT_EQ(localserver::describe(*client.readMessage()), "Combat_RoundEnd(0)");
  EXPECT_EQ(localserver::describe(*client.readMessage()), "Shop_Buy(5)");
  EXPECT_EQ(localserver::describe(*client.readMessage()), "Combat_RoundEnd(1)");
  auto pushed = native::QelNetMsg::create();
  pushed->WriteType(native::MSG_TAG::Combat_Start);
  server.push(*pushed);
  EXPECT_EQ(client.readMessage()->type(), native::MSG_TAG::Combat_Start);
  EXPECT_EQ(server.control("plant 2"), "ok\n");
  // A count that is no number is refused with an error, and planted keeps the 2 from the call
  // before.
  EXPECT_EQ(server.control("plant some"), "error: plant wants a count of rounds\n");
  EXPECT_EQ(side->planted, 2);
  // The reply is reported as sent before its request is reported as received, with the number of
  // replies. The two Combat_RoundEnd messages are missing here: what the battle side adds is not
  // passed back to it.
  EXPECT_EQ(side->seen, (std::vector<std::string>{"received Shop_Buy(7) with 0", "sent Shop_Buy(5)",
                                                  "received Combat_RoundStart(7) with 1", "sent Combat_Start()"}));
}
