// The channel HTTP login: the form body, the reply handler at each status,
// and the request over a loopback stand-in of the channel backend.

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "app/controls/common/globalsettings.hpp"
#include "native/httprequest.hpp"
#include "native/wirecodec.hpp"
#include "tests/app/models/login/login_fixture.hpp"
#include "tests/support/http_stub.hpp"

namespace logintest {
namespace {

using core::Value;
using login::PlatSta;

// Writes the type first and then the fields in the order given. With status 200 the tests below
// treat type 1 with an empty first field as an accepted sign-in, a non-empty first field as the
// text of a refusal, and type 0 as the refusal whose alert stays open.
core::Ref<native::QelNetMsg> reply(int type, const std::vector<Value>& fields) {
  auto m = native::QelNetMsg::create();
  m->WriteType(type);
  for (const Value& v : fields) m->Write(v);
  return m;
}

// An accepted sign-in: empty error text, then the seven fields.
core::Ref<native::QelNetMsg> accepted() {
  return reply(1, {Value(""), Value("acc1"), Value("sp1"), Value("platacc1"), Value("secret-pw"), Value("127.0.0.1"),
                   Value(7001), Value(42)});
}

// Points the channel "kw" at the loopback stub by overwriting two global settings, and leaves the
// login at Sta_PlatLogined, the state in which handleHttpResult still acts on a reply.
class HttpLoginTest : public LoginFixture {
 protected:
  void SetUp() override {
    LoginFixture::SetUp();
    native::HttpRequest::instance().reset();
    // Must follow LoginFixture::SetUp, which resets the network.
    native::NetWork::instance().setSendHook([this](const core::Ref<native::QelNetMsg>& m) { sent.push_back(m); });
    // Both settings are global and outlive the test, so the old values are kept before the
    // overwrite and put back in TearDown.
    savedUrls = app::globalSettings().get("PLATFORM_LOGINURL");
    savedFields = app::globalSettings().get("PLATFORM_LOGINPARAM");
    app::setSetting("PLATFORM_LOGINURL", Value(core::Table::map({{Value("kw"), Value(stub.url("/kwLogin.do"))}})));
    app::setSetting(
        "PLATFORM_LOGINPARAM",
        Value(core::Table::map(
            {{Value("kw"), Value(core::Table::map({{Value("uid"), Value("uid")}, {Value("sid"), Value("sid")}}))}})));
    auto& params = *mgr().platformInfo.params;
    params.set("platName", Value("kw"));
    params.set("uid", Value("u7"));
    // The ampersand is deliberate: it lets the request test see that the value reaches the form
    // body unescaped.
    params.set("sid", Value("s&9"));
    mgr().platformInfo.loginSta = PlatSta::Sta_PlatLogined;
  }
  // Resets the HTTP side while the stub, a member of this object, still exists.
  void TearDown() override {
    native::HttpRequest::instance().reset();
    app::setSetting("PLATFORM_LOGINURL", savedUrls);
    app::setSetting("PLATFORM_LOGINPARAM", savedFields);
    LoginFixture::TearDown();
  }
  // Polls until no request is pending. The limit of five seconds runs on the real clock, not on
  // the injected one, so a reply that never arrives ends the loop and the test fails at its next
  // check instead of hanging.
  void pumpHttp() {
    auto& http = native::HttpRequest::instance();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (http.pending() > 0 && std::chrono::steady_clock::now() < deadline) http.poll();
  }
  // The HTTP body carries a message without its frame header, so the header bytes are cut from the
  // encoded frame.
  std::string wirePayload(const core::Ref<native::QelNetMsg>& m) {
    return native::wire::encodeFrame(*m).substr(native::wire::kHeaderSize);
  }

  test::HttpStub stub;
  Value savedUrls, savedFields;
  std::vector<core::Ref<native::QelNetMsg>> sent;
};

TEST(FormBody, JoinsTheFieldsInMapOrderUnchanged) {
  using login::LoginManager;
  EXPECT_EQ(LoginManager::FormBody(Value(core::Table::map({{Value("a"), Value(1)}}))), "a=1");
  // Giving b before a shows that the order is that of the map and not alphabetical, and "x&y=z"
  // comes out as written.
  EXPECT_EQ(LoginManager::FormBody(Value(core::Table::map({{Value("b"), Value("x&y=z")}, {Value("a"), Value(2)}}))),
            "b=x&y=z&a=2");
  EXPECT_EQ(LoginManager::FormBody(Value(core::Table::make())), "");
  EXPECT_EQ(LoginManager::FormBody(Value()), "");
}

// No frame is pumped here, so the checks see the state right after the dial has started and not
// its outcome.
TEST_F(HttpLoginTest, AnAcceptedReplyStoresTheSevenFieldsThenConnectsAndLogsIn) {
  mgr().handleHttpResult(200, accepted());
  auto& p = *mgr().platformInfo.params;
  EXPECT_EQ(p.get("loginAccName"), Value("acc1"));
  EXPECT_EQ(p.get("loginSpName"), Value("sp1"));
  EXPECT_EQ(p.get("loginPlatAccName"), Value("platacc1"));
  EXPECT_EQ(p.get("loginPassword"), Value("secret-pw"));
  EXPECT_EQ(p.get("loginIp"), Value("127.0.0.1"));
  EXPECT_EQ(p.get("loginPort"), Value(7001));
  EXPECT_EQ(p.get("loginServiceKey"), Value(42));
  // 4 once stored, and the connect it starts moves it on to 5.
  EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_LsDoLogin);
  EXPECT_EQ(mgr().ipAddr, "127.0.0.1");
  EXPECT_EQ(mgr().port, 7001);
  EXPECT_EQ(mgr().accountid, "acc1");
  EXPECT_EQ(mgr().serviceKey, 42);
  EXPECT_TRUE(testsupport::loggedInfo("login ip 127.0.0.1:7001 account acc1"));
  // The address, port and account are logged, the password must not be in any line.
  for (const auto& line : testsupport::loggedLines()) EXPECT_EQ(line.text.find("secret-pw"), std::string::npos);
  EXPECT_TRUE(alerts.empty());
}

// A port no int holds is refused as port 0 before anything is dialled (a raw
// cast of 1e300 was undefined).
TEST_F(HttpLoginTest, APortNoIntHoldsIsRefusedAsPortZero) {
  // Each value breaks the conversion in another way: 4294967297 is 2^32 + 1, which cut to 32 bits
  // would become 1, a port in range, while 7001.5 has a fraction and NaN equals no number.
  for (double port : {1e300, 4294967297.0, -1e300, 7001.5, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(port);
    testsupport::clearLog();
    // The round before has moved the state on, and a reply in another state than this one would be
    // ignored.
    mgr().platformInfo.loginSta = PlatSta::Sta_PlatLogined;
    mgr().handleHttpResult(200, reply(1, {Value(""), Value("acc1"), Value("sp1"), Value("platacc1"), Value("pw"),
                                          Value("127.0.0.1"), Value(port), Value(42)}));
    EXPECT_TRUE(testsupport::loggedInfo(
        "LoginManager: cannot connect to \"127.0.0.1\" port 0: the port 0 is outside 1..65535"));
    EXPECT_TRUE(testsupport::loggedInfo("login ip 127.0.0.1:0 account acc1"));
  }
}

// Failures show one confirmation with the tag "platform"; the replies that
// fail as a whole store nothing.
TEST_F(HttpLoginTest, FailuresShowOneTaggedConfirmationAndStoreNothing) {
  struct Case {
    int status;
    core::Ref<native::QelNetMsg> msg;
    std::string text;
  };
  // The first two rows fail on the status alone: the second has type 0 as well, yet gets the
  // ordinary confirmation, so the status is judged before the type. The third fails by its text,
  // the fourth has three of the eight fields, and the last lacks even the text.
  const Case cases[] = {
      {500, reply(1, {}), "http request failed : 500"},
      {0, reply(0, {}), "http request failed : 0"},
      {200, reply(1, {Value("账号已封")}), "账号已封"},
      {200, reply(1, {Value(""), Value("acc1"), Value("sp1")}), "http request failed : bad reply"},
      {200, reply(1, {}), "http request failed : bad reply"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    alerts.clear();
    mgr().handleHttpResult(c.status, c.msg);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, c.text);
    EXPECT_EQ(alerts[0].tag, "platform");
    EXPECT_EQ(alerts[0].title, "重试");
    EXPECT_EQ(alerts[0].cancelTitle, "切换账号");
    EXPECT_FALSE(alerts[0].keepOpen);
    EXPECT_FALSE(mgr().platformInfo.params->has(Value("loginAccName")));
    // The state does not move, so a retry starts from where the first attempt did.
    EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_PlatLogined);
    testsupport::takeErrors();
  }
}

// The second failure takes the place of the first alert: the count stays 1 and the text goes from
// 500 to 502.
TEST_F(HttpLoginTest, TwoFailuresInARowShowOneConfirmationWithTheSecondText) {
  mgr().handleHttpResult(500, reply(1, {}));
  mgr().handleHttpResult(502, reply(1, {}));
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].text, "http request failed : 502");
}

// Cancel leaves the alert open and sends nothing. Only ok closes it and queues a request, which
// stays pending because nothing polls afterwards.
TEST_F(HttpLoginTest, TypeZeroStaysOnExitAndRetrySendsAgainThenCloses) {
  mgr().handleHttpResult(200, reply(0, {Value("x")}));
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].text, "x");
  EXPECT_EQ(alerts[0].title, "重试");
  EXPECT_EQ(alerts[0].cancelTitle, "退出");
  EXPECT_TRUE(alerts[0].keepOpen);
  alerts[0].cancel();
  EXPECT_TRUE(alerts[0].open);
  EXPECT_EQ(native::HttpRequest::instance().pending(), 0u);
  alerts[0].ok();
  EXPECT_FALSE(alerts[0].open);
  EXPECT_EQ(native::HttpRequest::instance().pending(), 1u);
}

// Once the state has left Sta_PlatLogined, a late success and a late failure are both dropped, so
// neither can overwrite a login already under way.
TEST_F(HttpLoginTest, AReplyAfterTheLoginMovedOnChangesNothing) {
  mgr().platformInfo.loginSta = PlatSta::Sta_LsAllocate;
  mgr().handleHttpResult(200, accepted());
  mgr().handleHttpResult(500, reply(1, {}));
  EXPECT_FALSE(mgr().platformInfo.params->has(Value("loginAccName")));
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(mgr().accountid, "");
}

TEST_F(HttpLoginTest, TheLoginRequestPostsTheChannelFieldsAndReadsTheWireReply) {
  stub.route("/kwLogin.do", {200, native::HttpRequest::kWireContentType, wirePayload(accepted())});
  mgr().doHttpRequest();
  pumpHttp();
  const auto seen = stub.seen();
  ASSERT_EQ(seen.size(), 1u);
  // PLATFORM_LOGINPARAM maps each form name to a channel parameter: uid gives u7 and sid gives
  // s&9, joined in that order.
  EXPECT_EQ(seen[0].body, "uid=u7&sid=s&9");
  EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_LsDoLogin);
  EXPECT_EQ(mgr().platformInfo.params->get("loginAccName"), Value("acc1"));
}

TEST_F(HttpLoginTest, ARequestThatNeverAnswersEndsAtTheTimeLimitAsStatusZero) {
  // The final true makes the stub hold its answer back until release().
  stub.route("/kwLogin.do", {200, native::HttpRequest::kWireContentType, "", true});
  mgr().doHttpRequest();
  auto& http = native::HttpRequest::instance();
  // Two clocks are at work: this loop waits in real time until the stub has the request, then the
  // injected clock jumps by the whole time limit and a single poll ends the request.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (stub.seen().empty() && std::chrono::steady_clock::now() < deadline) http.poll();
  clock += login::LoginManager::kHttpTimeoutDefault;
  http.poll();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].text, "http request failed : 0");
  EXPECT_EQ(testsupport::takeErrors(), Lines{"http request timed out"});
  stub.release();
}

}  // namespace
}  // namespace logintest
