// The world-map scene against the local server on "worldmap.json": the
// sample player lands on map 1, taps an unopened box near the avatar, the
// avatar walks there and the server receives the take. A player on a map
// without its description is sent to the city instead.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/models/worldmap/registration.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/trans/transdoor.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/worldmap/hint/hintbrush.hpp"
#include "app/views/worldmap/hint/hintoutpost.hpp"
#include "app/views/worldmap/hint/registration.hpp"
#include "app/views/worldmap/scene/building.hpp"
#include "app/views/worldmap/scene/buildingtitle.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "app/views/worldmap/scene/herotrain.hpp"
#include "app/views/worldmap/scene/mapscene.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/scenestack.hpp"
#include "packages/mvc/transitionutil.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/model_loopback.hpp"
#include "tests/integration/named_stand_in.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/worldmap_stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using loopback::pumpUntil;

class WorldMapSceneLoopback : public loopback::ModelLoopback {
 protected:
  // The box's record beside the game's files.
  std::vector<std::string> searchPaths() const override { return {dir_, GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"}; }
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::GuideStandIn::triggers = 0;
    testsupport::registerEconomyModels();
    city::registerCityModels();
    worldmap::registerWorldMapModels();
    worldmap::registerMapScene();
    worldmap::registerBuildingTitle();
    worldmap::registerHeroNode();
    app::registerUIEmptyView();
    standIns.service<app::Toasts>(toasts).service<app::Tutorial>(testsupport::GuideStandIn::instance());
  }
  void SetUp() override {
    dir_ = testsupport::tempDir();
    std::filesystem::create_directories(dir_ + "/config/worldmap/maptreasureconst");
    std::ofstream(dir_ + "/config/worldmap/maptreasureconst/1012")
        << "{style = 3, droptype1 = 1, dropparam1 = 2, dropamount1 = 10}";
    // The map fully explored: no fog over the boxes.
    std::filesystem::create_directories(dir_ + "/config/worldmap/explore");
    std::ofstream(dir_ + "/config/worldmap/explore/1") << "{}";
    ModelLoopback::SetUp();
    engine::Director::instance().setFrameSize({1136, 640});
    root_ = engine::Node::create();
    engine::Director::instance().runWithScene(root_);
  }
  void TearDown() override {
    if (scene_) scene_->removeFromParent();
    scene_ = nullptr;
    root_ = nullptr;
    engine::Director::instance().reset();
    ModelLoopback::TearDown();
  }
  static localserver::LocalServer::Options options() { return loopback::scenarioOptions("worldmap.json"); }
  bool sent(localserver::LocalServer& server, const std::string& request) {
    for (const std::string& r : server.requestLog())
      if (r == request) return true;
    return false;
  }

  testsupport::RecordingToasts toasts;
  core::Ref<engine::Node> root_;
  core::Ref<worldmap::MapScene> scene_;

 private:
  std::string dir_;
};

TEST_F(WorldMapSceneLoopback, TappingABoxWalksThereAndTheServerGetsTheTake) {
  localserver::LocalServer server(options());
  data();
  app_->manager<worldmap::MapManager>();
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("mapOpen") != nullptr; }));
  auto v = app_->createView(worldmap::MapScene::kViewName);
  scene_ = core::Ref<worldmap::MapScene>(dynamic_cast<worldmap::MapScene*>(v.get()));
  root_->addChild(v);
  ASSERT_TRUE(pumpUntil([&] {
    engine::Director::instance().step(0.05f);
    return scene_->m_groundLayer()->m_tTreasure.count("1012") > 0 && !scene_->initAnima;
  }));
  EXPECT_TRUE(sent(server, "Map_InCity(0)"));
  auto& box = *scene_->m_groundLayer()->m_tTreasure.at("1012");
  auto* treasure = dynamic_cast<worldmap::Treasure*>(&box);
  ASSERT_NE(treasure, nullptr);
  const engine::Size sz = treasure->sprite()->getContentSize();
  ASSERT_GT(sz.width, 0) << "the box picture has a size to tap";
  const engine::Vec2 at = treasure->sprite()->convertToWorldSpace({sz.width / 2, sz.height / 2});
  engine::Director::instance().eventDispatcher().tap(at);
  EXPECT_TRUE(scene_->m_groundLayer()->playerMoving) << "walking to the box";
  ASSERT_TRUE(pumpUntil([&] {
    engine::Director::instance().step(0.05f);
    return sent(server, "Map_CollectTreasureBox(1012, 0)");
  }));
  EXPECT_TRUE(sent(server, "Map_CollectTreasureBox(1012, 0)"));
  ASSERT_TRUE(pumpUntil([&] {
    engine::Director::instance().step(0.05f);
    return scene_->m_groundLayer()->m_tTreasure.count("1012") == 0;
  })) << "the box goes with the next pass";
}

// The outpost's opening popup open in the running scene, or null.
worldmap::UIOutpost* findPopup() {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return nullptr;
  for (const core::Ref<engine::Node>& c : scene->getChildren())
    if (auto* p = dynamic_cast<worldmap::UIOutpost*>(c.get()); p && p->isVisible() && !p->opened()) return p;
  return nullptr;
}

// The hint shown in the running scene, or null.
app::HintBase* shownHint() {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  auto* h = scene ? dynamic_cast<app::HintBase*>(scene->getChildByTag(app::HintBase::kHintTag)) : nullptr;
  return h && h->state() == app::HintBase::State::Shown ? h : nullptr;
}

TEST_F(WorldMapSceneLoopback, TappingTheTrainingGroundWalksOpensItsHintAndOccupiesIt) {
  testsupport::CombatStandIn::reset();
  testsupport::CombatStandIn battles;
  testsupport::StandIns more;
  more.service<app::Battles>(battles);
  worldmap::registerWorldMapHintViews();
  localserver::LocalServer server(options());
  data();
  app_->manager<worldmap::MapManager>();
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("mapOpen") != nullptr; }));
  // The avatar a little below the training ground (3500, 1200).
  data().GetPlayerDataOne("map")->setMember("posX", core::Value(3400));
  data().GetPlayerDataOne("map")->setMember("posY", core::Value(1000));
  auto v = app_->createView(worldmap::MapScene::kViewName);
  scene_ = core::Ref<worldmap::MapScene>(dynamic_cast<worldmap::MapScene*>(v.get()));
  root_->addChild(v);
  worldmap::Building* ground = nullptr;
  ASSERT_TRUE(pumpUntil([&] {
    engine::Director::instance().step(0.05f);
    auto it = scene_->m_groundLayer()->m_tBuilding.find("1080001");
    ground = it == scene_->m_groundLayer()->m_tBuilding.end() ? nullptr
                                                              : dynamic_cast<worldmap::Building*>(it->second.get());
    return ground && ground->drawn() && !scene_->initAnima;
  }));
  EXPECT_TRUE(ground->title()->gray()) << "not held yet";
  const engine::Vec2 at = ground->convertToWorldSpace({0, 40});
  engine::Director::instance().eventDispatcher().tap(at);
  ASSERT_TRUE(pumpUntil([&] {
    engine::Director::instance().step(0.05f);
    return shownHint() != nullptr;
  })) << "walked there and opened the hint";
  auto* hint = dynamic_cast<worldmap::HintBrush*>(shownHint());
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->buildId, 1080001);
  // Popped in, then the player presses occupy.
  for (int i = 0; i < 10; ++i) engine::Director::instance().step(0.05f);
  engine::Node* occupy = app::ViewUtil::BoundNode(*hint, "btnCombat");
  ASSERT_TRUE(occupy && occupy->isVisible());
  const engine::Rect box = occupy->getCascadeBoundingBox();
  engine::Director::instance().eventDispatcher().tap(
      {box.minX() + box.size.width / 2, box.minY() + box.size.height / 2});
  ASSERT_TRUE(pumpUntil([&] {
    engine::Director::instance().step(0.05f);
    // The push that redraws the building and the reply that closes the
    // hint are two messages; a loaded machine can hand them over in
    // different frames.
    return sent(server, "Building_Occupy(1080001)") && ground->curShowName == worldmap::LookState::Occupy &&
           shownHint() == nullptr;
  })) << "the server got the occupation, its push redrew the building held and the reply closed the hint";
  EXPECT_FALSE(ground->title()->gray());
  EXPECT_EQ(ground->title()->icon(), "other/battle");
}

// The priced gate 1059001: occupied through the battle start, the guide's
// pass (played here) opens its hint and the opening popup; paying sends
// Building_OutpostOpen, whose push opens the gate on the map and for the
// path finder.
TEST_F(WorldMapSceneLoopback, TheGateIsTakenThenOpenedForItsPrice) {
  testsupport::CombatStandIn::reset();
  testsupport::CombatStandIn battles;
  testsupport::StandIns more;
  more.service<app::Battles>(battles);
  // The client's own scene views make the popup.
  app::services().sceneViews = nullptr;
  app::installBaseServices();
  worldmap::registerWorldMapHintViews();
  localserver::LocalServer server(options());
  data();
  app_->manager<worldmap::MapManager>();
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("mapOpen") != nullptr; }));
  // The avatar at the gate's foot (1968, 1024): the guide's pass opens the
  // hint without a walk, so its popup follows at once.
  data().GetPlayerDataOne("map")->setMember("posX", core::Value(1968));
  data().GetPlayerDataOne("map")->setMember("posY", core::Value(1008));
  auto v = app_->createView(worldmap::MapScene::kViewName);
  scene_ = core::Ref<worldmap::MapScene>(dynamic_cast<worldmap::MapScene*>(v.get()));
  root_->addChild(v);
  worldmap::Building* gate = nullptr;
  ASSERT_TRUE(pumpUntil([&] {
    engine::Director::instance().step(0.05f);
    auto it = scene_->m_groundLayer()->m_tBuilding.find("1059001");
    gate = it == scene_->m_groundLayer()->m_tBuilding.end() ? nullptr
                                                            : dynamic_cast<worldmap::Building*>(it->second.get());
    return gate && gate->drawn() && !scene_->initAnima;
  }));
  // A tile of the gate's, closed to walkers while the gate is shut.
  const worldmap::pathgrid::PathFinder& paths = *scene_->m_groundLayer()->pathfinder();
  std::optional<worldmap::pathgrid::PathNode> tile;
  for (int y = 0; y < paths.rows() && !tile; ++y)
    for (int x = 0; x < paths.columns() && !tile; ++x)
      if (auto n = paths.node({x, y}); n && n->id == 1059001) tile = n;
  ASSERT_TRUE(tile.has_value());
  EXPECT_FALSE(paths.IsNodeOpen(tile, std::nullopt));

  auto& buildings = *app_->manager<worldmap::BuildingManager>();
  ASSERT_EQ(buildings.OccupyBuilding(1059001), true);
  EXPECT_EQ(testsupport::CombatStandIn::started, (std::vector<std::string>{"304(1059001)"}));
  ASSERT_TRUE(pumpUntil([&] {
    engine::Director::instance().step(0.05f);
    return buildings.IsBuildingOccupied(1059001) && gate->curShowName == worldmap::LookState::Occupy;
  }));
  EXPECT_EQ(app_->manager<worldmap::MapManager>()->newOccupations(), (std::deque<double>{1059001}));

  // The guide's pass: the outpost's hint, then its popup without a tap.
  app_->manager<worldmap::MapManager>()->TriggerOccupyBuilding();
  ASSERT_TRUE(pumpUntil([&] {
    engine::Director::instance().step(0.05f);
    return findPopup() != nullptr;
  })) << "the priced gate's popup opened over the map";
  worldmap::UIOutpost* popup = findPopup();
  EXPECT_EQ(popup->buildId, 1059001);
  for (int i = 0; i < 10; ++i) engine::Director::instance().step(0.05f);
  popup->Open();
  ASSERT_TRUE(pumpUntil([&] {
    engine::Director::instance().step(0.05f);
    return sent(server, "Building_OutpostOpen(1059001)") && buildings.IsBuildingOpened(1059001) &&
           gate->curShowName == worldmap::LookState::Open;
  })) << "the server got the opening and its push shows the gate opened";
  EXPECT_EQ(worldmap::numberField(data().GetPlayerDataOne("player"), "coin"), 4500) << "the price was taken";
  EXPECT_TRUE(paths.IsNodeOpen(tile, std::nullopt)) << "walkers pass the opened gate";
  ASSERT_TRUE(pumpUntil([&] {
    engine::Director::instance().step(0.05f);
    return findPopup() == nullptr;
  })) << "the reply closed the popup";
}

// A "map" record naming a map without its description: the world map is
// not shown (it would be black, without its bars and without a way out)
// and the player is in the city, whether the map came first after the
// login or through the doors from the city. Nothing tells the server the
// player left the city, and the city's ways out are told the map is not
// one to leave for.
TEST_F(WorldMapSceneLoopback, AMapWithoutItsDescriptionLeavesForTheCity) {
  struct Stack {
    Stack() {
      app::SceneStack::Reset();
      app::TransitionUtil::Reset();
      app::SceneStack::install();
    }
    ~Stack() {
      app::SceneStack::Reset();
      app::TransitionUtil::Reset();
    }
  } stack;
  app::registerTransDoor();
  testsupport::StandIns more;
  // The city, and the bars whose lists the doors load before the world map.
  for (const char* name : {worldmap::MapScene::kCityScene, worldmap::MapScene::kBottomBar,
                           worldmap::MapScene::kUpperBar, worldmap::MapScene::kCurrencyBar})
    more.view<loopback::NamedStandIn>(name);
  for (const char* root : {worldmap::MapScene::kViewName, worldmap::MapScene::kCityScene})
    app::SceneStack::RegisterRootScene(root, "base.trans.transdoor");
  localserver::LocalServer server(options());
  server.setVar("mapId", 99);
  data();
  app_->manager<worldmap::MapManager>();
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("mapOpen") != nullptr; }));
  ASSERT_EQ(app_->manager<worldmap::MapManager>()->GetMapID(), 99);
  // What the city's ways out ask before they leave.
  EXPECT_EQ(app_->getManager(worldmap::MapManager::kKey)->invoke("canShowMap"), core::Value(false));
  // A map the client lacks is information, not the error road.
  EXPECT_TRUE(testsupport::loggedInfo("can't find map description worldmap/tiledmap/99.json"));
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{});
  const auto cityShown = [] {
    engine::Node* running = engine::Director::instance().getRunningScene();
    return !app::SceneStack::isChanging() && app::SceneStack::rootScene() == worldmap::MapScene::kCityScene &&
           running && running->getChildByName(worldmap::MapScene::kCityScene);
  };
  const auto stepUntil = [](auto done) {
    for (int i = 0; i < 200 && !done(); ++i) {
      // What the doors load before the world map arrives frames later.
      engine::assets::TextureCache::instance().waitForLoads();
      engine::skeleton::SkeletonDataCache::instance().waitForLoads();
      engine::Director::instance().step(0.05f);
    }
    return done();
  };
  for (bool fromCity : {false, true}) {
    SCOPED_TRACE(fromCity ? "from the city" : "first after the login");
    testsupport::clearLog();
    if (fromCity) {
      app_->enterScene(worldmap::MapScene::kCityScene);
      ASSERT_TRUE(stepUntil(cityShown));
    }
    loopback::NamedStandIn::made.clear();
    app_->enterScene(worldmap::MapScene::kViewName);
    ASSERT_TRUE(stepUntil([&] { return !loopback::NamedStandIn::made.empty() && cityShown(); }))
        << app::SceneStack::rootScene() << " changing " << app::SceneStack::isChanging() << " made "
        << loopback::NamedStandIn::made.size() << " running "
        << engine::Director::instance().getRunningScene()->getName();
    EXPECT_EQ(loopback::NamedStandIn::made, std::vector<std::string>{worldmap::MapScene::kCityScene});
    EXPECT_TRUE(testsupport::loggedInfo("can't find map description worldmap/tiledmap/99.json"));
    EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{});
  }
  ASSERT_TRUE(pumpUntil([] { return true; }));
  EXPECT_FALSE(sent(server, "Map_InCity(0)"));
}

}  // namespace
