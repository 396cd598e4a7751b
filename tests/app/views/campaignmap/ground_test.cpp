// The war map's ground and lines: roads and decorations by 512-pixel area,
// cloud counts and the cloud pool, the open cloud areas, and the raid
// march lines with their dots and figures.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/controls/component/nodebits.hpp"
#include "app/models/campaignmap/mapdesc/roadkeys.hpp"
#include "app/views/campaignmap/uiline.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/campaignmap/campaignmap_fixture.hpp"

namespace campaignmapviewtest {
namespace {

using campaignmap::LineDraw;
using campaignmap::MarchInfo;
using campaignmap::UIMarchNode;

// Writes small map files or pushes player records, opens the war map on them and checks the view's
// own containers and nodes. The files have to be written before open(), because the view reads
// them as it opens. Roads and obstacles are switched by setting areaShowMap and calling the show
// method, and clouds through cloudViewCount, so the camera has no part in those cases. Raid lines
// grow from raidtarget and raidarmy records, are kept in m_tLine under a from_to key, and change
// as a test moves the server clock and runs frames.
class WarMapGround : public CampaignMapViews {
 protected:
  void SetUp() override {
    CampaignMapViews::SetUp();
    // Road 1 is listed by both areas it crosses. Its segments have their midpoints at (306, 100),
    // (606, 200) and (850, 405.5), so one line belongs to 0_0 and two belong to 1_0.
    file("campaignmap/map1_road.json",
         R"({"area": {"0_0": ["1"], "1_0": ["1"]}, "road": {"1": [[100,100],[512,100],[700,300],[1000,511]]}})");
    // The obstacle is 64 wide from x 500 and so crosses the border at 512. Area 1_0 holds no copy
    // of it, only a reference to the first entry of 0_0, with the index counted from 1.
    file("campaignmap/map1.json", R"({"obsArea": {"0_0": [{"gid": 1, "x": 500, "y": 100, "width": 64, "height": 32}],
                                                   "1_0": [{"refAreaTag": "0_0", "refAreaIdx": 1}]},
                                      "obsTmpl": {"1": {"image": [{"image": "11.png", "x": 0, "y": 0},
                                                                  {"image": "12.png", "x": 30, "y": 10}]}}})");
  }
  // Line sprites are children of the road layer beside the area nodes.
  static int lines(CampaignMap& v) {
    // Compares each child by pointer with the nodes in roadDoneMap and counts the rest, so any
    // other kind of child put on the road layer would be taken for a line.
    int n = 0;
    for (const auto& c : v.roadLayer->getChildren()) {
      bool area = false;
      for (const auto& [_, node] : v.roadDoneMap) area = area || node.get() == c.get();
      if (!area) ++n;
    }
    return n;
  }
};

TEST_F(WarMapGround, RoadsOfAnAreaTakeThePointsAndMidpointsInItsHalfOpenBox) {
  CampaignMap& v = open();
  v.areaShowMap["0_0"] = true;
  // The loop below shows 0_0 a second time, so its single expected line also proves that a repeat
  // draws nothing twice.
  v.showRoadByArea("0_0");
  ASSERT_TRUE(v.roadDoneMap.count("0_0"));
  struct Case {
    const char* area;
    std::size_t points;
    int linesAfter;
  } cases[] = {
      // (512, 100) lies on the right edge: it belongs to 1_0; the end points
      // get none. The segment whose midpoint (850, 405) lies in 1_0 is not
      // drawn while 1_0 has not come into view.
      {"0_0", 0, 1},
      {"1_0", 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    v.areaShowMap[c.area] = true;
    v.showRoadByArea(c.area);
    EXPECT_EQ(v.roadDoneMap[c.area]->getChildren().size(), c.points);
    EXPECT_EQ(lines(v), c.linesAfter);
  }
  // The first segment: length 412, along x.
  engine::Node* first = nullptr;
  // 306 is the middle of the first segment, (100 + 512) / 2, and a line sprite stands at its
  // segment's midpoint.
  for (const auto& ch : v.roadLayer->getChildren())
    if (std::abs(ch->getPosition().x - 306) < 0.01f) first = ch.get();
  ASSERT_TRUE(first);
  // The sprite is stretched along its own y axis, 412 / 40 = 10.3 times, and the turn by 90
  // degrees lays that axis along x.
  EXPECT_FLOAT_EQ(first->getScaleY(), 412.0f / 40);
  EXPECT_FLOAT_EQ(first->getRotation(), 90);
  // Hiding an area hides its points; lines stay.
  v.areaShowMap["1_0"] = false;
  v.showRoadByArea("1_0");
  EXPECT_FALSE(v.roadDoneMap["1_0"]->isVisible());
  EXPECT_EQ(lines(v), 3);
}

TEST_F(WarMapGround, AnObstacleSharedByTwoAreasStaysWhileEitherIsInView) {
  CampaignMap& v = open();
  auto show = [&](const char* area, bool on) {
    v.areaShowMap[area] = on;
    v.showObsByArea(area);
  };
  show("0_0", true);
  show("1_0", true);
  ASSERT_EQ(v.obsSprMap.size(), 1u);
  // The reference is held through all the steps below, so the entry has to stay in obsSprMap while
  // its sprites are hidden.
  const CampaignMap::ObsSprites& s = v.obsSprMap.begin()->second;
  ASSERT_EQ(s.imgList.size(), 2u);
  EXPECT_EQ(s.ref, 2);
  EXPECT_EQ(s.imgList[0]->getLocalZOrder(), 11) << "draw order from the picture's number";
  // The second picture's offset (30, 10) is added to the obstacle's place (500, 100).
  EXPECT_EQ(s.imgList[1]->getPosition(), engine::Vec2(530, 110));
  struct Step {
    const char* area;
    bool on;
    bool visible;
  } steps[] = {{"0_0", false, true}, {"1_0", false, false}, {"1_0", true, true}};
  // The count of areas in view goes from 2 to 1, 0 and 1. The sprites go only at 0 and come back
  // with the next area.
  for (const Step& st : steps) {
    show(st.area, st.on);
    for (const auto& img : s.imgList) EXPECT_EQ(img->isVisible(), st.visible) << st.area << st.on;
  }
}

TEST_F(WarMapGround, TheGroundReadersRefuseBadFilesByName) {
  // Both files replace the ones from SetUp. The road point has three numbers where a point takes
  // two, and the area key is not of the x_y form.
  file("campaignmap/map1_road.json", R"({"area": {"0_0": ["1"]}, "road": {"1": [[1,2,3]]}})");
  file("campaignmap/map1.json", R"({"obsArea": {"zero": []}, "obsTmpl": {}})");
  CampaignMap& v = open();
  EXPECT_TRUE(v.roadMap.isNil());
  EXPECT_TRUE(v.obsArea.isNil());
  const std::vector<std::string> errors = testsupport::takeErrors();
  std::string all;
  // Joined into one text, so the checks hold whatever the order or number of the errors.
  for (const std::string& e : errors) all += e + "\n";
  EXPECT_NE(all.find("campaignmap/map1_road.json"), std::string::npos) << all;
  EXPECT_NE(all.find("campaignmap/map1.json"), std::string::npos) << all;
}

TEST_F(WarMapGround, ACloudSpanningTwoMarkerAreasStaysWhileEitherIsInView) {
  data().DeletePlayerData("warjoiner", 1);  // no base city: every region is closed
  CampaignMap& v = open();
  const std::string cloud = "3_1";  // region 3, far from the view
  EXPECT_FALSE(v.m_tUsedCloud.count(cloud));
  const std::size_t pooled = v.m_tFreeCloud.size();
  struct Step {
    const char* area;
    int change;
    bool used;
  } steps[] = {{"6_10", 1, true}, {"7_10", 1, true}, {"6_10", -1, true}, {"7_10", -1, false}};
  // Both areas count for the same cloud: 1, 2, 1, 0. It is given up only at 0.
  for (const Step& s : steps) {
    v.cloudViewCount(s.area, s.change);
    EXPECT_EQ(v.m_tUsedCloud.count(cloud) > 0, s.used) << s.area << s.change;
  }
  // One above the start means the first show took no cloud from the pool but made one. The next
  // show uses that one, which brings the count back to its starting value.
  EXPECT_EQ(v.m_tFreeCloud.size(), pooled + 1) << "back to the pool";
  v.cloudViewCount("6_10", 1);
  EXPECT_EQ(v.m_tFreeCloud.size(), pooled) << "taken from the pool";
}

TEST_F(WarMapGround, CloudAreasOpenFromTheBaseCityAndRoadCloudsWithEitherSide) {
  CampaignMap& v = open();
  // Regions and roads share one open map: a region goes by its number, a road by the key made of
  // its two template ids.
  const std::int64_t road = campaignmap::templateKey(1103, 1500);
  // Every region is reachable from 101 (round the barrier by 1104).
  for (std::int64_t area : {1, 2, 3, 4}) EXPECT_TRUE(v.m_cloudAreaOpenMap[area]) << area;
  EXPECT_TRUE(v.m_cloudAreaOpenMap[road]) << "both sides open";
  EXPECT_TRUE(v.m_tUsedCloud.empty());
  // Copies for the areas that opened since a copy of the states.
  core::Ref<engine::Node> copies = v.copyOpenedClouds({{1, true}, {2, false}});
  // Null is a regular answer, given when nothing has opened since the copy, so it is ruled out
  // before the children are read.
  ASSERT_TRUE(copies);
  EXPECT_EQ(copies->getChildren().size(), 4u) << "regions 2, 3, 4 and the road: closed or absent in the copy";
  EXPECT_FALSE(v.copyOpenedClouds({{1, true}, {2, true}, {3, true}, {4, true}, {road, true}}));
}

TEST(RaidLineGeometry, TurnFlipDotsAndSteps) {
  struct Turn {
    engine::Vec2 p, q;
    double degrees;
    bool flip;
  } turns[] = {
      {{0, 0}, {100, 0}, 0, false},    // right
      {{0, 0}, {0, 100}, -90, false},  // up: the x axis turned up
      {{0, 0}, {0, -100}, 90, false},
      {{0, 0}, {-100, 0}, 180, true},  // left faces left
  };
  for (const Turn& t : turns) {
    // The remainder folds the difference into -180 to 180, so turns of 180 and -180 count as
    // equal.
    EXPECT_NEAR(std::remainder(campaignmap::lineRotation(t.p, t.q) - t.degrees, 360), 0, 1e-9) << t.q.x << t.q.y;
    EXPECT_EQ(campaignmap::lineFlip(t.p, t.q), t.flip);
  }
  // A line of 100 with dots 16 wide: 7 dots from -48 to 48; none for 0.
  EXPECT_EQ(LineDraw::dotCount(100, 16), 7);
  // Dots are numbered from 1 and centred on the line's middle: (1 - 4) * 16 = -48 and (7 - 4) * 16
  // = 48.
  EXPECT_DOUBLE_EQ(LineDraw::dotX(1, 7, 16), -48);
  EXPECT_DOUBLE_EQ(LineDraw::dotX(7, 7, 16), 48);
  EXPECT_EQ(LineDraw::dotCount(0, 16), 0);
  struct At {
    double now;
    MarchInfo m;
    bool isGo;
    double x;
  } ats[] = {
      {150, {0, 300, 1}, true, 0},
      {0, {0, 300, 1}, true, -150},
      {75, {0, 300, 1}, false, 75},
      {10, {10, 10, 1}, true, 150},  // a march of no length stands at its end
  };
  // A line of 300 runs from -150 to 150. Going out, 150 of 300 seconds gives 0; coming back, 75
  // seconds is a quarter of the way down from 150, which gives 75. With equal start and end the
  // share of time would be 0 / 0, so the end is given instead.
  for (const At& a : ats) EXPECT_DOUBLE_EQ(UIMarchNode::xAt(a.now, a.m, 300, a.isGo), a.x);
}

class RaidLines : public CampaignMapViews {
 protected:
  void raids(bool out, bool in) {
    // The army rows name players but no sites. Site 9001 of player 777 comes from this record and
    // makes the far end of both lines.
    push("raidtarget", {{5,
                         {{"targetPlayerType", Value(0)},
                          {"targetPlayerId", Value(777)},
                          {"targetPlayerSite", Value(9001)},
                          {"endTime", Value(double(now + 9000))}}}});
    std::vector<std::pair<double, Fields>> rows;
    if (out)
      rows.push_back({11,
                      {{"endTime", Value(double(now + 125))},
                       {"raidPlayerType", Value(0)},
                       {"raidPlayerId", Value(kPlayer)},
                       {"targetPlayerType", Value(0)},
                       {"targetPlayerId", Value(777)}}});
    if (in)
      rows.push_back({12,
                      {{"endTime", Value(double(now + 200))},
                       {"raidPlayerType", Value(0)},
                       {"raidPlayerId", Value(777)},
                       {"targetPlayerType", Value(0)},
                       {"targetPlayerId", Value(kPlayer)}}});
    push("raidarmy", rows);
  }
};

TEST_F(RaidLines, OutAndInOverOneStretchAreTwoLinesWithoutOffsetAndFiguresWalkToArrival) {
  raids(true, true);
  CampaignMap& v = open();
  ASSERT_EQ(v.m_tLine.size(), 2u);
  // The key carries the direction, so the same two sites make two entries. The player's own raid
  // is the go side of one, the raid on the player the come side of the other.
  campaignmap::UILine& outLine = *v.m_tLine.at("10000101_9001");
  campaignmap::UILine& inLine = *v.m_tLine.at("9001_10000101");
  ASSERT_TRUE(outLine.goLine);
  EXPECT_FALSE(outLine.comeLine);
  EXPECT_EQ(outLine.goLine->getColor(), (engine::Color3B{0, 0, 0xff}));
  ASSERT_TRUE(inLine.comeLine);
  EXPECT_EQ(inLine.comeLine->getColor(), (engine::Color3B{0xff, 0x71, 0x71}));
  EXPECT_EQ(outLine.goLine->getPosition().y, 0) << "one list a line: no offset";
  // (450, 450) to (1000, 2000) goes right: the figure is mirrored.
  ASSERT_EQ(outLine.goFigures.size(), 1u);
  UIMarchNode& fig = *outLine.goFigures.begin()->second;
  EXPECT_LT(app::nodebits::bound(fig, "nodeArmy")->getScaleX(), 0);
  frames(2);
  // The label counts down to arrival: 125 seconds are 2 minutes and 5 seconds.
  EXPECT_EQ(app::nodebits::boundText(fig, "labelMarchTime")->getString(), "00:02:05");
  const float x0 = fig.getPosition().x;
  wire.serverClockAt(campaignmaptest::kNoon + 1);
  frames(8);
  EXPECT_GT(fig.getPosition().x, x0) << "moves on once a second";

  // The raid out leaves the records early: its dots go, its figure walks on.
  data().DeletePlayerData("raidarmy", 11);
  frames(2);
  EXPECT_FALSE(outLine.goLine);
  EXPECT_EQ(outLine.goFigures.size(), 1u);
  // This is the arrival time of the raid out. The figure is taken away in the frames that follow,
  // so fig must not be used from here on.
  wire.serverClockAt(campaignmaptest::kNoon + 125);
  frames(10);
  EXPECT_TRUE(outLine.goFigures.empty());
  // Past the arrival at 200. Record 12 has not been deleted, so the dots go here because the last
  // figure left, not because the data changed.
  wire.serverClockAt(campaignmaptest::kNoon + 225);
  frames(10);
  EXPECT_TRUE(inLine.comeFigures.empty());
  EXPECT_FALSE(inLine.comeLine) << "the last figure of a direction takes its dots";
  EXPECT_EQ(v.m_tLine.size(), 2u) << "lines stay";
}

}  // namespace
}  // namespace campaignmapviewtest

namespace campaignmapviewtest {
namespace {

TEST_F(CampaignMapViews, ANewViewCountsItsOwnCloudsAndSites) {
  data().DeletePlayerData("warjoiner", 1);  // every region closed: clouds in view show
  CampaignMap& first = open();
  // Counted before the camera moves, since the second view is compared with the first as it stood
  // on opening.
  const std::size_t clouds = first.m_tUsedCloud.size();
  const Value c101 = war().GetCityConfig(101);
  // The mark sits in the config table that the manager hands out, not in the view, so it outlives
  // the view that set it.
  EXPECT_TRUE(c101.asTable().get("_showCity").truthy());
  first.MoveCamera(2048, 3600, false);  // to 301, under region 3's cloud
  seconds(0.1);
  EXPECT_TRUE(war().GetCityConfig(301).asTable().get("_showCity").truthy());
  host_->removeAllChildren();  // the view goes without its areas leaving
  CampaignMap& second = open();
  EXPECT_EQ(second.m_tUsedCloud.size(), clouds) << "counts start from nothing, not from the last view's";
  EXPECT_TRUE(c101.asTable().get("_showCity").truthy());
  EXPECT_FALSE(war().GetCityConfig(301).asTable().get("_showCity").truthy()) << "cleared by the new view";
}

TEST_F(CampaignMapViews, ALineToASiteTheMapLacksHasNoNodesAndIgnoresUpdates) {
  open();
  campaignmap::LineInfo info;
  info.key = "9001_4242";
  info.fromId = 9001;
  info.toId = 4242;
  info.goType = campaignmap::SELF;
  // There is a march in the list, so the absence of dots and figures below cannot come from an
  // empty one.
  info.goList.push_back({0, 10, 1});
  // The last argument turns a site id into a position, or nullopt for an unknown site. It knows
  // only 9001, so the constructor logs the missing end and leaves lineNode null.
  campaignmap::UILine line(view_->nodeLine.get(), view_->nodeArmy.get(), info, *app_,
                           [](double id) -> std::optional<engine::Vec2> {
                             if (id == 9001) return engine::Vec2{1000, 2000};
                             return std::nullopt;
                           });
  EXPECT_TRUE(errorsContain("wrong toCityConfig 4242 is nil"));
  EXPECT_FALSE(line.lineNode);
  line.Update(info);
  EXPECT_FALSE(line.goLine);
  EXPECT_TRUE(line.goFigures.empty());
  campaignmap::LineInfo other = info;
  other.key = "1_2";
  // A line keeps the key it was made with, and an info for another stretch is refused with an
  // error.
  line.Update(other);
  EXPECT_TRUE(errorsContain("wrong line info key!!!"));
}

}  // namespace
}  // namespace campaignmapviewtest
