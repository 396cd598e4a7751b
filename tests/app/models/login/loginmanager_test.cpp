/*
 * Drives the login manager from the first connect to the entry into a game scene, and through the
 * ways a connection can end, with the test playing the server. A login goes through fixed steps:
 * Connect takes the login lock, the session message sends the stored credentials, the accepted
 * reply starts a wait for the first records, and completion swaps those records in and releases
 * the lock. Injected messages only queue up, so a step takes effect when a frame or a poll runs
 * the network queue. The managers, the message lock and the scene stack are shared by the whole
 * process, which is why tests that loop over cases call SetUp and TearDown around each case.
 */
#include "app/models/login/loginmanager.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "native/msgtag.hpp"
#include "tests/app/models/login/login_fixture.hpp"
#include "tests/support/errors.hpp"

namespace {

using login::ConnectStatus;
using login::LoginManager;
using login::PlatSta;
using logintest::Lines;
using Field = native::QelNetMsg::Field;
namespace tag = native::MSG_TAG;

// A loopback port that takes connections into its backlog and never says a
// word: the native connect succeeds and stays silent, and the test plays
// the server by injecting messages.
class SilentPort {
 public:
  // The address is zeroed, so bind is asked for port 0 and the system picks a free one, which
  // getsockname then reads back. Tests running side by side therefore do not compete for a fixed
  // port.
  SilentPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The chain stops at the first call that fails. ADD_FAILURE marks the test as failed but does
    // not end it, so the constructor still finishes.
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd_, 128) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      ADD_FAILURE() << "no loopback port";
    port_ = ntohs(a.sin_port);
  }
  // The descriptor is negative when socket() failed, and then there is nothing to close.
  ~SilentPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Cuts a login into helpers, connect, session, accept and pushFirstRecords, so that a test can
// stop after any of them and look at the state in between.
class LoginManagerTest : public logintest::LoginFixture {
 protected:
  void SetUp() override {
    LoginFixture::SetUp();
    native::NetWork::instance().setSendHook([this](const core::Ref<native::QelNetMsg>& m) { sent.push_back(m); });
    sent.clear();
    // Both managers are fetched up front, so that they are in place before a test injects its
    // first message.
    mgr();
    data();
  }

  // The fields are moved in as they are, so their types matter: 0.0 goes as a double and a player
  // id as a 64-bit integer.
  static core::Ref<native::QelNetMsg> message(int type, std::vector<Field> fields = {}) {
    auto m = native::QelNetMsg::create();
    m->WriteType(type);
    m->fields() = std::move(fields);
    return m;
  }
  // Only queues the message; the manager sees it at the next poll.
  static void inject(int type, std::vector<Field> fields = {}) {
    native::NetWork::instance().injectReceived(message(type, std::move(fields)));
  }
  static void injectRows(const core::Ref<native::QelNetMsg>& m) { native::NetWork::instance().injectReceived(m); }

  void connect() { mgr().Connect("127.0.0.1", port.port()); }
  // The id decides what happens: after an accepted login a repeated id counts as the old session
  // resumed, so a test that wants another login must pass a new one.
  void session(double id) {
    inject(tag::MsgTpSessionConnect, {id});
    frame();
  }
  // The first field is the result code, where 0 accepts and the refusals use other values. The
  // third is the player id.
  void accept(std::int64_t playerId) {
    inject(tag::MsgTpChannelLogin, {0.0, 0.0, playerId});
    frame();
  }
  // Developer login up to the accepted reply.
  void loginAs(std::int64_t playerId, double sessionId = 7) {
    // Connect moves this state on to Sta_LsDoLogin, and a refusal or a loss falls back to it.
    mgr().platformInfo.loginSta = PlatSta::Sta_LsAllocate;
    connect();
    mgr().Login("dev", "pw-secret");
    session(sessionId);
    accept(playerId);
  }
  // Queues the three records without running a frame. With countryId 0 they are enough to complete
  // a login; above 0 the manager also waits for warplayer, which the caller has to push.
  void pushFirstRecords(std::int64_t playerId, double countryId = 0) {
    const double id = static_cast<double>(playerId);
    injectRows(rowMessage("player", id, {{"playerId", core::Value(id)}, {"level", core::Value(3)}}));
    injectRows(
        rowMessage("dsplayerinfo", id, {{"infoPlayerId", core::Value(id)}, {"countryId", core::Value(countryId)}}));
    injectRows(rowMessage("map", id, {{"inCity", core::Value(1)}}));
  }
  // Sent messages of one number.
  std::vector<core::Ref<native::QelNetMsg>> sentOf(int type) const {
    std::vector<core::Ref<native::QelNetMsg>> out;
    for (const auto& m : sent)
      if (m->type() == type) out.push_back(m);
    return out;
  }
  int connectsLogged() const {
    int n = 0;
    // Counts the lines that begin with this text, adding 1 for each match. A connect that is
    // ignored or refused writes no such line, so the count is the number of dials started.
    for (const auto& l : testsupport::infoLines()) n += l.rfind("LoginManager: Connect To ", 0) == 0;
    return n;
  }
  Lines alertTexts() const {
    Lines out;
    for (const auto& a : alerts) out.push_back(a.text);
    return out;
  }
  // The last n change tags.
  Lines lastChanges(std::size_t n) {
    Lines all = takeChanges();
    return Lines(all.end() - static_cast<long>(std::min(n, all.size())), all.end());
  }

  SilentPort port;
  std::vector<core::Ref<native::QelNetMsg>> sent;
};

TEST_F(LoginManagerTest, CreationRegistersTheScenesAndStartsDisconnected) {
  EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_Disconnect);
  EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_PlatBeforeInit);
  EXPECT_FALSE(mgr().haveAccount);
  for (const char* root : {"worldmap.mapscene", "city.uicity", "campaignmap.mapscene"})
    EXPECT_TRUE(app::SceneStack::isRootScene(root)) << root;
  EXPECT_TRUE(app::SceneStack::isUpScene("combat.combatscene"));
  EXPECT_FALSE(mgr().IsUsePlatform());
  // IsUsePlatform answered false with nothing preset, so setting the flag must win over that
  // answer.
  mgr().usePlatform = true;
  EXPECT_TRUE(mgr().IsUsePlatform()) << "a preset choice stays";
}

// The layers below the models reach the login manager as the session.
TEST_F(LoginManagerTest, TheManagerIsTheSessionOfTheLayersBelow) {
  mgr().testServer = true;
  // Goes through the interface the lower layers use, so the test also covers that the manager has
  // registered itself there.
  app::Session* session = app::session();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->testServer(), std::optional<bool>(true));
  session->reportBug("slow frame");
  ASSERT_EQ(sentOf(tag::BugReport).size(), 1u);
  EXPECT_EQ(sentOf(tag::BugReport)[0]->ReadString(), "slow frame");
}

// Here Login comes before the session: it only stores the credentials, and the session message
// sends them.
TEST_F(LoginManagerTest, ConnectTakesTheLockAndTheSessionSendsTheStoredLogin) {
  mgr().platformInfo.loginSta = PlatSta::Sta_LsAllocate;
  mgr().cltVersion = 12;
  connect();
  EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_Conneting);
  EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_LsDoLogin);
  EXPECT_EQ(app::MessageDelegate::lockCount(), 1);
  // A repeat to the same server is ignored up to this time, counted on the injected clock.
  EXPECT_EQ(mgr().connectDirtyTime, clock + LoginManager::kConnectGuard);

  mgr().Login("dev", "pw-secret", 42);
  EXPECT_TRUE(sentOf(tag::MsgTpChannelLogin).empty()) << "nothing is sent while connecting";

  session(7);
  auto logins = sentOf(tag::MsgTpChannelLogin);
  ASSERT_EQ(logins.size(), 1u);
  // The order on the wire is account, password, client version, service key: the 12 was set on the
  // manager above and the 42 came with Login.
  EXPECT_EQ(logins[0]->fields(), (std::vector<Field>{std::string("dev"), std::string("pw-secret"), 12.0, 42.0}));
  EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_WaitLogin);
  EXPECT_EQ(mgr().svrSessionId, 7);
  EXPECT_EQ(takeLoginDescs(), (Lines{"服务器连接中...", "角色用力登录中..."}));
  // The new session gets its own set to fill, so the visible records stay untouched until the
  // login completes.
  EXPECT_NE(data().m_tPlayerDataSwap.get(), data().m_tPlayerData.get()) << "a fresh swap set";

  // Requests through the delegate are dropped meanwhile.
  app::MessageDelegate::SendSimpleMsg(9300, {});
  EXPECT_TRUE(sentOf(9300).empty());
}

// The reverse order: the session is up first, so Login has nothing to wait for and sends at once.
// An empty password is passed on as it is, and an unset version and a missing service key both go
// as 0.
TEST_F(LoginManagerTest, LoginAfterTheSessionSendsAtOnceWithoutAServiceKey) {
  connect();
  session(7);
  EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_ConnetSucc);
  EXPECT_TRUE(sent.empty()) << "no credentials stored yet";
  mgr().Login("dev", "");
  auto logins = sentOf(tag::MsgTpChannelLogin);
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0]->fields(), (std::vector<Field>{std::string("dev"), std::string(""), 0.0, 0.0}));
}

// The manager compares the id of a session with the last one. After the loss, 7 comes again and is
// taken as resumed, so no login is sent and the status stays where Connect left it; 8 is new and
// sends the second login.
TEST_F(LoginManagerTest, TheSameSessionAgainAfterAnAcceptedLoginSendsNoSecondLogin) {
  loginAs(10001, 7);
  session(7);
  EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_Normal);
  inject(tag::MsgTpSocketDisConnect);
  frame();
  connect();
  session(7);  // the native side resumed the old session
  EXPECT_EQ(sentOf(tag::MsgTpChannelLogin).size(), 1u);
  EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_Conneting) << "nothing changes";
  session(8);
  EXPECT_EQ(sentOf(tag::MsgTpChannelLogin).size(), 2u) << "a new session logs in again";
}

TEST_F(LoginManagerTest, ThePasswordIsNeverLoggedNorPublished) {
  loginAs(10001);
  pushFirstRecords(10001);
  frames(3);
  EXPECT_TRUE(testsupport::loggedInfo("LoginManager: login accountid:dev"));
  for (const auto& l : testsupport::loggedLines()) EXPECT_EQ(l.text.find("pw-secret"), std::string::npos) << l.text;
  // Data can read the account but gets nil for the password, the same as for a field that does not
  // exist.
  EXPECT_TRUE(mgr().member("password").isNil());
  EXPECT_EQ(mgr().member("accountid"), core::Value("dev"));
}

// Data writes only the flags and the client version; the flags take true or
// false, not any value by truthiness.
TEST_F(LoginManagerTest, DataWritesOnlyItsFlagsAndGetsArgumentErrorsNamed) {
  mgr().setMember("lockReset", core::Value(true));
  mgr().setMember("usePlatform", core::Value(false));
  mgr().setMember("cltVersion", core::Value(12));
  EXPECT_TRUE(mgr().lockReset);
  EXPECT_EQ(mgr().usePlatform, std::optional<bool>(false));
  EXPECT_EQ(mgr().member("cltVersion"), core::Value(12));
  mgr().setMember("usePlatform", core::Value());
  mgr().setMember("cltVersion", core::Value());
  EXPECT_EQ(mgr().usePlatform, std::nullopt) << "nil: not decided";
  EXPECT_EQ(mgr().cltVersion, 0) << "nil: unset";
  // No player is logged in, so Reset has nothing to reset and calls the callback at once.
  int called = 0;
  mgr().invoke("Reset", false, core::Value(core::function([&](core::Args) {
                 ++called;
                 return core::Value();
               })));
  EXPECT_EQ(called, 1) << "a data function is the callback";

  struct Case {
    const char* what;
    std::function<void()> act;
    const char* error;
  };
  // Wraps the manager itself as a value: a host object, but of the wrong class for a handler that
  // expects a message.
  const core::Value self{core::Ref<core::HostObject>(&mgr())};
  const Case cases[] = {
      {"flag of a number", [&] { mgr().setMember("lockReset", core::Value(1)); },
       "bad value for field 'lockReset' of LoginManager (boolean expected, got number)"},
      {"channel flag of a text", [&] { mgr().setMember("usePlatform", core::Value("yes")); },
       "bad value for field 'usePlatform' of LoginManager (boolean expected, got string)"},
      {"version of a text", [&] { mgr().setMember("cltVersion", core::Value("3")); },
       "bad value for field 'cltVersion' of LoginManager (number expected, got string)"},
      {"read-only state", [&] { mgr().setMember("connectStatus", core::Value(4)); },
       "field 'connectStatus' of LoginManager is read-only"},
      {"the password", [&] { mgr().setMember("password", core::Value("x")); },
       "LoginManager has no writable field \"password\""},
      {"address of a number", [&] { mgr().invoke("Connect", 5); },
       "bad argument #1 to 'Connect' (string expected, got number)"},
      {"port of a fraction", [&] { mgr().invoke("Connect", "127.0.0.1", 1.5); },
       "bad argument #2 to 'Connect' (number has no integer representation)"},
      {"login without a password", [&] { mgr().invoke("Login", "dev"); },
       "bad argument #2 to 'Login' (string expected, got no value)"},
      {"service key of a text", [&] { mgr().invoke("Login", "dev", "pw", "k"); },
       "bad argument #3 to 'Login' (number expected, got string)"},
      {"handler given no message", [&] { mgr().invoke("OnConnect", self); },
       "bad argument #1 to 'OnConnect' (QelNetMsg expected, got LoginManager)"},
      {"one argument too many", [&] { mgr().invoke("GetFirstScene", 1); },
       "bad argument #1 to 'GetFirstScene' (no value expected, got number)"},
      {"callback of a number", [&] { mgr().invoke("Reset", false, 3); },
       "bad argument #2 to 'Reset' (function expected, got number)"},
      {"operation of a fraction", [&] { mgr().invoke("DoPlatformOpt", 100.5); },
       "bad argument #1 to 'DoPlatformOpt' (number has no integer representation)"},
      {"parameters of a text", [&] { mgr().invoke("DoPlatformOpt", 100, "x"); },
       "bad argument #2 to 'DoPlatformOpt' (table expected, got string)"},
  };
  // Each act must fail with exactly this text, which names the field or the position of the
  // argument.
  for (const auto& c : cases) EXPECT_EQ(testsupport::errorOf(c.act), c.error) << c.what;
  // Arguments are checked before the method runs, so even the bad Connect and Login calls leave
  // the state as it was.
  EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_Disconnect);
  EXPECT_TRUE(sent.empty()) << "no bad call sent anything";
}

// The data wait, with the login scene holding the reset (the completion
// runs at once when the records are there).
TEST_F(LoginManagerTest, TheLoginCompletesOnlyOnceTheFirstRecordsAreInTheSwapSet) {
  // Country 0 needs two records to complete, country 3 needs warplayer as well.
  for (double country : {0.0, 3.0}) {
    SCOPED_TRACE(country);
    // The test framework has already run SetUp once and will run TearDown once more at the end, so
    // both must bear being run twice in a row.
    SetUp();
    // Keeps the completion from entering a game scene, so the last check can still find the login
    // scene running.
    mgr().lockReset = true;
    loginAs(10001);
    EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_Normal);
    EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_LsLogined);
    EXPECT_EQ(data().m_nPlayerID, core::Value(10001));
    EXPECT_EQ(data().m_nServerID, core::Value(1));
    EXPECT_TRUE(mgr().haveAccount);
    // The accepted reply has started the timer that looks for the records.
    ASSERT_TRUE(mgr().scheduleId);
    // Empties the list, so that what is counted below comes from the wait and the completion
    // alone.
    takeChanges();

    injectRows(rowMessage("player", 10001, {{"level", core::Value(3)}}));
    frames(3);
    EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_LsLogined) << "dsplayerinfo is missing";
    injectRows(
        rowMessage("dsplayerinfo", 10001, {{"infoPlayerId", core::Value(10001)}, {"countryId", core::Value(country)}}));
    frames(3);
    // A country above 0 keeps both the wait and the login lock until warplayer has arrived.
    if (country > 0) {
      EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_LsLogined) << "a player with a country waits for warplayer";
      EXPECT_EQ(app::MessageDelegate::lockCount(), 1);
      injectRows(rowMessage("warplayer", 10001));
      frames(1);
    }
    EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_LoginComplete);
    EXPECT_FALSE(mgr().scheduleId);
    EXPECT_EQ(app::MessageDelegate::lockCount(), 0);
    // After the swap both names point to the same set.
    EXPECT_EQ(data().m_tPlayerData.get(), data().m_tPlayerDataSwap.get()) << "swapped in";
    EXPECT_TRUE(data().GetPlayerDataOne("player"));
    EXPECT_FALSE(data().lockNotifyChange());
    // Notices are collected and delivered with a frame, so one more has to run before they can be
    // read.
    frames(1);
    Lines seen = takeChanges();
    for (const char* record : {"dsplayerinfo", "warplayer"})
      EXPECT_EQ(std::count(seen.begin(), seen.end(), record), 0) << "no notice of the pushes during the wait";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "player"), 1) << "only the raise after the swap";
    ASSERT_GE(seen.size(), 4u);
    // Only the tail is compared, because the completion may be preceded by other notices. The
    // order counts: the state change first, then the records raised after the swap.
    EXPECT_EQ(Lines(seen.end() - 4, seen.end()), (Lines{"platformInfo", "player", "map", "temppay"}));
    EXPECT_EQ(takeLoginDescs().back(), "资源加载中...");
    EXPECT_EQ(engine::Director::instance().getRunningScene(), scene.get()) << "the login scene enters the game itself";
    TearDown();
  }
}

TEST_F(LoginManagerTest, PlayerResetOnlyWhenALaterLoginHasAnotherPlayer) {
  std::vector<int> lockAtReset;
  // Stores the lock count at the moment of the notice, which shows its place in the completion and
  // not only that it came.
  app::ViewUtil::ListenPlayerDataChange(nullptr, "playerReset", [&](const core::Value&, const core::Value&) {
    lockAtReset.push_back(app::MessageDelegate::lockCount());
  });
  mgr().lockReset = true;
  struct Step {
    std::int64_t player;
    std::size_t resets;
  };
  // The counts are totals: the first login has no earlier player to differ from, 20002 after 10001
  // raises the one reset, and 20002 again adds none.
  const Step steps[] = {{10001, 0}, {20002, 1}, {20002, 1}};
  double session = 1;
  for (const Step& s : steps) {
    // Ends the previous connection, which also clears the guard that would ignore a second connect
    // to the same server.
    mgr().DoDisConnect();
    frame();
    // The session id goes up before use, so each round has a new one and really logs in.
    loginAs(s.player, ++session);
    pushFirstRecords(s.player);
    frames(2);
    EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_LoginComplete) << s.player;
    EXPECT_EQ(lockAtReset.size(), s.resets) << s.player;
    EXPECT_EQ(data().lastPlayerID, core::Value(static_cast<double>(s.player)));
  }
  EXPECT_EQ(lockAtReset, std::vector<int>{1}) << "raised before the lock is released";
}

TEST_F(LoginManagerTest, RefusedLoginsShowTheirTextAndFallBack) {
  // Gives one of the texts a translation: code 0x202 must show it, while the texts without an
  // entry appear unchanged.
  app::Localization::LoadLanguageText(R"({"密码错误": "Wrong password"})");
  struct Case {
    double code;
    std::string text;
    bool ends;
  };
  // Code 1000 stands for a code without a text of its own, which is shown as a number. Only 0x20a
  // ends the app when its alert is confirmed.
  const Case cases[] = {
      {0x201, "账号不存在", false},      {0x202, "Wrong password", false},
      {0x203, "账号封停", false},        {0x204, "数据服务器断开", false},
      {0x205, "总控服务器断开", false},  {0x206, "无法连接服务器，请稍后重试.", false},
      {0x207, "密码过期", false},        {0x208, "无法连接服务器，请稍后重试!", false},
      {0x209, "账号创建失败", false},    {0x20a, "客户端版本过低，需要版本12，请重启游戏进行更新", true},
      {1000, "loginfailed:1000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    alerts.clear();
    // Clears an end requested by an earlier case: the row after 0x20a expects none.
    engine::Director::instance().reset();
    engine::Director::instance().runWithScene(scene);
    mgr().platformInfo.loginSta = PlatSta::Sta_LsAllocate;
    connect();
    mgr().Login("dev", "pw-secret");
    session(c.code);  // a new session each time
    // The second field is the version the server asks for. Only the 0x20a text uses it, as the 12
    // in its message.
    inject(tag::MsgTpChannelLogin, {c.code, 12.0});
    // Polls without a whole frame, so the refusal is handled while the report of the close it
    // causes is still waiting in the queue.
    native::NetWork::instance().poll();
    ASSERT_EQ(alertTexts(), Lines{c.text});
    EXPECT_TRUE(mgr().onAlert);
    EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_LsAllocate);
    EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_WaitLogin) << "until the close is reported";
    native::NetWork::instance().poll();  // the report of the client's own close
    EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_Disconnect);
    EXPECT_EQ(alerts.size(), 1u) << "no second alert while one shows";
    ASSERT_TRUE(alerts[0].ok);
    alerts[0].ok();
    EXPECT_FALSE(mgr().onAlert);
    EXPECT_EQ(engine::Director::instance().isEndRequested(), c.ends);
  }
  EXPECT_NE(LoginManager::LoginFailText(0x206, 0), LoginManager::LoginFailText(0x208, 0));
  // The two texts differ only in their last mark, '.' against '!', so the start must match. The 20
  // counts bytes: six characters of three bytes and part of a seventh.
  EXPECT_EQ(LoginManager::LoginFailText(0x206, 0).substr(0, 20), LoginManager::LoginFailText(0x208, 0).substr(0, 20));
}

// The alert depends on how far the login was: a failed connect gets one text without a title, a
// session without a login gets none, and a lost login or game gets the other text with a title for
// reconnecting.
TEST_F(LoginManagerTest, ADisconnectReportAlertsByState) {
  struct Case {
    const char* state;
    std::function<void()> reach;
    std::string alert;  // "" for none
    std::string title;
  };
  const std::string lost = "服务器断开连接，请检查您的网络设置，并尝试重新链接";
  const std::string cannot = "无法连接服务器，请检查网络设置并重试";
  const Case cases[] = {
      {"connecting", [&] { connect(); }, cannot, ""},
      {"session up, no login yet",
       [&] {
         connect();
         session(1);
       },
       "", ""},
      {"login reply awaited",
       [&] {
         connect();
         mgr().Login("dev", "pw");
         session(2);
       },
       lost, "重 连"},
      {"playing", [&] { loginAs(10001, 3); }, lost, "重 连"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    SetUp();
    mgr().platformInfo.loginSta = PlatSta::Sta_LsAllocate;
    c.reach();
    inject(tag::MsgTpSocketDisConnect);
    frame();
    EXPECT_EQ(alertTexts(), c.alert.empty() ? Lines{} : Lines{c.alert});
    if (!c.alert.empty()) {
      EXPECT_EQ(alerts[0].title, c.title);
      EXPECT_TRUE(mgr().onAlert);
      inject(tag::MsgTpSocketDisConnect);
      // Set by hand to a state whose loss would raise an alert of its own, so that only onAlert
      // can hold the second one back.
      mgr().connectStatus = ConnectStatus::Sta_Conneting;
      frame();
      EXPECT_EQ(alerts.size(), 1u) << "one alert at a time";
    }
    EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_Disconnect);
    EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_LsAllocate);
    EXPECT_EQ(mgr().connectDirtyTime, 0);
    // In the case "playing" no records were pushed, so the data wait was still running and the
    // loss has to stop it.
    EXPECT_FALSE(mgr().scheduleId);
    // The wait held the change notices back. Left locked, later changes of the player data would
    // reach nobody.
    EXPECT_FALSE(data().lockNotifyChange());
    // The login lock stays until a later login completes: a request now is
    // dropped with its notice, not left awaited.
    EXPECT_EQ(app::MessageDelegate::lockCount(), 1);
    Lines drops;
    app::MessageDelegate::SendSimpleWaitingMsg(9300, {}, true, {}, [&](app::MessageDelegate::Drop why) {
      drops.push_back(app::MessageDelegate::dropName(why));
    });
    EXPECT_EQ(drops, Lines{"locked"});
    EXPECT_FALSE(app::MessageDelegate::isWaiting(9300));
    EXPECT_TRUE(sentOf(9300).empty());
    if (!c.alert.empty()) {
      // Confirming clears onAlert, without which no later loss could show an alert.
      alerts[0].ok();
      EXPECT_FALSE(mgr().onAlert) << "the alert can still be pressed";
    }
    TearDown();
  }
}

TEST_F(LoginManagerTest, EveryEndOfTheConnectionTellsTheAwaitedRequestsOnce) {
  struct Case {
    const char* how;
    std::function<void()> end;
  };
  // The last case needs a server other than the current one, since a repeat to the same one would
  // be ignored. It takes the next port, or 1 when the port is already 65535.
  const Case cases[] = {
      {"lost",
       [&] {
         inject(tag::MsgTpSocketDisConnect);
         frame();
       }},
      {"closed by the client", [&] { mgr().DoDisConnect(); }},
      {"replaced by a connect to another server",
       [&] { mgr().Connect("127.0.0.1", port.port() == 65535 ? 1 : port.port() + 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    SetUp();
    mgr().lockReset = true;
    loginAs(10001);
    // The login has to complete first: while its lock is held, the request below would be dropped
    // as "locked" and never be awaited.
    pushFirstRecords(10001);
    frames(2);
    ASSERT_EQ(app::MessageDelegate::lockCount(), 0) << "the login is complete";
    Lines drops;
    int replies = 0;
    app::MessageDelegate::SendSimpleWaitingMsg(
        9300, {}, true, core::Value(core::function([&](core::Args) { ++replies; })),
        [&](app::MessageDelegate::Drop why) { drops.push_back(app::MessageDelegate::dropName(why)); });
    ASSERT_TRUE(app::MessageDelegate::isWaiting(9300));
    c.end();
    frames(2);
    EXPECT_EQ(drops, Lines{"connection lost"});
    EXPECT_FALSE(app::MessageDelegate::isWaiting(9300));
    EXPECT_EQ(app::MessageDelegate::callbackCount(9300), 0);
    // A reply that comes after the end must find no callback, and must not make the drop notice
    // run a second time.
    inject(9300, {std::string("")});
    frame();
    EXPECT_EQ(replies, 0) << "a late message serves no forgotten callback";
    EXPECT_EQ(drops.size(), 1u);
    TearDown();
  }
}

// The recorder shows alerts only over a running scene. If onAlert were set although nothing
// showed, no button could ever clear it and every later loss would stay silent.
TEST_F(LoginManagerTest, AnAlertWithNoSceneToShowOverLetsALaterLossShowOne) {
  connect();
  engine::Director::instance().reset();
  ASSERT_EQ(engine::Director::instance().getRunningScene(), nullptr);
  inject(tag::MsgTpSocketDisConnect);
  frame();
  EXPECT_TRUE(alerts.empty());
  EXPECT_FALSE(mgr().onAlert) << "nothing shows, so nothing is showing";

  engine::Director::instance().runWithScene(scene);
  // Lets the newly started scene take effect before the second loss.
  frame();
  connect();
  inject(tag::MsgTpSocketDisConnect);
  frame();
  EXPECT_EQ(alertTexts(), Lines{"无法连接服务器，请检查网络设置并重试"});
  EXPECT_TRUE(mgr().onAlert);
}

TEST_F(LoginManagerTest, ALoginReplyThatNeverComesEndsAsALostConnectionAfterTheSetTime) {
  mgr().platformInfo.loginSta = PlatSta::Sta_LsAllocate;
  connect();
  mgr().Login("dev", "pw");
  session(1);
  // The bound runs on the time passed to the director, not on the injected clock: 29 steps of one
  // second stay below 30, and two more reach 31.
  frames(29, 1.0f);
  EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_WaitLogin) << "30 s by default";
  EXPECT_TRUE(alerts.empty());
  frames(2, 1.0f);
  EXPECT_EQ(alertTexts(), Lines{"服务器断开连接，请检查您的网络设置，并尝试重新链接"});
  EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_Disconnect);
  EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_LsAllocate);
  EXPECT_EQ(app::MessageDelegate::lockCount(), 1) << "held until a later login completes";
}

TEST_F(LoginManagerTest, TheReplyBoundIsASettingAndAnAnswerStopsIt) {
  // The destructor sets the value back to nil even when a failed ASSERT leaves the test early, so
  // the global setting does not leak into other tests.
  struct Restore {
    ~Restore() { app::globalSettings().set(LoginManager::kReplyTimeoutSetting, core::Value()); }
  } restore;
  app::globalSettings().set(LoginManager::kReplyTimeoutSetting, 0);
  connect();
  mgr().Login("dev", "pw");
  session(1);
  // A hundred seconds is far beyond the default of 30, so the wait can only last because 0 turns
  // the bound off.
  frames(100, 1.0f);
  EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_WaitLogin) << "0: no bound";

  app::globalSettings().set(LoginManager::kReplyTimeoutSetting, 5);
  mgr().DoDisConnect();
  frame();
  connect();
  mgr().Login("dev", "pw");
  session(2);
  // The answer comes after three of the five seconds, and the ten that follow would close the
  // connection if the bound were still running.
  frames(3, 1.0f);
  accept(10001);
  frames(10, 1.0f);
  EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_Normal) << "an answered login is not closed";
  EXPECT_TRUE(alerts.empty());
}

TEST_F(LoginManagerTest, TheClientsOwnCloseRaisesNoAlert) {
  loginAs(10001);
  mgr().DoDisConnect();
  EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_Disconnect);
  // The report of the client's own close arrives in these frames. The status is already
  // Sta_Disconnect by then, so the report changes nothing and shows nothing.
  frames(2);
  EXPECT_TRUE(alerts.empty());
}

// Starting at 1000, the repeat at 1010 is ignored and the one at 1031 dials. Had the ignored call
// renewed the guard, it would have lasted until 1040, so only a real dial sets it.
TEST_F(LoginManagerTest, ARepeatedConnectWithin30SecondsIsIgnored) {
  connect();
  clock += 10;
  connect();
  EXPECT_EQ(connectsLogged(), 1);
  clock += 21;
  connect();
  EXPECT_EQ(connectsLogged(), 2) << "the guard has run out";
  inject(tag::MsgTpSocketDisConnect);
  frame();
  connect();
  EXPECT_EQ(connectsLogged(), 3) << "a lost connection clears the guard";
  // The guard belongs to one address and port; the neighbouring port counts as another server.
  mgr().Connect("127.0.0.1", port.port() == 65535 ? 1 : port.port() + 1);
  EXPECT_EQ(connectsLogged(), 4) << "another server is not guarded";
}

TEST_F(LoginManagerTest, ConnectWithoutArgumentsAfterARefusalUsesThePreviousServer) {
  connect();
  mgr().Login("dev", "pw");
  session(1);
  inject(tag::MsgTpChannelLogin, {double{0x202}, 0.0});
  // One frame handles the refusal and the next the report of the close, so the connect below
  // starts from Sta_Disconnect.
  frames(2);
  testsupport::clearLog();
  // Without arguments the address and port of the last connect are used again, and the new session
  // then sends the credentials stored before the refusal.
  mgr().Connect();
  EXPECT_TRUE(testsupport::loggedInfo("LoginManager: Connect To 127.0.0.1:" + std::to_string(port.port())));
  session(2);
  EXPECT_EQ(sentOf(tag::MsgTpChannelLogin).size(), 2u) << "the stored credentials go again";
}

TEST_F(LoginManagerTest, ABadAddressStartsNoConnectAndEndsLikeAFailedOne) {
  // One character more than the 253 a DNS name can have in text form.
  const std::string longName(254, 'a');
  struct Case {
    std::string address;
    int port;
  };
  // The rows cover an empty name, characters a host name cannot hold, dotted numbers that are no
  // IPv4 address, misplaced dashes and dots, and the port just below, just above and far outside
  // 1..65535.
  const Case cases[] = {
      {"", 541},       {"game server", 541}, {"a;rm -rf /", 541},  {"host\nname", 541},
      {longName, 541}, {"999.1.1.1", 541},   {"1.2.3", 541},       {"-x.example", 541},
      {"a..b", 541},   {"127.0.0.1", 0},     {"127.0.0.1", 65536}, {"127.0.0.1", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address + ":" + std::to_string(c.port));
    SetUp();
    mgr().platformInfo.loginSta = PlatSta::Sta_LsAllocate;
    mgr().Connect(c.address, c.port);
    // The address is judged before the dial, so the line that announces a connect is never
    // written.
    EXPECT_EQ(connectsLogged(), 0);
    EXPECT_EQ(alertTexts(), Lines{"无法连接服务器，请检查网络设置并重试"});
    EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_Disconnect);
    EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_LsAllocate);
    EXPECT_EQ(app::MessageDelegate::lockCount(), 1) << "a connect that is not ignored takes the login lock";
    EXPECT_FALSE(native::NetWork::instance().isConnected());
    const Lines info = testsupport::infoLines();
    EXPECT_TRUE(std::any_of(info.begin(), info.end(),
                            [](const std::string& l) { return l.rfind("LoginManager: cannot connect to", 0) == 0; }));
    for (const auto& l : info)
      if (l.rfind("LoginManager", 0) == 0) {
        // The refused address is part of the message, so the line break in "host\nname" must be
        // escaped: one refusal stays one log line.
        EXPECT_EQ(l.find('\n'), std::string::npos) << l;
      }
    TearDown();
  }
  // Asks the check alone, so no name is looked up and nothing is dialled. An empty answer means no
  // problem was found.
  for (const char* good : {"127.0.0.1", "localhost", "game-1.example.com", "10.0.0.255"})
    EXPECT_EQ(LoginManager::ServerAddressProblem(good, 541), "") << good;
}

TEST_F(LoginManagerTest, TheFirstSceneFollowsTheVisibleRecords) {
  struct Case {
    const char* name;
    double countryId, warResult, infoWarCount, playerWarCount, watching, inCity;
    bool heroChoice;
    const char* scene;
  };
  // The war map needs a country, no pending result, a war count equal to the player's own, and a
  // watching player. Otherwise inCity decides: "new country not seen" has 2 against 1 and inCity
  // 1, so it goes to the city, and "war result pending" has inCity 0, so it goes to the world map.
  const Case cases[] = {
      {"war map", 3, 0, 1, 1, 1, 1, false, "campaignmap.mapscene"},
      {"no country", 0, 0, 1, 1, 1, 1, false, "city.uicity"},
      {"war result pending", 3, 1, 1, 1, 1, 0, false, "worldmap.mapscene"},
      {"new country not seen", 3, 0, 2, 1, 1, 1, false, "city.uicity"},
      {"not watching", 3, 0, 0, 1, 0, 0, false, "worldmap.mapscene"},
      {"hero choice, in city", 3, 0, 1, 1, 1, 1, true, "city.uicity"},
      {"hero choice, on the map", 3, 0, 1, 1, 1, 0, true, "worldmap.mapscene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Set directly, without a login. No session has opened a swap set, so the rows land in the
    // records GetFirstScene reads.
    data().m_nPlayerID = core::Value(10001);
    injectRows(rowMessage("player", 10001, {{"warCount", core::Value(c.playerWarCount)}}));
    // Another player's war record comes first; only the own one counts.
    injectRows(rowMessage("dsplayerinfo", 5, {{"infoPlayerId", core::Value(5)}, {"countryId", core::Value(0)}}));
    injectRows(rowMessage("dsplayerinfo", 10001,
                          {{"infoPlayerId", core::Value(10001)},
                           {"countryId", core::Value(c.countryId)},
                           {"warResult", core::Value(c.warResult)},
                           {"warCount", core::Value(c.infoWarCount)}}));
    injectRows(rowMessage("warplayer", 10001, {{"watching", core::Value(c.watching)}}));
    injectRows(rowMessage("map", 10001, {{"inCity", core::Value(c.inCity)}}));
    // A single row of this record is enough to rule out the war map, even with the other values as
    // in the first case.
    if (c.heroChoice) injectRows(rowMessage("heroselectskill", 1, {{"heroId", core::Value(9)}}));
    native::NetWork::instance().poll();
    EXPECT_EQ(mgr().GetFirstScene(), c.scene);
    EXPECT_EQ(mgr().invoke("GetFirstScene"), core::Value(c.scene));
    TearDown();
  }
}

TEST_F(LoginManagerTest, ResetRunsTheCallbackAloneWithoutAPlayerOrWhileHeldBack) {
  int calls = 0;
  // With no player id there is nothing to reset, so the callback runs inside the call and no frame
  // is needed.
  mgr().Reset(true, [&] { ++calls; });
  EXPECT_EQ(calls, 1) << "no player id yet";
  data().m_nPlayerID = core::Value(10001);
  // Now there is a player, and only this flag keeps Reset from entering a scene.
  mgr().lockReset = true;
  mgr().Reset(true, [&] { ++calls; });
  EXPECT_EQ(calls, 2);
  frames(2);
  EXPECT_EQ(engine::Director::instance().getRunningScene(), scene.get()) << "no scene entered";
  EXPECT_TRUE(app::SceneStack::rootScene().empty());
}

TEST_F(LoginManagerTest, ResetWithNoGameSceneShownSwapsFirstAndEntersDirectly) {
  // lockReset stays false here, unlike in the tests above, so the completion itself enters the
  // game.
  loginAs(10001);
  pushFirstRecords(10001);
  frames(2);
  // The scene is chosen before the swap, on the visible records: none yet.
  EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_LoginComplete);
  EXPECT_EQ(app::MessageDelegate::lockCount(), 0);
  // With no visible records inCity reads as not set, which gives the world map. After the swap the
  // pushed inCity of 1 counts, and the same question gets the city as its answer.
  EXPECT_EQ(app::SceneStack::rootScene(), "worldmap.mapscene");
  EXPECT_TRUE(engine::Director::instance().getRunningScene()->getChildByName("worldmap.mapscene"));
  EXPECT_EQ(mgr().GetFirstScene(), "city.uicity") << "what the swapped-in records say";
}

TEST_F(LoginManagerTest, ReturnToTheLoginSceneDoesNothingWhileItIsShown) {
  loginAs(10001);
  app_->run();  // "MainScene"
  frames(1);
  // A return that could not finish at once would leave a timer behind, so an equal count shows
  // that none was started.
  const std::size_t timers = engine::Director::instance().scheduler().count();
  mgr().DoReturnToLoginScene();
  frames(3);
  EXPECT_EQ(engine::Director::instance().scheduler().count(), timers) << "no retry left pending";
  EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_Normal);
  EXPECT_TRUE(engine::Director::instance().getRunningScene()->getChildByName("MainScene"));
}

TEST_F(LoginManagerTest, ReturnFromAnUpperScenePopsAndCompletesOnALaterFrame) {
  loginAs(10001);
  // A root scene first and an upper scene over it: the return has to remove both, one after the
  // other.
  app::SceneStack::EnterScene("city.uicity");
  frames(2);
  app::SceneStack::EnterScene("battle.stub");
  frames(2);
  ASSERT_EQ(app::SceneStack::upScene(), "battle.stub");
  ASSERT_TRUE(engine::Director::instance().getRunningScene()->getChildByName("battle.stub"));

  // The pop only takes effect with a later frame, so the manager keeps the connection and tries
  // again, and disconnects once the upper scene is gone.
  mgr().DoReturnToLoginScene(true);
  EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_Normal) << "the pop has not taken effect yet";
  frames(3);
  EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_Disconnect);
  engine::Node* running = engine::Director::instance().getRunningScene();
  ASSERT_TRUE(running);
  EXPECT_TRUE(running->getChildByName("MainScene"));
  EXPECT_FALSE(running->getChildByName("city.uicity"));
  EXPECT_TRUE(app::SceneStack::rootScene().empty()) << "the game scene will show without doors";
  // The report of the client's own close comes in here and must not put an alert over the login
  // scene.
  frames(2);
  EXPECT_TRUE(alerts.empty()) << "the close raises no alert";
  EXPECT_FALSE(mgr().loginInitFunc) << "no channel SDK, no logout to send";
}

TEST_F(LoginManagerTest, ServerErrorTexts) {
  app::Localization::LoadLanguageText(R"({"背包已满": "Bag is full"})");
  const int req = 9300;

  // The first text has an entry in the language table and is shown to the player, with no report
  // sent.
  inject(tag::Error, {std::string("背包已满")});
  frame();
  EXPECT_EQ(toasts, (std::vector<std::pair<std::string, bool>>{{"Bag is full", false}}));
  EXPECT_TRUE(sentOf(tag::BugReport).empty());

  // An awaited request, to show that a server error releases the wait and forgets the callback, so
  // the client is not left waiting for a reply.
  app::MessageDelegate::SendSimpleWaitingMsg(req, {}, true, core::Value(core::function([](core::Args) {})));
  inject(tag::Error, {std::string("odd state")});
  frame();
  auto reports = sentOf(tag::BugReport);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]->fields(), std::vector<Field>{std::string("Server Return Error: odd state")});
  EXPECT_FALSE(app::MessageDelegate::isWaiting(req));
  EXPECT_EQ(app::MessageDelegate::callbackCount(req), 0);

  // On a test server the same text goes to the error log and not to the server: the number of
  // reports stays at 1.
  mgr().setMember("testServer", core::Value(true));
  inject(tag::Error, {std::string("odd state")});
  frame();
  EXPECT_EQ(testsupport::takeErrors(), Lines{"Server Return Error: odd state"}) << "through the error log";
  EXPECT_EQ(sentOf(tag::BugReport).size(), 1u);
}

TEST_F(LoginManagerTest, AFailedRequestShowsItsTextAndReleasesItsWaitUncalled) {
  const int req = 9300;
  int called = 0;
  app::MessageDelegate::SendSimpleWaitingMsg(req, {}, true, core::Value(core::function([&](core::Args) { ++called; })));
  // The message carries the number of the failed request after the text. That number picks the
  // wait to release, and the callback is dropped without a call because there is no result to give
  // it.
  inject(tag::MsgError, {std::string("铜钱不足"), std::int64_t{req}});
  frame();
  EXPECT_EQ(toasts, (std::vector<std::pair<std::string, bool>>{{"铜钱不足", true}}));
  EXPECT_FALSE(app::MessageDelegate::isWaiting(req));
  EXPECT_EQ(app::MessageDelegate::callbackCount(req), 0);
  EXPECT_EQ(called, 0);
}

TEST_F(LoginManagerTest, ANewClientVersionAsksForARestart) {
  mgr().cltVersion = 12;
  // An older and an equal version both stay quiet; only a higher one, 13 against 12, asks for the
  // restart.
  for (std::int64_t v : {11, 12}) {
    inject(tag::Base_ClientVersion, {v});
    frame();
  }
  EXPECT_TRUE(alerts.empty());
  inject(tag::Base_ClientVersion, {std::int64_t{13}});
  frame();
  ASSERT_EQ(alertTexts(), Lines{"新版本13放出，请重启游戏进行更新"});
  // Showing the alert does not end the app; only its confirmation does.
  EXPECT_FALSE(engine::Director::instance().isEndRequested());
  alerts[0].ok();
  EXPECT_TRUE(engine::Director::instance().isEndRequested());
}

// An ordinary request through the delegate is dropped while the lock is held. A report bypasses
// the delegate, so it is neither dropped nor awaited, and it also goes to the log.
TEST_F(LoginManagerTest, BugReportsGoStraightToTheConnectionEvenBehindTheLock) {
  connect();
  ASSERT_EQ(app::MessageDelegate::lockCount(), 1);
  mgr().invoke("ReportBug", "slow frame");
  auto reports = sentOf(tag::BugReport);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]->fields(), std::vector<Field>{std::string("slow frame")});
  EXPECT_FALSE(app::MessageDelegate::isWaiting(tag::BugReport));
  EXPECT_TRUE(testsupport::loggedInfo("slow frame"));
}

TEST_F(LoginManagerTest, AMalformedServerMessageIsReportedAndChangesNothing) {
  connect();
  // One message has a field of the wrong type and the next has no fields at all. Both are handled
  // in the same frame, so the two errors also show that the first does not stop the queue.
  inject(tag::MsgTpSessionConnect, {std::string("not a number")});
  inject(tag::MsgTpChannelLogin, {});
  frame();
  EXPECT_EQ(testsupport::takeErrors().size(), 2u);
  EXPECT_EQ(mgr().connectStatus, ConnectStatus::Sta_Conneting);
  EXPECT_TRUE(sent.empty());
}

}  // namespace
