// The war-map view over sample map 1 at the capital, drawn: tile ground,
// roads, decorations, clouds and stand-in markers; and after a drag past
// the left edge and its release the map covers the screen again.

#include <gtest/gtest.h>

#include "tests/app/views/campaignmap/campaignmap_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace campaignmapviewtest {
namespace {

TEST_F(CampaignMapViews, PictureAtTheCapitalAndAfterADragPastTheEdge) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // Map 1 without the roads round the barrier: beyond it the middle region
  // stays under its cloud.
  std::string desc = *engine::FileUtils::instance().getStringFromFile("config/war/map1.json");
  for (const std::string road : {"\"101,1104,1500\",", ",\n  \"1103,1400,1203\""}) {
    const std::size_t at = desc.find(road);
    ASSERT_NE(at, std::string::npos) << road;
    desc.erase(at, road.size());
  }
  file("config/war/map1.json", desc);
  cities({{101, 1, 0}, {1102, 1, 0}, {1103, 1, 0}, {1104, 1, 0}});
  // At the capital, zoomed out to show the middle region's edge.
  auto pos = core::Table::make();
  pos->set("x", Value(600));
  pos->set("y", Value(600));
  auto port = core::Table::make();
  port->set("pos", Value(pos));
  port->set("scale", Value(0.6));
  auto info = core::Table::make();
  info->set("viewPort", Value(port));
  CampaignMap& v = open(Value(info));
  seconds(2);
  const engine::render::Image shot = testsupport::shootPicture(made, "campaignmap_capital.png");
  ASSERT_TRUE(marker("campaignmap.uiwarcity_101"));
  EXPECT_TRUE(testsupport::drawnOver(shot, *marker("campaignmap.uiwarcity_101")));
  EXPECT_FALSE(v.roadDoneMap.empty());
  EXPECT_TRUE(v.m_tUsedCloud.count("4_1")) << "the middle region's cloud";

  auto& touches = engine::Director::instance().eventDispatcher();
  touches.touchesBegan({{0, {300, 300}}});
  for (int i = 1; i <= 10; ++i) {
    touches.touchesMoved({{0, {300.0f + 50 * i, 300}}});
    frames(1);
  }
  const engine::render::Image dragged = testsupport::shootPicture(made, "campaignmap_dragged.png");
  EXPECT_TRUE(testsupport::nearColour(testsupport::pictureAt(dragged, 5, 320), testsupport::kPictureClear, 8))
      << "the overshoot shows past the left edge";
  touches.touchesEnded({{0, {800, 300}}});
  seconds(3);
  const engine::render::Image back = testsupport::shootPicture(made, "campaignmap_released.png");
  for (float x : {2.0f, 568.0f, 1133.0f})
    for (float y : {2.0f, 320.0f, 637.0f})
      EXPECT_FALSE(testsupport::nearColour(testsupport::pictureAt(back, x, y), testsupport::kPictureClear, 4))
          << x << "," << y;
}

}  // namespace
}  // namespace campaignmapviewtest
