// The scripted SDK stand-in: its states, the errors and commands its script
// names, and that it answers on the next poll, never inside the send.

#include "tools/fakesdk/fakesdk.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "native/network.hpp"
#include "native/typedvalue.hpp"

namespace {

using core::Value;

// One message from the SDK, flattened so a test can compare it. For errors and commands only
// number and text are filled; the rest keep their defaults.
struct Answer {
  int number = 0;
  double status = 0, lastOpt = 0;
  std::string text;  // lastErr, or the 202/203 text
  Value params;
};

class FakeSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    native::NetWork::instance().reset();
    // One handler serves all three message numbers, so answers keeps them in the order they
    // arrived, whatever their kind.
    for (int n : {native::kPlatformProgressMsg, native::kPlatformErrorMsg, native::kPlatformCommandMsg})
      native::NetWork::instance().RegService(n, [this, n](const core::Ref<native::QelNetMsg>& m) {
        Answer a;
        a.number = n;
        if (n == native::kPlatformProgressMsg) {
          // The reads must follow the order of the fields in the message. The second number is
          // read only to step over it; leaving that read out would put the wrong value in lastOpt.
          a.status = m->ReadNumber();
          m->ReadNumber();
          a.lastOpt = m->ReadNumber();
          a.text = m->ReadString();
          a.params = native::ReadObject(*m);
        } else {
          a.text = m->ReadString();
        }
        answers.push_back(a);
      });
    sdk = fakesdk::installFakeSdk("morvant");
  }
  // The SDK and the network are process-wide, so both are cleared here or the next test would
  // inherit them.
  void TearDown() override {
    native::IPlatformInterface::installSdk(nullptr);
    native::NetWork::instance().reset();
  }
  // Sends the operation as the message type, followed by an empty table as its parameters.
  void send(int op) {
    auto m = native::QelNetMsg::create();
    m->WriteType(op);
    native::WriteObject(*m, Value(core::Table::make()));
    native::IPlatformInterface::SendPlatformMsg(m);
  }
  // Polls once and hands over what arrived, leaving answers empty, so the next take returns only
  // newer messages.
  std::vector<Answer> take() {
    native::NetWork::instance().poll();
    return std::exchange(answers, {});
  }

  std::shared_ptr<fakesdk::FakeSdk> sdk;
  std::vector<Answer> answers;
};

TEST_F(FakeSdkTest, WalksFromInitToSignedInAndBackAnsweringOnTheNextPoll) {
  ASSERT_TRUE(native::IPlatformInterface::IsPlatformExist());
  struct Step {
    int op;
    double status;
  };
  // Operation 105 leaves the state at 3, and 102 takes it back from 3 to 2.
  for (const Step s : {Step{99, 1}, Step{100, 2}, Step{101, 3}, Step{105, 3}, Step{102, 2}}) {
    SCOPED_TRACE(s.op);
    send(s.op);
    EXPECT_TRUE(answers.empty()) << "never inside the send";
    auto got = take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].status, s.status);
    EXPECT_EQ(got[0].lastOpt, s.op);
    EXPECT_EQ(got[0].text, "");
    EXPECT_EQ(got[0].params.asTable().get("platName"), Value("morvant"));
    // The user data arrives with the sign-in and stays.
    EXPECT_EQ(got[0].params.asTable().has(Value("openid")), s.op >= 101);
  }
  EXPECT_EQ(sdk->codes(), (std::vector<int>{99, 100, 101, 105, 102}));
}

TEST_F(FakeSdkTest, ScriptedErrorsFailOneRunEachAndCommandsFollowTheirOperation) {
  // A scripted error is used up by one run: the first 100 fails with this text and status stays 1,
  // the second succeeds and reaches 2.
  sdk->script().errors[100] = {"网络异常"};
  sdk->script().commands[105] = {"pay_start_waiting", "pay_stop_waiting"};
  send(100);
  auto got = take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].status, 1) << "a failed init leaves the state";
  EXPECT_EQ(got[0].text, "网络异常");
  send(100);
  got = take();
  EXPECT_EQ(got.at(0).status, 2);
  EXPECT_EQ(got.at(0).text, "");
  send(105);
  got = take();
  // The progress answer comes first, then the two commands in the order the script lists them, all
  // within one poll.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1].number, native::kPlatformCommandMsg);
  EXPECT_EQ(got[1].text, "pay_start_waiting");
  EXPECT_EQ(got[2].text, "pay_stop_waiting");
}

TEST_F(FakeSdkTest, WithoutAnSdkNothingIsSentOrAnswered) {
  native::IPlatformInterface::installSdk(nullptr);
  EXPECT_FALSE(native::IPlatformInterface::IsPlatformExist());
  send(100);
  EXPECT_TRUE(take().empty());
  // The fixture still holds its own pointer to the SDK after it was uninstalled, so its record can
  // be read to show that the send never reached it.
  EXPECT_TRUE(sdk->operations().empty());
}

}  // namespace
