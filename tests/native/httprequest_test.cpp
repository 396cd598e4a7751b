#include "native/httprequest.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "engine/clock.hpp"
#include "native/wirecodec.hpp"
#include "tests/support/http_stub.hpp"
#include "tests/support/log_capture.hpp"

using native::HttpRequest;
using native::QelNetMsg;

namespace {

struct Result {
  int status = -1;
  core::Ref<QelNetMsg> reader;
  int calls = 0;
};

class HttpRequestTest : public ::testing::Test {
 protected:
  void SetUp() override { http.reset(); }
  void TearDown() override {
    http.reset();
    engine::setProcessClock({});
  }
  HttpRequest::Completion into(Result& r) {
    return [&r](int status, const core::Ref<QelNetMsg>& reader) {
      r.status = status;
      r.reader = reader;
      ++r.calls;
    };
  }
  // Polls until no transfer is left, at most five seconds of real time.
  void pumpAll() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (http.pending() > 0 && std::chrono::steady_clock::now() < deadline) http.poll();
  }
  HttpRequest& http = HttpRequest::instance();
  test::HttpStub stub;
};

TEST_F(HttpRequestTest, PostsTheBodyAndOneHeaderLineAndReadsATextReplyAsOneText) {
  stub.route("/Login.do", {200, "application/json", R"({"a":1})"});
  Result r;
  http.Request(stub.url("/Login.do"), into(r), "a=1&b=x y", "Authorization:abc=");
  pumpAll();
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.reader->ReadString(), R"({"a":1})");
  const auto seen = stub.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].body, "a=1&b=x y");
  EXPECT_EQ(seen[0].header, "abc=");
}

TEST_F(HttpRequestTest, AWireReplyIsReadFieldByField) {
  auto msg = QelNetMsg::create();
  msg->WriteType(1);
  msg->WriteString("");
  msg->WriteNumber(9001);
  const std::string frame = native::wire::encodeFrame(*msg);
  stub.route("/w", {200, HttpRequest::kWireContentType, frame.substr(native::wire::kHeaderSize)});
  Result r;
  http.Request(stub.url("/w"), into(r), "");
  pumpAll();
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.reader->ReadType(), 1);
  EXPECT_EQ(r.reader->ReadString(), "");
  EXPECT_EQ(r.reader->ReadNumber(), 9001);
}

// Replies that are no good, and requests that cannot be sent: each ends
// once, with its status and a reader; the failures with status 0, an empty
// reader and an error line.
TEST_F(HttpRequestTest, FailuresEndOnceWithTheirStatus) {
  stub.route("/500", {500, "text/plain", "oops"});
  stub.route("/badwire", {200, HttpRequest::kWireContentType, "\x01"});
  stub.route("/big", {200, "text/plain", std::string(HttpRequest::kMaxReplyBytes + 1, 'x')});
  struct Case {
    std::string url, header;
    int status;
    bool error;
  };
  const Case cases[] = {
      {stub.url("/500"), "", 500, false},      {stub.url("/none"), "", 404, false},
      {stub.url("/badwire"), "", 0, false},    {stub.url("/big"), "", 0, true},
      {"ftp://127.0.0.1/x", "", 0, true},      {stub.url("/500"), "A:b\r\nEvil:1", 0, true},
      {stub.url("/500"), "no colon", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url + " " + c.header);
    Result r;
    http.Request(c.url, into(r), "", c.header);
    pumpAll();
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.status, c.status);
    ASSERT_TRUE(r.reader);
    if (c.status == 0) {
      EXPECT_TRUE(r.reader->fields().empty());
    }
    EXPECT_EQ(!testsupport::takeErrors().empty(), c.error);
  }
  EXPECT_EQ(stub.seen().size(), 4u);  // the refused ones never went out
}

TEST_F(HttpRequestTest, ARequestThatNeverAnswersEndsAsStatusZeroAtItsTimeLimit) {
  double now = 100;
  engine::setProcessClock([&] { return now; });
  stub.route("/slow", {200, "text/plain", "late", true});
  Result r;
  http.Request(stub.url("/slow"), into(r), "", "", 30);
  // The request reaches the stand-in, which holds it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (stub.seen().empty() && std::chrono::steady_clock::now() < deadline) http.poll();
  now = 129.9;
  http.poll();
  EXPECT_EQ(r.calls, 0);
  now = 130;
  http.poll();
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(http.pending(), 0u);
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"http request timed out"});
  stub.release();
  http.poll();
  EXPECT_EQ(r.calls, 1);
}

TEST_F(HttpRequestTest, ACompletionMayStartTheNextRequest) {
  stub.route("/a", {200, "text/plain", "first"});
  Result second;
  int firstCalls = 0;
  http.Request(
      stub.url("/a"),
      [&](int, const core::Ref<QelNetMsg>&) {
        ++firstCalls;
        http.Request(stub.url("/a"), into(second), "again");
      },
      "");
  pumpAll();
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(second.reader->ReadString(), "first");
}

}  // namespace
