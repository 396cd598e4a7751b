// The channel side of the login manager over a recording SDK: the status
// machine, the busy check, the review-build file, the login style chooser,
// the SDK's commands, payments with their temporary orders, and role-event
// reports with their signature.

#include <gtest/gtest.h>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/waitspinner.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/channel/facebookmgr.hpp"
#include "app/models/login/userutils.hpp"
#include "native/gparam.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/models/login/channel_fixture.hpp"

namespace logintest {
namespace {

using login::PlatOpt;
using login::PlatSta;

// No SDK in the build, or a launch in debug mode: the channel path is off,
// decided once, and nothing reaches an SDK.
TEST_F(ChannelTest, WithoutAnSdkOrInDebugModeNothingIsInstalledAndNothingIsSent) {
  // In the second case the SDK is present, so the flag alone switches the channel off. It is the
  // value false that means debug mode here; nil leaves the channel on.
  struct Case {
    const char* what;
    bool sdkThere;
    Value debugModel;
  };
  const Case cases[] = {{"no SDK", false, Value()}, {"debug mode", true, Value(false)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The decision is kept after the first question, so it has to be cleared for each case to
    // decide anew.
    mgr().usePlatform.reset();
    native::IPlatformInterface::installSdk(c.sdkThere ? sdk : nullptr);
    native::G_PARAM().set("DEBUG_MODEL", c.debugModel);
    EXPECT_FALSE(mgr().IsUsePlatform());
    // With the SDK back in place the answer must still be false: the first decision counts, not
    // what is installed now.
    native::IPlatformInterface::installSdk(sdk);
    EXPECT_FALSE(mgr().IsUsePlatform()) << "decided once";
    mgr().DoPlatformOpt(PlatOpt::OptTp_Login);
    // A message from the SDK is ignored as well, so no status is taken over from it.
    progress(1, 0, 0, "");
    EXPECT_TRUE(sdk->ops.empty());
    EXPECT_FALSE(mgr().platformInfo.status.has_value());
    // The parameter table is shared by the whole process; left at false it would switch the
    // channel off for later tests too.
    native::G_PARAM().set("DEBUG_MODEL", Value());
  }
}

TEST_F(ChannelTest, AnOperationWithoutParametersCarriesOneNumberZero) {
  ASSERT_TRUE(mgr().IsUsePlatform());
  // Keeps the raw fields. RecordingSdk decodes the parameters into a value, which would not show
  // how many fields the message carried.
  struct Grab final : native::PlatformSdk {
    void receive(const core::Ref<native::QelNetMsg>& m) override { fields = m->fields().size(), first = m->fields(); }
    std::size_t fields = 0;
    std::vector<native::QelNetMsg::Field> first;
  };
  auto grab = std::make_shared<Grab>();
  native::IPlatformInterface::installSdk(grab);
  mgr().DoPlatformOpt(PlatOpt::OptTp_Exit);
  ASSERT_EQ(grab->fields, 1u);
  // The fields are put into a fresh message so that its own reader tells whether the first one is
  // a number.
  auto m = native::QelNetMsg::create();
  m->fields() = grab->first;
  EXPECT_EQ(m->ReadNumber(), 0);
}

// Each new status triggers the next step: 1 sends the init to the SDK, 2 sends the login, and 3
// starts the game's own login over HTTP. The loginSta checked after each step follows the status
// reported.
TEST_F(ChannelTest, TheStatusMachineWalksFromInitToTheHttpLogin) {
  ASSERT_TRUE(mgr().IsUsePlatform());
  progress(1, 0, 99, "", table({{"platName", Value("kw")}}));
  EXPECT_EQ(sdk->codes(), (std::vector<int>{PlatOpt::OptTp_Init}));
  EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_PlatBeforeInit);
  // The same status again runs no enter action.
  progress(1, 0, 99, "");
  EXPECT_EQ(sdk->codes().size(), 1u);
  progress(2, 0, 100, "");
  EXPECT_EQ(sdk->codes(), (std::vector<int>{PlatOpt::OptTp_Init, PlatOpt::OptTp_Login}));
  EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_PlatBeforeLogin);
  EXPECT_TRUE(sdk->ops[1].params.isTable());
  progress(3, 0, 101, "", table({{"uid", Value("u1")}, {"sid", Value("s1")}}));
  EXPECT_EQ(mgr().platformInfo.loginSta, PlatSta::Sta_PlatLogined);
  // The request is only queued here. Nothing polls it in this test, so no answer can change the
  // state.
  EXPECT_EQ(native::HttpRequest::instance().pending(), 1u);
  EXPECT_EQ(mgr().platformInfo.params->get("uid"), Value("u1"));
  // Names are logged, values never.
  EXPECT_TRUE(testsupport::loggedInfo("Platform get info param sid"));
  for (const auto& line : testsupport::loggedLines()) EXPECT_EQ(line.text.find("s1 "), std::string::npos);
}

TEST_F(ChannelTest, SigningOutAfterAGameLoginReportsTheExitAndDisconnectsFirst) {
  struct Case {
    int from;
    bool reported;
  };
  // Only a player who was signed in, status 3, has a game login to leave. Falling back from status
  // 1 to 2 just asks for the login.
  for (const Case c : {Case{3, true}, Case{1, false}}) {
    SCOPED_TRACE(c.from);
    mgr().curSta.reset();
    mgr().IsUsePlatform();
    player(10001);
    progress(c.from, 0, 0, "", table({{"platName", Value("ferrow")}}));
    // Arriving at status 3 queues the HTTP login; it is dropped so that no answer to it disturbs
    // the sign-out.
    native::HttpRequest::instance().reset();
    // The status is set to normal by hand, so that a later Sta_Disconnect can only come from the
    // sign-out.
    mgr().connectStatus = login::ConnectStatus::Sta_Normal;
    sdk->ops.clear();
    progress(2, 0, 102, "");
    const std::vector<int> want = c.reported ? std::vector<int>{PlatOpt::OptTp_UserInfo, PlatOpt::OptTp_Login}
                                             : std::vector<int>{PlatOpt::OptTp_Login};
    // The order matters: the exit report has to leave before the operation that starts the next
    // login.
    EXPECT_EQ(sdk->codes(), want);
    if (c.reported) {
      EXPECT_EQ(sdk->ops[0].params.asTable().get("op"), Value(3));
    }
    EXPECT_EQ(mgr().connectStatus == login::ConnectStatus::Sta_Disconnect, c.reported);
  }
}

// The alert hangs on the platformInfo change event, which may fire again for the same state. Two
// more raises must not stack further alerts, and the init waits until the player presses the
// button.
TEST_F(ChannelTest, AnSdkErrorOpensOneRetryAlertWhateverTheRaises) {
  ASSERT_TRUE(mgr().IsUsePlatform());
  progress(1, 0, 100, "init failed", table({{"platName", Value("kw")}}));
  app::ViewUtil::DispatchPlayerDataChangeImmediately("platformInfo");
  app::ViewUtil::DispatchPlayerDataChangeImmediately("platformInfo");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].text, "init failed");
  EXPECT_EQ(alerts[0].title, "重试");
  EXPECT_TRUE(sdk->ops.empty());
  alerts[0].ok();
  EXPECT_EQ(sdk->codes(), (std::vector<int>{PlatOpt::OptTp_Init}));
  // Signed in, a failed operation opens nothing.
  alerts.clear();
  progress(3, 0, 105, "pay failed");
  EXPECT_TRUE(alerts.empty());
}

TEST_F(ChannelTest, AnOperationWhileTheSdkIsBusyIsDropped) {
  ASSERT_TRUE(mgr().IsUsePlatform());
  // The second argument names an operation still under way; any value but 0 there makes the SDK
  // busy. The status itself is signed in, so being busy is the only reason for the drop.
  progress(3, 105, 101, "", table({{"platName", Value("kw")}}));
  sdk->ops.clear();
  for (int op : {PlatOpt::OptTp_Login, PlatOpt::OptTp_Exit, PlatOpt::OptTp_AccountCenter}) mgr().DoPlatformOpt(op);
  EXPECT_TRUE(sdk->ops.empty());
  // The drop is silent: neither an alert nor a toast tells the player.
  EXPECT_TRUE(alerts.empty());
  EXPECT_TRUE(toasts.empty());
}

TEST_F(ChannelTest, TheReviewFileIsReadOnceAndItsEntryRunsOnce) {
  struct Case {
    const char* channel;
    const char* version;
    std::optional<bool> examine;
    bool replaced;
  };
  const Case cases[] = {
      {"norvane", "1.5", true, true},
      {"83komIOS", "1.3", true, false},
      {"kw", "1.0", false, false},
  };
  engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    // Loads the tables again for each case, because the one before may have replaced an address in
    // them.
    shippedSettings();
    app::setSetting("REVIEW_BACKEND_HOST", Value("10.0.0.9"));
    // Empty means not decided yet; a decided value from the last case would stop the check from
    // running.
    mgr().isExamine.reset();
    mgr().IsUsePlatform();
    mgr().platformInfo.params = table({{"platName", Value(c.channel)}});
    mgr().DoPlatformOpt(PlatOpt::OptTp_AccountCenter);
    EXPECT_FALSE(mgr().isExamine.has_value());  // the version is not known yet
    mgr().platformInfo.params->set("version", Value(c.version));
    mgr().DoPlatformOpt(PlatOpt::OptTp_AccountCenter);
    EXPECT_EQ(mgr().isExamine, c.examine);
    auto url = app::channelEndpoint("PLATFORM_LOGINURL", c.channel);
    // Without this check a missing address would be dereferenced in the line below.
    ASSERT_TRUE(url);
    EXPECT_EQ(url->find("10.0.0.9") != std::string::npos, c.replaced) << *url;
  }
}

TEST_F(ChannelTest, WithoutTheReviewFileTheCheckEndsFalseAndNeverReadsAgain) {
  // This directory holds no review file, so the check ends with false. That is a decision, unlike
  // an empty value, so the changed search path further down no longer matters.
  engine::FileUtils::instance().setSearchPaths({GAME_FIXTURES_DIR});
  mgr().IsUsePlatform();
  mgr().platformInfo.params = table({{"platName", Value("norvane")}, {"version", Value("1.5")}});
  mgr().DoPlatformOpt(PlatOpt::OptTp_AccountCenter);
  EXPECT_EQ(mgr().isExamine, false);
  engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
  mgr().DoPlatformOpt(PlatOpt::OptTp_AccountCenter);
  EXPECT_EQ(mgr().isExamine, false);
}

// The bottom bar's Facebook entry: offered channels only, never in a review
// build or without an SDK; its tap is the channel operation 110.
TEST_F(ChannelTest, FacebookIsOfferedToItsChannelsOutsideReviewBuilds) {
  // All conditions have to hold at once. The two norvane rows differ only in their version, so the
  // review check alone makes the difference between them.
  struct Case {
    const char* channel;
    const char* version;
    bool offered;
  };
  const Case cases[] = {
      {"norvane", "1.5", false},  // a review build of an offering channel
      {"norvane", "9.9", true},
      {"kw", "1.0", false},  // a channel without the entry
  };
  engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.channel) + " " + c.version);
    shippedSettings();
    // Otherwise the answer for norvane 1.5 would also be used for 9.9.
    mgr().isExamine.reset();
    mgr().IsUsePlatform();
    mgr().platformInfo.params = table({{"platName", Value(c.channel)}, {"version", Value(c.version)}});
    EXPECT_EQ(mgr().OffersFacebook(), c.offered);
  }
  sdk->ops.clear();
  mgr().DoPlatformOpt(PlatOpt::OptTp_Facebook);
  EXPECT_EQ(sdk->codes(), std::vector<int>{110});

  // Both decisions are cleared, so the missing SDK is noticed and not hidden behind the earlier
  // answer.
  mgr().usePlatform.reset();
  native::IPlatformInterface::installSdk(nullptr);
  mgr().isExamine.reset();
  EXPECT_FALSE(mgr().OffersFacebook()) << "no SDK";
}

TEST_F(ChannelTest, MorvantSignsInAutomaticallyOnceThenAsksForTheStyle) {
  mgr().IsUsePlatform();
  // autoLogin arrives as the text true, not as a boolean.
  mgr().platformInfo.params = table({{"platName", Value("morvant")}, {"autoLogin", Value("true")}});
  mgr().DoPlatformOpt(PlatOpt::OptTp_Login, core::Table::make());
  ASSERT_EQ(sdk->codes(), (std::vector<int>{PlatOpt::OptTp_Login}));
  EXPECT_FALSE(sdk->ops[0].params.asTable().has(Value("loginStyle")));
  EXPECT_TRUE(views.opened.empty());

  // The automatic sign-in is used up by the first login. This one sends nothing to the SDK and
  // opens the chooser instead; the operation follows only when the chooser calls back.
  mgr().DoPlatformOpt(PlatOpt::OptTp_Login, core::Table::make());
  EXPECT_EQ(sdk->ops.size(), 1u);
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "uiplatmorvantlogin");
  ASSERT_TRUE(views.opened[0].args.at(0).isCallable());
  const Value style(2);
  // The chooser gets a function as its first argument and calls it with the chosen style, which is
  // what the test does in its place.
  views.opened[0].args[0].asCallable().call(std::span<const Value>(&style, 1));
  ASSERT_EQ(sdk->ops.size(), 2u);
  EXPECT_EQ(sdk->ops[1].params.asTable().get("loginStyle"), Value(2));
  // The choice is used up by the login it started, so it does not carry over to a later one.
  EXPECT_FALSE(mgr().morvantLoginStyle.has_value());
}

// Without autoLogin the first login goes straight to the chooser.
TEST_F(ChannelTest, ASecondLoginWhileTheChooserIsUpOpensNoSecondChooser) {
  mgr().IsUsePlatform();
  mgr().platformInfo.params = table({{"platName", Value("morvant")}});
  mgr().DoPlatformOpt(PlatOpt::OptTp_Login, core::Table::make());
  ASSERT_EQ(views.opened.size(), 1u);
  // The chooser as it stands on the scene: inside its dimming layer.
  auto layer = engine::Node::create();
  auto chooser = engine::Node::create();
  chooser->setName("uiplatmorvantlogin");
  layer->addChild(chooser);
  scene->addChild(layer);
  mgr().DoPlatformOpt(PlatOpt::OptTp_Login, core::Table::make());
  EXPECT_EQ(views.opened.size(), 1u);
  EXPECT_TRUE(sdk->ops.empty());
  // Gone (a choice, or the scene changed): the next login asks again.
  scene->removeChild(layer.get());
  mgr().DoPlatformOpt(PlatOpt::OptTp_Login, core::Table::make());
  EXPECT_EQ(views.opened.size(), 2u);
}

TEST_F(ChannelTest, TheSdksErrorsAndCommands) {
  ASSERT_TRUE(mgr().IsUsePlatform());
  // An error without text shows nothing, so no empty toast appears.
  command(native::kPlatformErrorMsg, "");
  EXPECT_TRUE(toasts.empty());
  command(native::kPlatformErrorMsg, "支付失败");
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0], std::make_pair(std::string("支付失败"), false));

  // The player starts as a guest; a successful binding has to turn the stored flag from 1 to 0.
  mgr().platformInfo.params->set("isguest", Value(1));
  command(native::kPlatformCommandMsg, "binding_success");
  EXPECT_EQ(mgr().platformInfo.params->get("isguest"), Value(0));

  // A guest's payment is refused with an offer to bind the account, and only the alert's button
  // starts the binding.
  command(native::kPlatformCommandMsg, "prepay_err_guest");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].title, "去绑定");
  alerts[0].ok();
  EXPECT_EQ(sdk->codes(), (std::vector<int>{PlatOpt::OptTp_Binding}));

  // An unknown command is ignored; the one alert is still that of the command before.
  command(native::kPlatformCommandMsg, "something_else");
  EXPECT_EQ(alerts.size(), 1u);
}

// What the commands reach: the wait lock and the event manager, each
// recorded by a stand-in, and the social rewards, claimed from the server by
// the real rewards manager.
struct Reached {
  // One list for all recorders, so the order of calls across them can be seen. It is static and
  // keeps its entries until a case clears it.
  static inline std::vector<std::string> calls;
};
struct RecordingSpinner final : app::WaitSpinner {
  void start(const std::string& tag) override { Reached::calls.push_back("start " + tag); }
  void stop(const std::string& tag) override { Reached::calls.push_back("stop " + tag); }
  // Never reports a wait, so the spinner itself holds nothing back.
  bool isWaiting() const override { return false; }
};

// The events feature's payments: a purchase carried on is recorded.
struct RecordingPayments final : app::Payments {
  bool haveMonthlyCard() override { return false; }
  void executePaymentBuy() override { Reached::calls.emplace_back("ExecutePaymentBuy"); }
  core::Value paymentTemplate(double) override { return {}; }
};

TEST_F(ChannelTest, CommandsReachTheWaitLockTheEventsAndTheRewards) {
  RecordingSpinner spinner;
  RecordingPayments payments;
  // The recorders take the places of the wait lock and the payments, while the rewards manager
  // registered next is the real one. Its claims therefore show up in sent and not in Reached.
  stand.service<app::WaitSpinner>(spinner).service<app::Payments>(payments);
  channel::registerFacebookManager();
  ASSERT_TRUE(mgr().IsUsePlatform());
  struct Case {
    const char* command;
    std::vector<std::string> reached;
    std::vector<double> claimed;  // the reward kinds asked of the server
  };
  // The number after facebook_ selects the reward: 1 claims for a like and 2 for a share, while 3
  // reaches nothing.
  const Case cases[] = {
      {"pay_start_waiting", {"start pay_waiting"}, {}},
      {"pay_stop_waiting", {"stop pay_waiting"}, {}},
      {"prepay_succ", {"ExecutePaymentBuy"}, {}},
      {"facebook_1", {}, {channel::FacebookManager::TYPE::LIKE}},
      {"facebook_2", {}, {channel::FacebookManager::TYPE::SHARE}},
      {"facebook_3", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Reached::calls.clear();
    sent.clear();
    command(native::kPlatformCommandMsg, c.command);
    EXPECT_EQ(Reached::calls, c.reached);
    std::vector<double> claimed;
    for (const auto& m : sent) {
      // Other messages may be sent along the way, so only reward claims are counted. A claim
      // without its kind becomes -1 and fails the comparison.
      if (m->type() != native::MSG_TAG::Activity_FaceBookReward) continue;
      auto copy = m->copy();
      claimed.push_back(copy->remaining() ? copy->ReadNumber() : -1);
    }
    EXPECT_EQ(claimed, c.claimed);
    // No server answers in this test, so the wait for the reward message is ended by hand; left
    // standing, it could hold back the claim of the next case.
    app::MessageDelegate::UnWaitMsg(native::MSG_TAG::Activity_FaceBookReward);
  }
}

TEST_F(ChannelTest, LogoutSuccessReturnsToTheLoginSceneOneSecondLater) {
  ASSERT_TRUE(mgr().IsUsePlatform());
  // Starts in another scene, so that finding MainScene at the end proves the return.
  app::SceneStack::EnterScene("city.uicity");
  frames(2);
  mgr().connectStatus = login::ConnectStatus::Sta_Normal;
  command(native::kPlatformCommandMsg, "logout_success");
  // A frame counts 0.1 s. The one inside command() and these seven make 0.8 s, still short of the
  // second; five more bring it to 1.3 s, past the delay.
  frames(7);  // 0.8 s
  EXPECT_EQ(mgr().connectStatus, login::ConnectStatus::Sta_Normal);
  frames(5);
  EXPECT_EQ(mgr().connectStatus, login::ConnectStatus::Sta_Disconnect);
  EXPECT_TRUE(engine::Director::instance().getRunningScene()->getChildByName("MainScene"));
}

// A channel with an init endpoint fetches its parameters once before the
// SDK's init; the shipped tables have none, so a test row stands in.
TEST_F(ChannelTest, InitParametersAreFetchedOnceBeforeTheInit) {
  // The failure rows fix what the alert shows: the result text if there is one, as in busy, and
  // otherwise the HTTP status, even when that is 200.
  struct Case {
    int status;
    const char* body;
    const char* alert;  // "" when the init goes out
  };
  const Case cases[] = {
      {200, R"({"result":"success","appKey":"k1"})", ""},
      {200, R"({"result":"busy"})", "http request init param failed : busy"},
      {200, R"({"other":1})", "http request init param failed : 200"},
      {503, "", "http request init param failed : 503"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    alerts.clear();
    sdk->ops.clear();
    // Clears what an earlier case fetched; otherwise the init would go out without a request.
    mgr().platInitParam = nullptr;
    app::setSetting("PLATFORM_INITURL", Value(table({{"kw", Value(stub.url("/init.do"))}})));
    // Lists which platform parameters go into the request. The uid u9 set below therefore arrives
    // as the body uid=u9.
    app::setSetting("PLATFORM_INITPARAM", Value(table({{"kw", Value(table({{"uid", Value("uid")}}))}})));
    stub.route("/init.do", {c.status, "application/json", c.body});
    mgr().IsUsePlatform();
    mgr().platformInfo.params = table({{"platName", Value("kw")}, {"uid", Value("u9")}});
    mgr().DoPlatformOpt(PlatOpt::OptTp_Init, core::Table::make());
    EXPECT_TRUE(sdk->ops.empty()) << "nothing to the SDK before the parameters";
    // The init operation is held until this request is answered; a success sends it on without
    // another call from the test.
    pumpHttp();
    EXPECT_EQ(stub.seen().back().body, "uid=u9");
    if (std::string(c.alert).empty()) {
      EXPECT_TRUE(alerts.empty());
      EXPECT_EQ(sdk->codes(), (std::vector<int>{PlatOpt::OptTp_Init}));
      // The fetched fields join the platform parameters, where later operations can read them.
      EXPECT_EQ(mgr().platformInfo.params->get("appKey"), Value("k1"));
      // Fetched once: the next init goes straight out.
      const std::size_t requests = stub.seen().size();
      mgr().DoPlatformOpt(PlatOpt::OptTp_Init, core::Table::make());
      EXPECT_EQ(stub.seen().size(), requests);
      EXPECT_EQ(sdk->ops.size(), 2u);
    } else {
      ASSERT_EQ(alerts.size(), 1u);
      EXPECT_EQ(alerts[0].text, c.alert);
      EXPECT_EQ(alerts[0].title, "重试");
      EXPECT_TRUE(sdk->ops.empty());
      // A failed fetch leaves nothing stored, so the next init asks for the parameters again.
      EXPECT_FALSE(mgr().platInitParam);
    }
  }
}

// The digest of 20 bytes always encodes to 28 characters ending in one equals sign. The last row's
// key of 80 bytes exceeds SHA-1's block of 64, so it has to be hashed before use; the short keys
// never reach that branch.
TEST(UserUtils, HmacSha1AsBase64) {
  struct Case {
    std::string key, data, want;
  };
  const Case cases[] = {
      {"Jefe", "what do ya want for nothing?", "7/zfauXrL6LSdBbV8YTfnCWafHk="},
      {"", "", "+9sdGxiqbAgyS31ktx+3Y3BpDh0="},
      {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "qkrl4VJy0A6VcFY3zoo7Ve1AIRI="},
  };
  for (const Case& c : cases) EXPECT_EQ(login::UserUtils::DoBase64_HMACSHA1(c.key, c.data), c.want) << c.data;
}

}  // namespace
}  // namespace logintest
