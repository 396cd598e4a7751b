// The map manager: the player's map and place, the descriptions and sheets
// it keeps, the new-occupation queue from the "building" pushes through the
// guide chain to the popup or the hint, the buildings newly opened, the
// blink queue, the exploration and transfer tables and the older fog bits.

#include <gtest/gtest.h>

#include <limits>

#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/worldmap/tables.hpp"
#include "core/callable.hpp"
#include "tests/app/models/worldmap/worldmap_fixture.hpp"

namespace worldmaptest {
namespace {

using testsupport::GuideStandIn;
using testsupport::OccupyViewStandIn;

// Map 1: a fort whose move target is (1000, 460).
constexpr const char* kMap1 = R"({"width": 4096, "height": 2048, "tilewidth": 32, "tileheight": 32,
  "properties": {"startpos": "10,5"},
  "build": {"1000001": {"x": 1000, "y": 500, "movetarget": "0,-40"},
            "1051001": {"x": 300, "y": 300, "movetarget": "0,0"}}})";

// Pushes player records and writes config files through the fixture, then reads back the manager's
// queue, popups, hints, log lines and what went over the wire. The manager comes into being at the
// first maps() call and takes the records held at that moment as known, so whether a test pushes
// before or after that call decides what counts as new. A newly occupied building goes from the
// push into the queue; TriggerOccupyBuilding then shows a popup for the head or moves past it, and
// TriggerOccupyBuildingComplete takes a finished head off.
class MapManagerTest : public WorldMapFixture {
 protected:
  void SetUp() override {
    WorldMapFixture::SetUp();
    file("config/worldmap/treasuredesc", "{[1] = \"木箱\", [2] = \"铁箱\"}");
    file("config/worldmap/explorepoint", "{{buildId = 1051001, posx = 10, posy = 20}}");
    // The monster nested in the box has a buildId of its own, 1090001, so one table can be looked
    // up by the box or by the monster.
    file("config/worldmap/explorebox",
         "{{buildId = 1051002, posx = 1, posy = 2, monster = {{buildId = 1090001, headid = 5, posx = 3, posy = 4}}}}");
    file("config/worldmap/transfer",
         "{{mapId = 1, buildId = 1060001, name = \"晨曦平原\", pos = 1},"
         " {mapId = 2, buildId = 2060001, name = \"雾林\", pos = 2}}");
    file("config/worldmap/occupyresnum", "{3, 4, 5}");
    building(1000001, "playerfort");
    // param 0 leaves this outpost without a gate, while param 7 of the next one leads to outpost/7
    // with its price of 100. The hint test needs one of each.
    building(1051001, "outpost", "param = 0");
    building(1051002, "outpost", "param = 7");
    // Two resource points, so that one can be left out through the mine list and two can wait in
    // the queue together.
    building(1030001, "respoint", "param = 1");
    building(1030002, "respoint", "param = 1");
    building(1070001, "bootcamp", "param = 1");
    building(1080001, "plot", "param = 3");
    file("config/worldmap/outpost/7",
         "{openDesc = \"开门\", btnDesc = \"开\", cost = {{type = 1, param = 2, value = 100}}}");
    file("worldmap/tiledmap/1.json", kMap1);
  }
};

TEST_F(MapManagerTest, MapAndPlace) {
  EXPECT_EQ(maps().GetMapID(), 1) << "no map record";
  EXPECT_FALSE(maps().GetPlayerPos());
  EXPECT_FALSE(maps().IsInCity());
  struct Case {
    double x, y;
    bool inCity;
  };
  // The fort's target is (1000, 460) and the reach stops short of 64: 63.9 to the right is still
  // inside, 64 to the right or 460 - 396 = 64 in y is outside. (300, 300) is exactly the outpost's
  // target and still does not count.
  for (const Case& c : {Case{1000, 460, true}, Case{1063.9, 460, true}, Case{1064, 460, false}, Case{1000, 396, false},
                        Case{300, 300, false}}) {
    mapRecord(1, c.x, c.y);
    EXPECT_EQ(maps().IsInCity(), c.inCity) << c.x << "," << c.y << ": only the fort counts";
  }
  EXPECT_EQ(maps().GetPlayerPos(), (worldmap::MapPoint{300, 300}));
  mapRecord(3, 0, 0);
  EXPECT_EQ(maps().GetMapID(), 3);
  EXPECT_FALSE(maps().IsInCity()) << "map 3 has no description";
  EXPECT_TRUE(testsupport::loggedInfo("can't find map description worldmap/tiledmap/3.json"));
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{}) << "information, not the error road";
  // A map id no int holds is the first map's, as an absent one.
  for (double id : {2147483648.0, 1e300, -1e300, 2.5, std::numeric_limits<double>::quiet_NaN()}) {
    // 2147483648 is one above the largest 32-bit int, 2.5 has a fraction and NaN fails every
    // comparison, so a plain range check would not catch them all.
    mapRecord(id, 0, 0);
    EXPECT_EQ(maps().GetMapID(), 1) << id;
  }
}

TEST_F(MapManagerTest, DescriptionsAndSheetsAreReadOnceAndBadOnesNamed) {
  auto first = maps().GetMapConfig(1);
  ASSERT_NE(first, nullptr);
  // Start tile (10, 5) becomes the centre of its tile, with y counted from the other edge of the
  // map: 10 * 32 + 16 = 336 and 2048 - 5 * 32 - 16 = 1872.
  EXPECT_EQ(first->startPos(), (worldmap::MapPoint{336, 1872}));
  // With the file gone, the same pointer below can only come from the copy already read.
  removeFile("worldmap/tiledmap/1.json");
  EXPECT_EQ(maps().GetMapConfig(1), first) << "kept for the life of the app";
  EXPECT_EQ(maps().GetMapConfig(), nullptr) << "no id counts as 0";
  EXPECT_TRUE(testsupport::loggedInfo("can't find map description worldmap/tiledmap/0.json"));
  file("worldmap/tiledmap/2.json", R"({"width": 64})");
  EXPECT_EQ(maps().GetMapConfig(2), nullptr);
  EXPECT_TRUE(errorsContain("worldmap/tiledmap/2.json:1: height: missing"));
  file("worldmap/tiledmap/2.json", R"({"width": 64, "height": 64, "tilewidth": 32, "tileheight": 32,
    "properties": {"startpos": "0,0"}})");
  EXPECT_NE(maps().GetMapConfig(2), nullptr) << "a refused file is read again";

  // Without the sheet file the map's own id serves as the sheet name. The missing file is not
  // remembered as missing: once written, it is read at the next call.
  EXPECT_EQ(maps().GetMapResSheet(1), "1");
  EXPECT_TRUE(errorsContain("worldmap/ressheet.json: missing"));
  file("worldmap/ressheet.json", R"({"1": "plain"})");
  EXPECT_EQ(maps().GetMapResSheet(1), "plain");
  EXPECT_EQ(maps().GetMapResSheet(5), "5") << "a map without a key uses its own id";
}

TEST_F(MapManagerTest, NewOccupationsQueueOnceAndAskTheGuideChain) {
  occupation(11, 1051001, 1);  // held before the manager exists
  maps();
  EXPECT_TRUE(maps().newOccupations().empty()) << "the start-up pass is silent";
  EXPECT_EQ(GuideStandIn::triggers, 0);

  // Template 1030002 is entered in the mine list, which keeps record 13 below out of the queue
  // although it is a resource point like record 12.
  buildings().m_tHasOpenRes->set(core::Value(1030002), core::Value(1));
  struct Step {
    double record, tmpl, status;
    std::deque<double> queue;
    int triggers;
  };
  // The steps build on each other: queue and triggers are the totals after each step, not what
  // that step added. Record 12 is therefore still there when 15 joins it, and the chain has been
  // asked twice by then.
  const std::vector<Step> steps = {
      {12, 1030001, 0, {}, 0},    // discovered only
      {12, 1030001, 1, {12}, 1},  // occupied: queued, chain asked
      {12, 1030001, 3, {12}, 1},  // the same record again
      {11, 1051001, 1, {12}, 1},  // held since start-up
      {13, 1030002, 1, {12}, 1},  // listed by the mine list
      {14, 9999001, 1, {12}, 1},  // no template: passed over
      {15, 1070001, 1, {12, 15}, 2},
  };
  for (const Step& s : steps) {
    occupation(s.record, s.tmpl, s.status);
    EXPECT_EQ(maps().newOccupations(), s.queue) << "record " << s.record << " status " << s.status;
    EXPECT_EQ(GuideStandIn::triggers, s.triggers) << "record " << s.record;
  }
  // Another player: what it holds already is its baseline.
  data().PauseNotify();
  // The record is stored while notifications are paused, so the reset pass is the one to meet it
  // first. That pass must also drop 12 and 15, which belonged to the player before.
  occupation(21, 1080001, 1);
  app::ViewUtil::DispatchPlayerDataChangeImmediately("playerReset");
  data().ResumeNotify();
  EXPECT_TRUE(maps().newOccupations().empty());
  app::ViewUtil::DispatchPlayerDataChangeImmediately("playerReset");
  // Record 21 comes again with the status it already had, so it is no new occupation even though
  // two resets lie in between.
  occupation(21, 1080001, 1);
  EXPECT_TRUE(maps().newOccupations().empty()) << "a second reset pass reports nothing either";
  EXPECT_EQ(GuideStandIn::triggers, 2);
}

// A record whose template the client does not ship is left out by its id,
// named once however often the records change, and nothing is reported as
// an error (which would end the session); the rest go on as before.
TEST_F(MapManagerTest, ARecordWithoutItsTemplateIsNamedOnceAndSkipped) {
  const std::string skipped = "[worldmap] building record 14 skipped: no building tmpl 77777777";
  auto named = [&] {
    int n = 0;
    // Each whole-line match adds 1, so a repeated message shows up as a count of 2, which a plain
    // "was it logged" check would miss.
    for (const std::string& line : testsupport::infoLines()) n += line == skipped;
    return n;
  };
  occupation(14, 77777777, 3);  // held and opened before the manager exists
  maps();
  EXPECT_EQ(named(), 1) << "the start-up pass names it";
  EXPECT_FALSE(maps().PopBuildingOpen(77777777));

  struct Step {
    double record, tmpl, status;
    std::deque<double> queue;
  };
  // Record 14 goes from 3 back to 1 and up to 3 again, changes that would queue or open a building
  // with a template. Record 15 between them proves that the pass goes on past the skipped record.
  for (const Step& s : {Step{14, 77777777, 1, {}}, Step{15, 1070001, 1, {15}}, Step{14, 77777777, 3, {15}}}) {
    occupation(s.record, s.tmpl, s.status);
    EXPECT_EQ(maps().newOccupations(), s.queue) << "record " << s.record << " status " << s.status;
  }
  EXPECT_EQ(named(), 1) << "later passes stay quiet";
  EXPECT_FALSE(maps().PopBuildingOpen(77777777)) << "never counted as opened";
  EXPECT_EQ(GuideStandIn::triggers, 1) << "only the camp asked the guide chain";
  EXPECT_TRUE(testsupport::takeErrors().empty()) << "no error line: it would end the session";
  // The general message for a missing template must not appear either, so the pass may not look up
  // such a template in a way that logs it.
  EXPECT_FALSE(testsupport::loggedInfo("RGB:ff0000can't find building tmpl 77777777"));

  // Another player's records are named afresh.
  app::ViewUtil::DispatchPlayerDataChangeImmediately("playerReset");
  // The count rises from 1 to 2 because the reset forgets which ids were named, while record 14 is
  // still held.
  EXPECT_EQ(named(), 2);
}

TEST_F(MapManagerTest, AManagerMadeBeforeTheLoginTakesTheLoginsRecordsAsKnown) {
  // With the player data reset before the manager is made, its start-up pass finds no records.
  // Rows that come before the "player" push must still count as known, or record 11 would be
  // queued and 1051001 reported as opened. Only record 13, pushed after the login, is news.
  data().resetData();
  maps();
  occupation(11, 1051001, 3);  // the login's rows, ahead of "player"
  push("player", {{501, {{"playerId", core::Value(501)}}}});
  EXPECT_TRUE(maps().newOccupations().empty());
  EXPECT_FALSE(maps().PopBuildingOpen(1051001));
  occupation(13, 1070001, 1);
  EXPECT_EQ(maps().newOccupations(), (std::deque<double>{13}));
}

TEST_F(MapManagerTest, BuildingsOpenedOnceWhileTheClientRuns) {
  occupation(11, 1051001, 3);
  maps();
  EXPECT_FALSE(maps().PopBuildingOpen(1051001)) << "open before the manager existed";
  occupation(12, 1051002, 1);
  EXPECT_FALSE(maps().PopBuildingOpen(1051002));
  // Going from 1 to 3 while the manager runs is what marks the building as opened. The first pop
  // takes the mark away, so the second returns false, as does an id that was never marked.
  occupation(12, 1051002, 3);
  EXPECT_TRUE(maps().PopBuildingOpen(1051002));
  EXPECT_FALSE(maps().PopBuildingOpen(1051002));
  EXPECT_FALSE(maps().PopBuildingOpen(4242));
}

TEST_F(MapManagerTest, TheQueueWaitsForTheMapSceneAndMovesOnByKind) {
  maps();
  occupation(11, 1030001, 1);
  // The call without a scene must leave record 11 in place, since the same entry is played below
  // once the scene runs.
  EXPECT_EQ(maps().TriggerOccupyBuilding(), nullptr) << "no map scene";
  EXPECT_EQ(maps().newOccupations(), (std::deque<double>{11}));
  EXPECT_FALSE(maps().TriggerOccupyBuildingComplete(11));
  EXPECT_TRUE(testsupport::loggedInfo("can't find map scene"));

  auto& scene = runMapScene();
  core::Ref<core::HostObject> view = maps().TriggerOccupyBuilding();
  ASSERT_NE(view, nullptr);
  auto* node = dynamic_cast<engine::Node*>(view.get());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getParent(), engine::Director::instance().getRunningScene());
  EXPECT_EQ(node->getLocalZOrder(), 100);
  EXPECT_EQ(OccupyViewStandIn::made, (std::vector<double>{11}));
  EXPECT_EQ(maps().newOccupations(), (std::deque<double>{11})) << "the head stays while the popup plays";
  // Completing needs the id of the current head: a late or wrong id returns false and opens no
  // hint, so it cannot push out an entry still being played.
  EXPECT_FALSE(maps().TriggerOccupyBuildingComplete(12)) << "not the head";
  // Completion does two things for a resource point: it opens the building's hint and removes the
  // head.
  EXPECT_TRUE(maps().TriggerOccupyBuildingComplete(11));
  EXPECT_EQ(scene.hints, (std::vector<std::string>{"hint 1030001"}));
  EXPECT_TRUE(maps().newOccupations().empty());

  // Every other kind leaves the queue in one run; only some open a hint.
  scene.hints.clear();
  occupation(21, 1051001, 1);  // outpost without a gate: nothing opens
  occupation(22, 1051002, 1);  // outpost whose gate has a price
  occupation(23, 1080001, 1);  // story building: nothing opens
  occupation(24, 1070001, 1);  // camp
  // None of these four kinds has a popup, so a single call works through them all and returns
  // null. The two hints come in queue order: 22 for the priced gate, then 24 for the camp.
  EXPECT_EQ(maps().TriggerOccupyBuilding(), nullptr);
  EXPECT_TRUE(maps().newOccupations().empty());
  EXPECT_EQ(scene.hints, (std::vector<std::string>{"hint 1051002", "hint 1070001"}));
}

// The scene hands in how it opens hints; the queue moves on without one.
TEST_F(MapManagerTest, WithoutTheScenesHintOpenerTheQueueMovesOnAndSaysSo) {
  auto& scene = runMapScene();
  // An empty opener replaces the one the scene handed in. Completion still returns true and
  // empties the queue, because a hint that cannot open must not block the entries behind it.
  maps().setHintOpener({});
  occupation(31, 1070001, 1);
  EXPECT_TRUE(maps().TriggerOccupyBuildingComplete(31));
  EXPECT_TRUE(scene.hints.empty());
  EXPECT_TRUE(maps().newOccupations().empty());
  EXPECT_TRUE(testsupport::loggedInfo("[worldmap] no map scene handed in how to open the hint of building 1070001"));
}

TEST_F(MapManagerTest, SeveralResourcePointsPlayOneByOneAndAnUnshownOneLeaves) {
  runMapScene();
  maps();
  // Both records travel in one push, so they are queued together and the guide chain is asked
  // once, not once per record.
  push("building", {{41, {{"tmplId", core::Value(1030001)}, {"status", core::Value(1)}}},
                    {42, {{"tmplId", core::Value(1030002)}, {"status", core::Value(1)}}}});
  EXPECT_EQ(GuideStandIn::triggers, 1) << "one push, one ask";
  ASSERT_NE(maps().TriggerOccupyBuilding(), nullptr);
  EXPECT_EQ(OccupyViewStandIn::made, (std::vector<double>{41}));
  ASSERT_TRUE(maps().TriggerOccupyBuildingComplete(41));
  // Record 42 gets its popup only after 41 is completed; the list of popups made shows that
  // neither was skipped or played twice.
  ASSERT_NE(maps().TriggerOccupyBuilding(), nullptr);
  EXPECT_EQ(OccupyViewStandIn::made, (std::vector<double>{41, 42}));

  // The building is not streamed in: the popup gives the record back.
  ASSERT_TRUE(maps().TriggerOccupyBuildingComplete(42));
  OccupyViewStandIn::cannotShow = true;
  occupation(43, 1030001, 1);
  maps().TriggerOccupyBuilding();
  EXPECT_TRUE(maps().newOccupations().empty()) << "a head that cannot be shown leaves";
}

TEST_F(MapManagerTest, BlinksPlayInOrderAndSurviveAPushOfTheSameMap) {
  mapRecord(1, 0, 0);
  std::vector<int> ran;
  // The callback writes into ran by reference, which shows below that popping hands the callback
  // over and that it runs only when invoked.
  maps().PushBlinkPosition(10, 20, core::Value(core::function([&](core::Args) { ran.push_back(1); })));
  // A missing x turns the entry into a bare callback even though y is given.
  maps().PushBlinkPosition(std::nullopt, 5);
  mapRecord(1, 50, 60);  // the avatar's own walk report
  ASSERT_EQ(maps().blinkCount(), 2u) << "same map: kept";
  auto first = maps().PopBlinkPosition();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->x, 10);
  EXPECT_EQ(first->y, 20);
  first->callback.asCallable().invoke();
  EXPECT_EQ(ran, (std::vector<int>{1}));
  auto second = maps().PopBlinkPosition();
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->x) << "without coordinates: only the callback";
  EXPECT_FALSE(maps().PopBlinkPosition());

  maps().PushBlinkPosition(1, 1);
  // Only a change of map id clears the queue: going from 1 to 2 drops the entry, while the later
  // record for map 2 with a new position leaves the count at 1.
  mapRecord(2, 0, 0);
  EXPECT_EQ(maps().blinkCount(), 0u) << "another map: the blink of map 1 goes";
  maps().PushBlinkPosition(2, 2);
  mapRecord(2, 9, 9);
  EXPECT_EQ(maps().blinkCount(), 1u);
}

TEST_F(MapManagerTest, ExplorationTransferAndTreasureTables) {
  EXPECT_EQ(maps().tTreasureDesc.asTable().get(core::Value(2)), core::Value("铁箱"));
  EXPECT_EQ(worldmap::numberField(maps().getTransferMap(2), "buildId"), 2060001);
  EXPECT_TRUE(maps().getTransferMap(9).isNil());
  EXPECT_EQ(worldmap::numberField(maps().getExplorePos(1051001), "posy"), 20);
  EXPECT_EQ(worldmap::numberField(maps().getBoxExplorePos(1051002), "posx"), 1);
  // The id of the nested monster finds the monster's entry, not the box around it: headid 5 stands
  // only there.
  EXPECT_EQ(worldmap::numberField(maps().getBoxExplorePos(1090001), "headid"), 5) << "monster entries by their own id";

  EXPECT_FALSE(maps().GetDiscoveryInfo(1)) << "no exploration list";
  file("config/worldmap/explore/1", "{{buildId = 1051001, icon = \"a\"}, {buildId = 1051002, icon = \"b\"}}");
  // Only one of the two listed buildings is occupied, so count stays 2, the length of the list,
  // while occupied holds the single entry for 1051002.
  occupation(11, 1051002, 1);
  auto info = maps().GetDiscoveryInfo(1);
  ASSERT_TRUE(info) << "tried again once the table exists";
  EXPECT_EQ(info->count, 2);
  ASSERT_EQ(info->occupied.size(), 1u);
  EXPECT_EQ(worldmap::numberField(info->occupied[0], "buildId"), 1051002);
  EXPECT_EQ(worldmap::numberField(maps().GetMapExploreBuilding(1, 1051001), "buildId"), 1051001);
  EXPECT_TRUE(maps().GetMapExploreBuilding(1, 1).isNil());
}

TEST_F(MapManagerTest, OlderFogBitsGoStraightToTheConnection) {
  maps().OpenFog(1, 1);
  maps().OpenFog(2, 2);
  // Area 3 arrives with fogval 1, which is part 1 alone.
  push("mapfog", {{7, {{"areaId", core::Value(3)}, {"fogval", core::Value(1)}}}});
  EXPECT_TRUE(maps().IsFogOpen(3, 1));
  EXPECT_FALSE(maps().IsFogOpen(3, 3));
  maps().OpenFog(3, 3);
  // Part n is bit n - 1 and the whole new value is sent: opening part 2 of area 2 gives 2, and
  // part 3 of area 3 is added to the 1 already there, 1 + 4 = 5.
  EXPECT_EQ(wire.trace, (std::vector<std::string>{"sent 302[1,1]", "sent 302[2,2]", "sent 302[3,5]"}))
      << "no wait, no lock";
  // No further "mapfog" push has come in, so the opened parts are already visible on the client's
  // side.
  EXPECT_TRUE(maps().IsFogOpen(3, 3));
  EXPECT_TRUE(maps().IsFogOpen(1, 1));
  EXPECT_FALSE(maps().IsFogOpen(1, 2));
  EXPECT_EQ(maps().GetFoodConsume(), 1);
}

}  // namespace
}  // namespace worldmaptest
