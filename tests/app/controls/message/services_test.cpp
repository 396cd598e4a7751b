/*
 * Creates the app object with the message services registered and checks that start-up wires them
 * together, and that script data can use the delegate by method name. Messages played in through
 * the Wire show whether the delegate became the default receiver and whether the clock's handler
 * runs. Calls made through the registry must give the same sends, notices and errors as direct
 * ones. Set-up clears the shared catalog, timer and network receiver first, since leftovers could
 * hide a missing registration.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/services.hpp"
#include "app/controls/message/synctimer.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using core::Value;
using Lines = std::vector<std::string>;

// The app object created with the message services in its catalog.
class MessageServices : public ::testing::Test {
 protected:
  void SetUp() override {
    app::ServiceCatalog::instance().clear();
    app::Localization::Reset();
    app::NotifyDispatch::Reset();
    engine::Director::instance().reset();
    app::SyncTimer::resetState();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    // Must precede creating the app object, which takes its services from the catalog at that
    // point.
    app::registerMessageServices();
    // The app object, not the stand-in, must make the delegate the default receiver.
    native::NetWork::instance().UnRegService(native::NetWork::kAnyNumber);
    myApp = app::MyApp::create();
    // Start-up may send and log on its own, so both records are emptied to leave each test only
    // its own lines.
    wire.trace.clear();
    testsupport::clearLog();
  }
  void TearDown() override {
    app::SyncTimer::resetState();
    app::setServerTimeSource(nullptr);
    app::ServiceCatalog::instance().clear();
    app::NotifyDispatch::Reset();
    engine::Director::instance().reset();
    app::setAppHost(nullptr);
    app::AppStatic = nullptr;
  }
  // Goes through the registry by name, the way data does, so a missing or misnamed entry fails
  // here too.
  core::HostObject& delegate() { return myApp->registry("message").get("MsgDelegate").asHost(); }

  testsupport::Wire wire;
  core::Ref<app::MyApp> myApp;
};

TEST_F(MessageServices, RegistriesHoldTheMessageNumbersTheDelegateAndTheClock) {
  const core::Table& tags = myApp->registry("message").get("MSG_TAG").asTable();
  EXPECT_EQ(tags.get("Base_TimeSync"), Value(native::MSG_TAG::Base_TimeSync));
  EXPECT_EQ(tags.get("BugReport"), Value(native::MSG_TAG::BugReport));
  EXPECT_TRUE(myApp->registry("common").get("SyncTimer").isHost());
}

TEST_F(MessageServices, StartUpMakesTheDelegateTheDefaultReceiverAndStartsTheClocksHandler) {
  // Nothing in this test registers 9400, so the log line can only come from the default receiver.
  wire.serverSends(9400, "x");
  EXPECT_TRUE(testsupport::loggedInfo("receive msg 9400"));

  auto sync = native::QelNetMsg::create();
  sync->WriteType(native::MSG_TAG::Base_TimeSync);
  // The first of the two numbers becomes the server time. It must show up both in the timer and in
  // app::serverTime, which proves that the timer was installed as the time source.
  sync->WriteLLong(1234);
  sync->WriteLLong(0);
  wire.serverSends(sync);
  EXPECT_EQ(app::SyncTimer::GetServerTime().first, 1234);
  EXPECT_EQ(app::serverTime(), 1234);
}

TEST_F(MessageServices, DataSendsThroughTheDelegateByName) {
  delegate().invoke("SendSimpleMsg", 12, 5, true);
  auto msg = native::QelNetMsg::create();
  msg->WriteType(13);
  msg->WriteString("a");
  delegate().invoke("SendMsg", msg, true, wire.reader("cb"));
  wire.serverSends(13, "r");
  EXPECT_EQ(wire.trace, (Lines{"sent 12[5,1]", "StartWait", "sent 13[a]", "cb(r)", "StopWait"}));
}

TEST_F(MessageServices, DataSendingSomethingElseThanAMessageFails) {
  EXPECT_EQ(testsupport::errorOf([&] { delegate().invoke("SendMsg", 13); }),
            "MsgDelegate:SendMsg expects a message, got number");
  EXPECT_EQ(testsupport::errorOf([&] { delegate().invoke("SendSimpleMsg", "x"); }),
            "MsgDelegate:SendSimpleMsg expects a message number, got string");
  EXPECT_TRUE(wire.trace.empty());
}

TEST_F(MessageServices, DataSendingABadMessageNumberGetsTheMessagesOwnError) {
  struct Case {
    double number;
    const char* shown;
  };
  // Each value fails a different way of turning a double into a message number: far out of range,
  // not a number, fractional, or just too wide. 4294967297 is 2^32 + 1 and would become 1 if cut
  // to 32 bits.
  const Case cases[] = {
      {1e20, "1e+20"}, {-1e20, "-1e+20"}, {std::nan(""), "nan"}, {4294967297.0, "4294967297"}, {12.5, "12.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const std::string viaDelegate = testsupport::errorOf([&] { delegate().invoke("SendSimpleMsg", c.number, 1); });
    auto msg = native::QelNetMsg::create();
    // The message itself is asked as well, so the two error texts cannot drift apart.
    const std::string viaMessage = testsupport::errorOf([&] { msg->invoke("WriteType", c.number); });
    EXPECT_EQ(viaDelegate, std::string("QelNetMsg:WriteType expects a whole message number, got ") + c.shown);
    EXPECT_EQ(viaDelegate, viaMessage);
  }
  EXPECT_TRUE(wire.trace.empty());
}

TEST_F(MessageServices, DataMayGiveADropNoticeToSendMsg) {
  Lines told;
  auto notice = core::function([&](core::Args a) { told.push_back(std::string(core::arg(a, 0).textOr(""))); });
  auto msg = native::QelNetMsg::create();
  msg->WriteType(13);
  app::MessageDelegate::LockSendMsg("login");
  // The lock drops this send at once, so the notice hears "locked". Sent again after the unlock,
  // the same message is kept until UnWaitMsg, which gives "refused".
  delegate().invoke("SendMsg", msg, true, Value(), notice);
  app::MessageDelegate::UnLockSendMsg("login");
  delegate().invoke("SendMsg", msg, true, wire.reader("cb"), notice);
  app::MessageDelegate::UnWaitMsg(13);
  EXPECT_EQ(told, (Lines{"locked", "refused"}));
  // A notice that cannot be called is turned down when the send is made, rather than when a drop
  // would need it.
  EXPECT_EQ(testsupport::errorOf([&] { delegate().invoke("SendMsg", msg, true, Value(), 5); }),
            "MsgDelegate:SendMsg expects a function as drop notice, got number");
}

}  // namespace
