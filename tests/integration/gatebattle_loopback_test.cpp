// The battle after the gate against localserver's "citybattle.json":
// entering city 201 brings its battle, every team stands at its place at
// once, the watch button's request (1) brings the front pair's replay
// before its answer and the scene heads for the watch, a refusal is shown,
// and the record's deletion opens the result. The fight watch then plays
// the front pair's replays with the rows moving up between them, leaves
// with (0) back to the battle, and opens the result at the battle's end.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/controls/component/nodebits.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/views/war/gatebattle.hpp"
#include "app/views/war/uiwarbattlewatch.hpp"
#include "app/views/war/uiwarresult.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/integration/citybattle_loopback.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

namespace tag = native::MSG_TAG;
using namespace citybattletest;

class GateBattleLoopback : public CityBattleLoopback {};

// The watch draws the battle's map: the game's art is searched too.
class FightWatchLoopback : public CityBattleLoopback {
 protected:
  std::vector<std::string> searchPaths() const override { return {GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"}; }
};

TEST_F(GateBattleLoopback, TheFieldStandsTheWatchAsksAndTheEndOpensTheResult) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  localserver::LocalServer server(loopback::scenarioOptions("citybattle.json"));
  ASSERT_TRUE(enterWar(server));
  auto& combats = *app_->manager<combat::CombatManager>();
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

TEST_F(FightWatchLoopback, PlaysTheFrontPairLeavesBackAndEndsOnTheResult) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  localserver::LocalServer server(loopback::scenarioOptions("citybattle.json"));
  ASSERT_TRUE(enterWar(server));
  const core::Value city(201);
  core::Ref<app::ViewBase> v = app_->createView(war::aftergate::UIWarBattle::kViewName, core::Args(&city, 1));
  scene_->addChild(v);
  ASSERT_TRUE(loopback::pumpUntil([&] { return data().GetPlayerDataAmount("warcitybattle") == 1; }));
  frames(5);
  dynamic_cast<war::aftergate::UIWarBattle&>(*v).watch();
  ASSERT_TRUE(loopback::pumpUntil([&] { return !entries.entered.empty(); }));

  // The scene entry: the watch takes the battle's place.
  auto f = core::Table::map({{core::Value("cityId"), core::Value(201)}});
  const core::Value args[] = {city, core::Value(data().GetPlayerDataOne("warcitybattle", f.get()))};
  core::Ref<app::ViewBase> view = app_->createView(war::UIWarBattleWatch::kViewName, core::Args(args, 2));
  scene_->addChild(view);
  v->removeFromParent();
  auto& watch = dynamic_cast<war::UIWarBattleWatch&>(*view);
  using Status = war::UIWarBattleWatch::Status;
  const auto until = [&](Status s) {
    for (int i = 0; i < 60 * 300 && watch.curStatus != s; ++i) frames(1);
    return watch.curStatus == s;
  };
  ASSERT_TRUE(until(Status::NextTurn)) << "the first fight played";
  EXPECT_EQ(sent(server, tag::War_CityBattleEnter), 1) << "the watch took over the battle's count";
  // Another fight of the pair comes while the rows wait.
  const core::Value one(1);
  app::MessageDelegate::SendSimpleMsg(tag::War_CityBattleWatchCombat, core::Args(&one, 1));
  // Its push lands however late a loaded machine's server answers.
  ASSERT_TRUE(loopback::settle(server));
  for (int i = 0; i < 60 * 10 && !watch.onAnima; ++i) frames(1);
  ASSERT_TRUE(watch.onAnima) << "the rows move up";
  frames(9);
  if (made.context) testsupport::shootPicture(made, "citybattle_watch_move.png");
  ASSERT_TRUE(until(Status::Combat));
  ASSERT_TRUE(until(Status::NextTurn)) << "the second fight played";

  entries.entered.clear();
  testsupport::tapMiddle(*app::nodebits::bound(watch, "btClose"));
  ASSERT_TRUE(loopback::pumpUntil([&] { return !entries.entered.empty(); }));
  EXPECT_EQ(entries.entered, std::vector<std::string>{war::UIWarBattleWatch::kBattleView}) << "the battle lasts";
  EXPECT_EQ(sent(server, tag::War_CityBattleWatchCombat), 3);

  const double st = static_cast<double>(data().m_tDataStruct.at("warcitybattle")->structtag);
  server.push(*native::playerdata::encodeSyncData({}, {{"warcitybattle", st, {9001}}}));
  // The push lands however late a loaded machine's server sends it.
  ASSERT_TRUE(loopback::settle(server));
  for (int i = 0; i < 600 && results() == 0; ++i) frames(1);
  EXPECT_EQ(results(), 1);
  EXPECT_TRUE(watch.resultOpen());
  frames(30);
  if (made.context) testsupport::shootPicture(made, "citybattle_watch_result.png");
  scene_->removeAllChildren();
  scene_ = nullptr;
}

}  // namespace
