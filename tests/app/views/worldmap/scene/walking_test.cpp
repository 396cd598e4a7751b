// The avatar and its walks on the sample map 1: speed, reports, facing,
// stop orders, taps that walk and taps that do not, and blocked targets.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/app/views/worldmap/scene/mapscene_fixture.hpp"
#include "tests/support/payments_stand_in.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using worldmap::MapScene;
using worldmap::PlayerNode;

// Walks the avatar in two ways. Tests with a bare PlayerNode call Update by hand with chosen time
// steps, which makes speed and report times exact. Tests in SceneWalking enter the scene and go
// through taps or movePlayerTo, so the path search, the cursor and the camera take part. Either
// way MoveTo starts or stops a walk, and the position reports are read from the wire's trace.
class WalkingTest : public worldmaptest::MapSceneFixture {
 protected:
  void SetUp() override {
    MapSceneFixture::SetUp();
    // A static flag that would carry over from an earlier test; a card left on would make every
    // walk faster.
    testsupport::PaymentsStandIn::card = false;
    cards_.service<app::Payments>(payments_);
  }
  std::vector<std::string> posMoves() {
    std::vector<std::string> out;
    for (const std::string& t : wire.trace)
      if (t.rfind("sent 300[", 0) == 0) out.push_back(t.substr(5));
    return out;
  }
  // An avatar without scene or ground layer. It moves only when the test calls Update.
  core::Ref<PlayerNode> bareAvatar(double x, double y) {
    auto p = core::make<PlayerNode>(*app_, 1);
    p->SetNodePosition({x, y});
    root_->addChild(p);
    return p;
  }
  testsupport::PaymentsStandIn payments_;
  testsupport::StandIns cards_;
};

TEST_F(WalkingTest, WalkingSpeedAndReports) {
  // The speed is 250 px a second: 3000 px take 12 s, or 48 steps of 0.25 s, plus one in which the
  // arrival is noticed. Reports go out every 5 s, at 1250 and 2500, and at the end. With the card
  // it is 375 px a second, so 8 s give 32 + 1 frames and the 5 s report falls at 1875.
  struct Case {
    const char* what;
    bool card;
    double length;  // straight east
    int frames;     // of 0.25 s until arrival, noticed the frame after the last step
    std::vector<std::string> reports;
  } cases[] = {
      {"12 s: at 5, at 10 and at the end",
       false,
       3000,
       49,
       {"300[1250,1000,1]", "300[2500,1000,1]", "300[3000,1000,1]"}},
      {"under 5 s: only at the end", false, 500, 9, {"300[500,1000,1]"}},
      {"monthly card: half as fast again", true, 3000, 33, {"300[1875,1000,1]", "300[3000,1000,1]"}},
  };
  for (const Case& c : cases) {
    mapRecord(1, 0, 1000);
    testsupport::PaymentsStandIn::card = c.card;
    wire.trace.clear();
    auto p = bareAvatar(0, 1000);
    p->SyncMapPos();
    EXPECT_TRUE(posMoves().empty()) << c.what << ": never before the first walk";
    std::vector<bool> done;
    p->MoveTo({{0, 1000}, {c.length, 1000}}, [&](bool r) { done.push_back(r); });
    int frames = 0;
    // The limit of 200 frames ends the loop if the avatar never arrives; the frame count then
    // fails the test.
    while (p->walking() && frames < 200) {
      p->Update(0.25);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.what;
    EXPECT_EQ(done, std::vector<bool>{true}) << c.what;
    EXPECT_EQ(posMoves(), c.reports) << c.what;
    // The walk also writes the new place into the local map record, so a later entry starts from
    // there.
    EXPECT_EQ(data().GetPlayerDataOne("map")->member("posX"), core::Value(c.length)) << c.what;
    EXPECT_EQ(p->animation(), "StandRight") << c.what;
    p->removeFromParent();
  }
}

TEST_F(WalkingTest, EightDirections) {
  // Each name covers 45 degrees centred on its direction, counted anticlockwise from east with y
  // up. The border between Right and RightUp lies at 22.5, so 22 and 23 differ, and 338 is past
  // 337.5 and thus Right again.
  struct Case {
    double deg;
    const char* name;
  } cases[] = {{0, "Right"},  {22, "Right"},     {23, "RightUp"}, {45, "RightUp"},    {90, "Up"},    {135, "LeftUp"},
               {180, "Left"}, {225, "LeftDown"}, {270, "Down"},   {315, "RightDown"}, {338, "Right"}};
  for (const Case& c : cases) {
    const double r = c.deg * std::acos(-1.0) / 180;
    EXPECT_STREQ(PlayerNode::DirectionName({std::cos(r), std::sin(r)}), c.name) << c.deg;
  }
}

TEST_F(WalkingTest, OnePointAndStopOrders) {
  mapRecord(1, 100, 1000);
  auto p = bareAvatar(100, 1000);
  std::vector<std::string> calls;
  // A path of one point has nothing to walk: the callback gets true inside MoveTo, and no walk
  // starts.
  p->MoveTo({{100, 1000}}, [&](bool r) { calls.push_back(r ? "one point: true" : "false"); });
  EXPECT_EQ(calls, std::vector<std::string>{"one point: true"});
  EXPECT_FALSE(p->walking());
  p->MoveTo({{100, 1000}, {900, 1000}}, [&](bool) { calls.push_back("first walk"); });
  p->Update(0.5);
  // An empty path is the stop order. Its own callback gets true at once, while that of the walk it
  // ends is never called.
  p->MoveTo({}, [&](bool r) { calls.push_back(r ? "stop: true" : "stop: false"); });
  EXPECT_FALSE(p->walking());
  EXPECT_EQ(p->animation(), "StandRight");
  // Half a second at 250 px a second is 125 px from the start at 100.
  EXPECT_NEAR(p->position().x, 225, 1e-9) << "stopped where it was";
  EXPECT_EQ(calls, (std::vector<std::string>{"one point: true", "stop: true"})) << "the walk's callback is dropped";
}

class SceneWalking : public WalkingTest {
 protected:
  // A walkable tile centre near the avatar, and a blocked one.
  worldmap::pathgrid::Vector2f openNear(worldmap::MapScene& s, double dx, double dy) {
    const auto p = s.m_groundLayer()->sprPlayer()->position();
    // Tries up to 40 points, each 32 px further east, starting at the avatar's place plus (dx,
    // dy). The result can therefore lie further away than asked for.
    for (int i = 0; i < 40; ++i) {
      worldmap::pathgrid::Vector2f q{p.x + dx + 32 * i, p.y + dy};
      if (s.m_groundLayer()->pathfinder()->IsPosOpen(q, std::nullopt)) return q;
    }
    // ASSERT macros cannot be used in a function that returns a value. This marks the test as
    // failed and lets it run on with the avatar's own place.
    ADD_FAILURE() << "no open tile";
    return p;
  }
  std::optional<worldmap::pathgrid::Vector2f> blocked(worldmap::MapScene& s) {
    const auto* f = s.m_groundLayer()->pathfinder();
    // Goes column by column from the left and tests tile centres: tile 0 is checked at 16, tile 1
    // at 48.
    for (int x = 0; x < f->columns(); ++x)
      for (int y = 0; y < f->rows(); ++y) {
        worldmap::pathgrid::Vector2f q{x * 32 + 16.0, y * 32 + 16.0};
        if (!f->IsPosOpen(q, std::nullopt)) return q;
      }
    return std::nullopt;
  }
  // The screen point of a map point.
  engine::Vec2 onScreen(worldmap::MapScene& s, worldmap::pathgrid::Vector2f m) {
    return s.m_groundLayer()->convertToWorldSpace({static_cast<float>(m.x), static_cast<float>(m.y)});
  }
};

TEST_F(SceneWalking, TapsWalkUnlessTheFingerMovedMoreThanTen) {
  struct Case {
    float moved;
    bool walks;
  } cases[] = {{0, true}, {10, true}, {11, false}};
  for (const Case& c : cases) {
    mapRecord(1, 2000, 1000);
    MapScene& s = enter();
    frames(31);
    const auto target = openNear(s, 200, 0);
    const engine::Vec2 at = onScreen(s, target);
    auto& events = engine::Director::instance().eventDispatcher();
    events.touchesBegan({{0, at}});
    // The finger moves away and comes back to where it started, so the start and end points are
    // equal in each case. Only the movement in between can tell a drag from a tap: 10 px still
    // walks, 11 does not.
    events.touchesMoved({{0, {at.x + c.moved, at.y}}});
    events.touchesMoved({{0, at}});
    events.touchesEnded({{0, at}});
    // No frame has run since the finger was lifted, so the walk must start within touchesEnded.
    EXPECT_EQ(s.m_groundLayer()->playerMoving, c.walks) << c.moved;
    if (c.walks) {
      ASSERT_TRUE(s.cursorShown()) << c.moved;
      EXPECT_EQ(s.cursorShown()->animation, "TapNor");
      frames(60);
      EXPECT_FALSE(s.m_groundLayer()->playerMoving) << "arrived";
      EXPECT_FALSE(s.cursorShown()) << "hidden at the end";
      EXPECT_NEAR(s.m_groundLayer()->sprPlayer()->position().x, target.x, 1);
    }
    scene_->removeFromParent();
    scene_ = nullptr;
  }
}

TEST_F(SceneWalking, ABlockedTargetShowsTapErrAndTheWalkGoesOn) {
  mapRecord(1, 2000, 1000);
  MapScene& s = enter();
  frames(31);
  worldmap::GroundLayer& g = *s.m_groundLayer();
  g.movePlayerTo(openNear(s, 300, 0), {}, "TapNor");
  ASSERT_TRUE(g.playerMoving);
  frames(2);
  const auto bad = blocked(s);
  ASSERT_TRUE(bad) << "the sample map has blocked tiles";
  // The second order fails, and only the cursor changes. It must not clear playerMoving or replace
  // the path, or a tap on a blocked tile would halt the avatar.
  g.movePlayerTo(*bad, {}, "TapNor");
  ASSERT_TRUE(s.cursorShown());
  EXPECT_EQ(s.cursorShown()->animation, "TapErr");
  EXPECT_TRUE(g.playerMoving) << "the walk in progress goes on";
  frames(90);
  EXPECT_FALSE(g.playerMoving);
}

TEST_F(SceneWalking, AStopOrderFromOutsideEndsTheWalkOnTheLayer) {
  mapRecord(1, 2000, 1000);
  MapScene& s = enter();
  frames(31);
  worldmap::GroundLayer& g = *s.m_groundLayer();
  int arrived = 0;
  g.movePlayerTo(
      openNear(s, 300, 0), [&] { ++arrived; }, "TapNor");
  frames(2);
  // Goes to the avatar directly, past the layer. As a stop order drops the walk's callback, the
  // layer has to learn of the end in another way, or playerMoving and the cursor would stay on.
  g.sprPlayer()->MoveTo({}, {});
  EXPECT_FALSE(g.playerMoving);
  EXPECT_FALSE(s.cursorShown());
  // Gives a late arrival time to show up; the callback given to movePlayerTo must not run for a
  // walk that was cut short.
  frames(60);
  EXPECT_EQ(arrived, 0);
}

TEST_F(SceneWalking, TheCameraFollowsOutsideTheLowerLeftBox) {
  struct Case {
    const char* what;
    double x, y;
    bool follows;
  } cases[] = {
      {"in the middle", 2000, 1000, true},
      {"in the corner box", 100, 100, false},
  };
  for (const Case& c : cases) {
    mapRecord(1, c.x, c.y);
    MapScene& s = enter();
    frames(31);
    // A copy by value, since the view port behind the pointer may change while the avatar walks.
    const auto before = *s.m_curViewPort();
    s.m_groundLayer()->movePlayerTo(openNear(s, 64, 64), {}, "TapNor");
    // The choice is made when the walk starts, from the avatar's place at that moment, before any
    // frame moves it.
    EXPECT_EQ(s.m_groundLayer()->sprPlayer()->cameraFollow, c.follows) << c.what;
    frames(10);
    if (!c.follows) {
      EXPECT_EQ(*s.m_curViewPort(), before) << c.what;
    }
    scene_->removeFromParent();
    scene_ = nullptr;
  }
}

TEST_F(SceneWalking, LeavingTheMapReportsOnlyAfterAWalk) {
  mapRecord(1, 2000, 1000);
  enter();
  frames(31);
  scene_->removeFromParent();
  scene_ = nullptr;
  EXPECT_TRUE(posMoves().empty());
  MapScene& s = enter();
  frames(31);
  s.m_groundLayer()->movePlayerTo(openNear(s, 100, 0), {}, "TapNor");
  frames(3);
  // Drops reports of the walk itself, so what is counted comes from leaving the map.
  wire.trace.clear();
  scene_->removeFromParent();
  scene_ = nullptr;
  // Leaving sends one last report, which keeps the server's position up to date. Without a walk
  // nothing has changed, and the first half expects none.
  EXPECT_EQ(posMoves().size(), 1u);
}

}  // namespace
