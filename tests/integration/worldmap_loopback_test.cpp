// The world-map models against the local server on "worldmap.json" (the
// sample player on map 1): occupying an outpost sends Building_Occupy
// through the battle start, the server's pushed "building" record is
// queued once as a new occupation with one guide trigger, and a second
// call while the first waits sends nothing; the camp refill pushes the
// camp's record. Also the shipped sample map and its rows read whole.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/models/worldmap/registration.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "app/models/worldmap/tables.hpp"
#include "engine/tilemap/tmx_map.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/model_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/worldmap_stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using loopback::pumpUntil;
using native::NetWork;
using worldmap::BuildingManager;
using worldmap::MapManager;

class WorldMapLoopback : public loopback::ModelLoopback {
 protected:
  std::vector<std::string> searchPaths() const override { return {GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"}; }
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::CombatStandIn::reset();
    testsupport::GuideStandIn::triggers = 0;
    testsupport::registerEconomyModels();
    city::registerCityModels();
    worldmap::registerWorldMapModels();
    standIns.service<app::Toasts>(toasts)
        .service<app::SceneViews>(views)
        .service<app::Battles>(battles)
        .service<app::Tutorial>(testsupport::GuideStandIn::instance());
  }

  MapManager& maps() { return *app_->manager<MapManager>(); }
  BuildingManager& buildings() { return *app_->manager<BuildingManager>(); }

  static localserver::LocalServer::Options options() { return loopback::scenarioOptions("worldmap.json"); }
  // Waits until a "bootcamp" record has arrived, so a test that goes on after a successful login
  // can read the player's data at once.
  bool logIn(localserver::LocalServer& server) {
    data();
    maps();  // made at start-up, before any data
    return ModelLoopback::logIn(server, [&] { return data().GetPlayerDataOne("bootcamp") != nullptr; });
  }
  std::size_t occupyRequests(localserver::LocalServer& server) {
    std::size_t n = 0;
    // The prefix includes the opening bracket, so a request whose name merely begins with the same
    // words is not counted.
    for (const std::string& r : server.requestLog())
      if (r.rfind("Building_Occupy(", 0) == 0) ++n;
    return n;
  }

  testsupport::RecordingToasts toasts;
  testsupport::CombatStandIn battles;
  testsupport::RecordingSceneViews views;
};

TEST_F(WorldMapLoopback, AnOccupiedOutpostIsQueuedOnceWithOneGuideTrigger) {
  localserver::LocalServer server(options());
  ASSERT_TRUE(logIn(server));
  EXPECT_EQ(maps().GetMapID(), 1);
  EXPECT_FALSE(maps().IsInCity()) << "the sample player stands away from the fort";
  EXPECT_TRUE(maps().newOccupations().empty()) << "what the login brought is the baseline";
  EXPECT_EQ(testsupport::GuideStandIn::triggers, 0);
  // Held since the login. It stands as the counterpart to 1051001, which the test has yet to
  // occupy.
  EXPECT_TRUE(buildings().IsBuildingOccupied(1030001));

  ASSERT_EQ(buildings().OccupyBuilding(1051001), true);
  // Read between the two calls, so the list holds the first start alone.
  EXPECT_EQ(testsupport::CombatStandIn::started, (std::vector<std::string>{"304(1051001)"}));
  // No message is polled between the calls, so the first request is still unanswered here. The
  // call returns true all the same; only the request log further down shows that nothing more was
  // sent.
  ASSERT_EQ(buildings().OccupyBuilding(1051001), true) << "handed to the battle start again";
  // The pushed record and the end of the waiting state are awaited separately, because the one
  // does not imply the other. Counting requests is meaningful only after both.
  ASSERT_TRUE(pumpUntil([&] { return buildings().IsBuildingOccupied(1051001); }));
  ASSERT_TRUE(pumpUntil([&] { return !app::MessageDelegate::isWaiting(native::MSG_TAG::Building_Occupy); }));
  EXPECT_EQ(occupyRequests(server), 1u) << "the second call while waiting sent nothing";
  EXPECT_EQ(server.requestLog().back(), "Building_Occupy(1051001)");
  EXPECT_EQ(maps().newOccupations(), (std::deque<double>{1051001}));
  EXPECT_EQ(testsupport::GuideStandIn::triggers, 1);

  EXPECT_EQ(buildings().OccupyBuilding(1051001), false) << "held now: nothing goes out";
  EXPECT_EQ(occupyRequests(server), 1u);
}

// Checks both sides of the due time: a refresh right after the login sends nothing, and one made a
// day later on both clocks sends a single purchase of amount 0.
TEST_F(WorldMapLoopback, ACampRefillPushesTheCampsRecord) {
  localserver::LocalServer server(options());
  ASSERT_TRUE(logIn(server));
  auto& camps = *app_->manager<worldmap::BootCampManager>();
  EXPECT_EQ(camps.GetMaxAmount(1070001), 12) << "refilled an hour ago";
  camps.RefreshSoldier();
  EXPECT_EQ(server.requestLog().size(), 1u) << "only the login: nothing is due";
  // Moves only the server's clock by one day. The client learns of it through the time message
  // built below.
  server.advanceClock(86400);
  // The timer is reset, installed and initialised before the message is delivered, so that it is
  // ready to take the new time.
  app::SyncTimer::resetState();
  app::SyncTimer::Install();
  app::SyncTimer::Init();
  auto sync = loopback::message(native::MSG_TAG::Base_TimeSync);
  // The client's clock follows the server's through the time sync.
  sync->WriteLLong(loopback::kNow + 86400);
  sync->WriteLLong(28800);
  NetWork::instance().injectReceived(sync);
  NetWork::instance().poll();
  // The client works out the full 50 from the new time alone, before any request is made. The
  // server's record says 50 only after the refresh.
  EXPECT_EQ(camps.GetMaxAmount(1070001), 50);
  camps.RefreshSoldier();
  // A freshTime equal to the advanced clock can only come from the new push, so this wait cannot
  // end on the old record.
  ASSERT_TRUE(pumpUntil([&] {
    return worldmap::numberField(data().GetPlayerData("bootcamp", 1070001), "freshTime") == loopback::kNow + 86400;
  }));
  EXPECT_EQ(worldmap::numberField(data().GetPlayerData("bootcamp", 1070001), "amount"), 50);
  EXPECT_EQ(server.requestLog().back(), "Building_BootCampBuy(1070001, 0)");
}

TEST_F(WorldMapLoopback, TheShippedSampleMapReadsWhole) {
  std::shared_ptr<const worldmap::MapDescription> d = maps().GetMapConfig(1);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->width, 4096);
  EXPECT_EQ(d->height, 2048);
  EXPECT_EQ(d->treasure.size(), 25u);
  std::set<std::string> kinds;
  for (const auto& [id, entry] : d->build) {
    const core::Value tmpl = buildings().GetBuildingTmpl(static_cast<double>(id));
    ASSERT_TRUE(tmpl.isTable()) << id;
    kinds.insert(core::toDisplayText(tmpl.asTable().get("buildingtype")));
  }
  // An exact comparison: a missing kind fails as well as an unexpected one. The set sorts its
  // entries, so the order of buildings in the map does not matter.
  EXPECT_EQ(kinds, (std::set<std::string>{"attrschool", "bootcamp", "brush", "monster", "outpost", "playerfort", "plot",
                                          "portal", "respoint", "secretdoor", "switch", "transfer"}));
  const core::Value outpost = buildings().GetBuildingTmpl(1051001);
  EXPECT_EQ(worldmap::numberField(outpost, "monsterId"), 11001);
  // Two lookups: the gate's building template names an outpost template in "param", and that one
  // carries the cost.
  const core::Value gate =
      buildings().GetOutpostTmpl(worldmap::numberField(buildings().GetBuildingTmpl(1059001), "param"));
  ASSERT_TRUE(gate.isTable());
  EXPECT_TRUE(gate.asTable().get("cost").isTable());

  // One object across two areas: listed once, referred to from the other.
  bool crossArea = false;
  for (const auto& [key, list] : d->obsArea)
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].isReference()) {
        // resolve counts from 1 while the list index starts at 0, so entry 0 is asked for as 1.
        const worldmap::Placement* own = d->resolve(key, static_cast<int>(i + 1));
        ASSERT_NE(own, nullptr);
        crossArea = crossArea || own->gid == "bigrock";
      }
  EXPECT_TRUE(crossArea);

  // The grid: the river blocks, the bridge crosses it, the buildings stand on their own cells.
  ASSERT_TRUE(d->grid);
  int blocked = 0, buildingCells = 0;
  for (int y = 0; y < d->grid->rows(); ++y)
    for (int x = 0; x < d->grid->columns(); ++x) {
      // A cell of -1 is blocked and a positive value belongs to a building; 0 counts as neither.
      const std::int64_t v = d->grid->valueAt(x, y);
      blocked += v == -1;
      buildingCells += v > 0;
    }
  // More than three blocked cells per row on average: a grid of 100 rows would need over 300.
  EXPECT_GT(blocked, d->grid->rows() * 3);
  EXPECT_GT(buildingCells, 0);
  // Grid rows count from the bottom, so the row is mirrored: with 64 rows, row 31 from the top is
  // 32.
  const int bridgeRow = d->grid->rows() - 1 - 31;  // row 31 from the top
  int open = 0;
  for (int x = 0; x < d->grid->columns(); ++x) open += d->grid->valueAt(x, bridgeRow) != -1;
  EXPECT_EQ(open, d->grid->columns()) << "the bridge row crosses the river";

  EXPECT_EQ(maps().GetMapResSheet(1), "plain");
  engine::tilemap::MapRead tmx = engine::tilemap::readTileMapFile("worldmap/tiledmap/1.tmx");
  ASSERT_NE(tmx.map, nullptr) << tmx.error;
  // In agreement with the description read above: 128 tiles of 32 make its width of 4096.
  EXPECT_EQ(tmx.map->getMapSize().width, 128);
  EXPECT_EQ(tmx.map->getTileSize().width, 32);
}

}  // namespace
