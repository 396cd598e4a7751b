// The war-map manager over the sample season map and a small fixture map:
// road keys and areas, the load and its indexes, routes, the barrier test,
// the nearest accepted city and the table getters.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/campaignmap/holyactivitymgr.hpp"
#include "app/models/campaignmap/officemgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "core/whole.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/file_utils.hpp"
#include "engine/node.hpp"
#include "engine/render/image.hpp"
#include "tests/app/models/campaignmap/campaignmap_fixture.hpp"

namespace campaignmaptest {
namespace {

using campaignmap::BuildPathKey;
using Route = campaignmap::CampaignMapMgr::Route;

// Map 7: cities 1 (at a negative x), 2, 3 and 4 (no template), raid site 9;
// roads 1-2, 2-3, 3-1 and one to a city not on the map; a fief site of 1
// and one of 3 under the empty key; roadblocks 1-2 (a barrier) and 2-3.
const char* kSmallMap = R"({"width": 1024, "height": 1024,
 "cities": [
  {"tmplid": 1, "pos": {"x": -20, "y": 100}, "anchorB": {"x": 0, "y": 0}, "anchorT": {"x": 0, "y": 0}, "imgoffset": {"x": 0, "y": 0}, "icon": "a"},
  {"tmplid": 2, "type": 0, "pos": {"x": 300, "y": 600}, "anchorB": {"x": 0, "y": 0}, "anchorT": {"x": 0, "y": 0}, "imgoffset": {"x": 0, "y": 0}, "icon": "a"},
  {"tmplid": 3, "pos": {"x": 700, "y": 300}, "anchorB": {"x": 0, "y": 0}, "anchorT": {"x": 0, "y": 0}, "imgoffset": {"x": 0, "y": 0}, "icon": "a"},
  {"tmplid": 4, "pos": {"x": 900, "y": 900}, "anchorB": {"x": 0, "y": 0}, "anchorT": {"x": 0, "y": 0}, "imgoffset": {"x": 0, "y": 0}, "icon": "a"},
  {"tmplid": 9, "type": 1, "pos": {"x": 10, "y": 10}, "anchorB": {"x": 0, "y": 0}, "anchorT": {"x": 0, "y": 0}, "imgoffset": {"x": 0, "y": 0}, "icon": "r"}],
 "cityFarms": {"1": [{"tmplid": 101, "pos": {"x": 5, "y": 5}, "func": "farm", "icon": "f"}],
               "": [{"tmplid": 305, "pos": {"x": 600, "y": 260}, "func": "farm", "icon": "f"}]},
 "paths": ["1,2,3", "3,1", "2,99"],
 "area": {"5": [1, 2], "6": [3]},
 "cloud": {"5": [{"x": 0, "y": 0, "width": 256, "height": 10, "icon": "c"}]},
 "barrier": [4098]})";

// Offers two worlds. smallMap() writes map 7 into the test's own folder, for checks that need
// known positions and roads; seasonOne() with sampleCities() uses the shipped sample map 1. A test
// picks one before it asks the manager for anything.
class CampaignMapTest : public CampaignMapFixture {
 protected:
  // The files are written before the season is pushed, since season 7 leads through warcampaign to
  // map 7 and its file. seasonOne() is not used here because it would choose season 1.
  void smallMap() {
    file("config/war/warcampaign", "{{id = 1, mapId = 1, warLevel = 1}, {id = 7, mapId = 7, warLevel = 1}}");
    file("config/war/warmap",
         "{[1] = {name = \"一\", level = 1, army = 1}, [2] = {name = \"二\", level = 2, army = 2},"
         " [3] = {name = \"三\", level = 1, army = 1}}");
    // Both rows name city 2 first, but a roadblock is stored under the smaller city first: 1 *
    // 4096 + 2 = 4098, the number in the map's barrier list.
    file("config/war/warpathbreak", "{{cityA = 2, cityB = 1, name = \"甲\"}, {cityA = 2, cityB = 3, name = \"乙\"}}");
    file("config/war/map7.json", kSmallMap);
    push("player", {{kPlayer, {{"playerId", core::Value(kPlayer)}, {"warGuide", core::Value(3)}}}});
    push("dsplayerinfo", {{kPlayer, {{"infoPlayerId", core::Value(kPlayer)}, {"countryId", core::Value(1)}}}});
    push("wartime", {{1, {{"warTmplId", core::Value(7)}}}});
    // Asking for mapConfig() loads the map, so it has to stand left of the &&. The errors are
    // taken out of the log here, hence the flag for a later check.
    missingTemplateLogged = war().mapConfig().isTable() && errorsContain("can't find warmap tmpl 4");
  }
  // Set by smallMap(): whether the load named city 4, which has no row in warmap.
  bool missingTemplateLogged = false;
  // Needs a loaded map, so call smallMap() first. It gives the manager's own table, and changes
  // made through it are seen by later calls.
  core::Table& map() { return war().mapConfig().asTable(); }
  core::Value index(const char* name, const core::Value& key) { return map().get(name).asTable().get(key); }
  // Reads both kinds of list, tables with a tmplid and plain numbers, in their stored order. A
  // value that is no table gives an empty list, so a missing index shows up as a failed
  // comparison.
  std::vector<double> ids(const core::Value& list) {
    std::vector<double> out;
    if (list.isTable())
      for (const core::Value& v : list.asTable().arrayPart())
        out.push_back(v.isTable() ? v.asTable().get("tmplid").asNumber() : v.asNumber());
    return out;
  }
  // Each row is city, country and attackers' bits: four cities for each of countries 1 to 3, with
  // 1400 and 1500 belonging to nobody. No city is under attack.
  void sampleCities() {
    cities({{101, 1, 0},
            {1102, 1, 0},
            {1103, 1, 0},
            {1104, 1, 0},
            {201, 2, 0},
            {1202, 2, 0},
            {1203, 2, 0},
            {1204, 2, 0},
            {301, 3, 0},
            {1302, 3, 0},
            {1303, 3, 0},
            {1304, 3, 0},
            {1400, 0, 0},
            {1500, 0, 0}});
  }
};

TEST_F(CampaignMapTest, RoadKeysAndAreas) {
  // The first city is multiplied by 4096 and the second added: 5 * 4096 + 300 = 20780. Direction
  // counts, so the way back has another key, while templateKey puts the smaller city first.
  EXPECT_EQ(BuildPathKey(5, 300), 5 * 4096 + 300);
  EXPECT_EQ(campaignmap::GetPathCity(BuildPathKey(5, 300)), std::make_pair(std::int64_t{5}, std::int64_t{300}));
  EXPECT_NE(BuildPathKey(102, 101), BuildPathKey(101, 102));
  // A city number has room for 12 bits: 4097 wraps to 1, and 1 * 4096 + 3 = 4099.
  EXPECT_EQ(BuildPathKey(4097, 3), 4099);
  EXPECT_EQ(campaignmap::templateKey(102, 101), BuildPathKey(101, 102));
  struct Case {
    // Numbers from 4096 up to just below 0x1000000 are road keys. Smaller ones are plain cities,
    // which is how one argument can carry either.
    std::int64_t number;
    bool road;
  } keys[] = {{101, false}, {4095, false}, {4096, true}, {BuildPathKey(1, 2), true}, {0x1000000, false}};
  for (const Case& c : keys) EXPECT_EQ(campaignmap::isRoadKey(c.number), c.road) << c.number;
  struct Area {
    // Areas are squares of 256, named column_row. Negative positions count as 0, 255.9 is still
    // column 0 while 256 starts the next, and 1e6 / 256 = 3906.25 gives column 3906.
    double x, y;
    const char* key;
  } areas[] = {
      {-5, -300, "0_0"}, {0, 0, "0_0"}, {255.9, 256, "0_1"}, {3 * 256 + 1, 7 * 256, "3_7"}, {1e6, 2, "3906_0"}};
  for (const Area& a : areas) EXPECT_EQ(campaignmap::areaKey(a.x, a.y), a.key) << a.x << "," << a.y;
}

TEST_F(CampaignMapTest, LoadsTheSeasonMapWithItsIndexes) {
  smallMap();
  ASSERT_TRUE(war().mapConfig().isTable());
  EXPECT_EQ(war().loadedMapId(), 7);
  // City 1 at x -20 is counted into column 0, and raid site 9 at 10,10 shares the area with it.
  EXPECT_EQ(ids(index("cityByArea", core::Value("0_0"))), (std::vector<double>{1, 9}));
  // City 2 at 300,600 lies in column 1 (256 to 511) and row 2 (512 to 767).
  EXPECT_EQ(ids(index("cityByArea", core::Value("1_2"))), (std::vector<double>{2}));
  // "1,2,3" then "3,1": neighbours in the order of the roads; the road to 99 is skipped.
  EXPECT_EQ(ids(war().GetCityConfig(2).asTable().get("neibour")), (std::vector<double>{1, 3}));
  // Neighbours go both ways: city 1 gets 2 from the first road and 3 from the road "3,1", which
  // names it last.
  EXPECT_EQ(ids(war().GetCityConfig(1).asTable().get("neibour")), (std::vector<double>{2, 3}));
  EXPECT_EQ(war().GetWarCitySubTmpl(101).asTable().get("cityId"), core::Value(1));
  // Site 305 stands under the empty key in the file, yet the load gives it its city.
  EXPECT_EQ(war().GetWarCitySubTmpl(305).asTable().get("cityId"), core::Value(3));
  EXPECT_TRUE(war().IsWarBigCity(1));
  EXPECT_FALSE(war().IsWarBigCity(3));
  // The file lists cities by cloud area; this index is the reverse, from city 3 to area 6.
  EXPECT_EQ(index("cityCloudMap", core::Value(3)), core::Value(6));
  // A cloud at x 0, width 256 stands in columns 0 and 1.
  const core::Value cloud = index("cloudByArea", core::Value("0_0")).asTable().get(1.0);
  // The right edge counts: 0 + 256 = 256 falls into column 1, so the same cloud is listed in both
  // areas.
  EXPECT_EQ(index("cloudByArea", core::Value("1_0")).asTable().get(1.0), cloud);
  // The key joins the area and the cloud's place in its list, counted from 1.
  EXPECT_EQ(cloud.asTable().get("tmplKey"), core::Value("5_1"));
  EXPECT_EQ(cloud.asTable().get("areaId"), core::Value(5));
  // The roadblock 1-2 at the middle of its cities, flagged a barrier.
  const core::Value block = war().GetWarPathBreakTmpl(4098);
  ASSERT_TRUE(block.isTable());
  // Halfway between x -20 and x 300 is 140. With y halfway between 100 and 600, at 350, the
  // roadblock falls into area 0_1, where the index below finds it.
  EXPECT_EQ(block.asTable().get("x"), core::Value(140));
  // The reversed key is kept beside the main one: 2 * 4096 + 1 = 8194.
  EXPECT_EQ(block.asTable().get("rvTmplKey"), core::Value(static_cast<double>(BuildPathKey(2, 1))));
  EXPECT_TRUE(block.asTable().get("isBarrier").truthy());
  // Roadblock 2-3 has the key 8195, which the map's barrier list does not hold, so it blocks its
  // road without being a barrier.
  EXPECT_FALSE(war().GetWarPathBreakTmpl(static_cast<double>(BuildPathKey(2, 3))).asTable().get("isBarrier").truthy());
  // Lookup takes the key with the smaller city first; the reversed one finds nothing.
  EXPECT_TRUE(war().GetWarPathBreakTmpl(static_cast<double>(BuildPathKey(2, 1))).isNil());
  EXPECT_EQ(ids(index("pathBreakByArea", core::Value("0_1"))), (std::vector<double>{4098}));
  // The template shares the city's point; a city without template is kept without one.
  EXPECT_EQ(war().GetWarMapTmpl(1).asTable().get("x"), core::Value(-20));
  // The warmap rows carry no id of their own; the load fills it in from the row's key.
  EXPECT_EQ(war().GetWarMapTmpl(1).asTable().get("id"), core::Value(1));
  ASSERT_TRUE(war().GetCityConfig(4).isTable());
  EXPECT_TRUE(war().GetCityConfig(4).asTable().get("warMapTmpl").isNil());
  EXPECT_TRUE(missingTemplateLogged);
  EXPECT_TRUE(infoContains("campaign map config load"));
}

// A city's icon is scaled to the reference icon's width. (A frame without
// width never loads: the sheet reader refuses an empty rectangle.)
TEST_F(CampaignMapTest, ACityIconIsScaledToTheReferenceWidth) {
  smallMap();
  // Builds one sheet entry whose frame and source size are equal, so the icon's width is exactly
  // the number passed in.
  auto frame = [](const std::string& name, int width) {
    const std::string size = "{" + std::to_string(width) + ",16}";
    return "<key>" + name + "</key><dict><key>frame</key><string>{{0,0}," + size +
           "}</string><key>offset</key><string>{0,0}</string><key>sourceSize</key><string>" + size + "</string></dict>";
  };
  file("spritesheets/icons.plist",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" +
           frame("campaign/500.png", 80) + frame("a", 40) +
           "</dict><key>metadata</key><dict><key>format</key><integer>1</integer><key>size</key>"
           "<string>{128,16}</string><key>textureFileName</key><string>icons.png</string></dict></dict></plist>\n");
  const std::string sheet = engine::FileUtils::instance().fullPathForFilename("spritesheets/icons.plist");
  // The picture must lie beside its sheet: cutting the five letters "plist" and adding "png" turns
  // one path into the other. savePng answers with an empty text on success.
  ASSERT_EQ(engine::render::savePng(sheet.substr(0, sheet.size() - 5) + "png",
                                    engine::render::Image::filled(128, 16, {255, 255, 255, 255})),
            "");
  auto& frames = engine::assets::SpriteFrameCache::instance();
  ASSERT_EQ(frames.addSpriteFrames("spritesheets/icons.plist"), "");
  ASSERT_NE(frames.findSpriteFrame("a"), nullptr);
  auto node = engine::Node::create();
  war().SetWarCityIconScale(1, *node);  // icon "a"
  // The reference icon is 80 wide and icon "a" is 40, so the node is scaled by 80 / 40 = 2.
  EXPECT_EQ(node->getScale(), 2.0f);
  // The caches outlive the test, so the made-up frames are removed before a later test can find
  // them.
  frames.removeAll();
  engine::assets::TextureCache::instance().removeAll();
}

TEST_F(CampaignMapTest, TheSameMapIsReadOnceUntilAnotherPlayer) {
  smallMap();
  const core::Value first = war().mapConfig();
  // The file is spoiled on purpose: a second read would fail, so an unchanged map proves that none
  // took place.
  file("config/war/map7.json", "not json");
  // The season number changes but warTmplId still leads to map 7, so the kept map stays valid.
  push("wartime", {{1, {{"warTmplId", core::Value(7)}, {"season", core::Value(2)}}}});
  frame();
  EXPECT_EQ(war().mapConfig(), first);
  // A player reset drops the kept map. The next request reads the file again, meets the spoiled
  // text, gives nil and names the file in the log.
  app::ViewUtil::DispatchPlayerDataChangeImmediately("playerReset");
  EXPECT_TRUE(war().mapConfig().isNil());
  EXPECT_TRUE(errorsContain("config/war/map7.json"));
}

TEST_F(CampaignMapTest, AMapFileMissingIsRefusedByName) {
  // The campaign row is good and names map 8, but there is no such file.
  file("config/war/warcampaign", "{{id = 8, mapId = 8, warLevel = 1}}");
  push("wartime", {{1, {{"warTmplId", core::Value(8)}}}});
  EXPECT_TRUE(war().mapConfig().isNil());
  EXPECT_TRUE(errorsContain("config/war/map8.json"));
  // Without a map the getters answer with nil and the route search with no route, so callers need
  // no check of their own before asking.
  EXPECT_TRUE(war().GetCityConfig(1).isNil());
  EXPECT_FALSE(war().GetMovePath(1, 2, 1).route);
}

TEST_F(CampaignMapTest, RoutesOnTheSampleMap) {
  seasonOne();
  sampleCities();
  // Brings the roadblocks' state up to date from the records; the routes depend on it, so it is
  // called again after a push to warpathbreak.
  war()._updatePathBreak();
  // A start may be a road instead of a city, for someone already between two cities: 1102 * 4096 +
  // 1103 = 4514895.
  const double road = static_cast<double>(BuildPathKey(1102, 1103));
  struct Case {
    const char* name;
    double from, to;
    std::function<void()> setup;
    // Lists the stops after the start, the target last. No value means there is no way, which
    // differs from an empty route.
    std::optional<Route> route;
    std::string message = "";
  } cases[] = {
      {"two roads", 101, 1103, {}, Route{1102, 1103}},
      {"round the standing roadblock to a neutral target", 101, 1500, {}, Route{1104, 1500}},
      {"A to A goes out and back", 101, 101, {}, Route{1102, 101}},
      {"from an enemy city only to a passable city", 201, 1202, {}, std::nullopt},
      {"on a road, asked for its end", road, 1103, {}, Route{1103}},
      {"on a road, asked for its start", road, 1102, {}, Route{1102}},
      {"on a road, asked for a third city", road, 101, {}, Route{1102, 101}},
      {"never through a city under attack", 101, 1103,
       [&] {
         // Rewrites the row of 1102 alone, now with an attacker. The other way round, by 1104 and
         // 1500, ends at the standing roadblock before 1103, so no route is left.
         cities({{1102, 1, 2}});
       },
       std::nullopt},
      {"a lost city out of its window", 101, 1400, {}, std::nullopt, "非活动时间无法进入"},
      {"a lost city in its window", 101, 1400,
       [&] {
         // The clock stands at kNoon, ten seconds after the start and ten before the end.
         push("lostcity", {{1,
                            {{"cityId", core::Value(1400)},
                             {"startTime", core::Value(kNoon - 10)},
                             {"endTime", core::Value(kNoon + 10)}}}});
       },
       Route{1102, 1103, 1400}},
      {"a lost city at its end time", 101, 1400,
       [&] {
         // The end equals the current time and is already outside the window.
         push("lostcity", {{1,
                            {{"cityId", core::Value(1400)},
                             {"startTime", core::Value(kNoon - 10)},
                             {"endTime", core::Value(kNoon)}}}});
       },
       std::nullopt, "非活动时间无法进入"},
      {"a closed lost city", 101, 1400,
       [&] {
         // The closed mark wins even while the clock is inside the window.
         push("lostcity", {{1,
                            {{"cityId", core::Value(1400)},
                             {"startTime", core::Value(kNoon - 10)},
                             {"endTime", core::Value(kNoon + 10)},
                             {"closed", core::Value(1)}}}});
       },
       std::nullopt, "非活动时间无法进入"},
      {"a standing roadblock closes its road", 1103, 1500, {}, Route{1102, 101, 1104, 1500}},
      {"broken but not shown yet: still closed", 1103, 1500,
       [&] {
         // 1103 * 4096 + 1500 = 4519388 is the roadblock between the two cities. With newOpen 1
         // the road still counts as closed, so the route goes the long way.
         push("warpathbreak", {{1, {{"pathKey", core::Value(4519388)}, {"newOpen", core::Value(1)}}}});
         war()._updatePathBreak();
       },
       Route{1102, 101, 1104, 1500}},
      {"broken and shown: open", 1103, 1500,
       [&] {
         // The same record with newOpen 0 opens the road, and the four stops shrink to one.
         push("warpathbreak", {{1, {{"pathKey", core::Value(4519388)}, {"newOpen", core::Value(0)}}}});
         war()._updatePathBreak();
       },
       Route{1500}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts owners and attackers back for each case, and the next line removes the lost cities. The
    // warpathbreak rows are not reset, so the cases that break the roadblock must stay last.
    sampleCities();
    data().DeletePlayerDataAll("lostcity");
    // Many cases have no setup, and calling an empty std::function throws.
    if (c.setup) c.setup();
    const auto r = war().GetMovePath(c.from, c.to, 1);
    EXPECT_EQ(r.route, c.route);
    EXPECT_EQ(r.message, c.message);
  }
}

TEST_F(CampaignMapTest, BarrierReachability) {
  smallMap();
  // Needed before the first question: it sets up which roadblocks stand.
  war()._updatePathBreak();
  // Roads 1-2 (barrier) and 2-3 stand; 3-1 is open.
  file("config/war/map7.json", std::string(kSmallMap));
  struct Case {
    double from, to;
    // True when no way is left that avoids a standing barrier. From 2 to 3 it is false although a
    // roadblock stands there, since that one is no barrier; city 4 has no road at all and counts
    // as cut off.
    bool cut;
  } standing[] = {{1, 1, false}, {2, 3, false}, {1, 3, false}, {4, 1, true}};
  for (const Case& c : standing) EXPECT_EQ(war().IsCityCantReachByBarrier(c.from, c.to), c.cut) << c.from << c.to;
  // Without the open road 3-1 the barrier cuts 1 off.
  const core::Value city3 = war().GetCityConfig(3);
  // Edits the loaded map itself. With 3-1 taken from both ends, the way from 1 to 3 must pass 2
  // and so the barrier 1-2.
  city3.asTable().set("neibour", core::Value(core::Table::list({2})));
  war().GetCityConfig(1).asTable().set("neibour", core::Value(core::Table::list({2})));
  EXPECT_TRUE(war().IsCityCantReachByBarrier(1, 3));
  push("warpathbreak", {{1, {{"pathKey", core::Value(4098)}, {"newOpen", core::Value(1)}}}});
  war()._updatePathBreak();
  EXPECT_TRUE(war().IsCityCantReachByBarrier(1, 3)) << "its opening not shown yet";
  // Takes the waiting opening out of the manager's queue before the record with newOpen 0 comes
  // in.
  war()._pathBreakOpeningPop();
  push("warpathbreak", {{1, {{"pathKey", core::Value(4098)}, {"newOpen", core::Value(0)}}}});
  war()._updatePathBreak();
  EXPECT_FALSE(war().IsCityCantReachByBarrier(1, 3));
}

TEST_F(CampaignMapTest, NearestAcceptedCity) {
  smallMap();
  // Both roadblocks broken: every road is open.
  push("warpathbreak", {{1, {{"pathKey", core::Value(static_cast<double>(BuildPathKey(1, 2)))}}},
                        {2, {{"pathKey", core::Value(static_cast<double>(BuildPathKey(2, 3)))}}}});
  // Cities 1 and 2 are the player's, while 3 belongs to nobody, so it may be a target but the way
  // does not lead on through it.
  cities({{1, 1, 0}, {2, 1, 0}, {3, 0, 0}});
  int asked = 0;
  // Refuses every city, so the search runs to its end and the counter tells how often it asked.
  auto never = [&](double) {
    ++asked;
    return false;
  };
  EXPECT_FALSE(war().GetCheckPath(1, 1, never));
  // City 2 is offered once and city 3 twice, straight from 1 and again from 2. A check passed in
  // must therefore bear being asked about a city more than once.
  EXPECT_EQ(asked, 3) << "3 is met twice, 1 never";
  EXPECT_EQ(war().GetCheckPath(1, 1, [](double id) { return id == 3; }), Route{3});
  EXPECT_FALSE(war().GetCheckPath(1, 1, [](double id) { return id == 1; })) << "the start is never offered";
  EXPECT_EQ(war().GetCheckPath(2, 1, [](double id) { return id == 3; }), Route{3});
  cities({{2, 1, 0}, {3, 1, 0}});
  // Without its direct road to 3, city 1 can get there only through 2, so the route has two stops.
  war().GetCityConfig(1).asTable().set("neibour", core::Value(core::Table::list({2})));
  EXPECT_EQ(war().GetCheckPath(1, 1, [](double id) { return id == 3; }), (Route{2, 3}));
}

// Each resource field of the sample says what its level table pays, and the
// capital's field 10101 pays coin, which the war map's income bubble takes.
TEST_F(CampaignMapTest, TheSampleFieldsSayWhatTheyYield) {
  seasonOne();
  const currency::CurrencyManager& currencies = *app_->manager<currency::CurrencyManager>();
  int fields = 0;
  // One file for each city, with the city's number as the file name.
  for (const auto& entry : std::filesystem::directory_iterator(GAME_SOURCE_DIR "/config/war/citybuild")) {
    const double city = std::stod(entry.path().filename().string());
    war().GetWarCityBuildingTmpls(city)->forEach([&](const core::Value&, const core::Value& row) {
      // Leaves the lambda for this row alone, so the walk goes on with the next building.
      if (app::numberField(row, "buildtype") != 3) return;
      const core::Value levels = war().GetWarCityBuildingUpgradeTmpl(app::recordField(row, "tmplid"), city);
      ASSERT_TRUE(levels.isTable());
      // The currency is read from the level 1 row; without a whole number there it is 0.
      const int pays = core::wholeOr(app::recordField(levels.asTable().get(1.0), "cyType"), 0);
      EXPECT_EQ(core::toDisplayText(app::recordField(row, "desc")), "产出" + currencies.GetCurrencyName(pays))
          << core::toDisplayText(app::recordField(row, "tmplid"));
      ++fields;
    });
  }
  // Keeps the loop from passing with nothing checked, should the folder hold no fields.
  EXPECT_GE(fields, 6);
  const core::Value farm = war().GetWarCityBuildingUpgradeTmpl(core::Value(10101), 101);
  ASSERT_TRUE(farm.isTable());
  EXPECT_EQ(app::numberField(farm.asTable().get(1.0), "cyType"), currency::CURRENCY_TYPE::Coin);
}

// The shipped home places are keyed by country and name their capitals.
TEST_F(CampaignMapTest, AHomePlaceIsTheCityItsRowNames) {
  seasonOne();
  struct Case {
    double city;
    bool home;
  };
  // 1, 2 and 3 are the places' own ids. Their rows name the capitals 101, 201 and 301, so the ids
  // themselves are no home cities.
  for (const auto& [city, home] : std::vector<Case>{
           {101, true}, {201, true}, {301, true}, {1102, false}, {1500, false}, {1, false}, {2, false}, {3, false}})
    EXPECT_EQ(war().IsCityHomePlace(city), home) << city;
  for (double k = 1; k <= 3; ++k) EXPECT_EQ(war().GetHomePlaceCity(k), k * 100 + 1) << k;
  EXPECT_EQ(war().GetHomePlaceName(core::Value(1)), core::Value("青龙国"));
}

TEST_F(CampaignMapTest, AHomePlaceWithoutACityStandsForTheCityOfItsId) {
  seasonOne();
  struct Case {
    double city;
    bool home;
  };
  // Replaces the shipped table, as the test's folder is searched first. It covers a row that names
  // a city, one that names none and one that is no table.
  file("config/place/pkplace", "{[1] = {name = \"东方\", city = 7}, [2] = {name = \"西方\"}, [9] = 5}");
  // Place 1 names city 7, so 7 is a home and 1 is not. Place 2 names none and stands for city 2.
  // Row 9 is just a number and makes no home.
  for (const auto& [city, home] :
       std::vector<Case>{{7, true}, {1, false}, {2, true}, {9, false}, {5, false}, {101, false}})
    EXPECT_EQ(war().IsCityHomePlace(city), home) << "a place of its own table: " << city;
  EXPECT_EQ(war().GetHomePlaceCity(1), 7);
  EXPECT_EQ(war().GetHomePlaceCity(2), 2) << "no city named: the place's own id";
  EXPECT_EQ(war().GetHomePlaceCity(4), 4) << "no place: the id";
  EXPECT_EQ(war().GetHomePlaceName(core::Value(1)), core::Value("东方"));
}

TEST_F(CampaignMapTest, GetterFallbacks) {
  seasonOne();
  EXPECT_EQ(war().GetMapId(), core::Value(1));
  // There is no title for 99, so the getter falls back instead of giving nil.
  EXPECT_EQ(war().GetWarTitleTmpl(99).asTable().get("name"), core::Value("士兵")) << "the level-1 title";
  EXPECT_EQ(war().GetHomePlaceName(core::Value(2)), core::Value("白虎国"));
  EXPECT_EQ(war().GetHomePlaceName(core::Value(77)), core::Value("黑暗军团"));
  EXPECT_EQ(war().GetCurWarActivityType(), 0);
  // A negative type is answered with 0, the same as having no activity.
  push("waractivity", {{1, {{"activityType", core::Value(-3)}}}});
  EXPECT_EQ(war().GetCurWarActivityType(), 0);
  push("waractivity", {{1, {{"activityType", core::Value(5)}}}});
  EXPECT_EQ(war().GetCurWarActivityType(), 5);
  EXPECT_FALSE(war().IsCommunicateDot()) << "no embassy";
  EXPECT_EQ(war().GetCityNpcAmount(101), 4);
  // seasonOne() sets no oreLevel, and record fields not named in a push are 0.
  EXPECT_EQ(war().GetWarBuildOreAddPrecent(1), 0) << "oreLevel 0 has no row";
  // Spying costs: rows 1, 20 and 40, highest first.
  auto cost = [&](double level) {
    const core::Value c = war().GetInvestigateCost(level);
    // Reads the third number of the row's first entry; -1 is the test's own mark for no row.
    return c.isTable() ? c.asTable().get(1.0).asTable().get(3.0).asNumber() : -1.0;
  };
  // Level 25 gets the highest row not above it, the one for 20. Level 40 already gets its own row,
  // and level 0 lies below them all.
  EXPECT_EQ(cost(25), 500);
  EXPECT_EQ(cost(40), 1000);
  EXPECT_EQ(cost(0), -1);
  EXPECT_EQ(war().SumWarCityPublicBuild(101, 1, "armyAmt"), 0) << "no warcity record";
}

// The country's feed dot: a red packet of the player's country not taken by
// the player and not taken out, or a help call of another member still open
// that the player has not answered and that is not full. Each step adds rows
// to the ones before.
TEST_F(CampaignMapTest, TheCommunicateDotWaitsForAPacketOrAHelpThePlayerMayStillGive) {
  seasonOne();
  // The embassy has to stand first: without this building the dot stays off whatever else is
  // pushed.
  push("homebuilding", {{119, {{"tmplId", core::Value(119)}, {"level", core::Value(1)}}}});
  auto row = [](std::initializer_list<std::pair<const std::string, core::Value>> fields) { return Fields(fields); };
  // A help call: its country, end, caller and how many answers it takes.
  auto help = [&row](double id, double country, double end, double caller, double total) {
    return std::vector<std::pair<double, Fields>>{{id, row({{"countryId", core::Value(country)},
                                                            {"endTime", core::Value(end)},
                                                            {"helpPlayerId", core::Value(caller)},
                                                            {"helpTotleAmount", core::Value(total)}})}};
  };
  // Nineteen takers, players 700 to 718, for packet 3. One more, pushed in a later step, makes 20
  // and empties it.
  std::vector<std::pair<double, Fields>> takenByOthers;
  for (int i = 0; i < 19; ++i)
    takenByOthers.push_back(
        {100.0 + i, row({{"countryRedId", core::Value(3)}, {"takePlayerId", core::Value(700 + i)}})});
  // The end time equals the clock here, and such a call already counts as over.
  const double open = kNoon + 600, over = kNoon;
  // The order matters, since a step relies on the rows before it: packet 2 has to be taken before
  // packet 3 can show the dot again, and call 4 answered before call 5.
  const struct {
    const char* tag;
    std::vector<std::pair<double, Fields>> rows;
    bool dot;
    const char* why;
  } steps[] = {
      {"countryRed", {}, false, "nothing to take"},
      {"countryRed", {{1, row({{"countryId", core::Value(2)}})}}, false, "another country's packet"},
      {"countryRed", {{2, row({{"countryId", core::Value(1)}})}}, true, "ours, untaken"},
      {"countryRedTaken",
       {{10, row({{"countryRedId", core::Value(2)}, {"takePlayerId", core::Value(kPlayer)}})}},
       false,
       "taken by the player"},
      {"countryRed", {{3, row({{"countryId", core::Value(1)}})}}, true, "another of ours"},
      {"countryRedTaken", takenByOthers, true, "19 of 20 taken by others"},
      {"countryRedTaken",
       {{200, row({{"countryRedId", core::Value(3)}, {"takePlayerId", core::Value(800)}})}},
       false,
       "taken out"},
      {"countryBuildingHelp", help(1, 1, open, kPlayer, 2), false, "the player's own call"},
      {"countryBuildingHelp", help(2, 1, over, 9, 2), false, "a call that is over"},
      {"countryBuildingHelp", help(3, 2, open, 9, 2), false, "another country's call"},
      {"countryBuildingHelp", help(4, 1, open, 9, 2), true, "an open call"},
      {"countryBuildingHelpmember",
       {{1, row({{"countryBuildingHelpId", core::Value(4)}, {"helpPlayerId", core::Value(kPlayer)}})}},
       false,
       "answered by the player"},
      {"countryBuildingHelp", help(5, 1, open, 9, 1), true, "another open call"},
      {"countryBuildingHelpmember",
       {{2, row({{"countryBuildingHelpId", core::Value(5)}, {"helpPlayerId", core::Value(8)}})}},
       false,
       "full"},
  };
  for (const auto& s : steps) {
    // The first step has no rows and checks the state as it stands.
    if (!s.rows.empty()) push(s.tag, s.rows);
    EXPECT_EQ(war().IsCommunicateDot(), s.dot) << s.why;
  }
}

TEST_F(CampaignMapTest, NoSeasonGivesZeroesEvenWithTables) {
  // The player exists but no wartime row does, so there is no season and no map to choose.
  push("player", {{kPlayer, {{"playerId", core::Value(kPlayer)}, {"warGuide", core::Value(3)}}}});
  EXPECT_TRUE(war().GetMapId().isNil());
  EXPECT_FALSE(war().GetSeasonTime());
  EXPECT_EQ(war().GetCityNpcAmount(101), 0);
  EXPECT_EQ(war().GetWarBuildOreAddPrecent(1), 0);
  EXPECT_TRUE(war().mapConfig().isNil());
  EXPECT_TRUE(war().GetWarPathBreakTmpl().isNil()) << "not built without a map";
}

TEST_F(CampaignMapTest, PublicBuildingsSumTheirLevelColumn) {
  seasonOne();
  // The record's id is 11 while the city is 101. The buildings below point to the record through
  // warcityId, so mixing up the two would find none.
  push("warcity", {{11, {{"cityId", core::Value(101)}, {"countryId", core::Value(1)}}}});
  push("warPublicBuild",
       {{1, {{"warcityId", core::Value(11)}, {"tmplId", core::Value(1010001)}, {"level", core::Value(2)}}},
        {2, {{"warcityId", core::Value(11)}, {"tmplId", core::Value(1010002)}, {"level", core::Value(3)}}},
        {3, {{"warcityId", core::Value(11)}, {"tmplId", core::Value(1010005)}, {"level", core::Value(9)}}}});
  // Of the three buildings the second argument picks 1010001, which stands at level 2; its level
  // row gives the 2.
  EXPECT_EQ(war().SumWarCityPublicBuild(101, 1, "armyAmt"), 2);
  EXPECT_EQ(war().SumWarCityPublicBuild(101, 2, "durablePercent"), 30);
  EXPECT_EQ(war().SumWarCityPublicBuild(101, 5, "amount"), 0) << "level 9 has no row";
}

TEST_F(CampaignMapTest, AFiefBuildingLoadsTheCityOfItsSite) {
  seasonOne();
  // Asked for by building id alone, before anything named city 1500; the manager finds the city
  // and loads its table.
  const core::Value farm = war().GetWarCityBuildingTmpl(core::Value(150003));
  ASSERT_TRUE(farm.isTable());
  EXPECT_EQ(farm.asTable().get("cityId"), core::Value(1500));
  // The flag picks the public buildings (3) or the others (4); left out, it gives both, 7 in all.
  EXPECT_EQ(war().GetWarCityBuildingTmpls(101, true)->length(), 3u);
  EXPECT_EQ(war().GetWarCityBuildingTmpls(101, false)->length(), 4u) << "two farms, a mine and a shrine";
  EXPECT_EQ(war().GetWarCityBuildingTmpls(101)->length(), 7u);
}

TEST_F(CampaignMapTest, ATutorialCityGivesItsRealCitysBuildingsAndRoutes) {
  // warGuide 0 starts the tutorial, where the default of 3 would skip it.
  seasonOne(0, 1);
  ASSERT_TRUE(tutorial().guideStarted);
  // 3003 stands for 1103, 3002 for 1102.
  const core::Ref<core::Table> buildings = war().GetWarCityBuildingTmpls(3003);
  ASSERT_EQ(buildings->length(), 5u);
  // The rows name the real city, so code that reads cityId from them no longer sees the tutorial's
  // number.
  EXPECT_EQ(buildings->get(1.0).asTable().get("cityId"), core::Value(1103));
  EXPECT_EQ(war().GetWarMapTmpl(3003).asTable().get("name"), core::Value("东林"));
  EXPECT_EQ(war().GetCityConfig(3003), war().GetCityConfig(1103));
  // The tutorial's rows carry tutorial ids.
  cities({{101, 1, 0}, {3002, 1, 0}, {3003, 1, 0}});
  war()._updatePathBreak();
  // The target is given by its tutorial id, but the stops come back as real cities.
  EXPECT_EQ(war().GetMovePath(101, 3003, 1).route, (Route{1102, 1103}));
  // Both ids mean the same place, so the route is empty: already there, not unreachable.
  EXPECT_EQ(war().GetMovePath(3003, 1103, 1).route, Route{}) << "a tutorial city and its real city";
}

TEST_F(CampaignMapTest, ARiseOfTheAttacksWarnsOnce) {
  seasonOne();
  (void)war();
  int warned = 0;
  // The count starts at 0, so the rises are 0 to 2 and 1 to 2. The repeated 2 and both falls must
  // stay silent.
  for (double attacks : {2.0, 2.0, 1.0, 2.0, 0.0}) {
    // Unnamed fields become 0, so the country is sent again with each push or the player would
    // lose it.
    push("dsplayerinfo", {{kPlayer,
                           {{"infoPlayerId", core::Value(kPlayer)},
                            {"countryId", core::Value(1)},
                            {"underAttack", core::Value(attacks)}}}});
    // The manager hears of the change when the frame delivers the notice; without it the five
    // pushes would not be seen one by one.
    frame();
    warned = static_cast<int>(toasts.shown.size());
  }
  ASSERT_EQ(warned, 2) << "0 to 2 and 1 to 2";
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("有敌人向你发起进攻，请做好防守准备"), false));
  EXPECT_EQ(war().underAttackCount(), 0);
}

TEST_F(CampaignMapTest, AFailedReadIsTriedAgainOnceTheFileExists) {
  seasonOne();
  EXPECT_TRUE(war().GetWarCarTmpl(1).isTable());
  push("wartime", {{1, {{"warTmplId", core::Value(1)}, {"oreLevel", core::Value(3)}}}});
  // There is no file for 9 yet and the answer is 0. That failure must not be remembered, or the
  // file written next would go unread.
  EXPECT_EQ(war().GetWarBuildOreAddPrecent(9), 0);
  file("config/war/warbuildore/9", "{[3] = {addPercent = 15}}");
  EXPECT_EQ(war().GetWarBuildOreAddPrecent(9), 15);
}

// A building's level table is read once and kept: panels and the guide ask
// it for every site they show. A missing one is read again when asked.
TEST_F(CampaignMapTest, ABuildingsLevelTableIsKeptOnceRead) {
  seasonOne();
  // The building's two type numbers name its level table: buildtype 93 and paramtype 7 lead to
  // warbuild/93_7, which does not exist yet.
  file("config/war/citybuild/1102", "{{tmplid = 110299, buildtype = 93, paramtype = 7}}");
  auto exp = [&] {
    const core::Value levels = war().GetWarCityBuildingUpgradeTmpl(core::Value(110299), 1102);
    // The -1 stands for a missing table, so it cannot be mistaken for a level that gives 0.
    return levels.isTable() ? app::numberField(levels.asTable().get(1.0), "exp") : -1;
  };
  EXPECT_EQ(exp(), -1);
  // Compares the whole log, so a second message or another wording would fail too.
  EXPECT_EQ(testsupport::takeErrors(),
            std::vector<std::string>{"[campaignmap] can't find war city build 110299 upgradeTmpl"});
  file("config/war/warbuild/93_7", "{{exp = 100}}");
  EXPECT_EQ(exp(), 100);
  // The file now says 7, but the answer stays 100 because the table was kept from the first good
  // read.
  file("config/war/warbuild/93_7", "{{exp = 7}}");
  EXPECT_EQ(exp(), 100);
}

// A table file that does not read gives what a missing one gives, is named
// in the error log, and is read again once fixed: single files, families by
// id and the families that shape what they keep alike.
TEST_F(CampaignMapTest, ABrokenTableFileIsNamedAndReadAgainOnceFixed) {
  seasonOne();
  push("wartime", {{1, {{"warTmplId", core::Value(1)}, {"oreLevel", core::Value(3)}}}});
  struct Case {
    const char* file;
    const char* fixed;
    // Asks the getter anew on each call, so the same check serves for the broken file and the good
    // one.
    std::function<bool()> readsFixed;
  };
  const Case cases[] = {
      {"config/war/warchariotlevel", "{[1] = {speed = 7}}",
       [&] { return app::numberField(war().GetWarCarTmpl(1), "speed") == 7; }},
      {"config/war/warbuildore/9", "{[3] = {addPercent = 15}}",
       [&] { return war().GetWarBuildOreAddPrecent(9) == 15; }},
      {"config/war/wartargetconfig/1", "{{goal = 5}}",
       [&] { return app::numberField(war().GetWarStatusConfig(), "goal") == 5; }},
      {"config/war/warreward", "{{cityLv = 1, rank = 2, isWin = 1, reward = 9}}",
       [&] {
         return app::numberField(war().GetWarRankRewar(core::Value(1), core::Value(2), core::Value(1)), "reward") == 9;
       }},
      {"config/war/citybuild/1102", "{{tmplid = 110299, ispublic = 1}}",
       [&] {
         const core::Ref<core::Table> list = war().GetWarCityBuildingTmpls(1102);
         return list->length() == 1 &&
                app::numberField(war().GetWarCityBuildingTmpl(core::Value(110299)), "cityId") == 1102;
       }},
  };
  for (const Case& c : cases) {
    // A table cut off in the middle, which cannot be read.
    file(c.file, "{[1] = {speed = ");
    // This call also sets off the read that writes the error, so it must come before the log is
    // searched.
    EXPECT_FALSE(c.readsFixed()) << c.file;
    EXPECT_TRUE(errorsContain(c.file)) << c.file << ": named, not dropped";
    file(c.file, c.fixed);
    EXPECT_TRUE(c.readsFixed()) << c.file;
    // Empties the log, so the next case cannot pass on a message left by this one.
    testsupport::clearLog();
  }
}

TEST_F(CampaignMapTest, TheOfficeAndHolyTablesNameABrokenFile) {
  seasonOne();
  // A broken file must give nil from the office table and nothing from the holy rewards, each with
  // its file named in the log.
  file(campaignmap::OfficeMgr::kServantFile, "{[1] = ");
  EXPECT_TRUE(app_->manager<campaignmap::OfficeMgr>()->getOfficeTmpl(core::Value(1)).isNil());
  EXPECT_TRUE(errorsContain(campaignmap::OfficeMgr::kServantFile));
  file(campaignmap::HolyActiviryMgr::kConfigFile, "{[1] = ");
  EXPECT_FALSE(app_->manager<campaignmap::HolyActiviryMgr>()->GetRewardList());
  EXPECT_TRUE(errorsContain(campaignmap::HolyActiviryMgr::kConfigFile));
}

}  // namespace
}  // namespace campaignmaptest
