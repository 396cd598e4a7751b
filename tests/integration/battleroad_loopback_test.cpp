// The battle road over the local server on "battle.json", every step a real
// view over the real models and shipped tables: the start request opens the
// one-team preparation, its fight button uploads the team and enters the
// battle scene, the scene makes the real HUD, whose start control starts the
// round; the round plays frame by frame to the real result screen, whose
// first close sends the end of the battle and shows the reward, and whose
// second close leaves for the world map. The hero heads and the world map
// are stand-ins by name.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/combat/combatscene.hpp"
#include "app/views/combat/hud/uicombat.hpp"
#include "app/views/combat/prepare/registration.hpp"
#include "app/views/combat/prepare/uisingleprepare.hpp"
#include "app/views/combat/registration.hpp"
#include "app/views/combat/result/registration.hpp"
#include "app/views/combat/result/uicombatresult.hpp"
#include "app/views/soldier/registration.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/integration/battlescene_app.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/named_stand_in.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/battle_models.hpp"
#include "tests/support/combat_stand_ins.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/touches.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using combat::CombatManager;
using combatview::CombatScene;
using loopback::NamedStandIn;
using loopback::pumpUntil;

using loopback::kNow;

class BattleRoadLoopback : public loopback::ScreenLoopback {
 protected:
  bool onDesignScreen() const override { return true; }
  void registerModules(testsupport::StandIns& standIns) override {
    NamedStandIn::made.clear();
    testsupport::registerBattleTeamModels();
    combat::registerCombatControlModels();
    soldier::registerSoldierViews();
    combatprepare::registerPrepareViews();
    combatview::registerCombatViews();
    combatview::registerCombatHudViews();
    combatresult::registerCombatResultViews();
    combatprepare::UISinglePrepare::lastTeamId.reset();
    standIns.service<app::Session>(session_)
        .view<NamedStandIn>("hero.uiherohead")
        .view<NamedStandIn>(CombatManager::kMapScene)
        .service<app::Toasts>(toasts_)
        .service<app::Alerts>(alerts_);
  }
  void dropViews() override {
    app::SecondaryView::Reset();
    if (engine::Node* running = engine::Director::instance().getRunningScene()) running->removeAllChildren();
  }

  CombatManager& mgr() { return *app_->manager<CombatManager>(); }
  static std::vector<std::string> requests(localserver::LocalServer& server, const std::string& name) {
    return battlescenetest::requests(server, name);
  }
  static void frame() {
    engine::Director::instance().step(1.0f / 60);
    native::NetWork::instance().poll();
  }
  // Steps frames (the network pumped) until done. It gives up only once a
  // battle's worth of frames is stepped and the loopback's wall-clock limit
  // passed: an idle frame takes microseconds, so frames alone do not wait
  // for a server reply on a loaded machine.
  template <class F>
  static bool until(F done) {
    const auto deadline = std::chrono::steady_clock::now() + loopback::kGiveUp;
    for (int i = 0;; ++i) {
      if (done()) return true;
      if (i >= 60 * 300) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
      }
      frame();
    }
  }
  static void tap(app::ViewBase& v, const char* name) {
    engine::Node* n = app::ViewUtil::BoundNode(v, name);
    ASSERT_NE(n, nullptr) << name;
    testsupport::tapMiddle(*n);
  }

  testsupport::RecordingToasts toasts_;
  testsupport::RecordingAlerts alerts_;
  testsupport::ReportsStandIn session_;
};

TEST_F(BattleRoadLoopback, FromTheFightButtonToTheReward) {
  localserver::LocalServer server(loopback::scenarioOptions("battle.json"));
  auto* data = app_->manager<playerdata::PlayerDataMgr>().get();
  mgr();
  ASSERT_TRUE(
      loopback::logIn(server, kNow, connected_, [&] { return data->GetPlayerDataOne("teamsoldier") != nullptr; }));

  mgr().DoStartCombat(native::MSG_TAG::Map_Monster, {core::Value(12051001)}, {});
  ASSERT_TRUE(until([] { return shown<combatprepare::UISinglePrepare>() != nullptr; }));
  for (int i = 0; i < 30; ++i) frame();  // the pop-in ends before the first tap
  tap(*shown<combatprepare::UISinglePrepare>(), "btnCombat");
  if (!alerts_.shown.empty()) alerts_.shown.back().ok();  // a forecast's warning, confirmed
  ASSERT_TRUE(until([] { return shown<CombatScene>() != nullptr; }));
  EXPECT_EQ(requests(server, "Combat_TeamInfo").size(), 1u);
  CombatScene& scene = *shown<CombatScene>();
  ASSERT_NE(mgr().field, nullptr);
  combat::CombatField& f = *mgr().field;

  // The real HUD is the scene's, reading the battle through it; the
  // server's battle waits in deploy for the start control. The soldiers'
  // figures load on the caches' workers first.
  for (int i = 0; i < 30; ++i) frame();
  ASSERT_TRUE(until([&] { return !scene.sprites().empty(); })) << "the soldiers are on the field";
  auto* hud = dynamic_cast<combatview::UICombat*>(scene.hud());
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->m_sceneCombat, static_cast<combatview::HudScene*>(&scene));
  EXPECT_EQ(scene.m_nSceneStatus, CombatScene::DEPLOY);
  EXPECT_EQ(hud->status, combatview::UICombat::UI_STATUS::DEPLOY);
  EXPECT_FALSE(scene.sprites().empty());
  tap(*hud, "btnStart");
  EXPECT_EQ(scene.m_nSceneStatus, CombatScene::COMBAT);
  EXPECT_EQ(hud->status, combatview::UICombat::UI_STATUS::COMBAT);
  ASSERT_TRUE(until([&] { return !requests(server, "Combat_RoundStart").empty(); }));

  ASSERT_TRUE(until([&] { return scene.resultView() != nullptr; }));
  EXPECT_TRUE(f.m_bBattleEnd);
  EXPECT_FALSE(hud->isVisible());
  auto* result = dynamic_cast<combatresult::UICombatResult*>(scene.resultView());
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->field(), &f);  // handed by the scene
  EXPECT_FALSE(result->lossRows().empty());

  // The first close sends the end and shows the reward; the second leaves.
  for (int i = 0; i < 120; ++i) frame();
  tap(*result, "btnClose");
  ASSERT_TRUE(until([&] { return !requests(server, "Combat_End").empty() && !result->heroCells().empty(); }));
  EXPECT_GT(combat::records::number(f.m_tReward, "playerExp"), 0);
  tap(*result, "btnClose");
  ASSERT_TRUE(until([] { return NamedStandIn::wasMade(CombatManager::kMapScene); }));
}

}  // namespace
