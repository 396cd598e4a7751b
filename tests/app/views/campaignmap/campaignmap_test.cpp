// The war-map view over sample map 1 in a host scene: the first view port,
// the visible rectangle to the server, markers streamed nearest first from
// pools, ready callbacks, roadblock openings and the raid-site truce.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/models/campaignmap/mapdesc/roadkeys.hpp"
#include "app/views/base/baseutil.hpp"
#include "core/callable.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/campaignmap/campaignmap_fixture.hpp"

namespace campaignmapviewtest {
namespace {

std::vector<std::string> shownOrder() {
  std::vector<std::string> out;
  for (const std::string& l : MarkerStandIn::log)
    if (l.rfind("update ", 0) == 0) out.push_back(l.substr(7));
  return out;
}

TEST_F(CampaignMapViews, TheFirstViewPortIsTheCapitalAtTheDefaultScaleOrTheSavedOne) {
  CampaignMap& v = open();
  ASSERT_TRUE(v.mapView->m_curViewPort);
  // The capital 101 at (600, 600), clamped at 0.8: x at least 568 / 0.8.
  EXPECT_DOUBLE_EQ(v.mapView->m_curViewPort->scale, 0.8);
  EXPECT_DOUBLE_EQ(v.mapView->m_curViewPort->x, 710);
  // y needs no clamping: half the screen's height is 320 / 0.8 = 400, which is less than 600.
  EXPECT_DOUBLE_EQ(v.mapView->m_curViewPort->y, 600);
  // The view writes its view port into the very table that open() handed it, so the test can read
  // it back from mapInfo_.
  const Value saved = mapInfo_.asTable().get("viewPort");
  ASSERT_TRUE(saved.isTable());
  EXPECT_DOUBLE_EQ(saved.asTable().get("scale").numberOr(0), 0.8);

  // A view port saved by an earlier view's War_Enter is restored.
  auto pos = core::Table::make();
  pos->set("x", Value(2000));
  pos->set("y", Value(2100));
  auto port = core::Table::make();
  port->set("pos", Value(pos));
  port->set("scale", Value(1));
  auto info = core::Table::make();
  info->set("viewPort", Value(port));
  host_->removeAllChildren();
  // open() replaces view_, which held the first view, so v must not be used from here on.
  CampaignMap& again = open(Value(info));
  EXPECT_DOUBLE_EQ(again.mapView->m_curViewPort->x, 2000);
  EXPECT_DOUBLE_EQ(again.mapView->m_curViewPort->y, 2100);
  EXPECT_DOUBLE_EQ(again.mapView->m_curViewPort->scale, 1);
}

TEST_F(CampaignMapViews, TheVisibleRectangleGoesOut0Point3SecondsAfterAChangeAndNoneAtRest) {
  CampaignMap& v = open();
  // 17 frames of 0.01 s make 0.17 s, short of the 0.3 s delay. The 30 that follow bring it to 0.47
  // s, past the delay once.
  frames(17, 0.01f);
  EXPECT_TRUE(sent(native::MSG_TAG::War_Enter).empty()) << "not before 0.3 s";
  frames(30, 0.01f);
  ASSERT_EQ(sent(native::MSG_TAG::War_Enter).size(), 1u);
  // x = 710 - 568 / 0.8, y = 600 - 320 / 0.8, 1136 / 0.8 by 640 / 0.8.
  EXPECT_EQ(sent(native::MSG_TAG::War_Enter)[0], "sent 400[0,200,1420,800]");
  seconds(2, 0.01f);
  EXPECT_EQ(sent(native::MSG_TAG::War_Enter).size(), 1u) << "a camera at rest sends nothing";

  // While the camera moves: about every 0.3 s, the last one the final
  // rectangle, copied into the map info.
  v.MoveCamera(3000, 3000, true);
  seconds(6, 0.01f);
  const std::vector<std::string> moving = sent(native::MSG_TAG::War_Enter);
  // The trace still holds the rectangle sent before the move, so four entries mean at least three
  // from the move itself.
  EXPECT_GE(moving.size(), 4u);
  const app::mapcamera::ViewPort end = *v.mapView->m_curViewPort;
  // Worked out from the view port at rest, so the last message must describe where the camera
  // stopped and not a point on the way.
  const CampaignMap::Rect r = v.ViewPortToRect(end);
  EXPECT_EQ(moving.back(), "sent 400[" + core::formatNumber(r.x) + "," + core::formatNumber(r.y) + "," +
                               core::formatNumber(r.width) + "," + core::formatNumber(r.height) + "]");
  const Value saved = mapInfo_.asTable().get("viewPort");
  EXPECT_DOUBLE_EQ(saved.asTable().get("pos").asTable().get("x").numberOr(0), end.x);
}

TEST_F(CampaignMapViews, MarkersStreamNearestFirstOneStepAFrameWithTheMapScale) {
  cities({{101, 1, 0}, {1102, 1, 0}});
  open();
  // One second is 60 frames, ample for seven markers at one step a frame.
  seconds(1);
  // Centre (710, 600): 101 at 110, farm 10102 at 190, farm 10101 at 360,
  // the shrine 10150 at 370, the castle 10000101 at 410, the mine 10140 at
  // 430, 1102 at 490.
  const std::vector<std::string> want{"101", "10102", "10101", "10150", "10000101", "10140", "1102"};
  EXPECT_EQ(shownOrder(), want);
  ASSERT_TRUE(marker("campaignmap.uiwarcity_101"));
  EXPECT_DOUBLE_EQ(marker("campaignmap.uiwarcity_101")->scale, 0.8);
  EXPECT_EQ(marker("campaignmap.uiwarcity_101")->getLocalZOrder(), -600);
  EXPECT_EQ(GuideStandIn::pauses.front(), "+campaignmap");
  EXPECT_EQ(GuideStandIn::pauses.back(), "-campaignmap") << "resumed once the queue ran empty";
}

TEST_F(CampaignMapViews, AMarkerLeftOutOfViewGoesToThePoolOnItsNextChangeAndIsReused) {
  cities({{101, 1, 0}, {201, 2, 0}});
  CampaignMap& v = open();
  seconds(1);
  MarkerStandIn* first = marker("campaignmap.uiwarcity_101");
  ASSERT_TRUE(first);
  // Jumps without animation to where 201 is in view and 101 is not.
  v.MoveCamera(3500, 600, false);
  seconds(1);
  EXPECT_EQ(marker("campaignmap.uiwarcity_101"), first) << "keeps its marker while its record rests";
  EXPECT_TRUE(marker("campaignmap.uiwarcity_201"));
  MarkerStandIn* second = marker("campaignmap.uiwarcity_201");
  // The second number of 101 changes from 1 to 3, and this is the change that makes the view look
  // at it again. 201 is repeated as it was and must keep its marker.
  cities({{101, 3, 0}, {201, 2, 0}});
  frames(2);
  seconds(0.5);
  EXPECT_FALSE(marker("campaignmap.uiwarcity_101")) << "released";
  ASSERT_EQ(v.m_tCityCache[CampaignMap::kWarCity].freeView.size(), 1u);
  // The pool keeps the object alive, so the plain pointer can still be compared here and after the
  // marker is reused.
  EXPECT_EQ(v.m_tCityCache[CampaignMap::kWarCity].freeView.front().get(), first);
  EXPECT_EQ(marker("campaignmap.uiwarcity_201"), second);
  // The next war city that needs a marker takes the pooled one.
  v.MoveCamera(2048, 2048, false);
  cities({{1500, 0, 0}});
  seconds(1);
  EXPECT_EQ(marker("campaignmap.uiwarcity_1500"), first);
}

TEST_F(CampaignMapViews, WaitIfNoCityTapsTheMarkerOnceItIsAttachedAndAPanCancelsIt) {
  cities({{201, 2, 0}, {301, 3, 0}});
  CampaignMap& v = open();
  seconds(1);
  int called = 0;
  // The final true makes the call wait when the city has no marker yet, as is the case for 201
  // while the camera is still at the capital.
  v.MoveCameraToCity(
      201, true, true,
      [&](app::ViewBase* m, Value hint) {
        ++called;
        EXPECT_TRUE(m);
        EXPECT_EQ(hint.textOr(""), "hint");
      },
      true);
  seconds(6);
  EXPECT_EQ(called, 1);
  ASSERT_TRUE(marker("campaignmap.uiwarcity_201"));
  EXPECT_EQ(marker("campaignmap.uiwarcity_201")->touched, 1);

  // Waiting for 301, then the player pans: no tap.
  int later = 0;
  v.MoveCameraToCity(
      301, true, true, [&](app::ViewBase*, Value) { ++later; }, true);
  // This callback and the one above both add to later, so either would show if the pan failed to
  // cancel it.
  v.setNodeCityReadyCallback("campaignmap.uiwarcity_301", [&](app::ViewBase&) { ++later; });
  v.MoveCamera(3000, 3000, false);
  seconds(1);
  EXPECT_TRUE(v.nodeCityReadyCallbackMap.empty());
  EXPECT_EQ(later, 0);
  // Without animation the callback comes before the call returns.
  int now = 0;
  v.MoveCameraToCity(201, false, false, [&](app::ViewBase*, Value) { ++now; });
  EXPECT_EQ(now, 1);
  // An id the map does not know: nothing.
  v.MoveCameraToCity(4242, false, false, [&](app::ViewBase*, Value) { ++now; });
  EXPECT_EQ(now, 1);
}

TEST_F(CampaignMapViews, OpeningsWaitForTheWarMapSceneAndPlayOneAfterTheOther) {
  CampaignMap& v = open();
  seconds(0.5);
  // Another scene runs (a battle over the war map).
  auto battle = engine::Node::create();
  // Pushed on top rather than put in place of the war-map scene, so popScene brings the same host
  // and view back.
  engine::Director::instance().pushScene(battle);
  frames(2);
  const double barrier = campaignmap::templateKey(1103, 1500), other = campaignmap::templateKey(1203, 1500);
  // Both records arrive while the battle scene runs. They have to stay queued without being played
  // or reported to the server.
  push("warpathbreak", {{71, {{"pathKey", Value(barrier)}, {"newOpen", Value(1)}, {"dataId", Value(71)}}},
                        {72, {{"pathKey", Value(other)}, {"newOpen", Value(1)}, {"dataId", Value(72)}}}});
  frames(2);
  seconds(2);
  EXPECT_TRUE(v._openingPathBreak.isNil()) << "not under another scene";
  EXPECT_TRUE(sent(native::MSG_TAG::War_PathBreakOpenAnima).empty());
  engine::Director::instance().popScene();
  frames(2);
  seconds(1);
  // One second after the return the first opening is still playing, and touches are locked for as
  // long as openings play.
  EXPECT_FALSE(v._openingPathBreak.isNil());
  EXPECT_TRUE(app::BaseUtil::isTouchLocked());
  // Long enough for both openings to play in turn; the server then gets their dataIds in queue
  // order, 71 before 72.
  seconds(12);
  EXPECT_EQ(sent(native::MSG_TAG::War_PathBreakOpenAnima), (std::vector<std::string>{"sent 422[71]", "sent 422[72]"}));
  EXPECT_TRUE(v._openingPathBreak.isNil());
  EXPECT_FALSE(app::BaseUtil::isTouchLocked());
  std::vector<std::string> openingPauses;
  // The log also holds the "campaignmap" pauses from marker streaming, so only the opening's own
  // tag is picked out.
  for (const std::string& p : GuideStandIn::pauses)
    if (p.find("pathbreak") != std::string::npos) openingPauses.push_back(p);
  EXPECT_EQ(openingPauses, (std::vector<std::string>{"+pathbreak", "+pathbreak", "-pathbreak"}))
      << "the tutorial stays paused until the second has played";
  // The player's record is cleared as well, not only the view's queue.
  EXPECT_EQ(data().GetPlayerData("warpathbreak", 71)->member("newOpen").numberOr(-1), 0);
}

TEST_F(CampaignMapViews, AQueuedOpeningWithoutRoadblockTemplateCountsAsShownAtOnce) {
  CampaignMap& v = open();
  seconds(0.5);
  // The road from 101 to 1102 has no roadblock template, so there is nothing to play for this
  // record.
  push("warpathbreak",
       {{73, {{"pathKey", Value(campaignmap::templateKey(101, 1102))}, {"newOpen", Value(1)}, {"dataId", Value(73)}}}});
  frames(2);
  seconds(1);
  // The server is told all the same, within a second.
  EXPECT_EQ(sent(native::MSG_TAG::War_PathBreakOpenAnima), (std::vector<std::string>{"sent 422[73]"}));
  EXPECT_TRUE(v._openingPathBreak.isNil());
  EXPECT_TRUE(war()._pathBreakOpeningFront().isNil()) << "the queue moves on";
  EXPECT_FALSE(app::BaseUtil::isTouchLocked());
}

TEST_F(CampaignMapViews, RaidSitesGoInTheSecondHalfOfTheTruceFromTheNextChange) {
  // Another player's site that ends at noon plus 3600 s, so at 06:00 it has not run out and can
  // only go because of the truce.
  push("raidtarget", {{5,
                       {{"targetPlayerType", Value(0)},
                        {"targetPlayerId", Value(777)},
                        {"targetPlayerSite", Value(9001)},
                        {"endTime", Value(double(campaignmaptest::kNoon + 3600))}}}});
  CampaignMap& v = open();
  EXPECT_FALSE(v.m_tCityCache[CampaignMap::kRaidNode].cityData->get(Value(9001)).isNil());
  EXPECT_FALSE(v.m_tCityCache[CampaignMap::kRaidNode].cityData->get(Value(10000101)).isNil()) << "own castle";
  // 06:00: the second half of the 0:00-8:00 truce.
  wire.serverClockAt(campaignmaptest::kNoon - 6 * 3600);
  EXPECT_FALSE(v.m_tCityCache[CampaignMap::kRaidNode].cityData->get(Value(9001)).isNil()) << "until a change";
  // This record names neither site. It only serves as the change after which the raid sites are
  // gathered anew, and then even the player's own castle is gone.
  push("raid", {{1, {{"status", Value(1)}}}});
  frames(2);
  EXPECT_TRUE(v.m_tCityCache[CampaignMap::kRaidNode].cityData->get(Value(9001)).isNil());
  EXPECT_TRUE(v.m_tCityCache[CampaignMap::kRaidNode].cityData->get(Value(10000101)).isNil());
}

TEST_F(CampaignMapViews, TheDebugMaskStreamsOnlyItsLayers) {
  // Just one bit is set: 0x4 & 0x8 is 0, so the marker layer stays off while the roads are
  // streamed.
  app_->_debugKey = Value(0x4);  // roads only
  CampaignMap& v = open();
  seconds(1);
  EXPECT_TRUE(v.m_tUsedCity.empty()) << "no markers without 0x8";
  EXPECT_FALSE(v.roadDoneMap.empty());
  EXPECT_TRUE(v.obsDoneMap.empty());
}

class CampaignMapWithoutRaidNodes : public CampaignMapViews {
 protected:
  void SetUp() override {
    missingKind = CampaignMap::kRaidNode;
    CampaignMapViews::SetUp();
  }
};

// The own castle 10000101 has its site's data and stands in view.
TEST_F(CampaignMapWithoutRaidNodes, AnUnregisteredMarkerKindIsSkippedAndLoggedOnce) {
  CampaignMap& v = open();
  ASSERT_FALSE(v.m_tCityCache[CampaignMap::kRaidNode].cityData->get(Value(10000101)).isNil());
  // The castle is in view for 60 frames, so a message logged on each attempt would be counted more
  // than once.
  seconds(1);
  EXPECT_FALSE(marker("campaignmap.uiraidnode_10000101"));
  int logged = 0;
  // Other errors may be in the log too, so only those that name this marker kind are counted.
  for (const std::string& e : testsupport::takeErrors())
    if (e.find("no marker view campaignmap.uiraidnode") != std::string::npos) ++logged;
  EXPECT_EQ(logged, 1);
  EXPECT_TRUE(v.mapView);
}

}  // namespace
}  // namespace campaignmapviewtest

namespace campaignmapviewtest {
namespace {

TEST_F(CampaignMapViews, NeighbourScreensReachTheMapNodeAndTheCameraByName) {
  cities({{101, 1, 0}});
  CampaignMap& v = open();
  seconds(1);
  EXPECT_EQ(&v.member("nodeMap").asHost(), v.nodeMap.get()) << "the bottom bar's pointer reads it";
  EXPECT_TRUE(v.member("m_tUsedCity").asTable().get("campaignmap.uiwarcity_101").isHost());
  const Value to[] = {Value(2000), Value(2000), Value(false)};
  // The by-name route takes its arguments in the same order as the C++ method: x, y and whether to
  // animate.
  v.call("MoveCamera", core::Args(to, 3));
  EXPECT_DOUBLE_EQ(v.mapView->GetRealViewPort().x, 2000);
  v.setMember("curOpenCityId", Value(101));
  EXPECT_EQ(v.member("curOpenCityId").numberOr(0), 101);
  int arrived = 0;
  // The callback travels as a function value in fourth place. With both flags false it runs before
  // call() returns, so arrived can be checked without stepping a frame.
  const Value city[] = {Value(201), Value(false), Value(false), Value(core::function([&](core::Args) {
                          ++arrived;
                          return Value();
                        }))};
  v.call("MoveCameraToCity", core::Args(city, 4));
  EXPECT_EQ(arrived, 1);
}

}  // namespace
}  // namespace campaignmapviewtest
