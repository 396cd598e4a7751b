// A battle watched on the battle scene, against the local server on
// "battle.json" with the real models over the shipped tables: the start
// request brings the battle, the scene waits in deploy with its markers
// until the start control, a drag swaps two stacks and the round notice
// carries the swapped slots, the round plays frame by frame to the result
// and the result screen's end request brings the reward. Pictures at
// deploy, mid-round and the result. A start whose map or every enemy has
// no record is refused before any scene.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/combat/combatscene.hpp"
#include "app/views/combat/registration.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/views/combat/combatscene_stand_ins.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/integration/battlescene_app.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/integration/singleprepare_stand_in.hpp"
#include "tests/support/battle_models.hpp"
#include "tests/support/combat_stand_ins.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using combat::CombatManager;
using combatview::CombatScene;
using loopback::pumpUntil;

using loopback::kNow;

class BattleSceneLoopback : public loopback::ScreenLoopback {
 protected:
  bool onDesignScreen() const override { return true; }
  void registerModules(testsupport::StandIns& standIns) override {
    combatviewtest::resetStandIns();
    battlescenetest::SinglePrepareStandIn::reset();
    testsupport::PrepareStandIn::reset();
    testsupport::registerBattleTeamModels();
    combat::registerCombatControlModels();
    combatview::registerCombatViews();
    standIns.manager<testsupport::ReportsStandIn>(CombatManager::kLoginKey)
        .view<battlescenetest::SinglePrepareStandIn>(CombatManager::kSinglePrepare)
        .view<testsupport::PrepareStandIn>(CombatManager::kMultiPrepare)
        .view<combatviewtest::HudStandIn>(CombatScene::kHud)
        .view<combatviewtest::ResultStandIn>(CombatScene::kResultView)
        .service<app::Toasts>(toasts_);
  }
  void dropViews() override { scene_->removeAllChildren(); }
  CombatManager& mgr() { return *app_->manager<CombatManager>(); }
  static std::vector<std::string> requests(localserver::LocalServer& server, const std::string& name) {
    return battlescenetest::requests(server, name);
  }
  void frame() {
    battlescenetest::settledStep(1.0f / 60);
    native::NetWork::instance().poll();
  }
  engine::Vec2 slotPoint(int slot) {
    const combat::CombatMap& map = *mgr().field->m_tMap;
    const combat::Point p = combat::HexLib::hex_to_pixel(map.m_Layout, map.GetStartPosCoord(false, slot));
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
  }

  // The server on the battle fixture, logged in, the scene entered by the
  // prepare view's acceptance kept in scene.
  localserver::LocalServer::Options battleOptions() {
    return loopback::fixtureScenarioOptions("combat/scenes/battle.json");
  }
  bool logIn(localserver::LocalServer& server, CombatScene*& scene) {
    auto* data = app_->manager<playerdata::PlayerDataMgr>().get();
    mgr();
    battlescenetest::SinglePrepareStandIn::enterScene = [this, &scene] {
      core::Ref<app::ViewBase> view = app_->createView(CombatScene::kViewName);
      scene = dynamic_cast<CombatScene*>(view.get());
      scene_->addChild(view);
    };
    return loopback::logIn(server, kNow, connected_, [&] { return data->GetPlayerDataOne("team") != nullptr; });
  }

  testsupport::RecordingToasts toasts_;
};

TEST_F(BattleSceneLoopback, WatchedFromDeployToTheResult) {
  auto screen = engine::render::testing::makePictureScreen();
  engine::Director::instance().runWithScene(scene_);
  localserver::LocalServer server(battleOptions());
  // The prepare view uploads the first idle team (703 is busy) and enters the scene.
  CombatScene* scene = nullptr;
  ASSERT_TRUE(logIn(server, scene));
  mgr().DoStartCombat(native::MSG_TAG::Map_Monster, {core::Value(1030001)}, {});
  ASSERT_TRUE(pumpUntil([&] { return scene != nullptr; }));
  EXPECT_EQ(battlescenetest::SinglePrepareStandIn::chosen, std::vector<double>{701});
  EXPECT_EQ(requests(server, "Combat_TeamInfo").size(), 1u);
  ASSERT_TRUE(mgr().field);
  combat::CombatField& f = *mgr().field;
  EXPECT_EQ(f.m_nInitSeed, 20240);
  EXPECT_EQ(f.m_tMap->m_fieldId, 1001);
  EXPECT_EQ(f.m_tDefArmy->m_tTeamList.size(), 1u);
  for (int i = 0; i < 30; ++i) frame();
  ASSERT_EQ(scene->m_nSceneStatus, CombatScene::DEPLOY);  // the server's battle waits for its start
  ASSERT_EQ(f.GetTeam(false)->m_tSoldiers.size(), 3u);

  const auto shoot = [&](const char* name) -> std::optional<engine::render::Image> {
    if (!screen.context) return std::nullopt;
    return testsupport::shootPicture(screen, "cscene_watch_" + std::string(name) + ".png");
  };
  if (const auto deploy = shoot("deploy")) {
    // An open slot's marker, off its centre: green over the meadow.
    const engine::Vec2 p = scene->marker(9)->convertToWorldSpace({20, 42});
    const auto c = deploy->at(static_cast<int>(p.x * deploy->width / 1136),
                              deploy->height - 1 - static_cast<int>(p.y * deploy->height / 640));
    EXPECT_GT(c.g, c.r + 60);
  }

  // The stack on slot 1 is dragged onto slot 2's stack: the two swap.
  combat::CombatSoldier& first = *f.GetTeam(false)->m_tSoldiers[0];
  combat::CombatSoldier& second = *f.GetTeam(false)->m_tSoldiers[1];
  const int from = first.initPos, to = second.initPos;
  ASSERT_TRUE(scene->onTouchBegan(slotPoint(from)));
  scene->onTouchMoved(slotPoint(to));
  scene->onTouchEnded(slotPoint(to));
  EXPECT_EQ(first.initPos, to);
  EXPECT_EQ(second.initPos, from);

  scene->SwitchSceneStatus(CombatScene::COMBAT);  // the start control
  // Frames until the round has begun, then only the network: stepping while
  // the server's thread catches up would let the battle run on by chance.
  for (int i = 0; i < 600 && f.m_nFieldStatus != combat::COMBAT; ++i) frame();
  ASSERT_EQ(f.m_nFieldStatus, combat::COMBAT);
  ASSERT_TRUE(pumpUntil([&] { return !requests(server, "Combat_RoundStart").empty(); }));
  std::string slots;
  for (const auto& s : f.GetTeam(false)->m_tSoldiers) slots += (slots.empty() ? "" : ", ") + std::to_string(s->initPos);
  EXPECT_EQ(requests(server, "Combat_RoundStart"), std::vector<std::string>{"Combat_RoundStart(" + slots + ")"});
  EXPECT_EQ(slots.substr(0, 4), std::to_string(to) + ", " + std::to_string(from));

  for (int i = 0; i < 300; ++i) frame();
  EXPECT_EQ(scene->m_nSceneStatus, CombatScene::COMBAT);
  shoot("midround");
  int frames = 0;
  for (; frames < 60 * 200 && !scene->resultView(); ++frames) frame();
  ASSERT_EQ(scene->m_nSceneStatus, CombatScene::RESULT);
  ASSERT_TRUE(pumpUntil([] { return combatviewtest::ResultStandIn::rewarded > 0; }));
  EXPECT_EQ(requests(server, "Combat_End").size(), 1u);
  EXPECT_EQ(combat::records::number(f.m_tReward, "playerExp"), 120);
  shoot("result");
  scene_->removeAllChildren();
}

// A start naming a map or enemies without records would show a scene that
// reads through a map that is not there, or a prepare view against nobody:
// it is refused at the start. No prepare view, no upload, no scene; the
// next start goes out and is shown.
struct RefusedCase {
  const char* what;
  const char* var;
  double bad, good;
  const char* error;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class RefusedStart : public BattleSceneLoopback, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedStart, BeforeAnyScene) {
  const RefusedCase& c = GetParam();
  localserver::LocalServer server(battleOptions());
  server.setVar(c.var, c.bad);
  CombatScene* scene = nullptr;
  ASSERT_TRUE(logIn(server, scene));
  mgr().DoStartCombat(native::MSG_TAG::Map_Monster, {core::Value(1030001)}, {});
  // Until the start is refused, or gets as far as a prepare view.
  std::vector<std::string> errors;
  ASSERT_TRUE(pumpUntil([&] {
    for (std::string& e : testsupport::takeErrors()) errors.push_back(std::move(e));
    return !errors.empty() || !testsupport::PrepareStandIn::opened.empty() ||
           !battlescenetest::SinglePrepareStandIn::chosen.empty();
  }));
  EXPECT_EQ(errors, std::vector<std::string>{c.error});
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(scene, nullptr);
  EXPECT_TRUE(battlescenetest::SinglePrepareStandIn::chosen.empty());
  EXPECT_TRUE(testsupport::PrepareStandIn::opened.empty());
  EXPECT_TRUE(requests(server, "Combat_TeamInfo").empty());
  EXPECT_FALSE(mgr().field);
  EXPECT_FALSE(mgr().waitStartField);

  server.setVar(c.var, c.good);
  mgr().DoStartCombat(native::MSG_TAG::Map_Monster, {core::Value(1030001)}, {});
  ASSERT_TRUE(pumpUntil([&] { return scene != nullptr; }));
  EXPECT_EQ(scene->m_tField, mgr().field.get());
  scene_->removeAllChildren();
}

INSTANTIATE_TEST_SUITE_P(BattleSceneLoopback, RefusedStart,
                         ::testing::Values(RefusedCase{"MapWithoutRecord", "map", 9999, 1001,
                                                       "battle start refused: map 9999 has no record"},
                                           RefusedCase{"NoEnemyWithRecord", "enemy", 990001, 1210011,
                                                       "battle start refused: no enemy team has a record (990001)"}),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                           return std::string(info.param.what);
                         });

}  // namespace
