// A channel build end to end over the loopback: the scripted SDK signs in,
// localserver's channel backend verifies the sign-in, the game login runs,
// the signed role-event report is taken, and a purchase goes from the pay
// operation through the temporary order to its commit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/integration/channel_loopback.hpp"

namespace {

using login::PlatOpt;
using login::PlatSta;
using loopback::kReportKey;
namespace tag = native::MSG_TAG;

class ChannelOverLoopback : public loopback::ChannelLoopback {};

TEST_F(ChannelOverLoopback, TheSdkSignsInAndTheChannelLoginReachesTheFirstData) {
  signIn();
  EXPECT_EQ(sdk->codes(), (std::vector<int>{PlatOpt::OptTp_PreInit, PlatOpt::OptTp_Init, PlatOpt::OptTp_Login}));
  EXPECT_EQ(mgr().accountid, "mv-account");
  EXPECT_EQ(mgr().platformInfo.params->get("loginPort"), core::Value(server->port()));
  EXPECT_EQ(received(tag::MsgTpChannelLogin), 1);
  // The entering report was signed as the backend checks it.
  ASSERT_TRUE(play([&] { return backendHits("/game/log/test") == 1; }));
  play([&] { return native::HttpRequest::instance().pending() == 0; });
  EXPECT_TRUE(toasts.empty());
  EXPECT_TRUE(alerts.empty());
  for (const auto& line : testsupport::loggedLines())
    for (const char* secret : {"mv-password", "fake-access-token", "fake-pay-token", kReportKey})
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

TEST_F(ChannelOverLoopback, ANewRoleIsReportedAsCreatedThenEntered) {
  sdk = fakesdk::installFakeSdk("kw");
  signIn();
  std::vector<std::string> reports;
  for (const auto& op : sdk->operations())
    if (op.code == PlatOpt::OptTp_UserInfo) reports.emplace_back(op.params.asTable().get("type").textOr("?"));
  EXPECT_EQ(reports, (std::vector<std::string>{"create", "enter"}));
}

TEST_F(ChannelOverLoopback, APurchaseIsPaidKeptAsATemporaryOrderAndCommitted) {
  signIn();
  auto pay = core::Table::make();
  pay->set("productId", core::Value("3"));
  pay->set("price", core::Value(6));
  mgr().Payment(pay);
  ASSERT_TRUE(play([&] { return received(tag::Activity_TempPay) == 1; }));
  EXPECT_EQ(sdk->codes().back(), PlatOpt::OptTp_Pay);
  // The order arrives as a pending record, is committed and then completed.
  ASSERT_TRUE(play([&] { return received(tag::Activity_TempPayComplete) == 1; }));
  ASSERT_TRUE(play([&] {
    auto row = data().GetPlayerData("temppay", 1);
    return row && row->member("complete") == core::Value(1) && mgr().tempPayAry.empty();
  }));
  EXPECT_EQ(data().GetPlayerData("temppay", 1)->member("money"), core::Value(600));
  EXPECT_FALSE(mgr().tempPayScheduleId) << "the per-frame check stops with the list empty";
  EXPECT_TRUE(toasts.empty());
}

TEST_F(ChannelOverLoopback, SigningOutInTheSdkReportsTheExitThenTheChooserLeadsToANewLogin) {
  testsupport::RecordingSceneViews views;
  testsupport::StandIns stand;
  stand.service<app::SceneViews>(views);
  signIn();
  const std::size_t reportsBefore = backendHits("/game/log/test");
  sdk->signOut();
  // The automatic sign-in was used up: the chooser asks this time.
  ASSERT_TRUE(play([&] { return !views.opened.empty(); }));
  EXPECT_EQ(mgr().connectStatus, login::ConnectStatus::Sta_Disconnect);
  ASSERT_TRUE(play([&] { return backendHits("/game/log/test") > reportsBefore; })) << "the exit report";
  const core::Value style(1);
  views.opened[0].args.at(0).asCallable().call(std::span<const core::Value>(&style, 1));
  ASSERT_TRUE(play([&] { return mgr().platformInfo.loginSta == PlatSta::Sta_LoginComplete; }));
  EXPECT_EQ(sdk->operations().back().params.asTable().get("loginStyle"), core::Value(1));
  EXPECT_EQ(received(tag::MsgTpChannelLogin), 2);
}

}  // namespace
