// The inner battle field against localserver's "citybattle.json": entering
// city 201 brings its battle and the front pair's replay, the field puts
// both queues on the ground and replays the fight in the tiny scene, and
// the record's deletion, the way a battle ends, opens the result dialog
// once the fight is over.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/login/afterlogin.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/war/uiwarbattle.hpp"
#include "app/views/war/uiwarbattleui.hpp"
#include "app/views/war/uiwarresult.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/integration/citybattle_loopback.hpp"
#include "tests/support/pictures.hpp"

namespace {

namespace tag = native::MSG_TAG;
using namespace citybattletest;

class InnerFieldLoopback : public CityBattleLoopback {};

// The steps build on each other, since the fight needs both queues on the ground and the deletion
// has to name a record the client already holds. An ASSERT therefore guards each stage that later
// lines read from.
TEST_F(InnerFieldLoopback, TheFieldShowsTheBattleAndItsEndOpensTheResult) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  localserver::LocalServer server(loopback::scenarioOptions("citybattle.json"));
  // Login counts as done once all three servant applications are in the client's data, a sign that
  // the scenario's login records have been delivered.
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("warCountryServantApply") == 3; }));
  // Set before the after-login steps and the field's creation, so that both run with the player
  // known.
  data().m_nPlayerID = core::Value(kPlayer);
  login::runAfterLoginSteps(*app_);
  const core::Value city(201);
  app_->manager<combat::CombatManager>();  // keeps the replays pushed from now on, as in the game
  scene_ = engine::Node::create();
  engine::Director::instance().runWithScene(scene_);
  core::Ref<app::ViewBase> v = app_->createView(war::UIWarBattle::kViewName, core::Args(&city, 1));
  scene_->addChild(v);
  // The view is asked for nothing here; making it with the city as its argument has to bring the
  // battle record. Later steps read that record, so the test stops if it never comes.
  ASSERT_TRUE(loopback::pumpUntil([&] { return data().GetPlayerDataAmount("warcitybattle") == 1; }))
      << "the field watches its city";
  frames(5);
  // Exactly one enter request, although several frames have run since the view was made.
  EXPECT_EQ(sent(server, tag::War_CityBattleEnter), 1);
  auto& field = *dynamic_cast<war::UIWarBattle*>(v.get());
  EXPECT_EQ(field.battleTeamViews().size(), 6u) << "both queues walk in";
  ASSERT_TRUE(field.hud());
  for (const char* holder : {"ndFlagDef", "ndFlagAtk"}) {
    engine::Node* flags = app::nodebits::bound(*field.hud(), holder);
    ASSERT_TRUE(flags) << holder;
    ASSERT_EQ(flags->getChildren().size(), 1u) << holder;
    EXPECT_TRUE(dynamic_cast<alliance::UIFlag*>(flags->getChildren().front().get())) << "the flag view: " << holder;
  }
  // Inside this loop tag is the side's suffix and hides the namespace alias of the same name:
  // "Def" gives the nodes ndFlagDef and lbCountryNameDef.
  for (const char* tag : {"Def", "Atk"})
    EXPECT_TRUE(testsupport::apart(
        testsupport::drawnBox(*app::nodebits::bound(*field.hud(), std::string("ndFlag") + tag)),
        testsupport::worldBox(*app::nodebits::bound(*field.hud(), std::string("lbCountryName") + tag))))
        << "the flag beside the name: " << tag;
  engine::Node* combatRoot = app::nodebits::bound(field, "ndCombatRoot");
  ASSERT_TRUE(combatRoot);
  // Steps the server's time and then draws 60 frames, at most four times, and stops at the first
  // round that finds a fight under the root. The size check below fails if none came.
  for (int s = 0; s < 4 && combatRoot->getChildren().empty(); ++s) {
    advance(server, 1);
    frames(60);
  }
  ASSERT_EQ(combatRoot->getChildren().size(), 1u) << "the front pair's fight replays in the tiny scene";
  EXPECT_TRUE(dynamic_cast<combatview::CombatTinyScene*>(combatRoot->getChildren().front().get()));
  EXPECT_TRUE(field.battleTeamViews().at(11)->handedOver()) << "its figures went to the fight";
  // Without a graphics context there is no picture to take, so the pixel checks are skipped and
  // the rest of the test still runs.
  if (made.context) {
    frames(30);
    const engine::render::Image fight = testsupport::shootPicture(made, "citybattle_midfight.png");
    EXPECT_TRUE(testsupport::drawnOver(fight, *combatRoot->getChildren().front()));
  }

  // The struct's tag is taken from the client's own table, so the pushed deletion of record 9001
  // names the same struct the client holds.
  const double st = static_cast<double>(data().m_tDataStruct.at("warcitybattle")->structtag);
  server.push(*native::playerdata::encodeSyncData({}, {{"warcitybattle", st, {9001}}}));
  // The fight still has to play out after the deletion, hence up to 70 rounds; the loop ends with
  // the first result.
  for (int s = 0; s < 70 && results() == 0; ++s) {
    advance(server, 1);
    frames(60);
  }
  EXPECT_EQ(results(), 1);
  if (made.context) {
    frames(30);
    const engine::render::Image result = testsupport::shootPicture(made, "citybattle_result_loopback.png");
    for (const auto& c : scene_->getChildren())
      if (auto* r = dynamic_cast<war::UIWarResult*>(c.get())) {
        EXPECT_TRUE(testsupport::drawnOver(result, *r));
      }
  }
  // The views go while the server and the picture screen still exist, as both are locals destroyed
  // when the test returns.
  scene_->removeAllChildren();
  scene_ = nullptr;
}

}  // namespace
