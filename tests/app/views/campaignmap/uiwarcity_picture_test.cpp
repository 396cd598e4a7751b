// War-city markers drawn at the design size, one per state: the open
// capital with its panel, a big city below its durable, a big city with its
// lord, a blessed city, a monster siege, a protected city and a cut-off
// city with the command sign and the treasure bubble.

#include "app/controls/component/portraitutil.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "tests/app/views/campaignmap/warcity_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace warcitytest {
namespace {

// Eight markers share one frame. The season rows and city rows are pushed first because each
// marker reads them when onUpdate draws it. The checks at the end index shown in the order of the
// position table, so a new entry belongs at its end.
TEST_F(WarCityMarkers, PictureOfTheMarkerStates) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  // The skip comes before any data is pushed, so a machine without a GL context does no further
  // work here.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  const double t = double(now);
  push("holycity", {{1, {{"cityId", Value(1103)}, {"endTime", Value(t + 3600)}}}});
  push("monstercity", {{1, {{"cityId", Value(1104)}, {"endTime", Value(t + 1800)}}}});
  push("wartreasure", {{1, {{"warPlayerId", Value(kPlayer)}, {"cityId", Value(1203)}, {"smallNum", Value(3)}}}});
  // Forces of 500, 300 and 100 place country 1 second, which gives the capital's panel a rank to
  // show. The sign of country 1 stands on city 1203, held by country 2.
  push("warcountry", {{1,
                       {{"countryId", Value(1)},
                        {"homeCity", Value(101)},
                        {"level", Value(2)},
                        {"force", Value(300)},
                        {"signCityId", Value(1203)}}},
                      {2, {{"countryId", Value(2)}, {"homeCity", Value(201)}, {"force", Value(500)}}},
                      {3, {{"countryId", Value(3)}, {"homeCity", Value(301)}, {"force", Value(100)}}}});
  city(101, {{"countryId", Value(1)}, {"durable", Value(3000)}});
  // The recovery began 120 seconds ago, so two whole minutes of it already count when the marker
  // is drawn.
  city(201, {{"countryId", Value(2)},
             {"durable", Value(1200)},
             {"durRecoverTime", Value(t - 120)},
             {"castellanName", Value("白虎守将")}});
  city(301, {{"countryId", Value(3)}, {"durable", Value(3000)}, {"castellanName", Value("朱雀城的守将")}});
  city(1103, {{"countryId", Value(1)}, {"activityType", Value(1)}});
  // An owner of 1 with an attacker of 2 puts this city in battle, on top of its monster plate.
  city(1104, {{"countryId", Value(1)}, {"activityType", Value(2)}, {"attackCountry", Value(2)}});
  city(1202, {{"countryId", Value(2)}, {"safeEndTime", Value(t + 300)}});
  city(1203, {{"countryId", Value(2)}, {"status", Value(1)}});
  city(1102, {{"countryId", Value(1)}});
  const std::pair<double, engine::Vec2> at[] = {{101, {160, 440}},  {201, {440, 440}},  {301, {720, 440}},
                                                {1103, {990, 440}}, {1104, {160, 150}}, {1202, {440, 150}},
                                                {1203, {720, 150}}, {1102, {990, 150}}};
  std::vector<core::Ref<UIWarCity>> shown;
  // Set before the loop, since a marker builds its panel in onUpdate only while its own city is
  // the open one.
  host_->openId = 101;
  for (const auto& [id, p] : at) {
    // The city's configuration moved to a point on the screen.
    auto config = core::Table::make();
    // Copied field by field into a fresh table, so the new pos does not overwrite the one in the
    // table GetCityConfig returned.
    war().GetCityConfig(id).asTable().forEach([&](const Value& k, const Value& v) { config->set(k, v); });
    auto pos = core::Table::make();
    pos->set("x", Value(p.x));
    pos->set("y", Value(p.y));
    config->set("pos", Value(pos));
    auto m = make();
    m->beforeSetVisible(true);
    host_->markers->addChild(core::Ref<engine::Node>(m));
    m->onUpdate(Value(config));
    m->setPosition(p);
    m->UpdateScale(1.0);
    shown.push_back(m);
  }
  frames(10);
  const engine::render::Image shot = testsupport::shootPicture(made, "warcity_markers.png");
  for (const auto& m : shown) EXPECT_TRUE(testsupport::drawnOver(shot, *m)) << m->cityId;
  // Index 4 is city 1104, the one with an attacker.
  EXPECT_EQ(app::PortraitUtil::SkeletonName(nodeOf(*shown[4], "ndSkCbt2")), "effect1");
  // Index 6 is city 1203. The sign is red because the city belongs to another country than the one
  // that set it.
  EXPECT_EQ(shown[6]->signAnimation, "red");
  EXPECT_TRUE(app::PortraitUtil::SkeletonAnima(nodeOf(*shown[4], "ndSkCbt2")));
  EXPECT_TRUE(app::PortraitUtil::SkeletonAnima(nodeOf(*shown[6], "ndSign")));
  // Asserted, because the next check dereferences the panel.
  ASSERT_TRUE(shown[0]->showView);
  EXPECT_TRUE(testsupport::drawnOver(shot, *shown[0]->showView));
}

}  // namespace
}  // namespace warcitytest
