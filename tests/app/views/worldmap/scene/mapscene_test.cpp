// Entering the world map: what the scene sends and writes, the first view
// port clamped where the zoom will rest and shown from the lowest scale,
// the zoom's end steps, the streamed areas and the tile map, "afterEnter",
// and the errors of a bad map.

#include <gtest/gtest.h>

#include <cmath>

#include "app/controls/component/viewutil_calls.hpp"
#include "tests/app/views/worldmap/scene/mapscene_fixture.hpp"

namespace {

using worldmap::MapScene;

class MapSceneTest : public worldmaptest::MapSceneFixture {};

TEST_F(MapSceneTest, EntrySendsInCityZeroAndWritesItWithoutANotice) {
  push("map", {{1,
                {{"mapId", core::Value(1)},
                 {"posX", core::Value(720)},
                 {"posY", core::Value(1000)},
                 {"inCity", core::Value(1)}}}});
  int notices = 0;
  // Registered after the push and before the entry, so the counter sees only what the entry itself
  // writes. The record changes from 1 to 0 while the count stays at 0, which shows that the write
  // is a silent one.
  app::ViewUtil::ListenPlayerDataChange(app_.get(), {"map"},
                                        [&](const core::Value&, const core::Value&) { ++notices; });
  MapScene& s = enter();
  EXPECT_EQ(wire.trace.front(), "sent 301[0]");
  EXPECT_EQ(data().GetPlayerDataOne("map")->member("inCity"), core::Value(0));
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(s.m_nMapId, 1);
  EXPECT_EQ(app::ViewStack::size(), 1u) << "a top-level screen: the stack holds only its own entry";
  EXPECT_EQ(s.member("BGM"), core::Value("audio/music/map/1.mp3"));
  EXPECT_TRUE(s.isAsync);
  // Another config is another map's music, asked again or not.
  auto other = std::make_shared<worldmap::MapDescription>(*s.m_tMapConfig);
  // The change is made on a copy put in place of the scene's config. BGM follows because it is
  // worked out from the present config at each read: sound 1 gives 1.mp3, sound 7 gives 7.mp3.
  other->soundId = "7";
  s.m_tMapConfig = other;
  EXPECT_EQ(s.member("BGM"), core::Value("audio/music/map/7.mp3"));
  // Without a config the member reads as nil instead of failing.
  s.m_tMapConfig = nullptr;
  EXPECT_TRUE(s.member("BGM").isNil());
}

// The expected positions centre the avatar at the resting scale 0.7, round, and keep the map's
// edges outside the screen. Inside, x is 568 - 1400 = -832. At the bottom left, centring on x 10
// would put the map's edge at 561, so it is held at 0. At the top right the far edge meets the
// screen's: 1136 - 2867.2 rounds to -1731.
TEST_F(MapSceneTest, CornerEntryZoomsToCoverTheScreen) {
  struct Case {
    const char* what;
    double x, y;
    double nodeX, nodeY;  // the map node once the zoom is over
  } cases[] = {
      {"bottom-left", 10, 10, 0, 0},
      {"top-right", 4090, 2040, std::floor(1136 - 4096 * 0.7 + 0.5), std::floor(640 - 2048 * 0.7 + 0.5)},
      {"inside", 2000, 1000, std::floor(568 - 2000 * 0.7 + 0.5), std::floor(320 - 1000 * 0.7 + 0.5)},
  };
  for (const Case& c : cases) {
    mapRecord(1, c.x, c.y);
    // The counter is static and the loop enters the map three times, so it starts from zero for
    // each case.
    testsupport::GuideStandIn::triggers = 0;
    MapScene& s = enter();
    EXPECT_DOUBLE_EQ(s.mapNode()->getScaleX(), 0.42f) << c.what;
    EXPECT_TRUE(s.initAnima);
    EXPECT_TRUE(app::BaseUtil::isLockHeld("worldmap")) << c.what;
    // 29 frames are about 0.97 s and 31 about 1.03 s, so the two checks enclose the end of a zoom
    // of one second without depending on the exact frame.
    frames(29);
    EXPECT_TRUE(s.initAnima) << c.what;
    frames(2);
    EXPECT_FLOAT_EQ(s.mapNode()->getScaleX(), 0.7f) << c.what;
    EXPECT_EQ(s.mapNode()->getPosition().x, c.nodeX) << c.what;
    EXPECT_EQ(s.mapNode()->getPosition().y, c.nodeY) << c.what;
    EXPECT_FALSE(s.initAnima);
    EXPECT_FALSE(app::BaseUtil::isLockHeld("worldmap")) << c.what;
    EXPECT_EQ(testsupport::GuideStandIn::triggers, 1) << c.what << ": the zoom's end triggers the guide";
    // enter() overwrites scene_ without taking the old scene off the root, so each case removes
    // its own.
    scene_->removeFromParent();
    scene_ = nullptr;
  }
}

TEST_F(MapSceneTest, PlotChangesTriggerGuidesOnlyAfterTheZoom) {
  // The plot record is one of the shipped ones.
  data().setDataStruct(
      native::playerdata::parseSchema(worldmaptest::shippedText("../config/datastruct/structs.json"), "schema"));
  push("player", {{501, {{"playerId", core::Value(501)}}}});
  push("plot", {{1, {}}});
  enter();
  // This change arrives during the zoom and is not made up for later: the count of 1 after 31
  // frames is the trigger that the zoom's end gives in any case. Only the next push adds one of
  // its own.
  push("plot", {{1, {}}});
  EXPECT_EQ(testsupport::GuideStandIn::triggers, 0);
  frames(31);
  EXPECT_EQ(testsupport::GuideStandIn::triggers, 1);
  push("plot", {{2, {}}});
  EXPECT_EQ(testsupport::GuideStandIn::triggers, 2);
}

TEST_F(MapSceneTest, ACameraMoveDuringTheZoomStillRunsItsEnd) {
  mapRecord(1, 2000, 1000);
  MapScene& s = enter();
  frames(5);
  // About 0.17 s into the zoom, the move keeps the present scale. The end steps, which are the
  // unlock and the guide's trigger, run within this call, as no frame follows before the checks.
  // Were they tied to the zoom's last frame, an interrupted zoom would leave the screen locked.
  s.MoveCameraViewPort({1500, 900, s.m_curViewPort()->scale}, {}, false);
  EXPECT_FALSE(s.initAnima);
  EXPECT_FALSE(app::BaseUtil::isLockHeld("worldmap"));
  EXPECT_EQ(testsupport::GuideStandIn::triggers, 1);
}

TEST_F(MapSceneTest, TileMapAndAreasComeWithTheFirstViewPort) {
  mapRecord(1, 2000, 1000);
  MapScene& s = enter();
  ASSERT_NE(s.tileMap(), nullptr);
  EXPECT_EQ(s.tileMap()->getParent(), s.mapNode());
  EXPECT_EQ(s.tileMap()->getPosition().y, 0) << "64 rows of 32 on a map 2048 high: top edges meet";
  ASSERT_TRUE(s.shownAreas());
  EXPECT_EQ(*s.shownAreas(), worldmap::AreaRectOf(s.camera().space(), *s.m_curViewPort()));
  ASSERT_NE(s.m_groundLayer(), nullptr);
  EXPECT_EQ(s.m_groundLayer()->getParent(), s.mapNode());
  EXPECT_EQ(s.m_groundLayer()->getLocalZOrder(), 5);
  const worldmap::AreaRect r = *s.shownAreas();
  // The loop runs one area past the rectangle on each side, so it also catches areas shown too
  // widely. Only areas listed in obsArea are compared.
  for (int x = r.left - 1; x <= r.right + 1; ++x)
    for (int y = r.bottom - 1; y <= r.top + 1; ++y)
      if (s.m_tMapConfig->obsArea.count(worldmap::MapDescription::areaKey(x, y))) {
        EXPECT_EQ(s.m_groundLayer()->areaShown(x, y), r.contains(x, y)) << x << "_" << y;
      }
  // The zoom changes the scale and with it the part of the map in view, so the areas must have
  // been worked out again by its end.
  frames(31);
  EXPECT_EQ(*s.shownAreas(), worldmap::AreaRectOf(s.camera().space(), *s.m_curViewPort())) << "after the zoom";
}

TEST_F(MapSceneTest, TouchesPanTheMapOnceTheZoomIsOver) {
  mapRecord(1, 2000, 1000);
  MapScene& s = enter();
  auto& events = engine::Director::instance().eventDispatcher();
  EXPECT_FALSE(events.isEnabled()) << "locked during the zoom";
  frames(31);
  ASSERT_TRUE(events.isEnabled());
  // Read only now, because the zoom itself moves the map node.
  const float x0 = s.mapNode()->getPosition().x;
  events.touchesBegan({{0, {600, 300}}});
  // Five moves of 20 px take the finger from 600 to 500, with a frame after each so that the scene
  // can follow.
  for (int i = 1; i <= 5; ++i) {
    events.touchesMoved({{0, {600.0f - 20 * i, 300}}});
    frames(1);
  }
  // The still frames let the map catch up with the finger and leave no recent motion when the
  // touch ends, which is why no glide follows.
  frames(30);
  EXPECT_NEAR(s.mapNode()->getPosition().x, x0 - 100, 1) << "the map follows the finger";
  events.touchesEnded({{0, {500, 300}}});
  EXPECT_FALSE(s.camera().inertiaScrolling()) << "the finger rested: no glide";
  EXPECT_EQ(*s.shownAreas(), worldmap::AreaRectOf(s.camera().space(), *s.m_curViewPort()));
}

TEST_F(MapSceneTest, AfterEnterFiresOnceAfterAThirdOfASecondWhenTheSceneIsFound) {
  testsupport::TaskStandIn::resumed = 0;
  MapScene& s = enter();
  // One step of 0.25 s stays below a third of a second and the second one, at 0.5 s, is past it.
  // The ten frames further down show that the event does not repeat.
  frames(1, 0.25f);
  EXPECT_FALSE(s.afterEnterFired());
  frames(1, 0.25f);
  EXPECT_TRUE(s.afterEnterFired());
  EXPECT_EQ(testsupport::TaskStandIn::resumed, 1) << "a waiting quest shortcut goes on";
  frames(10);
  EXPECT_EQ(testsupport::TaskStandIn::resumed, 1);
}

TEST_F(MapSceneTest, AfterEnterWaitsForTheDoors) {
  // Inside another node, as while the door transition holds it.
  auto holder = engine::Node::create();
  root_->addChild(holder);
  auto v = app_->createView(MapScene::kViewName);
  holder->addChild(v);
  auto& s = dynamic_cast<MapScene&>(*v);
  // 20 frames are about 0.67 s, twice the usual wait, so it is the parent and not the time that
  // holds the event back. Once the view sits directly under the running scene, a single frame is
  // enough.
  frames(20);
  EXPECT_FALSE(s.afterEnterFired());
  v->removeFromParent(false);
  root_->addChild(v);
  frames(1);
  EXPECT_TRUE(s.afterEnterFired());
  // This view was not made through enter(), so scene_ is null and TearDown would not remove it.
  v->removeFromParent();
}

TEST_F(MapSceneTest, ABadMapIsAnErrorNamingTheFile) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;
    const char* named;
  } cases[] = {
      {"malformed description", "worldmap/tiledmap/1.json", "{\"width\": ", "worldmap/tiledmap/1.json"},
      {"malformed tile map", "worldmap/tiledmap/1.tmx", "<map version=", "worldmap/tiledmap/1.tmx"},
  };
  for (const Case& c : cases) {
    // The good text is written back at the end of the case, so just one file is bad at a time. The
    // two cases look for different file names, so an error left from the first cannot satisfy the
    // second.
    const std::string kept = worldmaptest::shippedText(c.file);
    file(c.file, c.text);
    MapScene& s = enter();
    // The entry still returns a scene: a bad file is reported in the error log and leaves the tile
    // map null.
    EXPECT_TRUE(errorsContain(c.named)) << c.what;
    EXPECT_EQ(s.tileMap(), nullptr) << c.what;
    scene_->removeFromParent();
    scene_ = nullptr;
    file(c.file, kept);
  }
}

}  // namespace
