// The waiting request's reply: an accepted reply and a refusal reach the
// caller, a reply that does not read is logged once and reaches nobody, and
// the wait ends either way.

#include "app/views/base/waitingrequest.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using Fields = std::vector<native::QelNetMsg::Field>;

constexpr int kRequest = 9300;

struct ReplyCase {
  const char* what;
  Fields fields;
  // The text the caller gets; nothing when the caller must not run.
  std::optional<std::string> handed;
  // The one error line logged, "" for none.
  std::string error;
};

const ReplyCase kReplies[] = {
    {"accepted", {std::string()}, "", ""},
    {"accepted, with fields after the text", {std::string(), 4.0, std::string("x")}, "", ""},
    {"no leading text: an empty reply", {}, "", ""},
    {"refused", {std::string("金币不足")}, "金币不足", ""},
    {"a number where the text goes",
     {7.0},
     std::nullopt,
     "[ui] the waiting request's reply is refused: message 9300: field 1 is a number, read as a string"},
    {"a 64-bit number where the text goes",
     {std::int64_t{7}, std::string("金币不足")},
     std::nullopt,
     "[ui] the waiting request's reply is refused: message 9300: field 1 is a 64-bit number, read as a string"},
};

// Through the delegate, as every screen sends it: what the caller got, and
// that the wait the request opened is closed.
TEST(WaitingRequestTest, AReplyReachesTheCallerOnlyWhenItReads) {
  for (const ReplyCase& c : kReplies) {
    testsupport::Wire wire;
    auto owner = engine::Node::create();
    std::vector<std::string> handed;
    app::sendWaiting(*owner, kRequest, {core::Value(1)}, [&](const std::string& e) { handed.push_back(e); });
    auto m = native::QelNetMsg::create();
    m->WriteType(kRequest);
    m->fields() = c.fields;
    wire.serverSends(m);
    std::vector<std::string> want;
    if (c.handed) want.push_back(*c.handed);
    EXPECT_EQ(handed, want) << c.what;
    EXPECT_EQ(wire.trace, (std::vector<std::string>{"StartWait", "sent 9300[1]", "StopWait"})) << c.what;
    std::vector<std::string> errors;
    if (!c.error.empty()) errors.push_back(c.error);
    EXPECT_EQ(testsupport::takeErrors(), errors) << c.what;
  }
}

// Called without a message (nothing, or something else first): not a
// success, logged with the request's number where it is known.
TEST(WaitingRequestTest, ACallWithoutAMessageIsLoggedAndReachesNobody) {
  struct Case {
    const char* what;
    int request;
    std::vector<core::Value> args;
    std::string error;
  };
  const Case cases[] = {
      {"no argument, the request known",
       kRequest,
       {},
       "[ui] the waiting request's reply is refused: message 9300: no reply message"},
      {"a text instead of a message",
       kRequest,
       {core::Value("")},
       "[ui] the waiting request's reply is refused: message 9300: no reply message"},
      {"no argument, the request not named", 0, {}, "[ui] the waiting request's reply is refused: no reply message"},
  };
  for (const Case& c : cases) {
    int calls = 0;
    auto reply = app::errorTextReply([&](const std::string&) { ++calls; }, c.request);
    reply->call(core::Args(c.args.data(), c.args.size()));
    EXPECT_EQ(calls, 0) << c.what;
    EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{c.error}) << c.what;
  }
}

}  // namespace
