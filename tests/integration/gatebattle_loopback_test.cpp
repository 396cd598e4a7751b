// The battle after the gate against localserver's "citybattle.json":
// entering city 201 brings its battle, every team stands at its place at
// once, the watch button's request (1) brings the front pair's replay
// before its answer and the scene heads for the watch, a refusal is shown,
// and the record's deletion opens the result.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/controls/component/nodebits.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/login/afterlogin.hpp"
#include "app/views/war/gatebattle.hpp"
#include "app/views/war/uiwarresult.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/integration/citybattle_loopback.hpp"
#include "tests/support/pictures.hpp"

namespace {

namespace tag = native::MSG_TAG;
using namespace citybattletest;

class GateBattleLoopback : public CityBattleLoopback {};

TEST_F(GateBattleLoopback, TheFieldStandsTheWatchAsksAndTheEndOpensTheResult) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  localserver::LocalServer server(loopback::scenarioOptions("citybattle.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("warCountryServantApply") == 3; }));
  data().m_nPlayerID = core::Value(kPlayer);
  login::runAfterLoginSteps(*app_);
  auto& combats = *app_->manager<combat::CombatManager>();
  scene_ = engine::Node::create();
  engine::Director::instance().runWithScene(scene_);
  const core::Value city(201);
  core::Ref<app::ViewBase> v = app_->createView(war::aftergate::UIWarBattle::kViewName, core::Args(&city, 1));
  scene_->addChild(v);
  ASSERT_TRUE(loopback::pumpUntil([&] { return data().GetPlayerDataAmount("warcitybattle") == 1; }));
  frames(5);
  auto& field = *dynamic_cast<war::aftergate::UIWarBattle*>(v.get());
  EXPECT_EQ(sent(server, tag::War_CityBattleEnter), 1);
  ASSERT_EQ(field.sprites().size(), 6u) << "both lines stand at once";
  EXPECT_TRUE(app::nodebits::bound(field, "watchBtn")->isVisible());
  if (made.context) {
    frames(120);  // the skeletons load in the background
    const engine::render::Image shot = testsupport::shootPicture(made, "citybattle_gate_loopback.png");
    EXPECT_TRUE(testsupport::drawnOver(shot, *field.sprites().begin()->second));
  }

  while (combats.PopWatchCombat(201)) {
  }
  field.watch();
  ASSERT_TRUE(loopback::pumpUntil([&] { return !entries.entered.empty() || !toasts.shown.empty(); }));
  EXPECT_EQ(sent(server, tag::War_CityBattleWatchCombat), 1);
  EXPECT_EQ(entries.entered, std::vector<std::string>{war::aftergate::UIWarBattle::kWatchView})
      << "the replay came before the answer";
  EXPECT_TRUE(toasts.shown.empty());

  server.setVar("refuseWatch", 1);
  field.watch();
  ASSERT_TRUE(loopback::pumpUntil([&] { return !toasts.shown.empty(); }));
  EXPECT_EQ(toasts.shown[0].first, "城战观战暂不可用");
  EXPECT_EQ(entries.entered.size(), 1u);

  const double st = static_cast<double>(data().m_tDataStruct.at("warcitybattle")->structtag);
  server.push(*native::playerdata::encodeSyncData({}, {{"warcitybattle", st, {9001}}}));
  ASSERT_TRUE(loopback::pumpUntil([&] { return results() == 1; }));
  frames(30);
  scene_->removeAllChildren();
  scene_ = nullptr;
}

}  // namespace
