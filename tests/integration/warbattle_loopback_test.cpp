// The inner battle field against localserver's "citybattle.json": entering
// city 201 brings its battle, the field puts both queues on the ground, and
// the record's deletion, the way a battle ends, opens the result dialog
// once the queued fight is let go (the scenario pushes no replay).

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/login/afterlogin.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/registration.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/war/registration.hpp"
#include "app/views/war/uiwarbattle.hpp"
#include "app/views/war/uiwarresult.hpp"
#include "core/callable.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/integration/model_loopback.hpp"
#include "tests/support/economy_models.hpp"

namespace {

namespace tag = native::MSG_TAG;
// Plays one city battle from entry to result against a scripted server. The test logs in, sends
// the enter message and waits for its reply, then builds the battle view in a scene of its own. It
// then pushes the deletion of the battle record and steps server time and frames together until
// the result dialog appears. Messages are only taken in when the network is polled, which frames()
// does before each step.
constexpr double kPlayer = 10001;

class WarBattleLoopback : public loopback::ModelLoopback {
 protected:
  bool holdsDeviceClock() const override { return true; }
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    city::registerCityModels();
    guide::registerGuideModels();
    combatteam::registerCombatTeamModels();
    combat::registerCombatControlModels();
    hero::registerHeroModels();
    skill::registerSkillModels();
    soldier::registerSoldierModels();
    campaignmap::registerCampaignMapModels();
    app::registerUIEmptyView();
    war::registerWarViews();
    standIns.service<app::Toasts>(toasts);
  }
  // Counts over everything the server has received since it was created, not just since the last
  // call.
  int sent(localserver::LocalServer& server, int type) {
    int n = 0;
    for (const auto& m : server.received()) n += m->type() == type;
    return n;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      native::NetWork::instance().poll();
      engine::Director::instance().step(1.0f / 60);
    }
  }
  // Counts the dialogs instead of finding one, so that a second one opened by mistake would show
  // in the comparison with 1.
  int results() {
    int n = 0;
    for (const auto& c : scene_->getChildren()) n += dynamic_cast<war::UIWarResult*>(c.get()) != nullptr;
    return n;
  }
  testsupport::RecordingToasts toasts;
  core::Ref<engine::Node> scene_;
};

TEST_F(WarBattleLoopback, TheFieldShowsTheBattleAndItsEndOpensTheResult) {
  localserver::LocalServer server(loopback::scenarioOptions("citybattle.json"));
  // The three apply records serve as the sign that the login data has arrived.
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("warCountryServantApply") == 3; }));
  data().m_nPlayerID = core::Value(kPlayer);
  login::runAfterLoginSteps(*app_);
  // The marker tells "no reply yet" from a reply with an empty text, which would also end the
  // wait.
  std::string reply = "none";
  // Passed by address to both the message and the view, so it has to outlive those calls.
  const core::Value city(201);
  app::MessageDelegate::SendSimpleWaitingMsg(
      tag::War_CityBattleEnter, core::Args(&city, 1), true, core::Value(core::function([&](core::Args a) {
        reply = dynamic_cast<native::QelNetMsg&>(core::arg(a, 0).asHost()).ReadString();
        return core::Value();
      })));
  ASSERT_TRUE(loopback::pumpUntil([&] { return reply != "none"; }));
  EXPECT_EQ(sent(server, tag::War_CityBattleEnter), 1);

  scene_ = engine::Node::create();
  engine::Director::instance().runWithScene(scene_);
  core::Ref<app::ViewBase> v = app_->createView(war::UIWarBattle::kViewName, core::Args(&city, 1));
  scene_->addChild(v);
  frames(5);
  auto& field = *dynamic_cast<war::UIWarBattle*>(v.get());
  EXPECT_EQ(field.battleTeamViews().size(), 6u) << "both queues walk in";

  // The tag is taken from the client's own record layout, so the pushed deletion is encoded for
  // the structure the client knows.
  const double st = static_cast<double>(data().m_tDataStruct.at("warcitybattle")->structtag);
  // The first list, the changed records, is empty; the second names key 9001 of "warcitybattle" as
  // deleted.
  server.push(*native::playerdata::encodeSyncData({}, {{"warcitybattle", st, {9001}}}));
  // Each round moves the server by one second and runs 60 frames of 1/60 s, so both sides advance
  // equally. The loop stops at the first dialog or after 8 rounds, and then the count below fails
  // if none has opened.
  for (int s = 0; s < 8 && results() == 0; ++s) {
    advance(server, 1);
    frames(60);
  }
  EXPECT_EQ(results(), 1);
  scene_->removeAllChildren();
  scene_ = nullptr;
}

}  // namespace
