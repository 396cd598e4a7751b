// The scene's and ground layer's services on the sample map 1 (2048 px
// high): the avatar's figure, the target marker and arrow, the reset after
// a server move, the ambient sound pass and the map last entered.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/app/views/worldmap/scene/mapscene_fixture.hpp"

namespace {

using worldmap::MapScene;
using worldmap::PlayerNode;

// Enters map 1 for real and checks the ground layer's helpers from outside. Each test sets the map
// record before enter(), because the avatar's starting place comes from it, and then works on the
// PlayerNode the layer hands out. Messages to the server show up as text lines in the wire's
// trace, so the trace is cleared just before the step whose messages matter. Map positions count y
// from the bottom, while a target given to SetPlayerTarget counts it from the top.
class ServicesTest : public worldmaptest::MapSceneFixture {
 protected:
  // Cuts the five characters of "sent " off each position report, so an entry reads like
  // 300[1250,1000,1].
  std::vector<std::string> posMoves() {
    std::vector<std::string> out;
    for (const std::string& t : wire.trace)
      if (t.rfind("sent 300[", 0) == 0) out.push_back(t.substr(5));
    return out;
  }
};

TEST_F(ServicesTest, TheFigureAndItsFaintCopyTurnTogether) {
  mapRecord(1, 2000, 1000);
  MapScene& s = enter();
  PlayerNode& p = *s.m_groundLayer()->sprPlayer();
  ASSERT_TRUE(p.figure() && p.faintCopy());
  EXPECT_EQ(p.faintCopy()->getParent(), s.m_groundLayer());
  EXPECT_EQ(p.faintCopy()->getLocalZOrder(), 2048) << "above every map object";
  EXPECT_EQ(p.faintCopy()->getOpacity(), PlayerNode::kFaintOpacity);
  EXPECT_EQ(p.figure()->state().getCurrent(0)->animation->name, "StandRight");
  p.ChangeDirection({-1, -1}, "Move");
  EXPECT_EQ(p.animation(), "MoveLeftDown");
  EXPECT_EQ(p.faintCopy()->state().getCurrent(0)->animation->name, "MoveLeftDown");
  // The faint copy is the layer's child and not the avatar's, so it inherits no position.
  // SetNodePosition has to move both, or the copy would stay behind at the old place.
  p.SetNodePosition({2100, 1100});
  EXPECT_EQ(p.faintCopy()->getPosition(), engine::Vec2(2100, 1100));
  EXPECT_EQ(worldmap::GroundLayer::curMapId, 1);
}

TEST_F(ServicesTest, TheTargetMarkerAndTheArrow) {
  mapRecord(1, 600, 1000);
  MapScene& s = enter();
  frames(31);
  worldmap::GroundLayer& g = *s.m_groundLayer();
  PlayerNode& p = *g.sprPlayer();
  // The avatar stands at (600, 1000). The first target is turned to y 2048 - 928 = 1120, which is
  // (264, 120) away. The arrow's rotation is atan2(-dx, -dy) in degrees: 0 points straight down,
  // 180 straight up, and this target gives about -114.4. The second target is only 48 px off, so
  // the arrow is hidden and its 180 is not checked.
  struct Case {
    const char* what;
    std::optional<worldmap::pathgrid::Vector2f> fromTop;
    std::optional<worldmap::pathgrid::Vector2f> at;  // y from the bottom
    bool arrowShown;
    double arrowDegrees;
  } cases[] = {
      {"y from the top is turned",
       {{864, 928}},
       {{864, 1120}},
       true,
       std::atan2(-264.0, -120.0) * 180 / std::acos(-1.0)},
      {"a second target moves the one marker", {{600, 1000}}, {{600, 1048}}, false, 180},
      {"straight below, far", {{600, 1648}}, {{600, 400}}, true, 0},
  };
  engine::Node* marker = nullptr;
  for (const Case& c : cases) {
    s.SetPlayerTarget(c.fromTop);
    frames(1);
    EXPECT_EQ(s.GetPlayerTarget()->y, c.at->y) << c.what;
    ASSERT_TRUE(g.marker()) << c.what;
    // Null only in the first round. From then on the layer must move the same node and not make a
    // new one per target.
    if (marker) {
      EXPECT_EQ(g.marker(), marker) << c.what;
    }
    marker = g.marker();
    EXPECT_EQ(g.marker()->getPosition(), engine::Vec2(static_cast<float>(c.at->x), static_cast<float>(c.at->y)));
    EXPECT_EQ(g.marker()->getLocalZOrder(), 2048);
    // The arrow exists as long as there is a target; being close to it only hides the arrow.
    ASSERT_TRUE(p.arrow()) << c.what;
    EXPECT_EQ(p.arrow()->isVisible(), c.arrowShown) << c.what;
    if (c.arrowShown) {
      EXPECT_NEAR(p.arrowHolder()->getRotation(), c.arrowDegrees, 0.01) << c.what;
    }
  }
  s.SetPlayerTarget(std::nullopt);
  frames(1);
  EXPECT_FALSE(g.marker());
  EXPECT_FALSE(s.GetPlayerTarget());
  EXPECT_FALSE(p.arrow()) << "no target, no arrow";
}

TEST_F(ServicesTest, AResetPlacesTheAvatarWithoutAReport) {
  mapRecord(1, 2000, 1000);
  MapScene& s = enter();
  frames(31);
  PlayerNode& p = *s.m_groundLayer()->sprPlayer();
  s.m_groundLayer()->movePlayerTo({2200, 1000});
  frames(20);
  ASSERT_TRUE(p.lastSyncPos) << "it has walked";
  // Changing the record alone does not move the avatar; ResetPlayerPos reads the new place from
  // it. The trace is emptied next, so reports of the walk before are not counted.
  mapRecord(1, 3000, 1500);
  wire.trace.clear();
  s.ResetPlayerPos();
  EXPECT_EQ(p.position().x, 3000);
  EXPECT_EQ(p.position().y, 1500);
  EXPECT_NEAR(s.m_curViewPort()->x, 3000, 1e-9);
  EXPECT_EQ(s.m_curViewPort()->scale, worldmap::MAP_SCALE);
  EXPECT_FALSE(p.lastSyncPos);
  // SyncMapPos stays silent while lastSyncPos is empty. Had the reset kept the old value, this
  // call could report a jump the avatar never walked.
  p.SyncMapPos();
  EXPECT_TRUE(posMoves().empty()) << "no report until it walks again";
}

// A building stand-in that hears the avatar.
class Bell final : public engine::Node, public worldmap::EnvSoundSource {
 public:
  // Shared by all bells, so one list shows which of them a pass reached. It outlives a test and
  // must be cleared before each pass that is counted.
  static inline std::vector<std::string> heard;
  explicit Bell(std::string n) : name_(std::move(n)) {}
  // The length of at is taken as the distance to the avatar. The result tells the layer whether
  // the sound plays: true up to and including 512 px, false beyond.
  bool UpdateEnvSound(engine::Vec2 at, double near, double far) override {
    const double d = std::hypot(at.x, at.y);
    heard.push_back(name_);
    EXPECT_EQ(near, 256);
    EXPECT_EQ(far, 512);
    return d <= far;
  }

 private:
  std::string name_;
};

TEST_F(ServicesTest, AmbientSoundsAroundTheAvatar) {
  Bell::heard.clear();
  mapRecord(1, 2500, 700);
  MapScene& s = enter();
  worldmap::GroundLayer& g = *s.m_groundLayer();
  // The sample map's buildings stand in as bells where they are.
  std::vector<engine::Node*> bells;
  // Installed after enter(), so it only affects buildings made from here on; those made during
  // entry are no bells.
  g.makeBuilding = [&](const worldmap::BuildingEntry& b, worldmap::GroundLayer&) {
    auto n = core::make<Bell>(std::to_string(b.id));
    n->setPosition(static_cast<float>(b.x), static_cast<float>(b.y));
    bells.push_back(n.get());
    return core::Ref<engine::Node>(n);
  };
  // Moving the view away and back makes the layer build the buildings around (2500, 700) again,
  // this time through the hook.
  s.camera().SetCameraViewPort({400, 400, worldmap::MAP_SCALE}, true);
  s.camera().SetCameraViewPort({2500, 700, worldmap::MAP_SCALE}, true);
  ASSERT_FALSE(bells.empty()) << "buildings in view";
  // Drops whatever was heard while the camera moved, so the list holds this one pass only.
  Bell::heard.clear();
  g.UpdateEnvSound();
  EXPECT_FALSE(Bell::heard.empty()) << "the bells of the 3 x 3 areas around the avatar";
  int playing = 0;
  for (engine::Node* b : bells) playing += g.envPlaying(b) ? 1 : 0;
  EXPECT_GE(playing, 2) << "the camp at 200 px, the lair at 500";
  // Far away: the ones that played hear once more and fall silent.
  g.sprPlayer()->SetNodePosition({200, 200});
  Bell::heard.clear();
  g.UpdateEnvSound();
  // No bell is in reach at (200, 200), so the calls come only from those that played before. They
  // need that last call to return false; otherwise they would go on sounding after the avatar has
  // left.
  EXPECT_EQ(static_cast<int>(Bell::heard.size()), playing);
  for (engine::Node* b : bells) EXPECT_FALSE(g.envPlaying(b));
}

}  // namespace
