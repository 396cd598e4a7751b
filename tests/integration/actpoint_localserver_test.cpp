// An action-point purchase against the local server: the pools read the
// records the login pushes, the confirmed purchase goes out as ActPint_Buy,
// and the server's pushes of "player" and "actPoint" move the pool and the
// day's count before the reply ends the wait.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/controls/message/messagedelegate.hpp"
#include "app/models/actpoint/actpointmgr.hpp"
#include "app/models/actpoint/registration.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "native/msgtag.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/model_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using actpoint::ActPointMgr;
using loopback::pumpUntil;

class ActPointLoopback : public loopback::ModelLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    actpoint::registerActPointModels();
    standIns.service<app::SceneViews>(views).service<app::Alerts>(alerts).service<app::Toasts>(toasts);
  }

  ActPointMgr& pools() { return *app_->manager<ActPointMgr>(); }
  double playerField(const char* name) { return data().GetPlayerDataOne("player")->member(name).numberOr(-1); }
  double buyAmt(int code) {
    auto record = data().GetPlayerData("actPoint", code);
    return record ? record->member("buyAmt").numberOr(-1) : -1;
  }

  // Connects and logs in; true once the pool records are in the mirror.
  bool logIn(localserver::LocalServer& server) {
    pools();
    return ModelLoopback::logIn(server, [&] { return data().GetPlayerDataOne("player") && buyAmt(6) == 0; });
  }

  testsupport::RecordingSceneViews views;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingToasts toasts;
};

TEST_F(ActPointLoopback, APurchaseChargesAndPushesThePool) {
  localserver::LocalServer server(loopback::scenarioOptions());
  ASSERT_TRUE(logIn(server));
  EXPECT_EQ(pools().GetCurrentActPoint(8), 100) << "refilled from the login's freshTime: nothing yet";

  pools().BuyActPoint(8);
  ASSERT_EQ(views.opened.size(), 1u);
  ASSERT_EQ(views.opened[0].name, ActPointMgr::kBuyView);
  views.opened[0].args.at(3).asCallable().invoke();
  ASSERT_TRUE(pumpUntil([&] { return !app::MessageDelegate::isWaiting(native::MSG_TAG::ActPint_Buy); }));

  const std::vector<std::string> log = server.requestLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "ActPint_Buy(8)"), log.end());
  EXPECT_EQ(playerField("gold"), 40);
  EXPECT_EQ(pools().GetCurrentActPoint(8), 200);
  EXPECT_EQ(buyAmt(8), 1);
  // The second purchase of the day needs a month card, and this build has no events.
  pools().BuyActPoint(8);
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_TRUE(alerts.shown[0].confirm);
  EXPECT_EQ(views.opened.size(), 1u);
}

}  // namespace
