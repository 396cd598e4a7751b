// Channel payments (the order, the pay operation and its answer), the
// watch that commits temporary orders, and role-event reports to the SDK
// and, signed, over HTTP.

#include <gtest/gtest.h>

#include <limits>

#include "app/controls/common/app_host.hpp"
#include "app/models/login/userutils.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "tests/app/models/login/channel_fixture.hpp"
#include "tests/support/playerdata_rows.hpp"

namespace logintest {
namespace {

using login::PlatOpt;
namespace tag = native::MSG_TAG;

// Adds a clock that the test holds, since the watch over temporary orders goes by server time.
class ChannelPayTest : public ChannelTest {
 protected:
  void SetUp() override {
    ChannelTest::SetUp();
    // The source reads the field at each call, so a test moves time by changing serverNow.
    app::setServerTimeSource([this] { return serverNow; });
  }
  void TearDown() override {
    // The lambda points into this test object, so it has to be gone before the object is.
    app::setServerTimeSource({});
    ChannelTest::TearDown();
  }
  core::Ref<core::Table> purchase() {
    // The price is in whole units, and each channel converts it its own way: 6 becomes 600 for kw
    // and the text 60 for morvant.
    return table({{"productId", Value("3")},
                  {"productName", Value("Gems")},
                  {"productDesc", Value("Gems")},
                  {"price", Value(6)},
                  {"buyNum", Value(1)},
                  {"roleId", Value("10001")},
                  {"roleName", Value("Ash")}});
  }
  void temppay(double id, double complete, double money = 600) {
    // Complete 0 is an open order and 1 a finished one; syncing the same id again updates that
    // order. The cast to int matters, because to_string of a double would give o5.000000 instead
    // of o5.
    data().OnSyncData(*rowMessage("temppay", id,
                                  {{"complete", Value(complete)},
                                   {"orderId", Value("o" + std::to_string(int(id)))},
                                   {"money", Value(money)},
                                   {"tmplId", Value(3)}}));
  }
  // The numbers of server messages sent, each with its first field.
  std::vector<std::pair<int, double>> serverSends() const {
    // Only the first field is read, from a copy, so sent stays readable for later checks. A
    // message without fields counts as 0.
    std::vector<std::pair<int, double>> out;
    for (const auto& m : sent) {
      auto copy = m->copy();
      out.emplace_back(m->type(), copy->remaining() ? copy->ReadNumber() : 0);
    }
    return out;
  }
  double serverNow = 5000;
};

TEST_F(ChannelPayTest, AnOrderFirstThenThePayOperationWithTheOrderId) {
  signedIn("kw");
  player(10001);
  stub.route("/createOrder.do", {200, "application/json", R"({"result":0,"cpOrderId":"ord1","sign":"sg"})"});
  mgr().Payment(purchase());
  // Nothing may reach the SDK before the order is answered, because the pay operation carries the
  // order's id as cpTradeNo.
  EXPECT_TRUE(sdk->ops.empty());
  pumpHttp();
  ASSERT_EQ(stub.seen().size(), 1u);
  EXPECT_NE(stub.seen()[0].body.find("money=600"), std::string::npos) << "price 6 is 600 cents";
  ASSERT_EQ(sdk->codes(), (std::vector<int>{PlatOpt::OptTp_Pay}));
  const core::Table& pay = sdk->ops[0].params.asTable();
  EXPECT_EQ(pay.get("cpTradeNo"), Value("ord1"));
  EXPECT_EQ(pay.get("cpFee"), Value(600));
  EXPECT_EQ(pay.get("roleId"), Value("10001"));
}

// The role fields count the fight power of each team by its id: a team's
// record handed to the soldier manager in place of its id stopped the
// payment with a script error.
TEST_F(ChannelPayTest, APlayerWithTeamsPaysWithTheirFightPower) {
  // Needed here because the player has teams, whose fight power is asked of this manager. The
  // other payment tests sync no team.
  soldier::registerSoldierManager();
  signedIn("kw");
  player(10001);
  testsupport::syncRecord(data(), "team", 1, {{"pos", Value(1)}});
  testsupport::syncRecord(data(), "team", 2, {{"pos", Value(2)}});
  stub.route("/createOrder.do", {200, "application/json", R"({"result":0,"cpOrderId":"ord2","sign":"sg"})"});
  mgr().Payment(purchase());
  pumpHttp();
  ASSERT_EQ(sdk->codes(), (std::vector<int>{PlatOpt::OptTp_Pay}));
  EXPECT_EQ(sdk->ops[0].params.asTable().get("cpTradeNo"), Value("ord2"));
}

// Each row breaks the order in another way: a refusal with a message, a success without an id, a
// body that is not JSON and an HTTP error. Only the refusal has a text to add after the fixed part
// of the toast.
TEST_F(ChannelPayTest, FailedOrdersShowAToastAndPayNothing) {
  struct Case {
    int status;
    const char* body;
    const char* toast;
  };
  const Case cases[] = {
      {200, R"({"result":3,"msg":"x"})", "获取充值订单失败 x"},
      // An order without its id would order again for ever.
      {200, R"({"result":0})", "获取充值订单失败"},
      {200, "not json", "获取充值订单失败"},
      {500, "", "获取充值订单失败"},
  };
  signedIn("kw");
  player(10001);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    toasts.clear();
    // The stub's list keeps growing over the cases, so each is measured against the count before
    // it. The two frames after the answer give a repeated order the chance to show up as a second
    // request.
    const std::size_t before = stub.seen().size();
    stub.route("/createOrder.do", {c.status, "application/json", c.body});
    mgr().Payment(purchase());
    pumpHttp();
    frames(2);
    EXPECT_EQ(stub.seen().size(), before + 1) << "one request";
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], std::make_pair(std::string(c.toast), false));
    EXPECT_TRUE(sdk->ops.empty());
  }
}

TEST_F(ChannelPayTest, MorvantPaysAtOnceAndItsAnswerKeepsATemporaryOrder) {
  signedIn("morvant");
  player(10001);
  mgr().Payment(purchase());
  ASSERT_EQ(sdk->codes(), (std::vector<int>{PlatOpt::OptTp_Pay}));
  // Morvant needs no order beforehand, so the pay operation goes out without an HTTP request or a
  // cpOrderId. Its amount is ten times the price, as text: 6 gives 60.
  EXPECT_EQ(sdk->ops[0].params.asTable().get("amount"), Value("60"));
  EXPECT_FALSE(sdk->ops[0].params.asTable().has(Value("cpOrderId")));
  EXPECT_TRUE(stub.seen().empty());

  // Status 3 with the pay operation as the last one and no error text is a successful payment. The
  // purchase's product id 3 then goes to the server as the message's first field.
  progress(3, 0, PlatOpt::OptTp_Pay, "");
  EXPECT_EQ(serverSends(), (std::vector<std::pair<int, double>>{{tag::Activity_TempPay, 3}}));
  // The purchase no longer waits: a later progress report sends nothing.
  progress(3, 0, PlatOpt::OptTp_Pay, "");
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(ChannelPayTest, AFailedPaymentOrAWrongStatusSendsNothing) {
  signedIn("morvant");
  player(10001);
  mgr().Payment(purchase());
  // The status and operation are those of a success; the error text alone makes this a failure.
  progress(3, 0, PlatOpt::OptTp_Pay, "cancelled");
  EXPECT_TRUE(sent.empty());
  sdk->ops.clear();
  // Status 2 is no longer signed in, and entering it sends a login to the SDK. That is cleared
  // away, so an empty list afterwards shows that Payment itself was dropped.
  progress(2, 0, PlatOpt::OptTp_Logout, "");
  sdk->ops.clear();
  mgr().Payment(purchase());
  EXPECT_TRUE(sdk->ops.empty());
}

// Order 7 arrives before order 5, yet 5 is committed first, so the id decides and not the arrival.
// Order 7 has to wait until 5 is finished.
TEST_F(ChannelPayTest, TemporaryOrdersAreCommittedLowestIdFirstOneAtATime) {
  signedIn("morvant");
  player(10001);
  stub.route("/mvPay.do", {200, "application/json", R"({"result":"0"})"});
  temppay(7, 0);
  temppay(5, 0);
  temppay(9, 1);  // done on arrival: never taken in
  frames(2);
  pumpHttp();
  frame();
  ASSERT_EQ(stub.seen().size(), 1u);
  EXPECT_NE(stub.seen()[0].body.find("cpOrderId=o5"), std::string::npos) << stub.seen()[0].body;
  EXPECT_EQ(serverSends(), (std::vector<std::pair<int, double>>{{tag::Activity_TempPayComplete, 5}}));
  // The accepted commit does not remove order 5: both orders stay in the list until the server
  // syncs 5 as complete. That sync, not the HTTP answer, lets the watch move on to 7.
  EXPECT_EQ(mgr().tempPayAry.size(), 2u);
  EXPECT_EQ(mgr().tempPayMap.count(9), 0u);

  temppay(5, 1);
  frames(2);
  pumpHttp();
  frame();
  ASSERT_EQ(stub.seen().size(), 2u);
  EXPECT_NE(stub.seen()[1].body.find("cpOrderId=o7"), std::string::npos);
}

// The number 0 is refused although it looks like success, and so is a good body under status 404.
// Telling the server that an order is complete needs both status 200 and the text.
TEST_F(ChannelPayTest, OnlyTheTextZeroCountsAsACommittedOrder) {
  struct Case {
    int status;
    const char* body;
    bool completed;
  };
  const Case cases[] = {
      {200, R"({"result":"0"})", true},
      {200, R"({"result":0})", false},
      {200, R"({"result":"1"})", false},
      {404, R"({"result":"0"})", false},
  };
  signedIn("morvant");
  player(10001);
  temppay(5, 0);
  frames(2);
  // The watch has already started a request of its own during the frames. Dropping it leaves each
  // case with only the request it makes itself.
  native::HttpRequest::instance().reset();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    sent.clear();
    stub.route("/mvPay.do", {c.status, "application/json", c.body});
    // Server time stands still in this loop; called with true, the check is not held back by the
    // wait between commits.
    mgr()._checkTempPay(true);
    pumpHttp();
    EXPECT_EQ(!sent.empty(), c.completed);
  }
}

TEST_F(ChannelPayTest, TheWaitBetweenCommitsGrowsWithTheOrdersAge) {
  struct Case {
    double age, wait;
  };
  // The rows fit an eighth of the age with a floor of 15 seconds: 240 / 8 is 30 and 360 / 8 is 45,
  // while 60 / 8 would be 7.5 and is raised to 15.
  for (const Case c : {Case{0, 15}, Case{60, 15}, Case{120, 15}, Case{240, 30}, Case{360, 45}})
    EXPECT_EQ(login::LoginManager::TempPayWait(c.age), c.wait) << c.age;

  signedIn("morvant");
  player(10001);
  stub.route("/mvPay.do", {200, "application/json", R"({"result":"1"})"});
  temppay(5, 0);
  frames(2);
  EXPECT_EQ(mgr().tempPayCheckDataId, 5);
  EXPECT_EQ(mgr().tempPayCheckDataTime, 5000);
  // Moves the clock to 5240, so the order is 240 seconds old at its second request and the wait
  // becomes 30. If each request restarted the age, it would be 0 here and the wait would stay at
  // 15.
  serverNow += 240;
  mgr()._checkTempPay(true);
  EXPECT_EQ(mgr().tempPayCheckTime, 30);
  EXPECT_EQ(mgr().tempPayCheckDataTime, 5000) << "the age counts from the first request";
}

TEST_F(ChannelPayTest, AnotherPlayerEmptiesTheWatch) {
  signedIn("morvant");
  player(10001);
  temppay(5, 0);
  frames(2);
  ASSERT_EQ(mgr().tempPayAry.size(), 1u);
  app::ViewUtil::DispatchPlayerDataChangeImmediately("playerReset");
  // The list and the map describe the same orders, so both have to be emptied together.
  EXPECT_TRUE(mgr().tempPayAry.empty());
  EXPECT_TRUE(mgr().tempPayMap.empty());
}

TEST_F(ChannelPayTest, ReportsGoWhereTheChannelsFilterLetsThem) {
  struct Case {
    const char* channel;
    int code;
    bool sent;
  };
  const Case cases[] = {
      {"kw", 2, true},      {"ferrow", 2, false}, {"ferrow", 5, true}, {"ferrowIOS", 3, false},  // no report map
      {"dromak", 8, false}, {"83komJ3", 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.channel) + " " + std::to_string(c.code));
    // Without a status left from the case before, each channel walks through the whole sign-in
    // again.
    mgr().curSta.reset();
    signedIn(c.channel);
    player(10001);
    mgr().GatherGameData(c.code);
    EXPECT_EQ(sdk->codes(), c.sent ? std::vector<int>{PlatOpt::OptTp_UserInfo} : std::vector<int>{});
  }
}

// No player row is synced here, so there are no role fields to report and the call ends without an
// operation.
TEST_F(ChannelPayTest, NoPlayerRecordNoReport) {
  signedIn("kw");
  mgr().GatherGameData(3);
  EXPECT_TRUE(sdk->ops.empty());
}

TEST_F(ChannelPayTest, MorvantsReportIsSignedOverTheBytesSent) {
  signedIn("morvant");
  // Level 4 differs from the helper's default of 3, so finding it in the body shows that the value
  // comes from the player's record.
  player(10001, 4);
  stub.route("/game/log/test", {200, "application/json", R"({"ret":0})"});
  mgr().GatherGameData(3);
  pumpHttp();
  frames(2);
  ASSERT_EQ(stub.seen().size(), 1u);
  const auto seen = stub.seen()[0];
  EXPECT_NE(seen.body.find("\"level\":4"), std::string::npos) << seen.body;
  // The signature is computed again from the body as received. Serialising the fields a second
  // time after signing, with another key order or spacing, would break the match.
  EXPECT_EQ(seen.header, login::UserUtils::DoBase64_HMACSHA1("abcdefgh_123456789", seen.body));
  EXPECT_TRUE(toasts.empty());
  EXPECT_TRUE(sdk->ops.empty());
  // The signing key must not show up in any log line, whatever the report logs on its way.
  for (const auto& line : testsupport::loggedLines())
    EXPECT_EQ(line.text.find("abcdefgh_123456789"), std::string::npos);
}

// An HTTP error names the status, since the body may be empty. With status 200, a ret other than 0
// counts as a failure too, and the toast then shows the whole answer.
TEST_F(ChannelPayTest, FailedSignedReportsShowAToast) {
  struct Case {
    int status;
    const char* body;
    std::string toast;
  };
  const Case cases[] = {
      {404, "", "http commit data failed : response 404"},
      {200, R"({"ret":1})", R"(http commit data failed : {"ret":1})"},
  };
  signedIn("morvant");
  player(10001);
  for (const Case& c : cases) {
    toasts.clear();
    stub.route("/game/log/test", {c.status, "application/json", c.body});
    mgr().GatherGameData(3);
    pumpHttp();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].first, c.toast);
  }
}

}  // namespace
}  // namespace logintest

namespace logintest {
namespace {

TEST(ReportJson, OneFlatObjectInMapOrder) {
  struct Case {
    core::Ref<core::Table> fields;
    std::string want;
  };
  const Case cases[] = {
      {table({}), "{}"},
      {table({{"event_id", Value(1)}, {"appid", Value(1104850001)}, {"fight_value", Value("12.5")}}),
       R"({"event_id":1,"appid":1104850001,"fight_value":"12.5"})"},
      {table({{"name", Value("a\"b\\c\n区")}}), R"({"name":"a\"b\\c\u000a区"})"},
      // Whatever the keys, one object; what is no flat value is null.
      {core::Table::map({{Value(1), Value("a")}, {Value(2), Value(std::numeric_limits<double>::infinity())}}),
       R"({"1":"a","2":null})"},
      {table({{"sub", Value(table({{"x", Value(1)}}))}, {"ok", Value(true)}}), R"({"sub":null,"ok":true})"},
  };
  for (const Case& c : cases) EXPECT_EQ(login::ReportJson(*c.fields), c.want);
}

}  // namespace
}  // namespace logintest
