// The avatar's blinks: the fade out, the jump, the camera move and the fade
// in, the "blink" lock, the forced end after 3 s and late steps of a blink
// that has ended.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/app/views/worldmap/scene/mapscene_fixture.hpp"

namespace {

using worldmap::PlayerNode;

// Drives one avatar on a bare root node, without a map scene. Blinks are asked for through the map
// manager's PushBlinkPosition and taken by the avatar in its own Update, so nothing starts until
// run() is called. The camera is a recorder: it notes where it was sent and keeps the arrival
// callback, which a test calls when it wants the camera to arrive, be replaced or stay away.
class BlinkTest : public worldmaptest::MapSceneFixture {
 protected:
  void SetUp() override {
    MapSceneFixture::SetUp();
    mapRecord(1, 100, 1000);
    avatar_ = core::make<PlayerNode>(*app_, 1);
    avatar_->SetNodePosition({100, 1000});
    // The kept callback takes false for an arrival and true when another move has replaced this
    // one.
    avatar_->moveCamera = [this](PlayerNode::Point p, std::function<void(bool)> arrived) {
      cameraTo_.push_back(p);
      arrivals_.push_back(std::move(arrived));
    };
    root_->addChild(avatar_);
  }
  void TearDown() override {
    avatar_->removeFromParent();
    avatar_ = nullptr;
    MapSceneFixture::TearDown();
  }
  // The function holds n by reference, so the counter has to outlive the blink it is given to.
  core::Value counter(int& n) {
    return core::Value(core::function([&n](core::Args) {
      ++n;
      return core::Value();
    }));
  }
  // Frames of 1/60 s: the avatar's own step, then the actions.
  void run(int n) {
    for (int i = 0; i < n; ++i) {
      avatar_->Update(1.0 / 60);
      frames(1, 1.0f / 60);
    }
  }
  // Cuts the leading "sent " off, so "sent 300[300,300,1]" is returned as "300[300,300,1]".
  std::vector<std::string> posMoves() {
    std::vector<std::string> out;
    for (const std::string& t : wire.trace)
      if (t.rfind("sent 300[", 0) == 0) out.push_back(t.substr(5));
    return out;
  }
  bool locked() const { return app::BaseUtil::isLockHeld(PlayerNode::kBlinkLock); }

  core::Ref<PlayerNode> avatar_;
  std::vector<PlayerNode::Point> cameraTo_;
  std::vector<std::function<void(bool)>> arrivals_;
};

TEST_F(BlinkTest, HowABlinkEnds) {
  enum class Camera { Arrives, Replaced, Never };
  struct Case {
    const char* what;
    Camera camera;
    int framesAfterJump;  // until the blink has ended
    std::int64_t clockAfterJump;
  } cases[] = {
      {"the camera arrives: fade in, then the end", Camera::Arrives, 81, 0},
      {"another move replaces the camera's: ends at once", Camera::Replaced, 0, 0},
      {"the camera never arrives: ended by force past 3 s", Camera::Never, 1, 4},
  };
  for (const Case& c : cases) {
    // The cases share one avatar, so each starts by putting it back where the blink before moved
    // it from.
    avatar_->SetNodePosition({100, 1000});
    cameraTo_.clear();
    arrivals_.clear();
    int called = 0;
    maps().PushBlinkPosition(500, 700, counter(called));
    run(1);
    EXPECT_TRUE(avatar_->blinking()) << c.what;
    EXPECT_TRUE(locked()) << c.what;
    // With the first frame this makes 79 frames, about 1.32 s: nearly faded, not yet moved. The 3
    // frames after it reach 82, about 1.37 s, and the jump falls between the two.
    run(78);
    EXPECT_NEAR(avatar_->position().x, 100, 1e-9) << c.what << ": still there during the fade out";
    EXPECT_LT(avatar_->getOpacity(), 20) << c.what;
    run(3);
    ASSERT_EQ(cameraTo_.size(), 1u) << c.what;
    EXPECT_NEAR(cameraTo_[0].x, 500, 1e-9) << c.what;
    EXPECT_NEAR(avatar_->position().y, 700, 1e-9) << c.what << ": jumped at the end of the fade out";
    EXPECT_EQ(data().GetPlayerDataOne("map")->member("posX"), core::Value(500)) << c.what;
    if (c.camera == Camera::Arrives) arrivals_[0](false);
    if (c.camera == Camera::Replaced) arrivals_[0](true);
    // The limit of 3 s goes by this clock and not by the frames: the 83 frames run by then are
    // only about 1.4 s, so the 4 s added here are what force the end.
    now += c.clockAfterJump;
    run(c.framesAfterJump);
    EXPECT_FALSE(avatar_->blinking()) << c.what;
    EXPECT_FALSE(locked()) << c.what;
    EXPECT_EQ(called, 1) << c.what;
    EXPECT_EQ(avatar_->getOpacity(), 255) << c.what;
  }
  EXPECT_TRUE(posMoves().empty()) << "blinks before the first walk report nothing";
}

TEST_F(BlinkTest, ALateCameraArrivalTouchesNoNewerBlink) {
  int first = 0, second = 0;
  maps().PushBlinkPosition(500, 700, counter(first));
  run(82);
  ASSERT_EQ(arrivals_.size(), 1u);
  now += 4;
  run(1);
  ASSERT_EQ(first, 1) << "ended by force";
  maps().PushBlinkPosition(900, 800, counter(second));
  run(10);
  ASSERT_TRUE(avatar_->blinking());
  const std::uint8_t fading = avatar_->getOpacity();
  // Both answers of the old callback are tried while the second blink fades out. Neither may start
  // its fade in, end it or release its lock.
  arrivals_[0](false);  // the first blink's camera, late
  arrivals_[0](true);
  run(1);
  EXPECT_LE(avatar_->getOpacity(), fading) << "no fade in for the newer blink";
  EXPECT_TRUE(avatar_->blinking());
  EXPECT_TRUE(locked());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  // 10 + 1 + 72 = 83 frames since the second request, just past the 82 at which a blink has jumped
  // and called the camera.
  run(72);
  ASSERT_EQ(arrivals_.size(), 2u);
  arrivals_[1](false);
  run(81);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(locked());
  EXPECT_EQ(avatar_->getOpacity(), 255);
}

TEST_F(BlinkTest, ABlinkEndsTheWalkAndABlinkWithoutPointOnlyCalls) {
  std::vector<bool> walk;
  avatar_->MoveTo({{100, 1000}, {900, 1000}}, [&](bool r) { walk.push_back(r); });
  run(30);
  const double walked = avatar_->position().x;
  EXPECT_GT(walked, 100);
  int called = 0;
  maps().PushBlinkPosition(std::nullopt, 700, counter(called));
  run(1);
  EXPECT_EQ(called, 1) << "no point: the callback only";
  EXPECT_FALSE(avatar_->blinking());
  EXPECT_TRUE(avatar_->walking());
  maps().PushBlinkPosition(300, 300, {});
  run(1);
  EXPECT_EQ(walk, std::vector<bool>{false}) << "ended in the frame that took the blink";
  // Walking covers 250 units a second, so 250 / 60 = 4.17 in a frame. Two frames have passed since
  // the position was noted: the one with the pointless request still walked, the one that took the
  // blink did not.
  EXPECT_NEAR(avatar_->position().x, walked + 250.0 / 60, 1e-3) << "the blink's frame moves nothing";
  wire.trace.clear();
  run(81);
  EXPECT_NEAR(avatar_->position().x, 300, 1e-9);
  EXPECT_EQ(posMoves(), std::vector<std::string>{"300[300,300,1]"}) << "the jump reports once the avatar has walked";
}

TEST_F(BlinkTest, NothingAdvancesWhileTheMapIsOffStage) {
  bool onStage = false;
  avatar_->sceneShown = [&] { return onStage; };
  std::vector<bool> walk;
  avatar_->MoveTo({{100, 1000}, {900, 1000}}, [&](bool r) { walk.push_back(r); });
  int called = 0;
  maps().PushBlinkPosition(500, 700, counter(called));
  run(30);
  EXPECT_NEAR(avatar_->position().x, 100, 1e-9) << "no walking";
  EXPECT_FALSE(avatar_->blinking()) << "no blink taken";
  onStage = true;
  run(3);
  // 3 frames are 0.05 s, short of the check; the 4 after them make 0.117 s, past it. The walk and
  // the blink asked for off stage were kept and are handled then.
  EXPECT_FALSE(avatar_->blinking()) << "seen again only at the next check, 0.1 s on";
  run(4);
  EXPECT_TRUE(avatar_->blinking());
  EXPECT_EQ(walk, std::vector<bool>{false});
}

using BlinkInScene = worldmaptest::MapSceneFixture;

// Here the scene's own camera answers the avatar, so the whole chain from the request to the
// callback runs without a hand-called arrival.
TEST_F(BlinkInScene, TheCameraMovesThereAndTheBlinkEnds) {
  mapRecord(1, 600, 600);
  worldmap::MapScene& s = enter();
  frames(40);
  int called = 0;
  maps().PushBlinkPosition(2000, 1000, core::Value(core::function([&](core::Args) {
                             ++called;
                             return core::Value();
                           })));
  frames(240);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(app::BaseUtil::isLockHeld(PlayerNode::kBlinkLock));
  EXPECT_NEAR(s.m_curViewPort()->x, 2000, 16) << "the auto move stops once a step is under one unit";
  EXPECT_NEAR(s.m_curViewPort()->y, 1000, 16);
  EXPECT_EQ(s.m_groundLayer()->sprPlayer()->getOpacity(), 255);
}

}  // namespace
