/*
 * Runs the client's whole login over a real loopback connection and checks what each ending leaves
 * behind: the status, the alerts, the locks and the next scene. A test first shapes the server,
 * through scenario variables or message types it leaves unanswered, then starts the login and
 * steps frames until a state is reached. Where something must not happen, settle() follows, giving
 * late messages time to show up. The login manager, the message lock and the player data are
 * shared by the whole process, so each test relies on SetUp and TearDown to start clean.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/component/waitingutil.hpp"
#include "app/views/base/baseutil.hpp"
#include "native/msgtag.hpp"
#include "tests/app/models/login/login_fixture.hpp"
#include "tests/integration/login_loopback.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using login::ConnectStatus;
using login::PlatSta;
using logintest::Lines;
namespace tag = native::MSG_TAG;

// An ordinary request type the tests use to see whether the login lock or a lost connection lets a
// message through.
constexpr int kGameRequest = 9300;

class LoginOverLoopback : public loopback::LoginLoopbackFixture {
 protected:
  // The server is made anew on each call. Two tests call SetUp() themselves once per case, so
  // every case meets a server with no variables set and nothing received.
  void SetUp() override {
    LoginLoopbackFixture::SetUp();
    localserver::LocalServer::Options o;
    o.scenario = localserver::Scenario::load(std::string(GAME_FIXTURES_DIR) + "/login/scenario.json");
    server = std::make_unique<localserver::LocalServer>(std::move(o));
  }

  // Connect() and Login() are called back to back, without waiting for the connection. The server
  // must exist already, since its port is read here.
  void startLogin() {
    mgr().Connect("127.0.0.1", server->port());
    mgr().Login("dev", "pw-secret");
    // A request left over from an earlier screen: the login lock drops it.
    app::MessageDelegate::SendSimpleWaitingMsg(kGameRequest, {}, true);
  }
  // Counts what the server got, answered or not, so a type set to be dropped still counts.
  int received(int type) const {
    int n = 0;
    for (const auto& m : server->received()) n += m->type() == type;
    return n;
  }
  Lines alertTexts() const {
    Lines out;
    for (const auto& a : alerts) out.push_back(a.text);
    return out;
  }
  // Nothing of the login is left holding the client; after a failed login
  // only the login lock, which a later login's completion releases.
  void expectNothingHeld(int loginLock = 0) {
    // Expected 0 after a completed login and 1 after a failed one.
    EXPECT_EQ(app::MessageDelegate::lockCount(), loginLock);
    EXPECT_FALSE(app::WaitingUtil::isWaiting());
    EXPECT_FALSE(app::BaseUtil::isTouchLocked());
    EXPECT_TRUE(engine::Director::instance().eventDispatcher().isEnabled());
    // No scheduled callback of the login may be left, or it could act on a later attempt.
    EXPECT_FALSE(mgr().scheduleId);
    EXPECT_FALSE(data().lockNotifyChange());
  }
};

TEST_F(LoginOverLoopback, ALoginCompletesOnceThePlayersRecordsArrive) {
  // The war record is withheld. This player completes without it, unlike the one with a country in
  // the next test.
  server->setVar("pushWar", std::int64_t{0});
  startLogin();
  ASSERT_TRUE(run([&] { return mgr().platformInfo.loginSta == PlatSta::Sta_LoginComplete; }));
  EXPECT_EQ(received(tag::MsgTpChannelLogin), 1);
  EXPECT_EQ(received(kGameRequest), 0) << "held back by the login lock";
  EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_Normal);
  EXPECT_EQ(data().m_nPlayerID, core::Value(30003));
  EXPECT_TRUE(data().GetPlayerDataOne("player"));
  EXPECT_EQ(mgr().GetFirstScene(), "city.uicity");
  expectNothingHeld();
  frame();
  Lines seen = takeChanges();
  // Guards the iterator arithmetic below: end() - 4 needs at least four entries.
  ASSERT_GE(seen.size(), 4u);
  // Only the tail is compared; of six changes, say, the last four must be these, in this order.
  EXPECT_EQ(Lines(seen.end() - 4, seen.end()), (Lines{"platformInfo", "player", "map", "temppay"}));
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "dsplayerinfo"), 0) << "the pushes of the wait stay silent";
  EXPECT_TRUE(alerts.empty());

  // Requests go through again.
  app::MessageDelegate::SendSimpleMsg(kGameRequest, {});
  // Exactly one arrives, so the request dropped during the login was not kept and sent later.
  EXPECT_TRUE(run([&] { return received(kGameRequest) == 1; }));
}

// The war record decides two things here: when the login completes and which scene comes first.
TEST_F(LoginOverLoopback, APlayerWithACountryWaitsForTheWarRecord) {
  server->setVar("countryId", std::int64_t{2});
  server->setVar("pushWar", std::int64_t{0});
  startLogin();
  // During the wait the player's records are looked for in the swap data, not the live data. The
  // switch is turned off again before the lambda returns, so the frames in between run without it.
  ASSERT_TRUE(run([&] {
    data()._setUseSwap(true);
    const bool there = data().GetPlayerDataOne("dsplayerinfo") != nullptr;
    data()._setUseSwap(false);
    return there;
  }));
  // Gives the login 20 frames in which it could wrongly complete without the war record.
  settle();
  EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_LsLogined);
  EXPECT_EQ(app::MessageDelegate::lockCount(), 1);

  // The record the login waits for. With watching set to 1 the first scene is the map, where the
  // player of the previous test starts in the city.
  server->push(*rowMessage("warplayer", 30003, {{"warPlayerId", core::Value(30003)}, {"watching", core::Value(1)}}));
  ASSERT_TRUE(run([&] { return mgr().platformInfo.loginSta == PlatSta::Sta_LoginComplete; }));
  EXPECT_EQ(mgr().GetFirstScene(), "campaignmap.mapscene");
  expectNothingHeld();
}

TEST_F(LoginOverLoopback, TwoConnectsWithin30SecondsMakeOneConnection) {
  mgr().Connect("127.0.0.1", server->port());
  ASSERT_TRUE(run([&] { return mgr().connectStatus == ConnectStatus::Sta_ConnetSucc; }));
  // Asked again while the first connection is up: the status must not fall back, and the server
  // must have accepted one connection by the end.
  mgr().Connect("127.0.0.1", server->port());
  settle();
  EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_ConnetSucc);
  mgr().Login("dev", "pw-secret");
  ASSERT_TRUE(run([&] { return mgr().platformInfo.loginSta == PlatSta::Sta_LoginComplete; }));
  EXPECT_EQ(server->acceptedConnections(), 1u);
  EXPECT_EQ(received(tag::MsgTpChannelLogin), 1);
}

TEST_F(LoginOverLoopback, ARefusedLoginAlertsAndTheNextAttemptSucceeds) {
  // A result other than 0 makes the scenario refuse the login; 0 further down lets it through.
  server->setVar("loginResult", std::int64_t{0x203});
  startLogin();
  ASSERT_TRUE(run([&] { return mgr().connectStatus == ConnectStatus::Sta_Disconnect; }));
  EXPECT_EQ(alertTexts(), Lines{"账号封停"});
  EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_LsAllocate);
  // The login lock outlives the refusal and is released when the second attempt completes.
  expectNothingHeld(1);
  alerts[0].ok();

  server->setVar("loginResult", std::int64_t{0});
  // No address and no new Login(): the manager has to reuse the ones from the first attempt.
  mgr().Connect();
  ASSERT_TRUE(run([&] { return mgr().platformInfo.loginSta == PlatSta::Sta_LoginComplete; }));
  // The refusal closed the first connection, so the retry makes a second one. The alert count
  // stays at the one from the refusal.
  EXPECT_EQ(server->acceptedConnections(), 2u);
  EXPECT_EQ(alerts.size(), 1u);
}

// Each case breaks the login at another stage, and all have to end in the same state; the alert's
// text alone differs.
TEST_F(LoginOverLoopback, EveryFailedLoginEndsWithItsAlertAndNothingHeld) {
  // The lambdas capture the fixture, not a server, so they act on the server that the case's own
  // SetUp() has made.
  struct Case {
    const char* name;
    std::function<void()> arrange;  // before the login starts
    std::function<void()> act;      // once the login is under way
    std::string alert;
  };
  const std::string lost = "服务器断开连接，请检查您的网络设置，并尝试重新链接";
  const std::string cannot = "无法连接服务器，请检查网络设置并重试";
  const Case cases[] = {
      {"the server closes while the records are awaited", [&] { server->setVar("pushData", std::int64_t{0}); },
       [&] {
         // Waits until the reply has been accepted, so that the close hits the wait for the
         // records and not the login request.
         ASSERT_TRUE(run([&] { return mgr().platformInfo.loginSta == PlatSta::Sta_LsLogined; }));
         server->closeConnections();
       },
       lost},
      {"the server closes before the login reply", [&] { server->setDropped(tag::MsgTpChannelLogin, true); },
       [&] {
         // The server has read the request but will not answer it, which fixes the moment of the
         // close.
         ASSERT_TRUE(run([&] { return received(tag::MsgTpChannelLogin) == 1; }));
         server->closeConnections();
       },
       lost},
      {"nothing listens",
       [&] {
         // The port is read before the server goes. Afterwards nothing listens on it and the
         // connection attempt itself fails.
         const std::uint16_t port = server->port();
         server.reset();
         mgr().Connect("127.0.0.1", port);
       },
       [] {}, cannot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp() once and will run TearDown() once more at the end, so
    // both have to stand being repeated.
    SetUp();
    c.arrange();
    // The last case has no server any more, and startLogin() would read its port.
    if (server) startLogin();
    c.act();
    ASSERT_TRUE(run([&] { return mgr().connectStatus == ConnectStatus::Sta_Disconnect; }));
    // A second alert or a late change of status would show up in these frames.
    settle();
    EXPECT_EQ(alertTexts(), Lines{c.alert});
    EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_LsAllocate);
    EXPECT_EQ(mgr().connectDirtyTime, 0);
    // One lock is expected in the last case too, although it calls Connect() and never Login().
    expectNothingHeld(1);
    TearDown();
  }
}

// A login whose reply never comes stays under way, behind the lock, until
// the reply bound runs out (then it ends as a lost connection), the player
// acts or the connection drops.
TEST_F(LoginOverLoopback, AServerThatNeverAnswersLeavesTheLoginWaiting) {
  server->setDropped(tag::MsgTpChannelLogin, true);
  startLogin();
  ASSERT_TRUE(run([&] { return received(tag::MsgTpChannelLogin) == 1; }));
  // SetUp() turned the reply bound off with 0, so these frames must not end the wait.
  settle();
  EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_WaitLogin);
  EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_LsDoLogin);
  EXPECT_EQ(app::MessageDelegate::lockCount(), 1);
  EXPECT_FALSE(app::BaseUtil::isTouchLocked()) << "the login itself never locks touches";
  EXPECT_TRUE(alerts.empty());

  mgr().DoDisConnect();  // e.g. the player signs out of the channel
  settle();
  EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_Disconnect);
  EXPECT_TRUE(alerts.empty()) << "the client's own close is silent";
}

TEST_F(LoginOverLoopback, TheReplyBoundEndsALoginTheServerNeverAnswers) {
  // Replaces the 0 from SetUp() before the login starts. TearDown() clears the setting, so the
  // bound does not carry over into other tests.
  app::globalSettings().set(login::LoginManager::kReplyTimeoutSetting, 1);
  server->setDropped(tag::MsgTpChannelLogin, true);
  startLogin();
  ASSERT_TRUE(run([&] { return mgr().connectStatus == ConnectStatus::Sta_Disconnect; }));
  settle();
  // The same text as for a dropped connection, because running out of time ends the login as one.
  EXPECT_EQ(alertTexts(), Lines{"服务器断开连接，请检查您的网络设置，并尝试重新链接"});
  EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_LsAllocate);
  expectNothingHeld(1);
}

TEST_F(LoginOverLoopback, BugReportsReachTheServerWhileTheLoginLockIsHeld) {
  server->setDropped(tag::MsgTpChannelLogin, true);
  startLogin();
  // The report is sent only once the lock is known to be held; otherwise it would prove nothing.
  ASSERT_TRUE(run([&] { return mgr().connectStatus == ConnectStatus::Sta_WaitLogin; }));
  ASSERT_EQ(app::MessageDelegate::lockCount(), 1);
  // Under this same lock an ordinary request such as kGameRequest is dropped, so bug reports have
  // to take a way around it.
  mgr().ReportBug("clock skew");
  ASSERT_TRUE(run([&] { return !server->bugReports().empty(); }));
  EXPECT_EQ(server->bugReports(), std::vector<std::string>{"clock skew"});
}

// Covers a loss during the login and one during play, which differ in the lock left behind and in
// the reasons the requests are dropped for.
TEST_F(LoginOverLoopback, ALostConnectionLeavesNoRequestAwaitedAndTheReconnectAlertUsable) {
  struct Case {
    const char* when;
    std::function<void()> reach;
    int loginLock;  // after the loss
    Lines drops;    // of the request awaited before the loss, then of the one sent after
  };
  const Case cases[] = {
      {"while the records are awaited",
       [&] {
         server->setVar("pushData", std::int64_t{0});
         startLogin();
         ASSERT_TRUE(run([&] { return mgr().platformInfo.loginSta == PlatSta::Sta_LsLogined; }));
       },
       1,
       {"locked", "locked"}},
      {"while playing",
       [&] {
         server->setVar("pushWar", std::int64_t{0});
         startLogin();
         ASSERT_TRUE(run([&] { return mgr().platformInfo.loginSta == PlatSta::Sta_LoginComplete; }));
       },
       0,
       {"connection lost", "no connection"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    SetUp();
    // Without an answer the request is still awaited when the connection closes.
    server->setDropped(kGameRequest, true);
    c.reach();
    Lines drops;
    // Both sends share this notice, so the list keeps the order in which the requests were
    // dropped.
    auto notice = [&](app::MessageDelegate::Drop why) { drops.push_back(app::MessageDelegate::dropName(why)); };
    app::MessageDelegate::SendSimpleWaitingMsg(kGameRequest, {}, true, {}, notice);
    server->closeConnections();
    ASSERT_TRUE(run([&] { return mgr().connectStatus == ConnectStatus::Sta_Disconnect; }));
    // Sent after the loss. The 100 frames of 0.05 that follow make 5 simulated seconds in which a
    // spinner could appear.
    app::MessageDelegate::SendSimpleWaitingMsg(kGameRequest, {}, true, {}, notice);
    // Longer than the spinner's delay.
    for (int i = 0; i < 100; ++i) frame(0.05f);
    EXPECT_EQ(drops, c.drops);
    EXPECT_FALSE(app::MessageDelegate::isWaiting(kGameRequest));
    EXPECT_FALSE(app::WaitingUtil::spinner());
    EXPECT_EQ(alertTexts(), Lines{"服务器断开连接，请检查您的网络设置，并尝试重新链接"});
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "重 连");
    expectNothingHeld(c.loginLock);
    TearDown();
  }
}

}  // namespace
