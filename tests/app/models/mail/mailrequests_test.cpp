// The mail request table: number fields in order, which requests wait,
// and what is refused before anything is sent.

#include "app/models/mail/mailrequests.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/msgtag.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/support/app_reset.hpp"

namespace {

namespace tag = native::MSG_TAG;

class MailRequests : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::resetAppSingletons(); }
  // Keeps only the trace entries that begin with "sent " and cuts those five characters, so "sent
  // 2700[3,120,0]" reads "2700[3,120,0]".
  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    for (const auto& t : wire.trace)
      if (t.starts_with("sent ")) out.push_back(t.substr(5));
    return out;
  }
  testsupport::Wire wire;
};

TEST_F(MailRequests, WaitingOnesSendOnceUntilTheReply) {
  const struct {
    int number;
    std::vector<double> fields;
    // 1 means the second call is held back while the first is unanswered; Mail_Read has 2 because
    // it never waits. Both calls return true either way, so the result tells that a request was
    // accepted, not that it went out.
    int sentTwice;  // sent when asked twice before any reply
  } cases[] = {
      {tag::Mail_Request, {2, 0, 0}, 1}, {tag::Mail_DsRequest, {3, 77, 0}, 1},
      {tag::Mail_Read, {2}, 2},          {tag::Mail_Delete, {4, 0}, 1},
      {tag::Mail_Take, {9}, 1},          {tag::Mail_DsTake, {9}, 1},
      {tag::Mail_DsDelete, {9}, 1},      {tag::Guild_Join, {4294967297.0, 12, 3}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    wire.trace.clear();
    EXPECT_TRUE(mail::sendMailRequest(c.number, c.fields));
    EXPECT_TRUE(mail::sendMailRequest(c.number, c.fields));
    EXPECT_EQ(static_cast<int>(sent().size()), c.sentTwice);
    // The reply ends the wait for this number, so no row leaves a request pending for the next.
    wire.serverSends(c.number, "");
  }
}

TEST_F(MailRequests, FieldsGoInOrderAndTheReplyIsHandedOn) {
  std::string category = "none";
  // The callback holds category by reference and runs inside serverSends below. The reference cast
  // throws if the reply isn't a QelNetMsg.
  ASSERT_TRUE(mail::sendMailRequest(tag::Mail_Request, {3, 120, 0}, [&](const core::Value& reply) {
    category = dynamic_cast<native::QelNetMsg&>(reply.asHost()).ReadString();
  }));
  EXPECT_EQ(sent(), std::vector<std::string>{"2700[3,120,0]"});
  wire.serverSends(tag::Mail_Request, "3");
  EXPECT_EQ(category, "3");
}

TEST_F(MailRequests, WrongFieldCountsAndOtherNumbersAreRefused) {
  // Mail_Take needs one field and Mail_Request three, as the first test's table shows.
  EXPECT_FALSE(mail::sendMailRequest(tag::Mail_Take, {}));
  EXPECT_FALSE(mail::sendMailRequest(tag::Mail_Request, {1, 2}));
  EXPECT_FALSE(mail::sendMailRequest(tag::Mail_Detail, {1})) << "a text request is its view's";
  EXPECT_FALSE(mail::sendMailRequest(tag::Home_CollectAll, {1}));
  EXPECT_TRUE(sent().empty());
}

}  // namespace
