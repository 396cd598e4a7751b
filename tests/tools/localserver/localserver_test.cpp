#include "tools/localserver/localserver.hpp"

#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <mutex>
#include <thread>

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
  std::string read(std::size_t n) {
    std::string out(n, '\0');
    asio::read(socket, asio::buffer(out));
    return out;
  }
  // Reads one whole frame and decodes it.
  core::Ref<native::QelNetMsg> readMessage() {
    native::wire::FrameDecoder d;
    core::Ref<native::QelNetMsg> m;
    char byte;
    while (d.next(m) == native::wire::FrameDecoder::Status::NeedMore) {
      asio::read(socket, asio::buffer(&byte, 1));
      d.feed(&byte, 1);
    }
    return m;
  }
  asio::io_context io;
  tcp::socket socket;
};

class ServerLog {
 public:
  std::function<void(const std::string&)> sink() {
    return [this](const std::string& l) {
      std::lock_guard lock(mutex_);
      lines_.push_back(l);
    };
  }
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

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace

TEST(LocalServer, FirstFrameIsTheSessionReportInTheDocumentedBytes) {
  LocalServer server({});
  RawClient client(server.port());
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
  bad.readMessage();
  good.readMessage();

  asio::write(bad.socket, asio::buffer(std::string("\xff\xff\xff\xff", 4)));
  asio::error_code ec;
  char byte;
  asio::read(bad.socket, asio::buffer(&byte, 1), ec);
  EXPECT_EQ(ec, asio::error::eof) << "the server closes the bad session";
  EXPECT_TRUE(
      log.waitFor("localserver: session 1 ended: bad frame: frame length 4294967295 exceeds the maximum of 1048576"));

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
